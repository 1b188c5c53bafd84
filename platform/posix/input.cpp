// Mouse and keyboard input turned into queued messages, mouse tracking, capture, the move
// loop, cursors and key state.
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/posix/backend.h"
#include "platform/posix/input_router.h"
#include "platform/posix/message_queue.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"

namespace {

// Turns pointer and key reports at screen points into Win32 messages, posted to the queue of the
// thread that owns the target window. Reports update one shared state under its lock; the target
// is then the capture window or the window at the point, and for keys the focus or active window.
// Key state is kept twice: one copy changes when an event is reported, the other when the thread
// retrieves its message. TrackMouseEvent arms leave and hover tracking, which later reports and
// ticks complete. While a move loop runs, moves and buttons drive the dragged window and are not
// posted.
constexpr DWORD kDefaultHoverMs = 400;
// Side of the hover square: with the pointer first at x = 100, any x from 98 to 102 leaves the
// hover time running.
constexpr int kHoverBox = 4;
constexpr UINT kDoubleClickMs = 500;

// The lock is recursive because the functions here call one another, and because messages are sent
// while it is held: a handler may call back in, for example to TrackMouseEvent, on the same
// thread.
struct CInputState {
    // The outer lock: taken before the window manager's lock, never under it (see
    // window_manager.h).
    std::recursive_mutex lock;
    POINT cursor{0, 0};
    // 0x80 while a key or button is down, as of the last report, whether or not its message has
    // been read.
    BYTE asyncKeys[256] = {};
    // The same flag as of the last message retrieved; GetKeyState answers from this copy.
    BYTE syncKeys[256] = {};
    // Bit 0 flips on each fresh press, giving the low bit of GetKeyState.
    BYTE toggles[256] = {};
    // Where the display last said the pointer is, when that was not a move: outside every
    // window of ours, or in the widget hosted by a child window. A window that asks for its
    // leave after such a report (it is still answering the move from before the jump) is
    // not under the pointer, whatever the last move's point says.
    bool outside = false;
    HWND overWidget = nullptr;
    // TrackMouseEvent.
    HWND leaveWindow = nullptr;
    HWND hoverWindow = nullptr;
    DWORD hoverTime = kDefaultHoverMs;
    // A tick count. Elapsed time is an unsigned difference, so it stays right when the counter
    // wraps around.
    DWORD hoverStart = 0;
    POINT hoverPoint{0, 0};
    // Double clicks.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPoint{0, 0};
    // Where each button (left, right, middle) went down last: a move loop started in answer
    // to the press is anchored there, so motion that came before the answer is kept.
    POINT pressPoint[3] = {};
    // Move loop.
    HWND moving = nullptr;
    CMouseButton moveButton = CMouseButton::kLeft;
    // The dragged window keeps its offset from these two points: new position = moveStartWindow +
    // cursor - moveStartCursor.
    POINT moveStartCursor{0, 0};
    POINT moveStartWindow{0, 0};
    HCURSOR cursorShape = nullptr;
};

CInputState& State() {
    // Allocated once and never deleted, so the state stays valid while static objects are
    // destroyed at exit.
    static CInputState* state = new CInputState;
    return *state;
}

CWindowManager& Wm() { return CWindowManager::Get(); }

// Reads the reported state, not the retrieved one. Button events update it before calling this, so
// a press carries its own MK_ flag and a release does not.
WPARAM MouseKeys() {
    CInputState& s = State();
    WPARAM k = 0;
    if (s.asyncKeys[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
    if (s.asyncKeys[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
    if (s.asyncKeys[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
    if (s.asyncKeys[VK_SHIFT] & 0x80) k |= MK_SHIFT;
    if (s.asyncKeys[VK_CONTROL] & 0x80) k |= MK_CONTROL;
    return k;
}

// Drops the message when the window is gone or its thread has no queue. The input flag separates
// mouse and key input from notifications such as WM_MOUSELEAVE, which take the ordinary Post.
void PostTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool input) {
    CWindow* w = Wm().Find(hwnd);
    if (w == nullptr) return;
    std::shared_ptr<CMessageQueue> q = CMessageQueue::OfThread(w->thread);
    if (!q) return;
    const MSG m = ZemMakeMessage(hwnd, msg, wParam, lParam);
    if (input)
        q->PostInput(m);
    else
        q->Post(m);
}

LPARAM ClientPoint(HWND hwnd, POINT screen) {
    POINT p = screen;
    ScreenToClient(hwnd, &p);
    // Each coordinate is cut to 16 bits. A captured window can get points outside itself: x = -5
    // travels as 0xFFFB and must be read back as signed.
    return MAKELPARAM(p.x, p.y);
}

HWND Target(POINT screen) {
    // Capture wins before the hit test and before the disabled check, so a drag keeps its window
    // wherever the pointer goes.
    if (Wm().capture != nullptr && IsWindow(Wm().capture)) return Wm().capture;
    HWND h = Wm().WindowAt(screen);
    CWindow* w = Wm().Find(h);
    CWindow* top = Wm().TopLevelOf(w);
    // A disabled top-level window blocks input to its child windows too.
    if (top != nullptr && (top->style & WS_DISABLED)) return nullptr;
    return h;
}

void CheckLeave(HWND under) {
    CInputState& s = State();
    if (s.leaveWindow != nullptr && s.leaveWindow != under) {
        HWND left = s.leaveWindow;
        // Cleared before posting: one request yields one leave, and the window must call
        // TrackMouseEvent again for the next.
        s.leaveWindow = nullptr;
        if (s.hoverWindow == left) s.hoverWindow = nullptr;
        PostTo(left, WM_MOUSELEAVE, 0, 0, false);
    }
}

// A press activates the top-level window it lands in, as Win32 does through
// WM_MOUSEACTIVATE; false when the answer eats the click.
bool ClickActivate(HWND target, UINT buttonMessage) {
    CWindow* top = Wm().TopLevelOf(Wm().Find(target));
    // Only a window that is not yet active and may be activated is asked.
    if (top != nullptr && Wm().active != top->handle && !(top->exStyle & WS_EX_NOACTIVATE)) {
        LRESULT r = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                 MAKELPARAM(HTCLIENT, buttonMessage));
        if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT)
            ZemActivate(top->handle, WA_CLICKACTIVE, true);
        // MA_NOACTIVATE gets past both tests: the window stays inactive but still receives the
        // click.
        if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
    } else if (top != nullptr) {
        // Already active, or never activated by a click: the press only raises it.
        Wm().PlaceInZOrder(top, HWND_TOP);
        Backend().ZOrderChanged();
    }
    return true;
}

}  // namespace

void ZemInputPointerLeft() {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.outside = true;
    s.overWidget = nullptr;
    CheckLeave(nullptr);
}

void ZemInputPointerOver(HWND hwnd) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.outside = false;
    // Set before the leave check. TrackMouseEvent trusts this over the last move's point until the
    // next move clears it.
    s.overWidget = hwnd;
    CheckLeave(hwnd);
}

void ZemInputPressInWidget(HWND child, CMouseButton button) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!IsWindow(child)) return;
    // Indexed by CMouseButton, so the order must follow the enum: left 0, right 1, middle 2.
    static const UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    // The answer is not used, since the widget handles the press itself and no button message is
    // posted here.
    ClickActivate(child, downs[static_cast<int>(button)]);
}

