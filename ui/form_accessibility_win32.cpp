// Windows: the client area's IAccessible answers WM_GETOBJECT, and focus and state changes
// reach clients as WinEvents for the control's child id.
#include <map>
#include <mutex>

#include "ui/form_accessibility.h"
#include "ui/msaa_controls_win32.h"

namespace {

struct CRegistry {
    std::mutex lock;
    std::map<HWND, IAccessibleControls*> controls;
};

// Never destroyed: forms of static objects unregister while the process ends.
CRegistry& Registry() {
    static auto* registry = new CRegistry;
    return *registry;
}

IAccessibleControls* Lookup(HWND hwnd) {
    CRegistry& r = Registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.controls.find(hwnd);
    return it != r.controls.end() ? it->second : nullptr;
}

}  // namespace

void RegisterAccessibleControls(HWND hwnd, IAccessibleControls* controls) {
    if (hwnd == nullptr) return;
    CRegistry& r = Registry();
    std::lock_guard<std::mutex> hold(r.lock);
    if (controls == nullptr)
        r.controls.erase(hwnd);
    else
        r.controls[hwnd] = controls;
}

LRESULT AnswerAccessibleObject(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT) || Lookup(hwnd) == nullptr)
        return DefWindowProcW(hwnd, WM_GETOBJECT, wParam, lParam);
    IAccessible* object = NewControlsAccessible(hwnd, &Lookup);
    // The result holds its own reference to the object.
    const LRESULT result = LresultFromObject(IID_IAccessible, wParam, object);
    object->Release();
    return result;
}

void NotifyAccessibleChange(HWND hwnd, int index, AccessibleChange change) {
    const DWORD event = change == AccessibleChange::Focus   ? EVENT_OBJECT_FOCUS
                        : change == AccessibleChange::State ? EVENT_OBJECT_STATECHANGE
                                                            : EVENT_OBJECT_NAMECHANGE;
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, index + 1);
}
