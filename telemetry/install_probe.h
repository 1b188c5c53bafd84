// The slow facts of the usage reports (café detection and the machine identifier) worked out
// on a thread of their own, started early, so that the user-interface thread that sends the
// first report finds them ready instead of walking the process list and the disks itself.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct InstallFacts {
    bool netbar = false;
    std::wstring machineId;
};

// The facts of this machine, worked out on the calling thread.
InstallFacts ProbeInstallFacts();

class CInstallProbe {
public:
    // Tests give their own work; the default is ProbeInstallFacts.
    explicit CInstallProbe(std::function<InstallFacts()> work = ProbeInstallFacts);
    // Waits for a started probe: the thread never outlives its owner.
    ~CInstallProbe();
    CInstallProbe(const CInstallProbe&) = delete;
    CInstallProbe& operator=(const CInstallProbe&) = delete;

    // Starts the work on its own thread; later calls do nothing.
    void Start();
    // The facts, waiting for the started work, or worked out here when it was never started.
    InstallFacts Take();

private:
    std::function<InstallFacts()> work_;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    bool done_ = false;
    InstallFacts facts_;
    std::thread thread_;
};