void ZemInputReset(POINT cursor) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.cursor = cursor;
    std::fill(std::begin(s.asyncKeys), std::end(s.asyncKeys), 0);
    std::fill(std::begin(s.syncKeys), std::end(s.syncKeys), 0);
    s.leaveWindow = s.hoverWindow = s.lastClickWindow = s.moving = s.overWidget = nullptr;
    s.outside = false;
    // Dropped directly, without the WM_CAPTURECHANGED that ReleaseCapture sends.
    Wm().capture = nullptr;
}

void ZemInputMouseMove(POINT screen) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.cursor = screen;
    s.outside = false;
    s.overWidget = nullptr;
    if (s.moving != nullptr) {
        if (IsWindow(s.moving)) {
            // Press at (500, 300) on a window at (400, 250), pointer now at (520, 310): the window
            // goes to (420, 260). Computing from the start points keeps rounding or skipped moves
            // from adding up.
            ZemSetWindowPos(s.moving, nullptr, s.moveStartWindow.x + screen.x - s.moveStartCursor.x,
                            s.moveStartWindow.y + screen.y - s.moveStartCursor.y, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    HWND target = Target(screen);
    // Comes before the null test below, so moving off to no window still delivers the leave.
    CheckLeave(target);
    // More than 2 pixels on either axis restarts the hover time around the new point.
    if (s.hoverWindow != nullptr && (std::abs(screen.x - s.hoverPoint.x) > kHoverBox / 2 ||
                                     std::abs(screen.y - s.hoverPoint.y) > kHoverBox / 2)) {
        s.hoverPoint = screen;
        s.hoverStart = GetTickCount();
    }
    if (target == nullptr) return;
    // Sent, not posted, so the window can set its cursor before the move message is even queued.
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    PostTo(target, WM_MOUSEMOVE, MouseKeys(), ClientPoint(target, screen), true);
}

void ZemInputMouseButton(CMouseButton button, bool down, POINT screen) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // A button event at a new point counts as a move first, so leave, hover and a running move
    // loop see the pointer arrive before the button changes.
    if (screen.x != s.cursor.x || screen.y != s.cursor.y) ZemInputMouseMove(screen);
    static const int vks[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    static const UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    int vk = vks[static_cast<int>(button)];
    // Win32 numbers each button's messages in a row: WM_LBUTTONDOWN 0x201, WM_LBUTTONUP 0x202,
    // WM_LBUTTONDBLCLK 0x203. Hence + 1 for a release here and + 2 for a double click below.
    UINT msg = downs[static_cast<int>(button)] + (down ? 0 : 1);
    s.asyncKeys[vk] = down ? 0x80 : 0;
    if (down) s.pressPoint[static_cast<int>(button)] = screen;
    if (s.moving != nullptr) {
        // Only the button that drives the loop ends it; other button events are swallowed. The
        // loop is cleared before the message is sent, so the handler already finds it over.
        if (!down && button == s.moveButton) {
            HWND moved = s.moving;
            s.moving = nullptr;
            SendMessageW(moved, WM_EXITSIZEMOVE, 0, 0);
        }
        return;
    }
    HWND target = Target(screen);
    if (target == nullptr) return;
    if (down) {
        if (!ClickActivate(target, msg)) return;
        // Activation runs window procedures, which may have destroyed the target.
        if (!IsWindow(target)) return;
        CWindow* w = Wm().Find(target);
        DWORD now = GetTickCount();
        // A double click needs a class with CS_DBLCLKS and the same window and button, within 500
        // ms and 2 pixels of the first press.
        bool dbl = (w->cls->style & CS_DBLCLKS) && s.lastClickWindow == target &&
                   s.lastClickMessage == msg && now - s.lastClickTime <= kDoubleClickMs &&
                   std::abs(screen.x - s.lastClickPoint.x) <= 2 &&
                   std::abs(screen.y - s.lastClickPoint.y) <= 2;
        if (dbl) {
            // Forgetting the click makes a third quick press a plain one again, not a second
            // double click.
            s.lastClickWindow = nullptr;
            msg += 2;
        } else {
            s.lastClickWindow = target;
            s.lastClickMessage = msg;
            s.lastClickTime = now;
            s.lastClickPoint = screen;
        }
    }
    PostTo(target, msg, MouseKeys(), ClientPoint(target, screen), true);
}

void ZemInputKey(UINT vk, bool down) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    bool wasDown = (s.asyncKeys[vk & 0xFF] & 0x80) != 0;
    s.asyncKeys[vk & 0xFF] = down ? 0x80 : 0;
    // With no focus window, keys go to the active window.
    HWND target = Wm().focus != nullptr ? Wm().focus : Wm().active;
    if (target == nullptr) return;
    // Repeat count 1 in the low word, bit 30 for "was down", bit 31 for a release: a first press
    // gives 0x00000001, a repeat 0x40000001, a release 0xC0000001.
    LPARAM lParam = 1 | (wasDown ? (1 << 30) : 0) | (down ? 0 : (static_cast<LPARAM>(3) << 30));
    PostTo(target, down ? WM_KEYDOWN : WM_KEYUP, vk,
           static_cast<LPARAM>(static_cast<DWORD>(lParam)), true);
}

void ZemInputNoteRetrieved(const MSG& msg) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        BYTE vk = static_cast<BYTE>(msg.wParam);
        // Auto-repeat arrives as further key-downs with the key already held; those must not flip
        // the toggle.
        if (!(s.syncKeys[vk] & 0x80)) s.toggles[vk] ^= 1;
        s.syncKeys[vk] = 0x80;
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
        s.syncKeys[static_cast<BYTE>(msg.wParam)] = 0;
    } else if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        // Buttons are taken from the flags stored in the message, so GetKeyState matches the
        // message being handled even if the button has changed since.
        s.syncKeys[VK_LBUTTON] = (msg.wParam & MK_LBUTTON) ? 0x80 : 0;
        s.syncKeys[VK_RBUTTON] = (msg.wParam & MK_RBUTTON) ? 0x80 : 0;
        s.syncKeys[VK_MBUTTON] = (msg.wParam & MK_MBUTTON) ? 0x80 : 0;
    }
}

