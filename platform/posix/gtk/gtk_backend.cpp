// The GTK display: one borderless GtkWindow per top-level window at its exact position, our
// pixels drawn on "draw", GDK input fed to the input router, colour-key and alpha holes as
// window shapes (visual and input; there may be no compositor), the window manager's move
// for WM_SYSCOMMAND move loops when it offers one, GtkMessageDialog for message boxes, and
// toolkit widgets (embedded web views) placed at the rectangles of the child windows that
// hold them, and GtkMenu and GtkStatusIcon for popup menus and tray icons (gtk_shell.h).
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/backend.h"
#include "platform/posix/gtk/gtk_accessible.h"
#include "platform/posix/gtk/gtk_shape.h"
#include "platform/posix/gtk/gtk_shell.h"
#include "platform/posix/gtk/gtk_window.h"
#include "platform/posix/input_router.h"
#include "platform/posix/message_queue.h"
#include "platform/posix/own_environment.h"
#include "platform/posix/pending_moves.h"
#include "platform/posix/win32_shell.h"
#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"
#include "platform/text/utf8_codec.h"

namespace {

UINT VirtualKey(guint keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
    switch (keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            return VK_RETURN;
        case GDK_KEY_Escape:
            return VK_ESCAPE;
        case GDK_KEY_Tab:
            return VK_TAB;
        case GDK_KEY_BackSpace:
            return VK_BACK;
        case GDK_KEY_Delete:
            return VK_DELETE;
        case GDK_KEY_space:
            return VK_SPACE;
        case GDK_KEY_Left:
            return VK_LEFT;
        case GDK_KEY_Right:
            return VK_RIGHT;
        case GDK_KEY_Up:
            return VK_UP;
        case GDK_KEY_Down:
            return VK_DOWN;
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R:
            return VK_SHIFT;
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R:
            return VK_CONTROL;
        case GDK_KEY_F5:
            return VK_F5;
    }
    return 0;
}

CMouseButton ButtonOf(guint button) {
    return button == 3   ? CMouseButton::kRight
           : button == 2 ? CMouseButton::kMiddle
                         : CMouseButton::kLeft;
}

void ClipOutHostedWidgets(cairo_t* cr, const CGtkWindow& g, int width, int height) {
    if (g.widgets.empty()) return;
    cairo_rectangle_int_t all{0, 0, width, height};
    cairo_region_t* region = cairo_region_create_rectangle(&all);
    for (const auto& hosted : g.widgets) {
        if (!gtk_widget_get_visible(hosted.second)) continue;
        GtkAllocation a;
        gtk_widget_get_allocation(hosted.second, &a);
        cairo_rectangle_int_t r{a.x, a.y, a.width, a.height};
        cairo_region_subtract_rectangle(region, &r);
    }
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    cairo_region_destroy(region);
}

// The window picture as a source to draw: the display's own image when the picture lives in
// one (AllocateWindowPicture; the display then reads it where it is, with no upload copy),
// else an image over the pixels. A new reference either way.
cairo_surface_t* SourceOf(const CSurface& s, cairo_format_t format) {
    if (s.Holder() != nullptr) {
        auto* own = static_cast<cairo_surface_t*>(s.Holder());
        // Drawn on by our own code, not through cairo: whatever it kept of earlier pixels is
        // stale.
        cairo_surface_mark_dirty(own);
        return cairo_surface_reference(own);
    }
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(s.bits), format,
                                               s.width, s.height, s.width * 4);
}

// Paints the window's picture at (x, y) over what is drawn there, without its colour-key
// holes (its shape's solid part) and blending its alpha.
void PaintWithoutHoles(cairo_t* cr, CWindow& w, const CGtkWindow& g, int x, int y) {
    bool picture = w.layered == CLayeredMode::kUpdated;
    // On a scaled display the device picture, pixel for pixel, as a window of its own shows it.
    int k = 1;
    const CSurface& s = ZemShownPicture(w, &k);
    if (s.width <= 0 || s.height <= 0) return;
    cairo_surface_t* img = SourceOf(s, picture ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24);
    cairo_surface_set_device_scale(img, k, k);
    cairo_save(cr);
    if ((w.exStyle & WS_EX_LAYERED) && !picture && w.colorKeyed) {
        // The shape's boxes are in the device pixels it was cut at.
        const double unit = 1.0 / g.shape.Scale();
        for (const CWindowShape::Box& b : g.shape.Boxes())
            cairo_rectangle(cr, x + b.x * unit, y + b.y * unit, b.width * unit, b.height * unit);
        cairo_clip(cr);
    }
    cairo_set_source_surface(cr, img, x, y);
    // Never smoothed: a device picture is shown 1:1, and an enlarged painted one would mix the
    // key colour into its edges.
    if (!picture || k > 1) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if ((w.exStyle & WS_EX_LAYERED) && w.constantAlpha)
        cairo_paint_with_alpha(cr, w.alpha / 255.0);
    else
        cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
}

