// Which window's painted controls are described by what: kept here, read by the backend when
// an assistive program asks, and changes passed on to the backend.
#include <map>
#include <mutex>

#include "platform/posix/backend.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/zem_accessible_host.h"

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

}  // namespace

void ZemSetAccessibleControls(HWND window, IAccessibleControls* controls) {
    CRegistry& r = Registry();
    std::lock_guard<std::mutex> hold(r.lock);
    if (controls == nullptr)
        r.controls.erase(window);
    else
        r.controls[window] = controls;
}

IAccessibleControls* ZemAccessibleControlsOf(HWND window) {
    CRegistry& r = Registry();
    std::lock_guard<std::mutex> hold(r.lock);
    auto it = r.controls.find(window);
    return it != r.controls.end() ? it->second : nullptr;
}

void ZemAccessibleChanged(HWND window, int index, AccessibleChange change) {
    CWindow* w = CWindowManager::Get().Find(window);
    if (w == nullptr || w->IsChild()) return;
    Backend().AccessibleChanged(*w, index, change);
}
