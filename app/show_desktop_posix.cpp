// The desktop toggle of the taskbar's corner button, asked of the window manager through the
// desktop hint that shows or hides the desktop (_NET_SHOWING_DESKTOP on the root window).
// Without a display, or with a window manager that does not offer the hint, the desktop is
// left as it is, as on a Windows machine whose shell object cannot be created.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "app/run_modes.h"

namespace {

bool Announces(Display* display, Window root, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096,
                           False, XA_ATOM, &type, &format, &count, &after, &data) != Success)
        return false;
    bool found = false;
    if (type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data != nullptr) XFree(data);
    return found;
}

bool ShowingNow(Display* display, Window root, Atom showing) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool on = false;
    if (XGetWindowProperty(display, root, showing, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1 && data != nullptr)
        on = *reinterpret_cast<const long*>(data) != 0;
    if (data != nullptr) XFree(data);
    return on;
}

}  // namespace

void ShowDesktopToggle() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    Window root = DefaultRootWindow(display);
    Atom showing = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
    if (Announces(display, root, showing)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = root;
        e.xclient.message_type = showing;
        e.xclient.format = 32;
        e.xclient.data.l[0] = ShowingNow(display, root, showing) ? 0 : 1;
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XSync(display, False);
    }
    XCloseDisplay(display);
}
