// Downloads a large body from a loopback server that sends it from a prebuilt buffer, with
// PerformRequest (in this process) and with the curl command line (started directly, no
// shell), to /dev/null and to a file on tmpfs, so that neither the server nor disk writeback
// is what is measured. The two alternate which goes first in each round; the report gives
// each one's median and the median of the per-round ratios, plus the growth of the process's
// peak memory during PerformRequest (the body must not be held).
//   bench_net_download [megabytes=200] [rounds=7]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "buffer_server.h"
#include "net/perform_request.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

long PeakRssKb() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

long long SizeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// PerformRequest's time, or a negative value on failure.
double Ours(const std::string& url, const std::string& target, unsigned long long bytes,
            long* rssGrowth) {
    DownloadTask task;
    task.url = std::wstring(url.begin(), url.end());
    task.targetPath = std::wstring(target.begin(), target.end());
    CStopFlag stop;
    long rss = PeakRssKb();
    auto start = Clock::now();
    HttpResult result = PerformRequest(task, stop);
    double t = Seconds(Clock::now() - start);
    *rssGrowth = std::max(*rssGrowth, PeakRssKb() - rss);
    if (result != HttpResult::Ok) return -1;
    if (target != "/dev/null" && SizeOf(target) != static_cast<long long>(bytes)) return -1;
    return t;
}

// The curl program's time from start to exit, or a negative value on failure.
double Curl(const std::string& url, const std::string& target, unsigned long long bytes) {
    std::vector<std::string> args = {"curl", "-s", "-f", "-o", target, url};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    double t = Seconds(Clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    if (target != "/dev/null" && SizeOf(target) != static_cast<long long>(bytes)) return -1;
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned long long megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const unsigned long long bytes = megabytes * 1024 * 1024;

    CBufferServer server(bytes);
    if (!server.Start()) {
        std::fprintf(stderr, "cannot start the loopback server\n");
        return 1;
    }
    const std::string url = server.Url();
    const std::string tmpfs = "/dev/shm/zem-download-bench-" + std::to_string(getpid());
    struct Target {
        const char* name;
        std::string path;
    } targets[] = {{"/dev/null", "/dev/null"}, {"tmpfs", tmpfs}};

    // What starting the curl program costs, apart from any body: an empty download.
    CBufferServer empty(0);
    if (!empty.Start()) return 1;
    std::vector<double> startups;
    for (int i = 0; i < 5; ++i) startups.push_back(Curl(empty.Url(), "/dev/null", 0));
    const double curlStart = Median(startups);

    long rssBefore = PeakRssKb(), rssGrowth = 0;
    std::printf(
        "download of %llu MB from a prebuilt buffer, %d rounds per target, order alternating\n",
        megabytes, rounds);
    for (const Target& target : targets) {
        std::vector<double> ours, curl, ratios;
        for (int round = 0; round < rounds; ++round) {
            double o = 0, c = 0;
            if (round % 2 == 0) {
                o = Ours(url, target.path, bytes, &rssGrowth);
                c = Curl(url, target.path, bytes);
            } else {
                c = Curl(url, target.path, bytes);
                o = Ours(url, target.path, bytes, &rssGrowth);
            }
            if (o < 0 || c < 0) {
                std::fprintf(stderr, "round %d to %s failed (PerformRequest %s, curl %s)\n",
                             round + 1, target.name, o < 0 ? "failed" : "ok",
                             c < 0 ? "failed" : "ok");
                unlink(tmpfs.c_str());
                return 1;
            }
            ours.push_back(o);
            curl.push_back(c);
            ratios.push_back(o / c);
            std::printf(
                "  %-9s round %d (%s first): PerformRequest %.3f s, curl %.3f s, ratio %.3f\n",
                target.name, round + 1, round % 2 == 0 ? "ours" : "curl", o, c, o / c);
        }
        double mb = double(bytes) / (1024 * 1024);
        std::printf(
            "%s: PerformRequest median %.3f s (%.0f MB/s), curl median %.3f s (%.0f MB/s)\n",
            target.name, Median(ours), mb / Median(ours), Median(curl), mb / Median(curl));
        std::printf("%s: paired ratio PerformRequest/curl, median of %d: %.3f (goal <= 1.05)\n",
                    target.name, rounds, Median(ratios));
        std::vector<double> bodyOnly;
        for (std::size_t i = 0; i < ours.size(); ++i)
            bodyOnly.push_back(ours[i] / std::max(curl[i] - curlStart, 1e-6));
        std::printf("%s: the same without curl's own start-up (%.1f ms, an empty download): %.3f\n",
                    target.name, curlStart * 1000, Median(bodyOnly));
    }
    unlink(tmpfs.c_str());
    std::printf("peak memory growth during PerformRequest: %ld KB (peak before: %ld KB)\n",
                rssGrowth, rssBefore);
    return 0;
}
