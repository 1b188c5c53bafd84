// The message functions: posting, sending, the loop functions and quitting.
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

#include "platform/posix/backend.h"
#include "platform/posix/input_router.h"
#include "platform/posix/message_queue.h"
#include "platform/posix/paint_state.h"
#include "platform/posix/win32_window.h"
#include "platform/posix/window_manager.h"

DWORD GetCurrentThreadId(void) {
    // The id is the kernel's thread id, looked up once per thread and then kept, so later calls
    // cost no system call.
    thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

DWORD GetTickCount(void) {
    using namespace std::chrono;
    // The count comes from a clock that never steps back, but the cast keeps 32 bits, so it wraps
    // to 0 after about 49.7 days. Compare two times by unsigned subtraction, not by order.
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MSG ZemMakeMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    GetCursorPos(&m.pt);
    return m;
}

namespace {

thread_local DWORD g_messageTime = 0;

MSG Make(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ZemMakeMessage(hwnd, msg, wParam, lParam);
}

// The pair 0, 0 means no filter. Otherwise both ends are inclusive, so a filter of 0 to WM_PAINT
// admits painting and 0 to WM_PAINT - 1 does not.
bool FilterHasPaint(UINT lo, UINT hi) {
    return (lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi);
}

// The heart of GetMessageW and PeekMessageW: sent calls first, then posted messages, the quit
// request, input, and finally WM_PAINT for a window that needs painting.
bool Retrieve(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove, bool wait) {
    CMessageQueue& queue = CMessageQueue::Current();
    for (;;) {
        Backend().PumpEvents();
        // Sent calls run on each pass whatever the filter is, because another thread may be
        // blocked in CallOnThread until this one answers.
        queue.RunSentCalls();
        ZemInputTick();
        if (queue.Take(msg, hwnd, lo, hi, remove)) {
            // A message that is only peeked at stays queued and will be returned again, so the
            // input side is told about it only on removal.
            if (remove) ZemInputNoteRetrieved(*msg);
            g_messageTime = msg->time;
            return true;
        }
        // WM_PAINT is never queued. It is made up here from the window's update state once Take
        // has found nothing, so painting gives way to other matching messages. The remove flag has
        // no effect on it: the message comes back until BeginPaint or a validation clears the
        // update.
        if (FilterHasPaint(lo, hi)) {
            HWND paint = ZemWindowNeedingPaint(queue.Thread(), hwnd);
            if (paint != nullptr) {
                *msg = Make(paint, WM_PAINT, 0, 0);
                return true;
            }
        }
        if (!wait) return false;
        // The input deadline limits the sleep so that ZemInputTick gets its turn on the next pass
        // even when no message arrives.
        Backend().WaitForEvents(queue, ZemInputNextDeadlineMs());
    }
}

// Null and -1 are filter values rather than windows (see CMessageQueue::Matches), so they pass
// without a lookup.
bool BadFilterWindow(HWND hwnd) {
    return hwnd != nullptr && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd);
}

}  // namespace

// The result has three values: -1 for bad arguments, 0 for WM_QUIT and 1 for other messages. A
// loop that tests only for nonzero would keep running on the error.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr || BadFilterWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    Retrieve(msg, hwnd, filterMin, filterMax, true, true);
    return msg->message != WM_QUIT;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr || BadFilterWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Unlike GetMessageW, this returns TRUE for WM_QUIT as well, so the caller must look at the
    // message itself to notice it.
    return Retrieve(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, false);
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || msg->message != WM_KEYDOWN) return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    WCHAR ch = 0;
    // GetKeyState sets the top bit of its result while the key is down, which makes the value
    // negative.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Control with a letter gives the control codes 1 to 26, so Control+C is 67 - 65 + 1 = 3.
        // Without Control, adding 32 turns the key code 65 into 'a' (97).
        ch = control ? static_cast<WCHAR>(vk - 'A' + 1) : static_cast<WCHAR>(shift ? vk : vk + 32);
    } else if (vk >= '0' && vk <= '9' && !control) {
        ch = static_cast<WCHAR>(vk);
    } else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB ||
               vk == VK_ESCAPE) {
        ch = static_cast<WCHAR>(vk);
    }
    if (ch == 0) return FALSE;
    // The character goes in as a posted message, and Take looks at those before input, so it is
    // retrieved ahead of input messages still waiting.
    CMessageQueue::Current().Post(Make(msg->hwnd, WM_CHAR, ch, msg->lParam));
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (msg == nullptr || msg->hwnd == nullptr) return 0;
    CWindow* w = CWindowManager::Get().Find(msg->hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A window procedure runs only on the thread that owns its window. ZemSend is the way to reach
    // a window of another thread.
    if (w->thread != GetCurrentThreadId()) return 0;
    return CallWindowProcW(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT ZemSend(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWindow* w = CWindowManager::Get().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // On the owning thread the procedure is called directly, overtaking whatever is queued. For
    // another thread the call is handed to that thread's queue and this one waits for the result.
    if (w->thread == GetCurrentThreadId())
        return CallWindowProcW(w->proc, hwnd, msg, wParam, lParam);
    std::shared_ptr<CMessageQueue> target = CMessageQueue::OfThread(w->thread);
    if (!target) return 0;
    return target->CallOnThread([=]() -> LRESULT {
        // The window may be destroyed between queueing and running, so the call carries the handle
        // and looks the window up again on its own thread instead of keeping w.
        CWindow* again = CWindowManager::Get().Find(hwnd);
        return again == nullptr ? 0 : CallWindowProcW(again->proc, hwnd, msg, wParam, lParam);
    });
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ZemSend(hwnd, msg, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) {
        CMessageQueue::Current().Post(Make(nullptr, msg, wParam, lParam));
        return TRUE;
    }
    CWindow* w = CWindowManager::Get().Find(hwnd);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The shared pointer keeps the queue alive while posting, even if its thread ends at the same
    // moment.
    std::shared_ptr<CMessageQueue> target = CMessageQueue::OfThread(w->thread);
    if (!target) return FALSE;
    target->Post(Make(hwnd, msg, wParam, lParam));
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<CMessageQueue> target = CMessageQueue::OfThread(threadId);
    // A thread has a queue only after its first use of CMessageQueue::Current, so posting to a
    // thread that has not got that far fails here.
    if (!target) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    target->Post(Make(nullptr, msg, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) { CMessageQueue::Current().Quit(exitCode); }

void CDisplayBackend::WaitForEvents(CMessageQueue& queue, int timeoutMs) { queue.Wait(timeoutMs); }
