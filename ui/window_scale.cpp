#include "ui/window_scale.h"

#include <algorithm>
#include <cmath>

double FitFactor(SIZE logical, double dpiScale, const RECT& work) {
    const double roomX = work.right - work.left - 2.0 * kFitMargin;
    const double roomY = work.bottom - work.top - 2.0 * kFitMargin;
    double fit = 1.0;
    if (logical.cx > 0 && roomX > 0) fit = std::min(fit, roomX / (logical.cx * dpiScale));
    if (logical.cy > 0 && roomY > 0) fit = std::min(fit, roomY / (logical.cy * dpiScale));
    return fit;
}

double WindowScaleFor(HWND hwnd, SIZE logical, const RECT& work) {
    const double dpi = WindowDpiScale(hwnd);
    return dpi * FitFactor(logical, dpi, work);
}

int ScaleLength(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

SIZE ScaleSize(SIZE size, double scale) {
    return SIZE{ScaleLength(size.cx, scale), ScaleLength(size.cy, scale)};
}

RECT ScaleRect(const RECT& rect, double scale) {
    return RECT{ScaleLength(rect.left, scale), ScaleLength(rect.top, scale),
                ScaleLength(rect.right, scale), ScaleLength(rect.bottom, scale)};
}
