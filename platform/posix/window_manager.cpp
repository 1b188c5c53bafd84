#include "platform/posix/window_manager.h"

#include <algorithm>
#include <cwctype>

#include "platform/posix/win32_message.h"

CWindowManager& CWindowManager::Get() {
    static CWindowManager* manager = new CWindowManager;  // outlives static destructors
    return *manager;
}

// The lock is released on return, so the pointer is good only until the record is erased. Code
// that sends a message must look the window up again afterwards.
CWindow* CWindowManager::Find(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto it = windows.find(hwnd);
    if (it == windows.end() || it->second->destroyed) return nullptr;
    return it->second.get();
}

static bool SameClassName(const std::wstring& a, LPCWSTR b) {
    size_t i = 0;
    for (; b[i] != 0; ++i) {
        if (i >= a.size() || std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    // Rejects a mere prefix: "Edit" against a class named "EditBox" stops at 4, not 7.
    return i == a.size();
}

std::shared_ptr<CWindowClass> CWindowManager::FindClass(LPCWSTR name) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (name == nullptr || IS_INTRESOURCE(name)) return nullptr;
    for (auto& c : classes) {
        if (SameClassName(c->name, name)) return c;
    }
    return nullptr;
}

HWND CWindowManager::NewHandle() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The counter only grows, so a handle is not given out twice: the first is 0x10014, the next
    // 0x10018.
    nextHandle_ += 4;
    return reinterpret_cast<HWND>(0x10000 + nextHandle_);
}

CWindow* CWindowManager::TopLevelOf(CWindow* w) {
    while (w != nullptr && w->IsChild()) w = Find(w->parent);
    return w;
}

// Child rectangles are relative to the parent, so the offsets add up: a child at (10, 20) in a
// window at (100, 50) has its origin at (110, 70).
POINT CWindowManager::ScreenOrigin(CWindow* w) {
    POINT p{0, 0};
    while (w != nullptr) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        w = w->IsChild() ? Find(w->parent) : nullptr;
    }
    return p;
}

bool CWindowManager::IsVisible(CWindow* w) {
    while (w != nullptr) {
        if (!(w->style & WS_VISIBLE)) return false;
        w = w->IsChild() ? Find(w->parent) : nullptr;
    }
    // Also reached for a null window, so callers check for null first.
    return true;
}

// Takes no lock itself; the caller must hold it.
void CWindowManager::RemoveFromZOrder(HWND hwnd) {
    zOrder.erase(std::remove(zOrder.begin(), zOrder.end(), hwnd), zOrder.end());
}

void CWindowManager::PlaceInZOrder(CWindow* w, HWND after) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<HWND>* list = &zOrder;
    CWindow* parent = w->IsChild() ? Find(w->parent) : nullptr;
    if (parent != nullptr) list = &parent->children;
    // Taken out first, so the indexes below are counted without the window itself.
    list->erase(std::remove(list->begin(), list->end(), w->handle), list->end());
    auto topmost = [&](HWND h) {
        CWindow* o = Find(h);
        return o != nullptr && parent == nullptr && IsTopmost(o);
    };
    // The band follows from WS_EX_TOPMOST, so the caller must update that bit before calling.
    bool mine = parent == nullptr && IsTopmost(w);
    // The first index past the topmost band.
    size_t bandEnd = 0;
    while (bandEnd < list->size() && topmost((*list)[bandEnd])) ++bandEnd;
    size_t at;
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        at = mine ? 0 : bandEnd;
    } else if (after == HWND_BOTTOM) {
        at = mine ? bandEnd : list->size();
    } else {
        auto it = std::find(list->begin(), list->end(), after);
        // An unknown `after` is treated like HWND_TOP. With topmost T1 and T2 in front, a normal
        // window placed after T1 gets index 1, which is then raised to 2.
        at = it == list->end() ? (mine ? 0 : bandEnd) : static_cast<size_t>(it - list->begin()) + 1;
        // A window never leaves its band by being placed after another.
        if (mine && at > bandEnd) at = bandEnd;
        if (!mine && at < bandEnd) at = bandEnd;
    }
    list->insert(list->begin() + static_cast<long>(at), w->handle);
}

bool CWindowManager::IsHole(CWindow* top, int x, int y) {
    if (!(top->exStyle & WS_EX_LAYERED)) return false;
    if (top->exStyle & WS_EX_TRANSPARENT) return true;
    switch (top->layered) {
        case CLayeredMode::kNone:
            return true;  // a layered window shows nothing until it is given a picture
        case CLayeredMode::kUpdated:
            return !top->ulw.Contains(x, y) || (top->ulw.At(x, y) >> 24) == 0;
        case CLayeredMode::kAttributes:
            if (top->colorKeyed && top->surface.Contains(x, y)) {
                // The key applies to the window as composed with its children: a visible child
                // (an embedded page) covers the parent's key-coloured pixels with its own.
                for (HWND c : top->children) {
                    CWindow* child = Find(c);
                    if (child != nullptr && (child->style & WS_VISIBLE) && x >= child->rect.left &&
                        x < child->rect.right && y >= child->rect.top && y < child->rect.bottom)
                        return false;
                }
                return (top->surface.At(x, y) & 0xFFFFFF) == PixelFromColor(top->colorKey);
            }
            return false;
    }
    return false;
}

static bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

HWND CWindowManager::WindowAt(POINT screen) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (HWND h : zOrder) {
        CWindow* w = Find(h);
        if (w == nullptr || !(w->style & WS_VISIBLE) || !Inside(w->rect, screen)) continue;
        if (IsHole(w, screen.x - w->rect.left, screen.y - w->rect.top)) continue;
        if (w->style & WS_DISABLED) return h;
        // Descend into the children under the point.
        CWindow* found = w;
        POINT local{screen.x - w->rect.left, screen.y - w->rect.top};
        for (bool descended = true; descended;) {
            descended = false;
            for (HWND c : found->children) {
                CWindow* cw = Find(c);
                if (cw == nullptr || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED))
                    continue;
                if (!Inside(cw->rect, local)) continue;
                local.x -= cw->rect.left;
                local.y -= cw->rect.top;
                found = cw;
                descended = true;
                break;
            }
        }
        return found->handle;
    }
    return nullptr;
}
