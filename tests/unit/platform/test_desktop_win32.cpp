/*
 * Feeds mouse input to the real system and dispatches the resulting messages on the calling thread
 * in TestPump. A message box blocks the thread that opens it, so a detached thread polls for the
 * box and answers it. That thread stores the box's text in g_seen, under g_seenMutex, before it
 * posts the answer, so the text is there once the box has returned.
 */
#include <chrono>
#include <mutex>
#include <thread>

#include "tests/unit/platform/test_desktop.h"

namespace {

std::mutex g_seenMutex;
TestBoxSeen g_seen;

void Send(DWORD flags, int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // Absolute coordinates divide the primary screen into 65536 steps, and rounding up keeps the
    // way back from landing one pixel short. With w = 1920, x = 100 becomes 3414, which maps back
    // to 100.02; 3413 would give 99.99.
    in.mi.dx = static_cast<LONG>((static_cast<long long>(x) * 65536 + w - 1) / w);
    in.mi.dy = static_cast<LONG>((static_cast<long long>(y) * 65536 + h - 1) / h);
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof in);
}

}  // namespace

void TestDesktopInit() {}
void TestMoveMouse(int x, int y) {
    Send(0, x, y);
    TestPump(50);
}
void TestClick(int x, int y) {
    Send(0, x, y);
    TestPump(30);
    Send(MOUSEEVENTF_LEFTDOWN, x, y);
    Send(MOUSEEVENTF_LEFTUP, x, y);
    TestPump(50);
}
void TestPump(int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    MSG msg;
    for (;;) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (std::chrono::steady_clock::now() >= end) break;
        // Wakes on new input or after 5 ms, so the deadline is checked without spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void TestAnswerNextMessageBox(int answer) {
    std::thread([answer] {
        // Gives up after about five seconds: 500 tries, 10 ms apart.
        for (int i = 0; i < 500; ++i) {
            // Other test programs share the desktop: answer only a box of this program.
            HWND box = nullptr;
            // Passing the last hit back in continues the search behind it. #32770 is the system's
            // dialog class.
            while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr) {
                DWORD process = 0;
                GetWindowThreadProcessId(box, &process);
                if (process == GetCurrentProcessId()) break;
            }
            if (box != nullptr) {
                wchar_t caption[256] = {}, text[1024] = {};
                GetWindowTextW(box, caption, 256);
                GetDlgItemTextW(box, 0xFFFF, text, 1024);
                {
                    std::lock_guard<std::mutex> guard(g_seenMutex);
                    g_seen = {text, caption};
                }
                PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(answer), 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }).detach();
}

TestBoxSeen TestLastMessageBox() {
    std::lock_guard<std::mutex> guard(g_seenMutex);
    return g_seen;
}
