// Windows only: what a screen reader gets from MSAA beyond the tree itself. It learns of focus
// moves and state changes among a form's painted controls from WinEvents for the client area's
// child ids, asks which control is under a point and which has the focus, and climbs to the
// window's own object.
#include <gtest/gtest.h>

#include <oleacc.h>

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

class AccessibleMsaaTest : public CLauncherFormsTest {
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

TEST_F(AccessibleMsaaTest, FocusOnAControlAndItsPressedLookAreAnnouncedForItsChildId) {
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

TEST_F(AccessibleMsaaTest, HitTestFocusAndParentAnswerForTheClientArea) {
    CFormLogin& f = global.FormLogin();
    HWND hwnd = f.GetHwnd();
    const CSeenWindow seen = ReadAccessibleWindow(hwnd);
    int pay = -1;
    for (size_t i = 0; i < seen.controls.size(); ++i)
        if (seen.controls[i].name == L"充值中心") pay = static_cast<int>(i);
    ASSERT_GE(pay, 0);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IAccessible* object = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT),
                                             IID_IAccessible, reinterpret_cast<void**>(&object))));
    ASSERT_NE(nullptr, object);

    // The control under a point, the client area itself beside the controls, nothing outside.
    const RECT& r = seen.controls[static_cast<size_t>(pay)].screen;
    VARIANT hit;
    VariantInit(&hit);
    EXPECT_EQ(S_OK, object->accHitTest((r.left + r.right) / 2, (r.top + r.bottom) / 2, &hit));
    EXPECT_EQ(VT_I4, hit.vt);
    EXPECT_EQ(pay + 1, hit.lVal);
    POINT corner = {2, 2};
    ClientToScreen(hwnd, &corner);
    VariantInit(&hit);
    EXPECT_EQ(S_OK, object->accHitTest(corner.x, corner.y, &hit));
    EXPECT_EQ(VT_I4, hit.vt);
    EXPECT_EQ(CHILDID_SELF, hit.lVal);
    VariantInit(&hit);
    EXPECT_EQ(S_FALSE, object->accHitTest(corner.x - 10, corner.y - 10, &hit));
    EXPECT_EQ(VT_EMPTY, hit.vt);

    // The window's object is the parent.
    IDispatch* parent = nullptr;
    EXPECT_EQ(S_OK, object->get_accParent(&parent));
    EXPECT_NE(nullptr, parent);
    if (parent != nullptr) parent->Release();

    // The focused control, while the window has the keyboard (another suite's window may take
    // it on the shared desktop).
    f.SetFocusedControl(&f.m_btnPay);
    VARIANT focus;
    VariantInit(&focus);
    const HRESULT hr = object->get_accFocus(&focus);
    if (GetFocus() == hwnd) {
        EXPECT_EQ(S_OK, hr);
        EXPECT_EQ(VT_I4, focus.vt);
        EXPECT_EQ(pay + 1, focus.lVal);
    }
    object->Release();
    CoUninitialize();
}

}  // namespace
