// The report facts worked out on the probe's own thread: the taker gets exactly what the work
// gave, started or not, and the owner never leaves the thread running.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "telemetry/install_probe.h"
#include "telemetry/machine_id.h"
#include "telemetry/netbar_detect.h"

namespace {

struct Recorded {
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    std::atomic<bool> finished{false};
};

std::function<InstallFacts()> Work(Recorded& r, int delayMs) {
    return [&r, delayMs] {
        r.ranOn = std::this_thread::get_id();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ++r.runs;
        r.finished = true;
        return InstallFacts{true, L"0123abcd"};
    };
}

TEST(InstallProbe, StartedWorkRunsOnceOffTheCallerAndTakeWaitsForIt) {
    Recorded r;
    CInstallProbe probe(Work(r, 30));
    probe.Start();
    probe.Start();
    InstallFacts facts = probe.Take();
    EXPECT_TRUE(r.finished);
    EXPECT_NE(r.ranOn, std::this_thread::get_id());
    EXPECT_TRUE(facts.netbar);
    EXPECT_EQ(facts.machineId, L"0123abcd");
    EXPECT_EQ(probe.Take().machineId, L"0123abcd");  // kept, not worked out again
    EXPECT_EQ(r.runs, 1);
}

TEST(InstallProbe, NeverStartedItWorksOnTheCaller) {
    Recorded r;
    CInstallProbe probe(Work(r, 0));
    EXPECT_EQ(probe.Take().machineId, L"0123abcd");
    EXPECT_EQ(r.ranOn, std::this_thread::get_id());
    probe.Start();  // too late to start anything
    probe.Take();
    EXPECT_EQ(r.runs, 1);
}

TEST(InstallProbe, TheOwnerWaitsForAStartedProbeNobodyTook) {
    Recorded r;
    {
        CInstallProbe probe(Work(r, 50));
        probe.Start();
    }
    EXPECT_TRUE(r.finished);
}

TEST(InstallProbe, TheRealFactsAreThoseOfTheMachine) {
    CInstallProbe probe;
    probe.Start();
    InstallFacts facts = probe.Take();
    EXPECT_EQ(facts.machineId, GetMachineId());
    EXPECT_EQ(facts.netbar, DetectNetbar() >= 0);
}

}  // namespace