// One top-level window for the windows drawn inside it (gtk_window_unit.cpp): theirs back to
// front, then its own, each without its holes, over a clear background where a compositor
// blends the window (else over black, as on Windows).
void DrawUnit(cairo_t* cr, CGtkWindow& g, CWindow& host) {
    cairo_save(cr);
    ClipOutHostedWidgets(cr, g, host.Width(), host.Height());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 0, 0, 0, g.alphaVisual ? 0 : 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (CWindow* guest : ZemGtkUnitGuestsOf(host)) {
        if (CGtkWindow* own = Of(*guest))
            PaintWithoutHoles(cr, *guest, *own, guest->rect.left - host.rect.left,
                              guest->rect.top - host.rect.top);
    }
    PaintWithoutHoles(cr, host, g, 0, 0);
    cairo_restore(cr);
    if (g.fixed != nullptr) gtk_container_propagate_draw(GTK_CONTAINER(g.window), g.fixed, cr);
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    auto* g = static_cast<CGtkWindow*>(data);
    CWindow* w = CWindowManager::Get().Find(g->hwnd);
    if (w == nullptr) return TRUE;
    if (ZemGtkOneTopLevel(g->window)) {
        DrawUnit(cr, *g, *w);
        return TRUE;
    }
    bool picture = w->layered == CLayeredMode::kUpdated;
    // On a scaled display the window's device picture is shown pixel for pixel.
    int k = 1;
    const CSurface& s = ZemShownPicture(*w, &k);
    if (s.width <= 0 || s.height <= 0) return TRUE;
    // Without a compositor a per-pixel-alpha picture is seen over black, as on Windows: its
    // premultiplied colours are exactly that, so where it is shown pixel for pixel they are
    // copied as an opaque picture (no black fill, no blend of four times the pixels at
    // scale 2). Enlarged and smoothed, it is blended over black. (A picture in a shared image
    // keeps its alpha channel; copied onto an opaque window it gives the same colours.)
    const bool overBlack = picture && !g->alphaVisual && k != w->deviceScale;
    const bool alpha = picture && (g->alphaVisual || overBlack);
    cairo_surface_t* img = SourceOf(s, alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24);
    cairo_surface_set_device_scale(img, k, k);
    const int width = s.width / k;
    const int height = s.height / k;
    // A hosted widget (a page) covers its area with its own opaque pixels: ours are not drawn
    // under it, so a page that animates does not make each of its frames repaint the window.
    cairo_save(cr);
    ClipOutHostedWidgets(cr, *g, width, height);
    if (overBlack) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    } else {
        // The picture replaces what was there: a compositor blends the window, alpha and
        // all, with what lies behind it; an opaque one covers the window.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    }
    cairo_set_source_surface(cr, img, 0, 0);
    // A painted picture with fewer pixels than the display is enlarged pixel by pixel: a
    // smoothing filter would mix the colour key into the edges the shape leaves standing. (A
    // per-pixel-alpha picture has no key, and is smoothed unless it is its device picture.)
    if (!picture || k > 1) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
    if (g->fixed != nullptr) gtk_container_propagate_draw(GTK_CONTAINER(g->window), g->fixed, cr);
    return TRUE;
}

// The window went to a display of another scale (or the desktop's scale changed): its device
// picture is drawn anew at the new resolution and its shape cut again.
void OnScaleFactor(GObject*, GParamSpec*, gpointer data) {
    auto* g = static_cast<CGtkWindow*>(data);
    CWindow* w = CWindowManager::Get().Find(g->hwnd);
    if (w == nullptr) return;
    ZemSetDeviceScale(w, gtk_widget_get_scale_factor(g->window));
    g->shape.Reset();
    ZemGtkUpdateShape(g->window, g->shape, *w, nullptr);
    gtk_widget_queue_draw(g->window);
}

gboolean OnButton(GtkWidget*, GdkEventButton* e, gpointer data) {
    if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
    ZemInputMouseButton(
        ButtonOf(e->button), e->type == GDK_BUTTON_PRESS,
        ZemGtkEventPoint(*static_cast<CGtkWindow*>(data), e->x, e->y, e->x_root, e->y_root));
    return TRUE;
}

gboolean OnMotion(GtkWidget*, GdkEventMotion* e, gpointer data) {
    // A move loop has the motion from the display already; the toolkit's event may be older.
    if (ZemInputMoveLoopRuns() && ZemGtkMoveMotionWatched()) return TRUE;
    ZemInputMouseMove(
        ZemGtkEventPoint(*static_cast<CGtkWindow*>(data), e->x, e->y, e->x_root, e->y_root));
    return TRUE;
}

bool InHostedWidget(const CGtkWindow* g, GtkWidget* widget) {
    if (widget == nullptr) return false;
    for (const auto& hosted : g->widgets) {
        if (widget == hosted.second || gtk_widget_is_ancestor(widget, hosted.second)) return true;
    }
    return false;
}

gboolean OnKey(GtkWidget* window, GdkEventKey* e, gpointer data) {
    UINT vk = VirtualKey(e->keyval);
    // A hosted widget with the focus (a page) takes its keys from the toolkit itself. Escape
    // reaches the program as well, which on Windows sees it before the page does (a window
    // closes on it).
    if (InHostedWidget(static_cast<CGtkWindow*>(data), gtk_window_get_focus(GTK_WINDOW(window)))) {
        if (vk == VK_ESCAPE) ZemInputKey(vk, e->type == GDK_KEY_PRESS);
        return FALSE;
    }
    if (vk != 0) ZemInputKey(vk, e->type == GDK_KEY_PRESS);
    return TRUE;
}

