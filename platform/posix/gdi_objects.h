// GDI objects behind the handles: bitmaps (always 32 bits per pixel), brushes and fonts.
#pragma once

#include "platform/posix/surface.h"
#include "platform/posix/win32_gdi.h"

enum class CGdiKind { kBitmap, kBrush, kFont, kPen };

class CGdiObject {
public:
    explicit CGdiObject(CGdiKind k, bool stockObject = false) : kind(k), stock(stockObject) {}
    virtual ~CGdiObject() = default;
    const CGdiKind kind;
    const bool stock;

    // Registered objects only: a handle that was deleted or never made gives null.
    static CGdiObject* From(HGDIOBJ handle);
    static HGDIOBJ Register(CGdiObject* object);
    static bool Unregister(CGdiObject* object);
};

class CBitmapObject : public CGdiObject {
public:
    explicit CBitmapObject(bool stockObject = false) : CGdiObject(CGdiKind::kBitmap, stockObject) {}
    CSurface surface;
    bool dibSection = false;  // its bits are the caller's to read and write
    int selectedCount = 0;    // device contexts it is selected into
};

class CBrushObject : public CGdiObject {
public:
    CBrushObject(COLORREF c, bool isNull, bool stockObject = false)
        : CGdiObject(CGdiKind::kBrush, stockObject), color(c), null(isNull) {}
    COLORREF color;
    bool null;
};

class CFontObject : public CGdiObject {
public:
    explicit CFontObject(const LOGFONTW& lf, bool stockObject = false)
        : CGdiObject(CGdiKind::kFont, stockObject), font(lf) {}
    LOGFONTW font;
};

// A brush handle may also be a system colour index plus one (COLOR_WINDOW + 1).
bool ZemBrushColor(HBRUSH brush, COLORREF* color);
CFontObject* ZemDefaultFont();
