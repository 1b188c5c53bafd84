// The Run value as other programs read it: a REG_SZ named "Zemrath" holding the quoted path and
// the switch. The launcher passes a size without the terminator; Windows stores that many
// bytes, Wine adds the terminator itself, so either size is right here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "forms/autorun.h"
#include "tests/unit/tray/autorun_fixture.h"

namespace {

TEST(AutoRunWindows, ValueIsAStringSizedWithoutTerminator) {
    CAutoRunIsolation isolation;
    const std::wstring path = L"C:\\Games\\Zem rath\\Zemrath.exe";
    ASSERT_TRUE(EnableAutoRun(path));
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"Zemrath", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::wstring expected = L"\"C:\\Games\\Zem rath\\Zemrath.exe\" /autorun";
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_TRUE(size == expected.size() * 2 || size == (expected.size() + 1) * 2) << size;
    EXPECT_EQ(AutoRunStoredCommand(), expected);
}

}  // namespace
