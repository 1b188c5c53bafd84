// Linked into the test builds only (zemrath-crashtest, Zemrath-scripted.exe): the launcher
// crashes on purpose when ZEM_CRASH_ON_PURPOSE says how: "fault" (a write where no memory is)
// or "abort".
#include <cstdlib>
#include <cstring>

#include "app/crash_on_purpose.h"
#include "app/crash_on_purpose_fault.h"

namespace {

void CrashAsAsked() {
    const char* how = std::getenv("ZEM_CRASH_ON_PURPOSE");
    if (how == nullptr) return;
    if (std::strcmp(how, "fault") == 0) FaultOnPurpose();
    if (std::strcmp(how, "abort") == 0) std::abort();
}

const bool g_registered = (RegisterCrashOnPurpose(CrashAsAsked), true);

}  // namespace
