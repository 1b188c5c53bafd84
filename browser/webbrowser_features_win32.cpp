// The system WebBrowser control's feature controls this program opts into. A hosted control
// starts from defaults kept for old programs (the oldest standards mode, a click for every
// navigation); a program asks for the browser's own behaviour in two ways: values named after
// its executable under the user's FeatureControl key, which the control reads when it first
// loads in the process, and switches for the running process.
#include <string>

#include "platform/win32.h"
#include "browser/browser_features.h"
#include <urlmon.h>

namespace {

// HKEY_CURRENT_USER\<this>\<feature>\<executable file name>, a DWORD.
const wchar_t kFeatureControlKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl";

enum class FeatureRule {
    AtLeast,    // written when missing or lower: a higher value is a later choice
    IfMissing,  // written only when missing: a value there is the player's own
};

struct ProgramFeature {
    const wchar_t* name;
    DWORD value;
    FeatureRule rule;
};

// The uninstaller removes exactly these values (installer/windows/zemrath.nsi).
const ProgramFeature kProgramFeatures[] = {
    // The current engine in its standards mode whatever the page's doctype; without it the
    // control shows every page in the IE7 mode, where a current page's layout and scripts break.
    {L"FEATURE_BROWSER_EMULATION", 11001, FeatureRule::AtLeast},
    // The game page's canvas and animation drawn by the graphics card. Turning it off for one
    // program is the usual way round a faulty driver, so a value already there stays.
    {L"FEATURE_GPU_RENDERING", 1, FeatureRule::IfMissing},
};

// For this process only: nothing is written, nothing is left behind.
const INTERNETFEATURELIST kProcessFeatures[] = {
    // No click for each page, nor for each marker navigation the launcher cancels.
    FEATURE_DISABLE_NAVIGATION_SOUNDS,
};

std::wstring ProgramFileName() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    const std::wstring full(path, n);
    const size_t slash = full.find_last_of(L"\\/");
    return slash == std::wstring::npos ? full : full.substr(slash + 1);
}

void SetProgramFeature(const ProgramFeature& feature, const std::wstring& program) {
    const std::wstring path = std::wstring(kFeatureControlKey) + L"\\" + feature.name;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    DWORD type = 0, current = 0, size = sizeof current;
    // A value of another type means nothing to the control: it is replaced.
    const bool present =
        RegQueryValueExW(key, program.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&current),
                         &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof current;
    if (!present || (feature.rule == FeatureRule::AtLeast && current < feature.value))
        RegSetValueExW(key, program.c_str(), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&feature.value), sizeof feature.value);
    RegCloseKey(key);
}

}  // namespace

void ApplyBrowserFeatures() {
    // A failure leaves the control's default: the pages still load, in the older mode.
    const std::wstring program = ProgramFileName();
    if (!program.empty())
        for (const ProgramFeature& feature : kProgramFeatures) SetProgramFeature(feature, program);
    for (INTERNETFEATURELIST feature : kProcessFeatures)
        CoInternetSetFeatureEnabled(feature, SET_FEATURE_ON_PROCESS, TRUE);
}
