// Windows only: a screen reader learns of focus moves and state changes among a form's
// painted controls from WinEvents for the client area's child ids.
#include <gtest/gtest.h>

#include <vector>

#include "launcher_forms_fixture.h"
#include "tests/unit/forms/accessible_tree.h"

namespace {

struct CSeenEvent {
    DWORD event;
    HWND hwnd;
    LONG object, child;
};

std::vector<CSeenEvent> g_events;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                         DWORD) {
    g_events.push_back(CSeenEvent{event, hwnd, object, child});
}

class AccessibleEventsTest : public CLauncherFormsTest {
protected:
    void SetUp() override {
        CLauncherFormsTest::SetUp();
        ASSERT_TRUE(page->PlayLastNavigation());
        Pump();
        g_events.clear();
        hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, &OnWinEvent,
                               GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(nullptr, hook);
    }
    void TearDown() override {
        if (hook != nullptr) UnhookWinEvent(hook);
        CLauncherFormsTest::TearDown();
    }
    // Whether the event for the control's child id reached the hook.
    bool Seen(DWORD event, HWND hwnd, int index) {
        TestPump(50);
        for (const CSeenEvent& e : g_events)
            if (e.event == event && e.hwnd == hwnd && e.object == OBJID_CLIENT &&
                e.child == index + 1)
                return true;
        return false;
    }
    HWINEVENTHOOK hook = nullptr;
};

TEST_F(AccessibleEventsTest, FocusOnAControlAndItsPressedLookAreAnnouncedForItsChildId) {
    CFormLogin& f = global.FormLogin();
    const CSeenWindow seen = ReadAccessibleWindow(f.GetHwnd());
    int close = -1;
    for (size_t i = 0; i < seen.controls.size(); ++i)
        if (seen.controls[i].name == L"关闭") close = static_cast<int>(i);
    ASSERT_GE(close, 0);

    f.SetFocusedControl(&f.m_btnClose);
    EXPECT_TRUE(Seen(EVENT_OBJECT_FOCUS, f.GetHwnd(), close));

    f.m_btnClose.SetState(Pressed);
    EXPECT_TRUE(Seen(EVENT_OBJECT_STATECHANGE, f.GetHwnd(), close));
    f.m_btnClose.SetState(Normal);
}

}  // namespace
