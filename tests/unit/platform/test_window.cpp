/*
 * Records the messages that test windows receive and hands them to assertions. The constructor
 * publishes the object through g_current, the one pointer the shared window procedure reads, so
 * messages go to the TestWindows constructed last, and tests keep one alive at a time. Each
 * message is logged first, then offered to the hook, and only then painted or passed to
 * DefWindowProcW. The destructor destroys the windows while g_current is still set, so their last
 * messages also pass through the log and the hook.
 */
#include "tests/unit/platform/test_window.h"

#include <algorithm>

#include "tests/unit/platform/test_desktop.h"

namespace {
TestWindows* g_current = nullptr;
const wchar_t kClass[] = L"ZemTestWindow";
}  // namespace

TestWindows::TestWindows() {
    static bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = &TestWindows::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClass;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    TestDesktopInit();
    g_current = this;
    PumpIdle();
}

TestWindows::~TestWindows() {
    // Newest first, so a child created after its parent goes before it. IsWindow skips handles
    // that the test, or a parent's destruction, has already ended.
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        if (IsWindow(*it)) DestroyWindow(*it);
    }
    PumpIdle();
    g_current = nullptr;
}

HWND TestWindows::Create(int x, int y, int width, int height, DWORD style, DWORD exStyle,
                         HWND parent) {
    HWND h = CreateWindowExW(exStyle, kClass, L"test", style, x, y, width, height, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (h != nullptr) created_.push_back(h);
    return h;
}

std::vector<LoggedMessage> TestWindows::Log(const std::vector<UINT>& kinds) const {
    std::vector<LoggedMessage> out;
    for (const LoggedMessage& m : log_) {
        if (kinds.empty() || std::find(kinds.begin(), kinds.end(), m.msg) != kinds.end())
            out.push_back(m);
    }
    return out;
}

void TestWindows::ClearLog() { log_.clear(); }

void TestWindows::PumpIdle() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

LRESULT CALLBACK TestWindows::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TestWindows* self = g_current;
    if (self != nullptr) {
        self->log_.push_back({hwnd, msg, wParam, lParam});
        LRESULT result = 0;
        if (self->hook && self->hook(hwnd, msg, wParam, lParam, &result)) return result;
        if (msg == WM_PAINT) {
            PAINTSTRUCT ps;
            // BeginPaint and EndPaint run even when paintColor is CLR_INVALID: they validate the
            // update region, and without them WM_PAINT would keep coming and PumpIdle would not
            // finish.
            HDC hdc = BeginPaint(hwnd, &ps);
            self->paints++;
            if (self->paintColor != CLR_INVALID) {
                HBRUSH brush = CreateSolidBrush(self->paintColor);
                RECT client;
                GetClientRect(hwnd, &client);
                FillRect(hdc, &client, brush);
                DeleteObject(brush);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}
