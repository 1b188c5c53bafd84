// The control's feature settings the program makes at start: its values under the user's
// FeatureControl key, named after the executable, and the switches of the running process as
// the control asks for them. The user's registry is a private key for the length of a test.
#include <gtest/gtest.h>

#include <urlmon.h>

#include <string>

#include "platform/win32.h"
#include "browser/browser_features.h"

namespace {

const wchar_t kFeatureControl[] = L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\";
const wchar_t kEmulation[] = L"FEATURE_BROWSER_EMULATION";
const wchar_t kGpu[] = L"FEATURE_GPU_RENDERING";
const wchar_t kOther[] = L"other.exe";

std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full = path;
    return full.substr(full.find_last_of(L"\\/") + 1);
}

// HKEY_CURRENT_USER is a private key of this process while the object lives.
class PrivateUserHive {
public:
    PrivateUserHive() {
        name_ = L"Software\\ZemrathTests\\user-" + std::to_wstring(GetCurrentProcessId());
        ok_ = RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &root_, nullptr) == ERROR_SUCCESS &&
              RegOverridePredefKey(HKEY_CURRENT_USER, root_) == ERROR_SUCCESS;
    }
    ~PrivateUserHive() {
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (root_) RegCloseKey(root_);
        RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, name_.c_str());
    }
    bool ok() const { return ok_; }

private:
    std::wstring name_;
    HKEY root_ = nullptr;
    bool ok_ = false;
};

void SetDword(const wchar_t* feature, const std::wstring& program, DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, (std::wstring(kFeatureControl) + feature).c_str(),
                    program.c_str(), REG_DWORD, &value, sizeof value);
}

void SetText(const wchar_t* feature, const std::wstring& program, const wchar_t* text) {
    RegSetKeyValueW(HKEY_CURRENT_USER, (std::wstring(kFeatureControl) + feature).c_str(),
                    program.c_str(), REG_SZ, text,
                    static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
}

// The DWORD value, or -1 when there is none (or it is not a DWORD).
long long ReadDword(const wchar_t* feature, const std::wstring& program) {
    DWORD value = 0, size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, (std::wstring(kFeatureControl) + feature).c_str(),
                     program.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return -1;
    return value;
}

struct Before {
    const char* name;
    long long emulation, gpu;  // -1: no value; -2: a text value
    long long emulationAfter, gpuAfter;
};

TEST(BrowserFeatures, TheModernModeAndGpuRenderingAreAskedForThisProgramAndOthersAreLeftAlone) {
    const Before cases[] = {
        {"a first start", -1, -1, 11001, 1},
        {"an older mode", 7000, -1, 11001, 1},
        {"the IE10 edge mode", 10001, 1, 11001, 1},
        {"the same mode", 11001, 1, 11001, 1},
        {"a later mode someone chose", 12001, 1, 12001, 1},
        {"values of the wrong type", -2, -2, 11001, 1},
        {"GPU rendering turned off by the player", 11001, 0, 11001, 0},
    };
    for (const Before& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateUserHive hive;
        ASSERT_TRUE(hive.ok());
        const std::wstring program = ThisProgram();
        if (c.emulation >= 0) SetDword(kEmulation, program, static_cast<DWORD>(c.emulation));
        if (c.emulation == -2) SetText(kEmulation, program, L"7000");
        if (c.gpu >= 0) SetDword(kGpu, program, static_cast<DWORD>(c.gpu));
        if (c.gpu == -2) SetText(kGpu, program, L"1");
        SetDword(kEmulation, kOther, 7000);
        SetDword(kGpu, kOther, 0);

        ApplyBrowserFeatures();

        EXPECT_EQ(c.emulationAfter, ReadDword(kEmulation, program));
        EXPECT_EQ(c.gpuAfter, ReadDword(kGpu, program));
        EXPECT_EQ(7000, ReadDword(kEmulation, kOther));
        EXPECT_EQ(0, ReadDword(kGpu, kOther));
    }
}

TEST(BrowserFeatures, NavigationsAreSilentForTheProcessWithoutARegistryValue) {
    PrivateUserHive hive;
    ASSERT_TRUE(hive.ok());
    // Whatever an earlier start in this process left: the control's default is to click.
    ASSERT_EQ(S_OK, CoInternetSetFeatureEnabled(FEATURE_DISABLE_NAVIGATION_SOUNDS,
                                                SET_FEATURE_ON_PROCESS, FALSE));
    ASSERT_EQ(S_FALSE, CoInternetIsFeatureEnabled(FEATURE_DISABLE_NAVIGATION_SOUNDS,
                                                  GET_FEATURE_FROM_PROCESS));
    ApplyBrowserFeatures();
    EXPECT_EQ(S_OK, CoInternetIsFeatureEnabled(FEATURE_DISABLE_NAVIGATION_SOUNDS,
                                               GET_FEATURE_FROM_PROCESS));
    EXPECT_EQ(-1, ReadDword(L"FEATURE_DISABLE_NAVIGATION_SOUNDS", ThisProgram()));
}

}  // namespace
