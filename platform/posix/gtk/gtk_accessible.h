// The painted controls of a top-level window as ATK objects (gtk_accessible.cpp): the
// window's widget is of a GtkWindow type whose accessible lists, after the widget's own
// children (the hosted web view), one object per control that the window's registered
// description (zem_accessible_host.h) names, asked each time a client wants to know.
#pragma once

#include <gtk/gtk.h>

#include "platform/accessible_controls.h"
#include "platform/posix/win32_types.h"

// A new undecorated-to-be top-level GtkWindow whose accessible describes hwnd's controls.
GtkWidget* ZemGtkNewAccessibleWindow(HWND hwnd);
// Tells listening clients that the control at index changed (nothing when no client has
// asked for it yet).
void ZemGtkAccessibleChanged(GtkWidget* window, int index, AccessibleChange change);
