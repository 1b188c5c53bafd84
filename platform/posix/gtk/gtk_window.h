// The GTK backend's record of one top-level window, shared by its files.
#pragma once

#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "platform/posix/gtk/gtk_shape.h"
#include "platform/posix/pending_moves.h"
#include "platform/posix/window_record.h"

struct CGtkWindow {
    GtkWidget* window = nullptr;
    HWND hwnd = nullptr;
    // Made on the first hosted widget: a GtkFixed over the whole window, drawn above our
    // pixels, holding each child window's widget at the child's place.
    GtkWidget* fixed = nullptr;
    std::vector<std::pair<HWND, GtkWidget*>> widgets;
    CWindowShape shape;                     // the holes as last given to the display
    CPendingMoves moves;                    // our moves the display has not confirmed yet
    int sizedWidth = -1, sizedHeight = -1;  // the size last asked of the toolkit
    // The keep-above state last asked of the toolkit (-1: never): each request is a message
    // to the window manager, which a drag must not send on every step.
    int keptAbove = -1;
    // The window manager shows the window as an icon (the last state it reported).
    bool iconified = false;
    // The window manager's move loop runs (from gtk_window_begin_move_drag until the pointer
    // comes back to the program).
    bool managerMove = false;
    // The manager iconified or restored the window and the program has not yet been told
    // (its SC_MINIMIZE / SC_RESTORE is queued): the manager's state stands until then.
    bool awaitingCommand = false;
    // Drawn on a visual with alpha, for a compositor to blend (a per-pixel-alpha window on a
    // composited screen).
    bool alphaVisual = false;
    // Asked to be the display's maximised window (where the display places every window,
    // a window over a monitor's whole work area).
    bool maximised = false;
    // The window this one is transient for (the window manager keeps it above that one and
    // iconifies and restores the two as one), or null.
    HWND transientFor = nullptr;
};

inline CGtkWindow* Of(CWindow& w) { return static_cast<CGtkWindow*>(w.backendData); }

// The container of a window's hosted widgets (a GtkFixed that does not grow the window).
GtkWidget* ZemGtkNewWidgetLayer();

// What the window manager is (gtk_manager_presence.cpp): whether it speaks the desktop hints
// of activation, and whether it is weston's X manager. Off X the compositor manages every
// window. Asked on every placement: without a manager the answer is kept until one starts.
struct CManagerFacts {
    bool activation = false;
    bool weston = false;
};
CManagerFacts ZemGtkManagerFacts(GtkWidget* window);

// Talking with the window manager (gtk_window_events.cpp).
// True when a window manager that speaks the desktop hints (iconify, activation) runs; on a
// bare X server the backend keeps to its own placement.
bool ZemGtkWindowManagerRuns(GtkWidget* window);
// Connects focus, window-state, crossing and close-request events of the top-level window.
void ZemGtkConnectWindowEvents(CGtkWindow* g);
// The keyboard between the toolkit and the program (gtk_focus.cpp): presenting a window the
// program brought to the foreground, the toolkit's focus following SetFocus into and out of
// hosted widgets, and the program's focus following the toolkit's (a click in a page).
void ZemGtkPresent(CGtkWindow& g, CWindow& w);
void ZemGtkApplyFocus(CGtkWindow& g, HWND focus);
void ZemGtkConnectFocusEvents(CGtkWindow* g);
// The widget hosted in the child window, or null.
GtkWidget* ZemGtkHostedWidget(const CGtkWindow& g, HWND child);
// The child window whose hosted widget holds widget (or is it), or null.
HWND ZemGtkHostOfWidget(const CGtkWindow& g, GtkWidget* widget);
// Connects the crossing and press events of a widget hosted in the child window.
void ZemGtkConnectWidgetEvents(GtkWidget* widget, HWND child);
// Iconifies or restores the GTK window as the Win32 window's state asks: minimised, or moved
// to where minimised windows stand (a window that follows a minimised one there).
// Returns true when the window is shown as an icon (its GTK position is then left alone).
bool ZemGtkApplyIconic(CGtkWindow& g, CWindow& w);
// The window stands as an icon (or is on its way there), or is parked out of sight for want of
// a window manager: its GTK place is not its Win32 one.
bool ZemGtkShownAsIcon(const CGtkWindow& g, const CWindow& w);
// Without a window manager nothing iconifies: a minimised window (or one moved to the minimised
// place) is hidden where it stands instead of being moved to (-32000, -32000), which at a
// device scale of 2 wraps round X's 16-bit coordinates and brings it back into sight.
bool ZemGtkParkedWithoutManager(const CGtkWindow& g, const CWindow& w);
// Whether a configure event may report a move from outside. Under a window manager the
// positions in configure events lag behind the moves the program asks for (each move we make
// answers a stale report with another move), so only the manager's own reports during its
// move loop count; on a bare server every report does.
bool ZemGtkConfigureMayMove(const CGtkWindow& g, const GdkEventConfigure* e);
// The taskbar and pager hints of the window's extended style.
void ZemGtkApplyTaskbarHints(CGtkWindow& g, CWindow& w);

// Feeds the pointer's motion to a running move loop as the display reports it, ahead of the
// toolkit's frame-paced motion events (gtk_move_motion.cpp). Called once, when the backend starts.
void ZemGtkWatchMoveMotion();
// True when the display's motion reaches move loops that way.
bool ZemGtkMoveMotionWatched();
// Before the window is first shown: a per-pixel-alpha window on a composited screen gets a
// visual with alpha (gtk_window_visual.cpp).
void ZemGtkChooseVisual(CGtkWindow& g, CWindow& w);
// Makes the window transient for the window it belongs with: its owner, or, for a window
// without a taskbar button, the window with a taskbar button whose place it keeps (the login
// window on its backdrop). Managers that will not iconify a window without a taskbar button
// iconify it through that window (gtk_window_transient.cpp).
void ZemGtkApplyTransient(CGtkWindow& g, CWindow& w);
// The window is going away: no window stays transient for it.
void ZemGtkForgetTransientParent(HWND gone);

// One top-level window for windows that stand on one another (gtk_window_unit.cpp), where the
// display places every window itself and ignores the program's moves and shapes: not X, or
// weston's X window manager.
bool ZemGtkOneTopLevel(GtkWidget* window);
// There: the window of ours that w is drawn inside (the frontmost visible window above it with
// the same top-left corner), or null when w is a window of its own.
CWindow* ZemGtkUnitHostOf(CWindow& w);
// The windows drawn inside host, back to front.
std::vector<CWindow*> ZemGtkUnitGuestsOf(CWindow& host);
// The backmost window drawn inside w, or w itself: the one the unit's minimise and restore
// belong to (the window with the taskbar button under its follower).
CWindow* ZemGtkUnitBottom(CWindow& w);
// Whether any part of the window lies on a monitor.
bool ZemGtkOnSomeMonitor(const CWindow& w);
// The screen point of an event at (x, y) in the window: the display's root coordinates, or,
// where the display places the window itself (and a Wayland display tells no window its
// place), the window's own place plus the event's offset in it.
POINT ZemGtkEventPoint(const CGtkWindow& g, double x, double y, double xRoot, double yRoot);
// Whether the window manager can iconify the window and bring it back (weston's X manager
// cannot iconify; off X, only a desktop that names itself is trusted to have a window list).
bool ZemGtkManagerIconifies(GtkWidget* window);