void ZemInputTick() {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.hoverWindow == nullptr) return;
    if (GetTickCount() - s.hoverStart < s.hoverTime) return;
    HWND h = s.hoverWindow;
    // Hover fires once per request; the window must ask again.
    s.hoverWindow = nullptr;
    PostTo(h, WM_MOUSEHOVER, MouseKeys(), ClientPoint(h, s.cursor), false);
}

int ZemInputNextDeadlineMs() {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.hoverWindow == nullptr) return -1;
    DWORD elapsed = GetTickCount() - s.hoverStart;
    // With a hover time of 400 and 150 ms elapsed this gives 250; an overdue hover gives 0,
    // meaning tick now.
    return elapsed >= s.hoverTime ? 0 : static_cast<int>(s.hoverTime - elapsed);
}

// Forgets the handle wherever tracking, clicks or a move loop hold it, so no later event acts on a
// window that is gone.
void ZemInputWindowGone(HWND hwnd) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.leaveWindow == hwnd) s.leaveWindow = nullptr;
    if (s.hoverWindow == hwnd) s.hoverWindow = nullptr;
    if (s.overWidget == hwnd) s.overWidget = nullptr;
    if (s.moving == hwnd) s.moving = nullptr;
    if (s.lastClickWindow == hwnd) s.lastClickWindow = nullptr;
}

