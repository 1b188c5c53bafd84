// Times the first GetMachineId of the process (cold: nothing probed yet) against a baseline
// measured in the same run: hashing a fingerprint of the longest size, which is the part of
// the work that does not touch the hardware.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "telemetry/machine_id.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
  constexpr double kGoalMs = 5.0;

  const Clock::time_point coldStart = Clock::now();
  const std::wstring id = GetMachineId();
  const double coldMs = MillisecondsSince(coldStart);

  // Later calls probe the disks and adapters again; only the processor signature is kept.
  std::vector<double> warm;
  for (int i = 0; i < 21; ++i) {
    const Clock::time_point start = Clock::now();
    GetMachineId();
    warm.push_back(MillisecondsSince(start));
  }
  std::sort(warm.begin(), warm.end());

  const std::wstring longest(110, L'F');
  std::vector<double> hashing;
  for (int i = 0; i < 201; ++i) {
    const Clock::time_point start = Clock::now();
    MachineIdFromFingerprint(longest.c_str());
    hashing.push_back(MillisecondsSince(start));
  }
  std::sort(hashing.begin(), hashing.end());
  const double baselineMs = hashing[hashing.size() / 2];

  std::printf("machine id: %ls\n", id.c_str());
  std::printf("GetMachineId cold (first call): %.3f ms   goal %.1f ms   cold/goal %.2f\n", coldMs, kGoalMs,
              coldMs / kGoalMs);
  std::printf("GetMachineId warm (median of %zu): %.3f ms\n", warm.size(), warm[warm.size() / 2]);
  std::printf("baseline, digest of a 110-character fingerprint (median of %zu): %.4f ms   cold/baseline %.0f\n",
              hashing.size(), baselineMs, baselineMs > 0 ? coldMs / baselineMs : 0.0);
  return 0;
}
