// Start-with-the-session entry: enable, query, replace and disable, in both builds (the Linux
// build writes into a temporary XDG_CONFIG_HOME, the Windows build into the test prefix's
// per-user Run key).
#include <gtest/gtest.h>

#include <string>

#include "forms/autorun.h"
#include "tests/unit/tray/autorun_fixture.h"

namespace {

TEST(AutoRun, EnableQueryReplaceDisableRoundTrip) {
    CAutoRunIsolation isolation;
    DisableAutoRun();
    EXPECT_FALSE(IsAutoRunEnabled());
    EXPECT_FALSE(DisableAutoRun());  // nothing to remove
    const std::wstring first = AutoRunTestPath(L"first");
    const std::wstring moved = AutoRunTestPath(L"moved");
    ASSERT_TRUE(EnableAutoRun(first));
    EXPECT_TRUE(IsAutoRunEnabled());
    EXPECT_EQ(AutoRunStoredCommand(), L"\"" + first + L"\" /autorun");
    // Enabling again with a moved executable corrects the entry.
    ASSERT_TRUE(EnableAutoRun(moved));
    EXPECT_TRUE(IsAutoRunEnabled());
    EXPECT_EQ(AutoRunStoredCommand(), L"\"" + moved + L"\" /autorun");
    EXPECT_TRUE(DisableAutoRun());
    EXPECT_FALSE(IsAutoRunEnabled());
    EXPECT_EQ(AutoRunStoredCommand(), L"");
}

}  // namespace
