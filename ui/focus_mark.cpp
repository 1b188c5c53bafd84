#include "ui/focus_mark.h"

namespace {

// Two pixels on, one off: clearly a mark, and not mistaken for part of a picture's border.
bool DotAt(int i) { return i % 3 != 2; }

void Dot(HDC dc, HBRUSH brush, int x, int y) {
    const RECT px = {x, y, x + 1, y + 1};
    FillRect(dc, &px, brush);
}

}  // namespace

void DrawFocusMark(HDC dc, const RECT& rect, COLORREF colour) {
    if (rect.right - rect.left < 3 || rect.bottom - rect.top < 3) return;
    HBRUSH brush = CreateSolidBrush(colour);
    const int left = rect.left, top = rect.top, right = rect.right - 1, bottom = rect.bottom - 1;
    for (int x = left; x <= right; ++x) {
        if (!DotAt(x - left)) continue;
        Dot(dc, brush, x, top);
        Dot(dc, brush, x, bottom);
    }
    for (int y = top + 1; y < bottom; ++y) {
        if (!DotAt(y - top)) continue;
        Dot(dc, brush, left, y);
        Dot(dc, brush, right, y);
    }
    DeleteObject(brush);
}