// Where the display places the window itself, the place it reports (an X manager's own
// configure events; a Wayland display reports none) is where the window and the windows
// drawn inside it are: they move by the same amount, the backmost first (the login window
// follows its backdrop's moves).
void MoveUnit(CWindow& host, LONG x, LONG y) {
    const LONG dx = x - host.rect.left, dy = y - host.rect.top;
    std::vector<HWND> unit;
    for (CWindow* guest : ZemGtkUnitGuestsOf(host)) unit.push_back(guest->handle);
    unit.push_back(host.handle);
    for (HWND hwnd : unit) {
        CWindow* w = CWindowManager::Get().Find(hwnd);
        if (w == nullptr) continue;
        const LONG left = hwnd == host.handle ? x : w->rect.left + dx;
        const LONG top = hwnd == host.handle ? y : w->rect.top + dy;
        if (left != w->rect.left || top != w->rect.top)
            ZemSetWindowPos(hwnd, nullptr, left, top, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

gboolean OnConfigure(GtkWidget*, GdkEventConfigure* e, gpointer data) {
    auto* g = static_cast<CGtkWindow*>(data);
    CWindow* w = CWindowManager::Get().Find(g->hwnd);
    if (w != nullptr && ZemGtkOneTopLevel(g->window)) {
        // A maximised window is where the display keeps it (its report may count a frame).
        if (e->send_event && !g->maximised && (w->style & WS_VISIBLE) &&
            !ZemGtkShownAsIcon(*g, *w) && ZemGtkUnitHostOf(*w) == nullptr &&
            (e->x != w->rect.left || e->y != w->rect.top))
            MoveUnit(*w, e->x, e->y);
        return FALSE;
    }
    // The late echo of a move we asked for is not a move: taking it for one would put the
    // window back where it was a few steps ago.
    if (g->moves.Confirmed(POINT{e->x, e->y})) return FALSE;
    // A move made by the window manager (its move loop) becomes our move, with WM_MOVE.
    // An iconified window stands where it will come back, not where the Win32 window is.
    if (w != nullptr && (w->style & WS_VISIBLE) && !ZemGtkShownAsIcon(*g, *w) &&
        ZemGtkConfigureMayMove(*g, e) && (e->x != w->rect.left || e->y != w->rect.top) &&
        e->width == w->Width() && e->height == w->Height()) {
        ZemSetWindowPos(g->hwnd, nullptr, e->x, e->y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return FALSE;
}

class CGtkBackend : public CDisplayBackend {
public:
    CGtkBackend() : thread_(GetCurrentThreadId()) {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
        if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
        if (monitor != nullptr) {
            GdkRectangle r, work;
            gdk_monitor_get_geometry(monitor, &r);
            gdk_monitor_get_workarea(monitor, &work);
            screen = RECT{r.x, r.y, r.x + r.width, r.y + r.height};
            workArea = RECT{work.x, work.y, work.x + work.width, work.y + work.height};
        }
        ZemGtkWatchMoveMotion();
        // Windows open on the monitor that holds the pointer, before any event has told the
        // router where it is.
        GdkSeat* seat = gdk_display_get_default_seat(display);
        GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
        if (pointer != nullptr) {
            gint x = 0, y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            ZemInputReset(POINT{x, y});
        }
    }
    ZemBackendKind Kind() const override { return ZEM_BACKEND_GTK; }

    // Asked each time: monitors come and go, and panels change the work areas.
    std::vector<CMonitor> Monitors() const override {
        std::vector<CMonitor> list;
        GdkDisplay* display = gdk_display_get_default();
        if (display == nullptr || GetCurrentThreadId() != thread_)
            return CDisplayBackend::Monitors();
        for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
            GdkMonitor* monitor = gdk_display_get_monitor(display, i);
            if (monitor == nullptr) continue;
            GdkRectangle r, work;
            gdk_monitor_get_geometry(monitor, &r);
            gdk_monitor_get_workarea(monitor, &work);
            list.push_back(CMonitor{RECT{r.x, r.y, r.x + r.width, r.y + r.height},
                                    RECT{work.x, work.y, work.x + work.width, work.y + work.height},
                                    gdk_monitor_is_primary(monitor) != FALSE,
                                    gdk_monitor_get_scale_factor(monitor)});
        }
        if (list.empty()) return CDisplayBackend::Monitors();
        // X may name no primary monitor; the first one stands in for it.
        if (std::none_of(list.begin(), list.end(), [](const CMonitor& m) { return m.primary; }))
            list.front().primary = true;
        return list;
    }

    void PumpEvents() override {
        if (GetCurrentThreadId() != thread_) return;
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }

    void WaitForEvents(CMessageQueue& queue, int timeoutMs) override {
        if (GetCurrentThreadId() != thread_)
            return CDisplayBackend::WaitForEvents(queue, timeoutMs);
        if (queue.HasWork()) return;
        // The timeout removes itself when it fires; only one that has not fired is removed here
        // (removing a fired one again is a GLib error, and its id may already be reused).
        struct CWait {
            guint id = 0;
        } wait;
        if (timeoutMs >= 0)
            wait.id = g_timeout_add(
                static_cast<guint>(timeoutMs),
                [](gpointer p) {
                    static_cast<CWait*>(p)->id = 0;
                    return G_SOURCE_REMOVE;
                },
                &wait);
        g_main_context_iteration(nullptr, TRUE);
        if (wait.id != 0) g_source_remove(wait.id);
    }

    void Wake() override { g_main_context_wakeup(nullptr); }

    // The window's class icon for the window manager (_NET_WM_ICON); the first one is also
    // the icon of windows whose class has none.
    static void SetIcon(GtkWindow* win, const CWindow& w) {
        GdkPixbuf* icon = w.cls != nullptr ? ZemGtkIconPixbuf(w.cls->icon) : nullptr;
        if (icon == nullptr) return;
        gtk_window_set_icon(win, icon);
        static bool defaultSet = false;
        if (!defaultSet) gtk_window_set_default_icon(icon);
        defaultSet = true;
        g_object_unref(icon);
    }

    // On X: an image in memory the display server shares (when it offers that), which it
    // reads from where it is when the window is drawn. A picture in the program's own memory
    // would be copied into such an image on every drawing, and that image kept for reuse:
    // each window's pixels twice.
    bool AllocateWindowPicture(CSurface& s, int width, int height, bool alpha) override {
        GdkWindow* root = GetCurrentThreadId() == thread_ ? gdk_get_default_root_window() : nullptr;
        if (root == nullptr) return false;
        cairo_surface_t* img = gdk_window_create_similar_image_surface(
            root, alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height, 1);
        if (img == nullptr || cairo_surface_status(img) != CAIRO_STATUS_SUCCESS ||
            cairo_surface_get_type(img) != CAIRO_SURFACE_TYPE_IMAGE ||
            cairo_image_surface_get_stride(img) != width * 4 ||
            cairo_image_surface_get_data(img) == nullptr) {
            if (img != nullptr) cairo_surface_destroy(img);
            return false;
        }
        // Shared images are reused: this one may hold another picture's pixels.
        cairo_surface_flush(img);
        unsigned char* data = cairo_image_surface_get_data(img);
        std::memset(data, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        s.Adopt(width, height, reinterpret_cast<uint32_t*>(data),
                std::shared_ptr<void>(
                    img, [](void* p) { cairo_surface_destroy(static_cast<cairo_surface_t*>(p)); }));
        return true;
    }

    void WindowCreated(CWindow& w) override {
        if (w.IsChild()) return;  // children are placeholders for widgets attached later
        auto* g = new CGtkWindow;
        g->hwnd = w.handle;
        g->window = ZemGtkNewAccessibleWindow(w.handle);
        GtkWindow* win = GTK_WINDOW(g->window);
        gtk_window_set_decorated(win, FALSE);
        gtk_window_set_resizable(win, FALSE);
        gtk_widget_set_app_paintable(g->window, TRUE);
        gtk_widget_add_events(g->window, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                             GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK |
                                             GDK_KEY_RELEASE_MASK | GDK_STRUCTURE_MASK);
        g_signal_connect(g->window, "draw", G_CALLBACK(OnDraw), g);
        g_signal_connect(g->window, "button-press-event", G_CALLBACK(OnButton), g);
        g_signal_connect(g->window, "button-release-event", G_CALLBACK(OnButton), g);
        g_signal_connect(g->window, "motion-notify-event", G_CALLBACK(OnMotion), g);
        g_signal_connect(g->window, "key-press-event", G_CALLBACK(OnKey), g);
        g_signal_connect(g->window, "key-release-event", G_CALLBACK(OnKey), g);
        g_signal_connect(g->window, "configure-event", G_CALLBACK(OnConfigure), g);
        ZemGtkConnectWindowEvents(g);
        g_signal_connect(g->window, "notify::scale-factor", G_CALLBACK(OnScaleFactor), g);
        ZemSetDeviceScale(&w, gtk_widget_get_scale_factor(g->window));
        ZemGtkConnectFocusEvents(g);
        gtk_window_set_title(win, WideToUtf8(w.text).c_str());
        SetIcon(win, w);
        w.backendData = g;
        Place(w);
    }

    void WindowDestroyed(CWindow& w) override {
        if (w.IsChild()) return ReleaseWidget(w);
        CGtkWindow* g = Of(w);
        if (g == nullptr) return;
        ZemGtkForgetTransientParent(w.handle);
        // The windows drawn inside it show again as windows of their own.
        if (ZemGtkOneTopLevel(g->window)) ScheduleSettle();
        gtk_widget_destroy(g->window);
        delete g;
        w.backendData = nullptr;
    }

    void WindowPlaced(CWindow& w) override {
        if (Of(w) != nullptr) Place(w);
        // A child moving, resizing, showing or hiding moves every widget inside it; the
        // top-level showing or hiding shows or hides them.
        if (CGtkWindow* g = HostOf(w)) PlaceWidgets(*g);
    }

    void ForegroundRequested(CWindow& w) override {
        if (CGtkWindow* g = Of(w); g != nullptr && ZemGtkWindowManagerRuns(g->window))
            ZemGtkPresent(*g, w);
    }

    void FocusChanged(HWND hwnd) override {
        CWindowManager& wm = CWindowManager::Get();
        CWindow* top = wm.TopLevelOf(wm.Find(hwnd));
        if (CGtkWindow* g = top != nullptr ? Of(*top) : nullptr) ZemGtkApplyFocus(*g, hwnd);
    }

    bool AttachWidget(CWindow& child, void* widget) override {
        CGtkWindow* g = HostOf(child);
        if (g == nullptr) return false;
        for (const auto& hosted : g->widgets) {
            if (hosted.first == child.handle) return false;
        }
        if (g->fixed == nullptr) {
            g->fixed = ZemGtkNewWidgetLayer();
            gtk_container_add(GTK_CONTAINER(g->window), g->fixed);
            gtk_widget_show(g->fixed);
        }
        GtkWidget* w = GTK_WIDGET(widget);
        gtk_fixed_put(GTK_FIXED(g->fixed), w, 0, 0);
        ZemGtkConnectWidgetEvents(w, child.handle);
        g->widgets.emplace_back(child.handle, w);
        PlaceWidgets(*g);
        return true;
    }

    void AccessibleChanged(CWindow& w, int index, AccessibleChange change) override {
        if (CGtkWindow* g = Of(w)) ZemGtkAccessibleChanged(g->window, index, change);
    }

    void ZOrderChanged() override {
        CWindowManager& wm = CWindowManager::Get();
        std::lock_guard<std::recursive_mutex> guard(wm.lock);
        for (auto it = wm.zOrder.rbegin(); it != wm.zOrder.rend(); ++it) {
            CWindow* w = wm.Find(*it);
            CGtkWindow* g = w != nullptr ? Of(*w) : nullptr;
            GdkWindow* gw = g != nullptr ? gtk_widget_get_window(g->window) : nullptr;
            if (gw != nullptr) gdk_window_raise(gw);
        }
        // Which window is drawn inside which follows the order.
        if (!wm.zOrder.empty()) {
            CWindow* front = wm.Find(wm.zOrder.front());
            if (front != nullptr && Of(*front) != nullptr && ZemGtkOneTopLevel(Of(*front)->window))
                ScheduleSettle();
        }
    }

    void ContentChanged(CWindow& w, const RECT& r) override {
        CGtkWindow* g = Of(w);
        if (g == nullptr) return;
        UpdateShape(*g, w, &r);
        if (CWindow* host = ZemGtkUnitHostOf(w)) {
            // Drawn inside another window: that one shows the change.
            if (CGtkWindow* h = Of(*host))
                gtk_widget_queue_draw_area(h->window, w.rect.left - host->rect.left + r.left,
                                           w.rect.top - host->rect.top + r.top, r.right - r.left,
                                           r.bottom - r.top);
            return;
        }
        gtk_widget_queue_draw_area(g->window, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }

    void CursorChanged(HCURSOR cursor) override {
        const char* name = cursor == LoadCursorW(nullptr, IDC_HAND) ? "pointer" : "default";
        GdkCursor* c = gdk_cursor_new_from_name(gdk_display_get_default(), name);
        CWindowManager& wm = CWindowManager::Get();
        std::lock_guard<std::recursive_mutex> guard(wm.lock);
        for (HWND h : wm.zOrder) {
            CWindow* w = wm.Find(h);
            CGtkWindow* g = w != nullptr ? Of(*w) : nullptr;
            GdkWindow* gw = g != nullptr ? gtk_widget_get_window(g->window) : nullptr;
            if (gw != nullptr) gdk_window_set_cursor(gw, c);
        }
        if (c != nullptr) g_object_unref(c);
    }

    bool BeginMoveDrag(CWindow& w, CMouseButton button, POINT press) override {
        // Where the display places the windows, it moves the one that holds this one.
        CWindow* host = ZemGtkUnitHostOf(w);
        CGtkWindow* g = Of(host != nullptr ? *host : w);
        if (g == nullptr) return false;
        const bool placedByDisplay = ZemGtkOneTopLevel(g->window);
#ifdef GDK_WINDOWING_X11
        // On X the program places its windows itself, with or without a window manager: its
        // own loop moves the window on every motion and, through WM_MOVE, the windows that
        // follow it in the same step. The manager's loop would move the window alone and
        // tell the program late (some managers only once the button is up).
        if (GDK_IS_X11_DISPLAY(gtk_widget_get_display(g->window)) && !placedByDisplay) return false;
#endif
        gint gdkButton = button == CMouseButton::kRight    ? 3
                         : button == CMouseButton::kMiddle ? 2
                                                           : 1;
        g->managerMove = true;
        gtk_window_begin_move_drag(GTK_WINDOW(g->window), gdkButton, press.x, press.y,
                                   GDK_CURRENT_TIME);
        return true;
    }

    int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                   UINT type) override {
        CWindow* o = CWindowManager::Get().Find(owner);
        GtkWindow* parent =
            (o != nullptr && Of(*o) != nullptr) ? GTK_WINDOW(Of(*o)->window) : nullptr;
        UINT kind = type & 0xF;
        GtkButtonsType buttons = kind == MB_YESNO      ? GTK_BUTTONS_YES_NO
                                 : kind == MB_OKCANCEL ? GTK_BUTTONS_OK_CANCEL
                                                       : GTK_BUTTONS_OK;
        GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                                   buttons, "%s", WideToUtf8(text).c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), WideToUtf8(caption).c_str());
        // Screen readers announce the box by its caption, as they do on Windows.
        atk_object_set_name(gtk_widget_get_accessible(dialog), WideToUtf8(caption).c_str());
        bool second = (type & MB_DEFBUTTON2) != 0;
        gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                        kind == MB_YESNO
                                            ? (second ? GTK_RESPONSE_NO : GTK_RESPONSE_YES)
                                            : (second ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_OK));
        int response = GTK_RESPONSE_NONE;
        g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog*, gint r, gpointer p) {
                             *static_cast<int*>(p) = r;
                         }),
                         &response);
        gtk_widget_show_all(dialog);
        // The box's own loop keeps dispatching the thread's messages, as a modal loop does.
        MSG msg;
        while (response == GTK_RESPONSE_NONE) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) {
                    PostQuitMessage(static_cast<int>(msg.wParam));
                    response = GTK_RESPONSE_DELETE_EVENT;
                    break;
                }
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (response == GTK_RESPONSE_NONE) g_main_context_iteration(nullptr, TRUE);
        }
        gtk_widget_destroy(dialog);
        switch (response) {
            case GTK_RESPONSE_YES:
                return IDYES;
            case GTK_RESPONSE_NO:
                return IDNO;
            case GTK_RESPONSE_OK:
                return IDOK;
            case GTK_RESPONSE_CANCEL:
                return IDCANCEL;
        }
        return kind == MB_YESNO ? IDNO : kind == MB_OKCANCEL ? IDCANCEL : IDOK;
    }

    bool ShellOpen(const std::wstring& file, const std::wstring& parameters) override {
        std::string f = WideToUtf8(file);
        bool address = f.find("://") != std::string::npos;
        bool program = !address && g_file_test(f.c_str(), G_FILE_TEST_IS_EXECUTABLE) &&
                       !g_file_test(f.c_str(), G_FILE_TEST_IS_DIR);
        if (!address && !program && !g_file_test(f.c_str(), G_FILE_TEST_EXISTS)) return false;
        gchar** args = nullptr;
        gint count = 0;
        std::string p = WideToUtf8(parameters);
        if (program && !p.empty() && !g_shell_parse_argv(p.c_str(), &count, &args, nullptr))
            args = nullptr;
        GPtrArray* argv = g_ptr_array_new();
        if (!program) g_ptr_array_add(argv, const_cast<char*>("xdg-open"));
        g_ptr_array_add(argv, const_cast<char*>(f.c_str()));
        for (gint i = 0; args != nullptr && i < count; ++i) g_ptr_array_add(argv, args[i]);
        g_ptr_array_add(argv, nullptr);
        // Arguments go to the program as a vector: nothing in them is run by a shell.
        std::vector<std::string> environment = ZemChildEnvironment();
        std::vector<char*> envp = ZemEnvironmentPointers(environment);
        bool ok = g_spawn_async(
            nullptr, reinterpret_cast<gchar**>(argv->pdata), envp.data(),
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                     G_SPAWN_STDERR_TO_DEV_NULL),
            nullptr, nullptr, nullptr, nullptr);
        g_ptr_array_free(argv, TRUE);
        g_strfreev(args);
        return ok;
    }

    UINT TrackPopupMenu(HWND, const std::vector<CMenuEntry>& items, POINT point,
                        UINT flags) override {
        if (GetCurrentThreadId() != thread_) return 0;  // GTK is driven from its own thread only
        return ZemGtkTrackPopupMenu(items, point, flags);
    }

    bool TrayHostPresent() override { return ZemGtkTrayHost() != CTrayHost::kNone; }

    // Icons may be changed from any thread; GTK is touched on its own thread only.
    void TrayIconChanged(const CTrayIcon& icon) override {
        if (GetCurrentThreadId() == thread_) return ZemGtkTrayIconChanged(icon);
        g_main_context_invoke_full(
            nullptr, G_PRIORITY_DEFAULT,
            [](gpointer p) -> gboolean {
                ZemGtkTrayIconChanged(*static_cast<CTrayIcon*>(p));
                return G_SOURCE_REMOVE;
            },
            new CTrayIcon(icon), [](gpointer p) { delete static_cast<CTrayIcon*>(p); });
    }

    void TrayIconRemoved(HWND hwnd, UINT id) override {
        if (GetCurrentThreadId() == thread_) return ZemGtkTrayIconRemoved(hwnd, id);
        auto* gone = new CTrayIcon;
        gone->hwnd = hwnd;
        gone->id = id;
        g_main_context_invoke_full(
            nullptr, G_PRIORITY_DEFAULT,
            [](gpointer p) -> gboolean {
                auto* i = static_cast<CTrayIcon*>(p);
                ZemGtkTrayIconRemoved(i->hwnd, i->id);
                return G_SOURCE_REMOVE;
            },
            gone, [](gpointer p) { delete static_cast<CTrayIcon*>(p); });
    }

