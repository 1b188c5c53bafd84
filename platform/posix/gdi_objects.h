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
    // The same picture drawn at detailScale times the resolution (a resource's 2x variant),
    // for windows on a scaled display; detailScale 0 when there is none.
    CSurface detail;
    int detailScale = 0;
    // Where the finer variant is, decoded on first use (only a scaled display asks for it).
    HINSTANCE detailModule = nullptr;
    int detailId = 0;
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

// A resource script puts a bitmap's picture drawn at twice the resolution under its id plus
// this offset; LoadBitmapW keeps it with the bitmap for windows on a scale-2 display.
constexpr int kZemBitmap2xIdOffset = 1000;
// Decodes the bitmap's finer variant if it has one not yet decoded. False when it has none.
bool ZemBitmapDetail(CBitmapObject* bitmap);

// A brush handle may also be a system colour index plus one (COLOR_WINDOW + 1).
bool ZemBrushColor(HBRUSH brush, COLORREF* color);
CFontObject* ZemDefaultFont();
