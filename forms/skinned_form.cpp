#include "forms/skinned_form.h"

#include "ui/window_scale.h"

bool CreateSkinnedWindow(CVelForm& form, const ILauncherHost& host) {
    return form.Create(host.WindowClass(), host.Title(), host.Instance());
}

void AddSkinButton(CVelForm& form, CVelButton& button, int normal, int hover, const RECT& rect,
                   HINSTANCE instance) {
    button.LoadImages(normal, hover, hover, instance);
    if (rect.right > rect.left && rect.bottom > rect.top) button.SetRect(rect);
    button.SetCursor(LoadCursorW(nullptr, IDC_HAND));
    button.m_bTransparent = true;
    form.AddControl(&button);
}

void ScaleSkinButton(CVelButton& button, int normal, int hover, const RECT& rect,
                     HINSTANCE instance, double scale) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        button.LoadImages(normal, hover, hover, instance, scale);
        return;
    }
    // The pictures fill the scaled rectangle exactly: drawn 1:1, never stretched by a pixel.
    const RECT scaled = ScaleRect(rect, scale);
    button.LoadImages(normal, hover, hover, instance, scale,
                      SIZE{scaled.right - scaled.left, scaled.bottom - scaled.top});
    button.SetRect(scaled);
}

void ResizeForScale(CVelForm& form, SIZE logical, double scale) {
    const SIZE size = ScaleSize(logical, scale);
    form.SetRect(RECT{0, 0, size.cx, size.cy});
    HWND hwnd = form.GetHwnd();
    if (hwnd == nullptr) return;
    RECT now = {};
    GetWindowRect(hwnd, &now);
    if (now.right - now.left == size.cx && now.bottom - now.top == size.cy) return;
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
