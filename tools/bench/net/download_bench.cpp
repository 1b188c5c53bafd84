// Downloads a large body from the loopback test server with PerformRequest and with the curl
// command line, alternately, and prints both throughputs and their ratio, plus the growth of
// the process's peak memory during the PerformRequest runs (the body must not be held).
//   bench_net_download [megabytes=200] [rounds=3]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "net/perform_request.h"
#include "test_http_server.h"

namespace {

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

long PeakRssKb() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const unsigned long long megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const unsigned long long bytes = megabytes * 1024 * 1024;

    CTestHttpServer server;
    if (!server.Start()) {
        std::fprintf(stderr, "cannot start the loopback server\n");
        return 1;
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zem-net-bench";
    std::filesystem::create_directories(dir);
    std::filesystem::path ours = dir / "ours.bin", theirs = dir / "curl.bin";
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/bytes/" + std::to_string(bytes);
    std::string curl = "curl -s -o '" + theirs.string() + "' '" + url + "'";

    double bestOurs = 1e9, bestCurl = 1e9;
    long rssBefore = PeakRssKb(), rssGrowth = 0;
    for (int round = 0; round < rounds; ++round) {
        DownloadTask task;
        task.url = std::wstring(url.begin(), url.end());
        task.targetPath = ours.wstring();
        CStopFlag stop;
        long rss = PeakRssKb();
        auto start = std::chrono::steady_clock::now();
        HttpResult result = PerformRequest(task, stop);
        double ourTime = Seconds(std::chrono::steady_clock::now() - start);
        rssGrowth = std::max(rssGrowth, PeakRssKb() - rss);
        if (result != HttpResult::Ok || std::filesystem::file_size(ours) != bytes) {
            std::fprintf(stderr, "PerformRequest failed (%d)\n", static_cast<int>(result));
            return 1;
        }
        start = std::chrono::steady_clock::now();
        if (std::system(curl.c_str()) != 0 || std::filesystem::file_size(theirs) != bytes) {
            std::fprintf(stderr, "curl failed\n");
            return 1;
        }
        double curlTime = Seconds(std::chrono::steady_clock::now() - start);
        std::printf("round %d: PerformRequest %.3f s, curl %.3f s\n", round + 1, ourTime, curlTime);
        bestOurs = std::min(bestOurs, ourTime);
        bestCurl = std::min(bestCurl, curlTime);
    }
    double mb = double(bytes) / (1024 * 1024);
    std::printf("download of %llu MB, best of %d rounds:\n", megabytes, rounds);
    std::printf("  PerformRequest %8.1f MB/s\n", mb / bestOurs);
    std::printf("  curl           %8.1f MB/s\n", mb / bestCurl);
    std::printf("  ratio          %8.3f (PerformRequest / curl)\n", bestCurl / bestOurs);
    std::printf("  peak memory growth during PerformRequest: %ld KB (peak before: %ld KB)\n",
                rssGrowth, rssBefore);
    std::filesystem::remove_all(dir);
    server.Stop();
    return 0;
}
