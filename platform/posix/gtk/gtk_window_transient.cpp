// Which window a top-level window is transient for. Windows minimises a window that has no
// taskbar button along with the one it follows because the program moves it to the
// minimised place; some managers refuse to iconify a window that skips the taskbar at all,
// so such a window is made transient for the window it belongs with, and the manager then
// keeps it above that window and iconifies and restores the two as one unit.
#include <gtk/gtk.h>

#include "platform/posix/gtk/gtk_window.h"
#include "platform/posix/window_manager.h"

namespace {

CWindowManager& Wm() { return CWindowManager::Get(); }

// As the taskbar hints say it (ZemGtkApplyTaskbarHints).
bool HasTaskbarButton(const CWindow& w) {
    return !(w.exStyle & WS_EX_TOOLWINDOW) && (w.owner == nullptr || (w.exStyle & WS_EX_APPWINDOW));
}

// The owner; else, for a window without a taskbar button, the shown window with one whose
// top-left corner it stands on (the place it keeps to follow that window, minimised or not).
HWND LeaderOf(CWindow& w) {
    if (w.owner != nullptr) return w.owner;
    if (HasTaskbarButton(w) || !(w.style & WS_VISIBLE)) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    for (const auto& [hwnd, other] : Wm().windows) {
        if (other.get() == &w || other->destroyed || other->IsChild() || Of(*other) == nullptr)
            continue;
        if (!(other->style & WS_VISIBLE) || !HasTaskbarButton(*other)) continue;
        if (other->rect.left == w.rect.left && other->rect.top == w.rect.top) return hwnd;
    }
    return nullptr;
}

}  // namespace

void ZemGtkApplyTransient(CGtkWindow& g, CWindow& w) {
    // Where the display places the windows, a follower is drawn inside the window it
    // follows instead (gtk_window_unit.cpp).
    if (w.owner == nullptr && ZemGtkOneTopLevel(g.window)) return;
    // Kept while the two part for a moment (one of them moves first in a drag): only another
    // leader, or the leader going away, changes it.
    HWND leader = LeaderOf(w);
    if (leader == nullptr || leader == g.transientFor) return;
    CWindow* l = Wm().Find(leader);
    CGtkWindow* parent = l != nullptr ? Of(*l) : nullptr;
    if (parent == nullptr) return;
    gtk_window_set_transient_for(GTK_WINDOW(g.window), GTK_WINDOW(parent->window));
    g.transientFor = leader;
}

void ZemGtkForgetTransientParent(HWND gone) {
    std::lock_guard<std::recursive_mutex> guard(Wm().lock);
    for (const auto& [hwnd, w] : Wm().windows) {
        CGtkWindow* g = w->IsChild() ? nullptr : Of(*w);
        if (g == nullptr || g->transientFor != gone) continue;
        gtk_window_set_transient_for(GTK_WINDOW(g->window), nullptr);
        g->transientFor = nullptr;
    }
}
