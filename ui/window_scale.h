// The scale a window draws its skin at: device pixels per logical unit of the skin. It is the
// DPI of the window's monitor over 96 (Windows; the Linux subset keeps logical coordinates
// and answers 96 unless the display asks for larger text) times a fit factor, at most 1, that
// shrinks a window too large for its monitor's work area until it fits.
#pragma once

#include "platform/win32.h"

// The window's DPI over 96 (per platform: the window's own DPI where the system has it, the
// screen's otherwise); 1 for no window.
double WindowDpiScale(HWND hwnd);

// Room left free on each side of the work area when a window has to shrink to fit.
inline constexpr int kFitMargin = 8;
// The largest factor, at most 1, at which a logical-size window drawn at dpiScale fits the work
// area with kFitMargin on each side.
double FitFactor(SIZE logical, double dpiScale, const RECT& work);

// The scale of a window of that logical size: its DPI scale times the fit into work.
double WindowScaleFor(HWND hwnd, SIZE logical, const RECT& work);

// A logical length, point, size or rectangle at scale; each edge is rounded on its own so that
// neighbouring rectangles stay neighbours. Scale 1 leaves every value as it is.
int ScaleLength(int length, double scale);
SIZE ScaleSize(SIZE size, double scale);
RECT ScaleRect(const RECT& rect, double scale);
