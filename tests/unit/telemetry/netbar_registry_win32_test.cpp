// Every registry row of the café table finds its key when the key is there. The keys are
// made in a private tree that stands in for HKEY_LOCAL_MACHINE in this process only, so the
// machine's registry (and other test programs) never see them.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "platform/text/utf8_codec.h"
#include "telemetry/netbar_detect.h"

namespace {

class PrivateMachineHive {
public:
    PrivateMachineHive() {
        name_ = L"Software\\ZemrathTests\\machine-" + std::to_wstring(GetCurrentProcessId());
        ok_ = RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &root_, nullptr) == ERROR_SUCCESS &&
              RegOverridePredefKey(HKEY_LOCAL_MACHINE, root_) == ERROR_SUCCESS;
    }
    ~PrivateMachineHive() {
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        if (root_) RegCloseKey(root_);
        RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
    }
    bool ok() const { return ok_; }

private:
    std::wstring name_;
    HKEY root_ = nullptr;
    bool ok_ = false;
};

TEST(NetbarRegistry, EveryRowFindsItsKeyWhenPresent) {
    PrivateMachineHive hive;
    ASSERT_TRUE(hive.ok());
    const std::vector<std::wstring> rows = NetbarRegistryTraces();
    ASSERT_EQ(rows.size(), 19u);
    for (const std::wstring& row : rows) {
        std::wstring key = row;
        while (!key.empty() && key[0] == L'\\') key.erase(0, 1);
        EXPECT_FALSE(HklmKeyExists(row.c_str())) << WideToUtf8(row);
        HKEY made = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &made, nullptr),
                  ERROR_SUCCESS)
            << WideToUtf8(row);
        RegCloseKey(made);
        EXPECT_TRUE(HklmKeyExists(row.c_str())) << WideToUtf8(row);
        EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str()), ERROR_SUCCESS)
            << WideToUtf8(row);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
    }
}

}  // namespace
