// The form window: control order, hit-testing, hover and leave, creation, close handling.
// The same tests run against the real window manager on Windows and our own on Linux.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/vel_form.h"

namespace {

// Shared by SetUpTestSuite, which registers the class, and by the Create calls in the tests, which
// must name a registered class to get a window.
const wchar_t kClass[] = L"VelFormTestClass";

LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A control that remembers its look: hovered while the last move it saw was inside it.
class CLookControl : public CVelBaseControl {
public:
    // The rectangle goes through SetRect, so the form's hit test and this control's own inside
    // test read the same bounds.
    CLookControl(const char* name, RECT r) : m_name(name) { SetRect(r); }
    // Works out the hover afresh from the point, so a move outside the rectangle is what clears
    // it. Left and top are inside, right and bottom outside: with a rectangle of 100 to 150, x =
    // 149 hovers and x = 150 does not. The point is stored either way, which lets a test count
    // moves that missed.
    bool OnMouseMove(UINT flags, POINT p) override {
        const RECT r = GetRect();
        hovered = p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
        moves.push_back(p);
        return hovered;
    }
    bool OnLButtonUp(UINT, POINT) override {
        ++clicks;
        return true;
    }
    std::string m_name;
    bool hovered = false;
    int clicks = 0;
    std::vector<POINT> moves;
};

// Vetoes closing and counts how often the form asked, so a test can tell a refusal from a question
// that was not put.
class CRefusingForm : public CVelForm {
public:
    bool CanClose() override {
        ++asked;
        return false;
    }
    int asked = 0;
};

// The form whose window TestProc serves; not owned. There is one slot, so creating a second form
// takes the routing away from the first, whose window then gets default handling.
CVelForm* g_routed = nullptr;

LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_routed != nullptr && g_routed->GetHwnd() == hwnd) {
        // Zero from the form means the message is dealt with. Another value hands it on to
        // DefWindowProcW, so a form that wants to suppress the default action has to answer 0.
        if (g_routed->WindowProc(hwnd, msg, wParam, lParam) == 0) return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class VelFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof(wc);
        // Without CS_DBLCLKS the system does not turn a second quick click into WM_LBUTTONDBLCLK
        // for windows of this class.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = TestProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour index plus one, cast to a brush handle, is the Win32 way to name a
        // system colour as a class background.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = kClass;
        RegisterClassExW(&wc);
    }
    // The forms are locals of the test body, gone by now: forget them before their windows.
    void TearDown() override {
        g_routed = nullptr;
        // A test may have closed its window already, as the agreeing form does, hence the IsWindow
        // check.
        for (HWND hwnd : m_windows)
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    // The size is set before Create, which makes the window from it. A failed ASSERT returns from
    // this helper and not from the test, and then neither the routing nor the clean-up list is
    // touched.
    void CreateForm(CVelForm& form, int w = 300, int h = 200) {
        form.SetRect(RECT{0, 0, w, h});
        ASSERT_TRUE(form.Create(kClass, L"test", GetModuleHandleW(nullptr)));
        // Routing starts once Create has returned, so messages sent while the window is being
        // created get default handling.
        g_routed = &form;
        m_windows.push_back(form.GetHwnd());
    }
    std::vector<HWND> m_windows;
};

TEST_F(VelFormTest, CreateMakesOnePopupWindowWithTheProductTitle) {
    CVelForm form;
    CreateForm(form);
    HWND first = form.GetHwnd();
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(IsWindowVisible(first));
    // WS_POPUP is the top bit, which makes the style negative as a LONG; the cast keeps the test
    // on unsigned values.
    EXPECT_TRUE((static_cast<DWORD>(GetWindowLongW(first, GWL_STYLE)) & WS_POPUP) != 0);
    wchar_t text[32] = {};
    GetWindowTextW(first, text, 32);
    // CreateForm passed "test" as the title, yet the window carries the product's name: the
    // argument does not decide the caption.
    EXPECT_EQ(std::wstring(L"Zemrath"), text);
    RECT client = {};
    GetClientRect(first, &client);
    EXPECT_EQ(300, client.right);
    EXPECT_EQ(200, client.bottom);
    // A second Create keeps the window it has.
    EXPECT_TRUE(form.Create(kClass, L"again", GetModuleHandleW(nullptr)));
    EXPECT_EQ(first, form.GetHwnd());
}

