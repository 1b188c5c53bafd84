// Shell_NotifyIconW over the process's own icon list; the display backend shows the icons
// (the GTK backend as status icons) and reports clicks through ZemTrayIconMouse.
#include <mutex>
#include <vector>

#include "platform/posix/backend.h"
#include "platform/posix/tray_icons.h"
#include "platform/posix/win32_message.h"
#include "platform/posix/win32_window.h"

namespace {

struct CTrayList {
    std::mutex lock;
    std::vector<CTrayIcon> icons;  // in the order they were added
};

CTrayList& List() {
    static CTrayList* list = new CTrayList;
    return *list;
}

// Caller holds the lock.
CTrayIcon* Find(HWND hwnd, UINT id) {
    for (CTrayIcon& i : List().icons)
        if (i.hwnd == hwnd && i.id == id) return &i;
    return nullptr;
}

void Apply(CTrayIcon& icon, const NOTIFYICONDATAW& data) {
    if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
    if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
    if (data.uFlags & NIF_TIP) {
        std::size_t n = 0;
        while (n < 127 && data.szTip[n] != L'\0') ++n;  // a tip without terminator is cut
        icon.tip.assign(data.szTip, n);
    }
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
    if (data == nullptr) return FALSE;
    // With no tray to show it the icon is not added, so the caller can fall back to a window
    // the user can still reach.
    if (message == NIM_ADD && !Backend().TrayHostPresent()) return FALSE;
    CTrayIcon shown;
    {
        std::lock_guard<std::mutex> guard(List().lock);
        CTrayIcon* existing = Find(data->hWnd, data->uID);
        switch (message) {
            case NIM_ADD:
                // An icon needs a window to report to; the same (window, id) cannot be added twice.
                if (existing != nullptr || !IsWindow(data->hWnd)) return FALSE;
                List().icons.push_back(CTrayIcon{});
                existing = &List().icons.back();
                existing->hwnd = data->hWnd;
                existing->id = data->uID;
                Apply(*existing, *data);
                break;
            case NIM_MODIFY:
                if (existing == nullptr) return FALSE;
                Apply(*existing, *data);
                break;
            case NIM_DELETE:
                if (existing == nullptr) return FALSE;
                List().icons.erase(List().icons.begin() + (existing - List().icons.data()));
                existing = nullptr;
                break;
            default:
                return FALSE;
        }
        if (existing != nullptr) shown = *existing;
    }
    if (message == NIM_DELETE)
        Backend().TrayIconRemoved(data->hWnd, data->uID);
    else
        Backend().TrayIconChanged(shown);
    return TRUE;
}

std::vector<CTrayIcon> ZemTrayIcons() {
    std::vector<CTrayIcon> out;
    {
        std::lock_guard<std::mutex> guard(List().lock);
        out = List().icons;
    }
    // The headless screen shows them right to left in the bottom-right corner, where a
    // taskbar's notification area is.
    RECT screen = Backend().screen;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].point = POINT{screen.right - 12 - 24 * static_cast<LONG>(i), screen.bottom - 12};
    return out;
}

bool ZemTrayIconMouse(HWND hwnd, UINT id, UINT mouseMessage) {
    UINT callback = 0;
    {
        std::lock_guard<std::mutex> guard(List().lock);
        CTrayIcon* icon = Find(hwnd, id);
        if (icon == nullptr) return false;
        callback = icon->callbackMessage;
    }
    if (callback == 0) return false;
    return PostMessageW(hwnd, callback, static_cast<WPARAM>(id),
                        static_cast<LPARAM>(mouseMessage)) != FALSE;
}

void ZemTrayIconsWindowGone(HWND hwnd) {
    std::vector<UINT> gone;
    {
        std::lock_guard<std::mutex> guard(List().lock);
        auto& icons = List().icons;
        for (auto it = icons.begin(); it != icons.end();) {
            if (it->hwnd == hwnd) {
                gone.push_back(it->id);
                it = icons.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (UINT id : gone) Backend().TrayIconRemoved(hwnd, id);
}