void ZemInputStartMoveLoop(HWND hwnd) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // Asking from a child window moves its top-level window.
    CWindow* w = Wm().TopLevelOf(Wm().Find(hwnd));
    if (w == nullptr) return;
    // The loop follows the button that is down, the left one first (a window dragged with
    // the right button moves as well as with the left).
    CMouseButton button;
    if (s.asyncKeys[VK_LBUTTON] & 0x80)
        button = CMouseButton::kLeft;
    else if (s.asyncKeys[VK_RBUTTON] & 0x80)
        button = CMouseButton::kRight;
    else
        return;
    SendMessageW(w->handle, WM_ENTERSIZEMOVE, 0, 0);
    if (!IsWindow(w->handle)) return;
    POINT press = s.pressPoint[static_cast<int>(button)];
    // When the backend takes the drag over, the router keeps no loop state and
    // ZemInputMoveLoopRuns stays false.
    if (Backend().BeginMoveDrag(*w, button, press)) return;
    s.moving = w->handle;
    s.moveButton = button;
    s.moveStartCursor = press;
    s.moveStartWindow = POINT{w->rect.left, w->rect.top};
    // The mouse may have moved since the press: the window catches up at once.
    if (s.cursor.x != press.x || s.cursor.y != press.y) ZemInputMouseMove(s.cursor);
}