// AddControl gives a control the window handle the form has at that moment. Before Create that is
// null, and Create does not go back to fill it in.
TEST_F(VelFormTest, ControlsAddedBeforeCreateKeepANullParent) {
    CVelForm form;
    CLookControl early("early", RECT{0, 0, 10, 10}), late("late", RECT{0, 0, 10, 10});
    form.AddControl(&early);
    CreateForm(form);
    form.AddControl(&late);
    EXPECT_EQ(nullptr, early.GetParentWnd());
    EXPECT_EQ(form.GetHwnd(), late.GetParentWnd());
}

// Controls are searched from the last added to the first, so the button wins over the background
// it lies on. At x = 150 the button's right edge is already outside and the background answers; at
// x = 300 the background ends too and the result is null.
TEST_F(VelFormTest, HitTestPicksTheLastAddedControlWithHalfOpenRectangles) {
    CVelForm form;
    CLookControl back("back", RECT{0, 0, 300, 200}), button("button", RECT{100, 50, 150, 80});
    form.AddControl(&back);
    form.AddControl(&button);
    struct Case {
        POINT p;
        CVelBaseControl* expected;
    } cases[] = {
        {{100, 50}, &button}, {{149, 79}, &button}, {{150, 79}, &back},   {{149, 80}, &back},
        {{99, 50}, &back},    {{0, 0}, &back},      {{300, 10}, nullptr}, {{10, 200}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(c.expected, form.HitTest(c.p));
    }
    CVelForm empty;
    EXPECT_EQ(nullptr, empty.HitTest(POINT{1, 1}));
    EXPECT_FALSE(empty.OnMouseMove(0, POINT{1, 1}));
}

TEST_F(VelFormTest, MoveReachesControlsNotUnderThePointAndOnlyTheTopOneUnderIt) {
    CVelForm form;
    CreateForm(form);
    CLookControl back("back", RECT{0, 0, 300, 200}), lower("lower", RECT{100, 50, 200, 100}),
        upper("upper", RECT{150, 50, 250, 100});
    form.AddControl(&back);
    form.AddControl(&lower);
    form.AddControl(&upper);

    // The point lies in back and lower. Lower is the hit control, and upper is sent the move as
    // well so that it could drop a hover.
    EXPECT_TRUE(form.OnMouseMove(0, POINT{120, 60}));  // lower only
    EXPECT_TRUE(lower.hovered);
    EXPECT_FALSE(upper.hovered);
    EXPECT_EQ(1u, upper.moves.size());  // told about the move although not under the point
    EXPECT_TRUE(back.moves.empty());    // under the point but beneath the hit control

    form.OnMouseMove(0, POINT{170, 60});  // inside lower and upper: upper is on top
    EXPECT_TRUE(upper.hovered);
    EXPECT_EQ(1u, lower.moves.size());  // beneath the hit control: no move at all
    EXPECT_TRUE(lower.hovered);         // so it keeps the look it had
    EXPECT_TRUE(form.IsTracking());
}

TEST_F(VelFormTest, LeavingIsAMoveToTheClientOrigin) {
    CVelForm form;
    CreateForm(form);
    CLookControl back("back", RECT{0, 0, 300, 200}), button("button", RECT{100, 50, 150, 80});
    form.AddControl(&back);
    form.AddControl(&button);
    form.OnMouseMove(0, POINT{110, 60});
    ASSERT_TRUE(button.hovered);
    ASSERT_TRUE(form.IsTracking());

    // The leave message carries no position, so the form replays it as a move to (0, 0). The
    // button starts at x = 100, sees a point outside itself and drops its hover.
    EXPECT_EQ(0, form.WindowProc(form.GetHwnd(), WM_MOUSELEAVE, 0, 0));
    EXPECT_FALSE(button.hovered);
    EXPECT_TRUE(back.hovered);  // the background covers (0, 0): it is the hit control
    EXPECT_EQ(0, back.moves.back().x);
    EXPECT_FALSE(form.IsTracking());  // the next real move arms tracking again
    form.OnMouseMove(0, POINT{5, 5});
    EXPECT_TRUE(form.IsTracking());
}

TEST_F(VelFormTest, WindowProcAnswersForItsMessagesOnly) {
    CVelForm form;
    CreateForm(form);
    CLookControl button("button", RECT{10, 10, 50, 50});
    form.AddControl(&button);
    // Coordinates travel as unsigned 16-bit values.
    EXPECT_EQ(0, form.WindowProc(form.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 30)));
    EXPECT_TRUE(button.hovered);
    EXPECT_EQ(0, form.WindowProc(form.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(20, 30)));
    // MAKELPARAM keeps the low 16 bits, so -1 travels as 0xFFFF and arrives as 65535. The button
    // is not under that point but still receives the move.
    EXPECT_EQ(0, form.WindowProc(form.GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(-1, 5)));
    EXPECT_EQ(65535, button.moves.back().x);
    EXPECT_EQ(1, form.WindowProc(form.GetHwnd(), WM_LBUTTONDBLCLK, 0, 0));
    EXPECT_EQ(1, form.WindowProc(form.GetHwnd(), WM_KEYDOWN, 'A', 0));
    EXPECT_EQ(1, form.WindowProc(form.GetHwnd(), WM_USER + 1, 0, 0));
}

