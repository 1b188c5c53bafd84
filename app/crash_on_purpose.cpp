#include "app/crash_on_purpose.h"

namespace {

CrashOnPurposeFunction g_crash = nullptr;

}  // namespace

void CrashOnPurposeIfAsked() {
    if (g_crash != nullptr) g_crash();
}

void RegisterCrashOnPurpose(CrashOnPurposeFunction crash) { g_crash = crash; }
