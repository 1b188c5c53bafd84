// What the launcher's user-interface thread pays for the first report's facts (café
// detection and the machine identifier), measured in a process that, like the launcher,
// runs other threads meanwhile:
//   - the facts worked out on the calling thread, café detection as it was (every process
//     trace walking all processes) and as it is (one listing for all traces);
//   - the wait of the calling thread when the probe was started at launch and taken when the
//     first page has loaded (after `delay` ms);
//   - a baseline measured in the same run: hashing a fingerprint of the longest size.
//   telemetry_bench [rounds=11] [delay-ms=300]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "telemetry/install_probe.h"
#include "telemetry/machine_id.h"
#include "telemetry/netbar_detect.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Café detection with one walk of all processes per process trace.
int DetectNetbarWalkingPerTrace() { return DetectNetbarIn({HklmKeyExists, IsProcessRunning}); }

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const int delayMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 300;

    // Other threads of the process: they wake often, as a toolkit's and a browser's do.
    std::atomic<bool> stop{false};
    std::vector<std::thread> others;
    for (int i = 0; i < 4; ++i) {
        others.emplace_back([&stop] {
            while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }

    const Clock::time_point coldStart = Clock::now();
    const std::wstring id = GetMachineId();
    const double coldIdMs = MillisecondsSince(coldStart);

    std::vector<double> before, after, waits, hashing;
    int netbarBefore = 0, netbarAfter = 0;
    for (int round = 0; round < rounds; ++round) {
        // Alternating which comes first, so neither always finds the other's warm caches.
        for (int pass = 0; pass < 2; ++pass) {
            bool old = (pass == 0) == (round % 2 == 0);
            const Clock::time_point start = Clock::now();
            int netbar = old ? DetectNetbarWalkingPerTrace() : DetectNetbar();
            GetMachineId();
            (old ? before : after).push_back(MillisecondsSince(start));
            (old ? netbarBefore : netbarAfter) = netbar;
        }
        CInstallProbe probe;
        probe.Start();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        const Clock::time_point take = Clock::now();
        probe.Take();
        waits.push_back(MillisecondsSince(take));
    }
    const std::wstring longest(110, L'F');
    for (int i = 0; i < 201; ++i) {
        const Clock::time_point start = Clock::now();
        MachineIdFromFingerprint(longest.c_str());
        hashing.push_back(MillisecondsSince(start));
    }
    stop = true;
    for (std::thread& t : others) t.join();

    const double baseline = Median(hashing), b = Median(before), a = Median(after),
                 w = Median(waits);
    std::printf("machine id: %ls (first call %.3f ms); café trace code %d (both ways agree: %s)\n",
                id.c_str(), coldIdMs, netbarAfter, netbarBefore == netbarAfter ? "yes" : "NO");
    std::printf("median of %d rounds, 4 other threads running:\n", rounds);
    std::printf("  café detection walking per trace + machine id, on the caller: %8.3f ms\n", b);
    std::printf(
        "  café detection with one listing  + machine id, on the caller: %8.3f ms   (%.1f x "
        "faster)\n",
        a, a > 0 ? b / a : 0.0);
    std::printf("  caller's wait for the probe started %d ms earlier:            %8.3f ms\n",
                delayMs, w);
    std::printf("  baseline, digest of a 110-character fingerprint:             %8.4f ms\n",
                baseline);
    std::printf(
        "  ratios to the baseline: per-trace %.0f x, one listing %.0f x, probe wait %.1f x\n",
        baseline > 0 ? b / baseline : 0.0, baseline > 0 ? a / baseline : 0.0,
        baseline > 0 ? w / baseline : 0.0);
    return 0;
}