TEST_F(VelFormTest, CloseAnswersZeroWhetherOrNotTheFormAgrees) {
    CRefusingForm refusing;
    CreateForm(refusing);
    // A refusal must answer 0 as well: with another value TestProc would pass WM_CLOSE to
    // DefWindowProcW, which destroys the window.
    EXPECT_EQ(0, SendMessageW(refusing.GetHwnd(), WM_CLOSE, 0, 0));
    EXPECT_EQ(1, refusing.asked);
    EXPECT_TRUE(IsWindow(refusing.GetHwnd()));

    CVelForm agreeing;
    // Takes the routing over from the refusing form, whose window stays open until TearDown.
    CreateForm(agreeing);
    HWND hwnd = agreeing.GetHwnd();
    EXPECT_EQ(0, SendMessageW(hwnd, WM_CLOSE, 0, 0));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(hwnd, agreeing.GetHwnd());  // the field keeps the old handle
    // Destroy reports success although the window behind the kept handle is already gone.
    EXPECT_TRUE(agreeing.Destroy());
}

TEST_F(VelFormTest, CenterShowUsesTheWorkAreaRightAndBottomOnly) {
    CVelForm none;
    EXPECT_FALSE(none.CenterShow(SW_SHOWNORMAL));
    CVelForm form;
    // Odd sizes make the halving round: a work area ending at 1920 by 1080 would give (1920 - 301)
    // / 2 = 809 and (1080 - 201) / 2 = 439.
    CreateForm(form, 301, 201);
    ASSERT_TRUE(form.CenterShow(SW_SHOWNORMAL));
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT placed = {};
    GetWindowRect(form.GetHwnd(), &placed);
    // Half of what is left of the right edge, with the work area's left not added in; a centre
    // computed from its width would differ when a taskbar sits on the left.
    EXPECT_EQ((work.right - 301) / 2, placed.left);
    EXPECT_EQ((work.bottom - 201) / 2, placed.top);
    EXPECT_TRUE(IsWindowVisible(form.GetHwnd()));
}

}  // namespace
