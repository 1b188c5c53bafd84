// The display behind the window manager: headless (memory only, driven by tests) or GTK.
// The window manager tells it what changed; it feeds input back through input_router.h.
#pragma once

#include <string>
#include <vector>

#include "platform/accessible_controls.h"
#include "platform/posix/input_router.h"
#include "platform/posix/menu_record.h"
#include "platform/posix/tray_icons.h"
#include "platform/posix/window_record.h"
#include "platform/posix/zem_backend.h"

class CMessageQueue;

// One monitor's rectangle and work area in virtual-screen coordinates (the primary monitor's
// top-left corner is not always the origin).
struct CMonitor {
    RECT rect{0, 0, 0, 0};
    RECT work{0, 0, 0, 0};
    bool primary = false;
    int deviceScale = 1;  // device pixels per logical pixel there (the toolkit's scale)
};

class CDisplayBackend {
public:
    virtual ~CDisplayBackend() = default;
    virtual ZemBackendKind Kind() const = 0;

    // Screen and work area (the screen less the taskbar) of the primary monitor.
    RECT screen{0, 0, 1600, 900};
    RECT workArea{0, 0, 1600, 860};
    // Every monitor, the primary one among them; empty: the primary alone, as above.
    std::vector<CMonitor> monitors;
    // What GetDpiForWindow answers for every window (96: text at its normal size).
    UINT dpi = 96;

    // The monitors as they are now (a backend whose display is tied to the user-interface
    // thread answers other threads with the primary one alone).
    virtual std::vector<CMonitor> Monitors() const;

    // UI thread: handle pending display events without blocking.
    virtual void PumpEvents() {}
    // UI thread: block until the queue has work, a display event arrives or the time passes.
    virtual void WaitForEvents(CMessageQueue& queue, int timeoutMs);
    // Any thread: a message was queued for the UI thread.
    virtual void Wake() {}

    // UI thread: pixels for a top-level window's picture (blank, top-down), shared with the
    // display where it can share them, so that showing them copies nothing and holds no
    // second picture; false leaves the surface to allocate its own.
    virtual bool AllocateWindowPicture(CSurface&, int /*width*/, int /*height*/, bool /*alpha*/) {
        return false;
    }
    virtual void WindowCreated(CWindow&) {}
    virtual void WindowDestroyed(CWindow&) {}
    // Visibility, position, size or layered mode changed.
    virtual void WindowPlaced(CWindow&) {}
    virtual void ZOrderChanged() {}
    // Pixels of the window changed (client coordinates of the top-level window).
    virtual void ContentChanged(CWindow&, const RECT&) {}
    virtual void CursorChanged(HCURSOR) {}
    // The program asked for the window to be the foreground window: the display presents it
    // and gives it the keyboard through the window manager, as Windows does.
    virtual void ForegroundRequested(CWindow&) {}
    // The keyboard focus moved to hwnd (null: nowhere): a widget hosted in it takes the
    // toolkit's focus, and a window without one takes it from the widgets.
    virtual void FocusChanged(HWND) {}
    // Starts a system move of the window with the pressed mouse button, pressed at the screen
    // point; false when the window manager should run its own move loop.
    virtual bool BeginMoveDrag(CWindow&, CMouseButton /*button*/, POINT /*press*/) { return false; }
    // Hosts a toolkit widget in a child window's rectangle (zem_widget_host.h); false when
    // the backend has no toolkit.
    virtual bool AttachWidget(CWindow& /*child*/, void* /*widget*/) { return false; }
    // A painted control of the top-level window changed (zem_accessible_host.h); a backend
    // that shows the controls to assistive technology tells its clients.
    virtual void AccessibleChanged(CWindow&, int /*index*/, AccessibleChange) {}
    virtual int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                           UINT type) = 0;
    // Opens a document or address, or starts a program; false when there is nothing to open.
    virtual bool ShellOpen(const std::wstring& file, const std::wstring& parameters) = 0;
    // Shows a popup menu at the screen point, modal on the calling thread, and returns the
    // chosen command (0 when dismissed).
    virtual UINT TrackPopupMenu(HWND owner, const std::vector<CMenuEntry>& items, POINT point,
                                UINT flags) = 0;
    // Whether a tray would show a notification-area icon now; adding one fails otherwise.
    virtual bool TrayHostPresent() { return true; }
    // A notification-area icon was added or changed, or removed.
    virtual void TrayIconChanged(const CTrayIcon&) {}
    virtual void TrayIconRemoved(HWND, UINT) {}
};

// The installed backend; the headless one when nothing was selected.
CDisplayBackend& Backend();
