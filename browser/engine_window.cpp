#include "browser/engine_window.h"

namespace {

constexpr const wchar_t* kClassName = L"ZemBrowserHost";

IEngineWindowOwner* OwnerOf(HWND hwnd) {
    return reinterpret_cast<IEngineWindowOwner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK EngineWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    } else if (msg == WM_SETFOCUS) {
        if (IEngineWindowOwner* owner = OwnerOf(hwnd)) owner->OnEngineWindowFocus();
        return 0;
    } else if (msg == WM_DESTROY) {
        if (IEngineWindowOwner* owner = OwnerOf(hwnd)) owner->OnEngineWindowDestroy();
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    }
    // WM_NCCREATE must get here too: returning zero for it would abort the creation.
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool RegisterOnce(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    // Registering the same class name twice fails, so a class already present counts as success.
    if (GetClassInfoExW(instance, kClassName, &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = EngineWindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc) != 0;
}

}  // namespace

HWND CreateEngineWindow(HWND parent, const RECT& rect, const std::wstring& text,
                        IEngineWindowOwner* owner) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterOnce(instance)) return nullptr;
    return CreateWindowExW(0, kClassName, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                           rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                           parent, nullptr, instance, owner);
}

void DetachEngineWindow(HWND hwnd) {
    // With the pointer zeroed, later messages skip the owner calls.
    if (hwnd != nullptr && IsWindow(hwnd)) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
}