bool ZemInputMoveLoopRuns() {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.moving != nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (track == nullptr || track->cbSize < sizeof(TRACKMOUSEEVENT)) return FALSE;
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags =
            (s.leaveWindow != nullptr ? TME_LEAVE : 0) | (s.hoverWindow != nullptr ? TME_HOVER : 0);
        track->hwndTrack = s.leaveWindow != nullptr ? s.leaveWindow : s.hoverWindow;
        track->dwHoverTime = s.hoverTime;
        return TRUE;
    }
    if (!IsWindow(track->hwndTrack)) return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        // Cancelling affects only the window that holds the request; another window's tracking is
        // left alone.
        if ((track->dwFlags & TME_LEAVE) && s.leaveWindow == track->hwndTrack)
            s.leaveWindow = nullptr;
        if ((track->dwFlags & TME_HOVER) && s.hoverWindow == track->hwndTrack)
            s.hoverWindow = nullptr;
        return TRUE;
    }
    // A report that was not a move outranks the hit test at the last point.
    const bool over = s.outside                 ? false
                      : s.overWidget != nullptr ? s.overWidget == track->hwndTrack
                                                : Wm().WindowAt(s.cursor) == track->hwndTrack;
    if (track->dwFlags & TME_LEAVE) {
        if (!over) {
            // The pointer is already elsewhere, so the leave is posted at once and nothing is
            // armed.
            PostTo(track->hwndTrack, WM_MOUSELEAVE, 0, 0, false);
        } else {
            s.leaveWindow = track->hwndTrack;
        }
    }
    if ((track->dwFlags & TME_HOVER) && over) {
        s.hoverWindow = track->hwndTrack;
        s.hoverTime = track->dwHoverTime == HOVER_DEFAULT ? kDefaultHoverMs : track->dwHoverTime;
        s.hoverStart = GetTickCount();
        s.hoverPoint = s.cursor;
    }
    return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track) { return TrackMouseEvent(track); }

BOOL ReleaseCapture(void) {
    HWND old = Wm().capture;
    // Cleared before the message is sent, so the old holder's handler already sees the capture
    // released.
    Wm().capture = nullptr;
    if (old != nullptr && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    // A system cursor handle is its identifier, so handles compare equal across loads.
    return reinterpret_cast<HCURSOR>(const_cast<LPWSTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    CInputState& s = State();
    HCURSOR old = s.cursorShape;
    s.cursorShape = cursor;
    // The backend hears only of real changes, so setting the same cursor on every move costs it
    // nothing.
    if (old != cursor) Backend().CursorChanged(cursor);
    return old;
}

HCURSOR GetCursor(void) { return State().cursorShape; }

BOOL GetCursorPos(LPPOINT point) {
    if (point == nullptr) return FALSE;
    *point = State().cursor;
    return TRUE;
}

SHORT GetKeyState(int vk) {
    CInputState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    BYTE k = static_cast<BYTE>(vk);
    // 0xFF80 makes the SHORT negative, which is how callers test for "down"; a held key with its
    // toggle on returns 0xFF81.
    return static_cast<SHORT>(((s.syncKeys[k] & 0x80) ? 0xFF80 : 0) | s.toggles[k]);
}
