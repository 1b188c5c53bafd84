/*
 * Gathers the install facts in the background and hands them over on demand, running the work at
 * most once successfully. Start and Take both claim the work by setting started_ under the mutex,
 * so whichever comes first does it. The result is published in facts_ before done_ is set, and
 * Take waits on that flag.
 */
#include "telemetry/install_probe.h"

#include <system_error>
#include <utility>

#include "telemetry/machine_id.h"
#include "telemetry/netbar_detect.h"

InstallFacts ProbeInstallFacts() {
    InstallFacts facts;
    // Any café product counts, the first one in the table (code 0) included.
    facts.netbar = DetectNetbar() >= 0;
    facts.machineId = GetMachineId();
    return facts;
}

CInstallProbe::CInstallProbe(std::function<InstallFacts()> work) : work_(std::move(work)) {}

CInstallProbe::~CInstallProbe() {
    // Joining is required: destroying a joinable std::thread ends the program, and the thread uses
    // this object's members.
    if (thread_.joinable()) thread_.join();
}

void CInstallProbe::Start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (started_) return;
    started_ = true;
    try {
        thread_ = std::thread([this] {
            InstallFacts facts = work_();
            std::lock_guard<std::mutex> done(mutex_);
            facts_ = std::move(facts);
            done_ = true;
            ready_.notify_all();
        });
    } catch (const std::system_error&) {
        started_ = false;  // no thread to be had: Take does the work itself
    }
}

InstallFacts CInstallProbe::Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!started_) {
        started_ = true;
        // The lock is released during the slow work, so a concurrent Start returns at once.
        lock.unlock();
        InstallFacts facts = work_();
        lock.lock();
        facts_ = std::move(facts);
        done_ = true;
    }
    ready_.wait(lock, [this] { return done_; });
    return facts_;
}