private:
    // The GTK window of the top-level window that w is or lies in.
    CGtkWindow* HostOf(CWindow& w) {
        CWindow* top = CWindowManager::Get().TopLevelOf(&w);
        return top != nullptr ? Of(*top) : nullptr;
    }

    // Each hosted widget at its child window's place, clipped to the top-level window as
    // Windows clips children, visible while the child and all its parents are.
    void PlaceWidgets(CGtkWindow& g) {
        CWindowManager& wm = CWindowManager::Get();
        CWindow* top = wm.Find(g.hwnd);
        if (top == nullptr) return;
        POINT topOrigin = wm.ScreenOrigin(top);
        for (const auto& [hwnd, widget] : g.widgets) {
            CWindow* c = wm.Find(hwnd);
            if (c == nullptr) continue;
            POINT origin = wm.ScreenOrigin(c);
            int x0 = std::max<int>(origin.x - topOrigin.x, 0),
                y0 = std::max<int>(origin.y - topOrigin.y, 0);
            int x1 = std::min<int>(origin.x - topOrigin.x + c->Width(), top->Width());
            int y1 = std::min<int>(origin.y - topOrigin.y + c->Height(), top->Height());
            int width = x1 - x0, height = y1 - y0;
            bool show = wm.IsVisible(c) && width > 0 && height > 0;
            // Only what changed: each request lays the window out again in the next frame,
            // and the toolkit holds input back while a frame is under way.
            int atX = 0, atY = 0, wantWidth = 0, wantHeight = 0;
            gtk_container_child_get(GTK_CONTAINER(g.fixed), widget, "x", &atX, "y", &atY, nullptr);
            gtk_widget_get_size_request(widget, &wantWidth, &wantHeight);
            if (atX != x0 || atY != y0) gtk_fixed_move(GTK_FIXED(g.fixed), widget, x0, y0);
            if (wantWidth != std::max(width, 1) || wantHeight != std::max(height, 1))
                gtk_widget_set_size_request(widget, std::max(width, 1), std::max(height, 1));
            if (show && !gtk_widget_get_visible(widget)) gtk_widget_show(widget);
            if (!show && gtk_widget_get_visible(widget)) gtk_widget_hide(widget);
        }
        // A colour-keyed window keeps its widgets' areas: they are not holes.
        UpdateShape(g, *top, nullptr);
    }

    void ReleaseWidget(CWindow& child) {
        CGtkWindow* g = HostOf(child);
        if (g == nullptr) return;
        auto it = std::find_if(g->widgets.begin(), g->widgets.end(),
                               [&](const auto& hosted) { return hosted.first == child.handle; });
        if (it == g->widgets.end()) return;
        GtkWidget* widget = it->second;
        g->widgets.erase(it);
        gtk_widget_destroy(widget);
    }

    void Place(CWindow& w) {
        CGtkWindow* g = Of(w);
        GtkWindow* win = GTK_WINDOW(g->window);
        if (ZemGtkOneTopLevel(g->window)) return PlaceInUnit(*g, w);
        // Under a window manager a minimised window is an icon, not a window far off screen;
        // without one it is hidden where it stands and comes back there.
        const bool parked = ZemGtkParkedWithoutManager(*g, w);
        if (!ZemGtkApplyIconic(*g, w) && !parked) {
            int width = std::max(w.Width(), 1), height = std::max(w.Height(), 1);
            // A resize request makes the toolkit lay the window out again and send its
            // geometry once more; a move alone must not (a drag step would wait for the next
            // frame).
            if (width != g->sizedWidth || height != g->sizedHeight) {
                gtk_widget_set_size_request(g->window, width, height);
                gtk_window_resize(win, width, height);
                g->sizedWidth = width;
                g->sizedHeight = height;
            }
            gtk_window_move(win, w.rect.left, w.rect.top);
            g->moves.Asked(POINT{w.rect.left, w.rect.top});
        }
        ZemGtkApplyTaskbarHints(*g, w);
        const int above = (w.exStyle & WS_EX_TOPMOST) != 0 ? 1 : 0;
        if (above != g->keptAbove) {
            gtk_window_set_keep_above(win, above != 0);
            g->keptAbove = above;
        }
        bool show = (w.style & WS_VISIBLE) && !parked &&
                    !((w.exStyle & WS_EX_LAYERED) && w.layered == CLayeredMode::kNone);
        if (show && !gtk_widget_get_realized(g->window)) ZemGtkChooseVisual(*g, w);
        ZemGtkApplyTransient(*g, w);
        if (show && !gtk_widget_get_visible(g->window)) {
            gtk_widget_show(g->window);
            ZOrderChanged();
        } else if (!show && gtk_widget_get_visible(g->window)) {
            gtk_widget_hide(g->window);
        }
        // Rescanned only when the size, layering or key changed: never on a move.
        UpdateShape(*g, w, nullptr);
    }

    // Where the display places every window itself: the size and hints now, whether and how
    // each window shows once the program's calls of this turn are done (SettleUnits), so that
    // a pair placed in two steps never shows apart, and the display is never asked for moves
    // it would ignore.
    void PlaceInUnit(CGtkWindow& g, CWindow& w) {
        GtkWindow* win = GTK_WINDOW(g.window);
        int width = std::max(w.Width(), 1), height = std::max(w.Height(), 1);
        if (!(w.style & WS_MINIMIZE) && (width != g.sizedWidth || height != g.sizedHeight)) {
            gtk_widget_set_size_request(g.window, width, height);
            gtk_window_resize(win, width, height);
            g.sizedWidth = width;
            g.sizedHeight = height;
        }
        // Only the display can put a window over a monitor's whole work area (the game
        // window): such a window is its maximised window there.
        if (!(w.style & WS_MINIMIZE) && !Away(w)) {
            const bool fills = CoversAWorkArea(w);
            if (fills != g.maximised) {
                if (fills) {
                    gtk_window_maximize(win);
                } else {
                    gtk_window_unmaximize(win);
                }
                g.maximised = fills;
            }
        }
        ZemGtkApplyTaskbarHints(g, w);
        const int above = (w.exStyle & WS_EX_TOPMOST) != 0 ? 1 : 0;
        if (above != g.keptAbove) {
            gtk_window_set_keep_above(win, above != 0);
            g.keptAbove = above;
        }
        ZemGtkApplyTransient(g, w);
        UpdateShape(g, w, nullptr);
        ScheduleSettle();
    }

    static void ScheduleSettle() {
        if (settleQueued_) return;
        settleQueued_ = true;
        // Before the next frame is drawn.
        g_idle_add_full(
            G_PRIORITY_HIGH_IDLE,
            [](gpointer) -> gboolean {
                settleQueued_ = false;
                SettleUnits();
                return G_SOURCE_REMOVE;
            },
            nullptr, nullptr);
    }

    // Each window drawn inside another stays hidden; every other visible one shows, as an
    // icon when minimised, and not while the program keeps it off every monitor (where it
    // waits before its first showing: the display would place it in sight).
    static void SettleUnits() {
        CWindowManager& wm = CWindowManager::Get();
        std::lock_guard<std::recursive_mutex> guard(wm.lock);
        std::vector<HWND> all;
        for (const auto& [hwnd, w] : wm.windows)
            if (!w->destroyed && !w->IsChild() && Of(*w) != nullptr) all.push_back(hwnd);
        for (HWND hwnd : all) {
            CWindow* w = wm.Find(hwnd);
            CGtkWindow* g = w != nullptr ? Of(*w) : nullptr;
            if (g == nullptr) continue;
            const bool guest = ZemGtkUnitHostOf(*w) != nullptr;
            // A manager that cannot iconify leaves a minimised window in sight: it is hidden
            // where it stands while another of our windows is there for the player (the
            // game window given up for the pair); the last one stays (ZemGtkApplyIconic).
            const bool hiddenAway =
                !guest && !ZemGtkManagerIconifies(g->window) && Away(*w) && AnotherWindowShown(*w);
            const bool iconic = !guest && !hiddenAway && ZemGtkApplyIconic(*g, *w);
            const bool show =
                (w->style & WS_VISIBLE) && !guest && !hiddenAway &&
                !((w->exStyle & WS_EX_LAYERED) && w->layered == CLayeredMode::kNone) &&
                (iconic || ZemGtkOnSomeMonitor(*w));
            if (show && !gtk_widget_get_realized(g->window)) ZemGtkChooseVisual(*g, *w);
            if (show && !gtk_widget_get_visible(g->window)) {
                gtk_widget_show(g->window);
            } else if (!show && gtk_widget_get_visible(g->window)) {
                gtk_widget_hide(g->window);
            }
            // What is drawn inside it may have changed.
            if (show) gtk_widget_queue_draw(g->window);
        }
    }

    bool CoversAWorkArea(const CWindow& w) const {
        for (const CMonitor& m : Monitors()) {
            if (w.rect.left == m.work.left && w.rect.top == m.work.top &&
                w.rect.right == m.work.right && w.rect.bottom == m.work.bottom)
                return true;
        }
        return false;
    }

    // Minimised, or moved to where minimised windows stand.
    static bool Away(const CWindow& w) {
        return (w.style & WS_MINIMIZE) || (w.rect.left <= -32000 && w.rect.top <= -32000);
    }

    // Whether a window of ours other than w and the windows drawn inside it shows on a
    // monitor.
    static bool AnotherWindowShown(CWindow& w) {
        CWindowManager& wm = CWindowManager::Get();
        for (const auto& [hwnd, other] : wm.windows) {
            if (other.get() == &w || other->destroyed || other->IsChild() || Of(*other) == nullptr)
                continue;
            if (!(other->style & WS_VISIBLE) || Away(*other) || !ZemGtkOnSomeMonitor(*other))
                continue;
            if (ZemGtkUnitHostOf(*other) == &w) continue;
            return true;
        }
        return false;
    }

    // The shape of a layered window for the display, or, where the display would not apply
    // it, only for drawing the window without its holes.
    static void UpdateShape(CGtkWindow& g, CWindow& w, const RECT* dirty) {
        if (!ZemGtkOneTopLevel(g.window)) return ZemGtkUpdateShape(g.window, g.shape, w, dirty);
        if (w.exStyle & WS_EX_LAYERED) g.shape.Update(w, dirty);
    }

    DWORD thread_;
    static bool settleQueued_;
};

bool CGtkBackend::settleQueued_ = false;

}  // namespace

std::unique_ptr<CDisplayBackend> ZemMakeGtkBackend() {
    // The launcher's window model (pairs placed exactly, shapes, colour keys) needs X: in a
    // Wayland session its own windows go through Xwayland when there is one. Chosen here and
    // not through GDK_BACKEND, so the page's processes and the programs the launcher starts
    // see the session as the player has it; a GDK_BACKEND the player set still decides.
    // Once per process: the toolkit keeps a copy of each list it is given and drops the last.
    static const bool preferX = [] {
        const char* x = std::getenv("DISPLAY");
        if (x != nullptr && *x != '\0') gdk_set_allowed_backends("x11,*");
        return true;
    }();
    (void)preferX;
    if (!gtk_init_check(nullptr, nullptr)) return nullptr;
    return std::make_unique<CGtkBackend>();
}
