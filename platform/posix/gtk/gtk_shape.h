// Window shapes of GTK windows: the colour-key and alpha holes of a layered window cut out
// for the eye and the mouse (there may be no compositor), handed to the display only when
// the solid part actually changed.
#pragma once

#include <gtk/gtk.h>

#include "platform/posix/window_shape.h"

// Brings `shape` up to date for w (dirty: the window-relative area whose pixels changed, or
// null) and gives the window its new region when it changed. A window that is not layered
// has no shape.
void ZemGtkUpdateShape(GtkWidget* window, CWindowShape& shape, CWindow& w, const RECT* dirty);
