// Object handles, stock objects, bitmaps from resources and GetObjectW.
#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/posix/device_context.h"
#include "platform/posix/dib_decode.h"
#include "platform/posix/gdi_objects.h"
#include "platform/posix/win32_resources.h"
#include "platform/posix/win32_window.h"

namespace {

// Guards the set below. From, Register and Unregister each lock it once, and a std::mutex cannot
// be locked twice by one thread, so none of them may call another while holding it.
std::mutex g_objectsMutex;
std::set<CGdiObject*>& Objects() {
    // Allocated once and never freed, so handles can still be looked up by destructors that run at
    // program exit.
    static std::set<CGdiObject*>* objects = new std::set<CGdiObject*>;
    return *objects;
}

LOGFONTW DefaultLogFont() {
    LOGFONTW lf{};
    // A positive height is a cell height, which EmPixels in the text code turns into an em size.
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    const wchar_t* face = L"Sans";
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The objects are made on the first request, by whichever thread comes first. They are registered
// like any other object, so From accepts their handles. Unfilled slots and indexes outside 0 to 17
// give null.
CGdiObject* Stock(int index) {
    static CGdiObject* stock[18] = {};
    static std::once_flag once;
    std::call_once(once, [] {
        stock[WHITE_BRUSH] = new CBrushObject(RGB(255, 255, 255), false, true);
        stock[LTGRAY_BRUSH] = new CBrushObject(RGB(192, 192, 192), false, true);
        stock[GRAY_BRUSH] = new CBrushObject(RGB(128, 128, 128), false, true);
        stock[DKGRAY_BRUSH] = new CBrushObject(RGB(64, 64, 64), false, true);
        stock[BLACK_BRUSH] = new CBrushObject(RGB(0, 0, 0), false, true);
        stock[NULL_BRUSH] = new CBrushObject(0, true, true);
        stock[SYSTEM_FONT] = new CFontObject(DefaultLogFont(), true);
        stock[DEFAULT_GUI_FONT] = new CFontObject(DefaultLogFont(), true);
        for (CGdiObject* o : stock) {
            // Skipping the empty slots keeps null out of the set, so From(nullptr) finds nothing.
            if (o != nullptr) CGdiObject::Register(o);
        }
    });
    return (index >= 0 && index < 18) ? stock[index] : nullptr;
}

// The size must already be checked by the caller. The dib flag decides whether GetObjectW reveals
// the pixel address.
HBITMAP NewBitmap(int width, int height, bool bottomUp, bool dib) {
    auto* b = new CBitmapObject;
    b->surface.Allocate(width, height, bottomUp, 0);
    b->dibSection = dib;
    return static_cast<HBITMAP>(CGdiObject::Register(b));
}

}  // namespace

// The pointer is compared with the set before anything reads through it, so an unknown handle can
// be asked about. The cast back from void* relies on Register having returned the CGdiObject
// pointer itself.
CGdiObject* CGdiObject::From(HGDIOBJ handle) {
    std::lock_guard<std::mutex> guard(g_objectsMutex);
    auto* o = static_cast<CGdiObject*>(handle);
    return Objects().count(o) ? o : nullptr;
}

HGDIOBJ CGdiObject::Register(CGdiObject* object) {
    std::lock_guard<std::mutex> guard(g_objectsMutex);
    Objects().insert(object);
    return object;
}

// Takes the object out of the set without freeing it; DeleteObject does that afterwards. False
// means it was not registered.
bool CGdiObject::Unregister(CGdiObject* object) {
    std::lock_guard<std::mutex> guard(g_objectsMutex);
    return Objects().erase(object) != 0;
}

// Values 1 to 31 are taken as colour indexes before any lookup: COLOR_WINDOW + 1 is 6 and reads
// GetSysColor(5). For a null brush, another kind of object or an unknown handle the result is
// false and *color is left as it was.
bool ZemBrushColor(HBRUSH brush, COLORREF* color) {
    auto value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= 31) {
        *color = GetSysColor(static_cast<int>(value - 1));
        return true;
    }
    auto* b = dynamic_cast<CBrushObject*>(CGdiObject::From(brush));
    if (b == nullptr || b->null) return false;
    *color = b->color;
    return true;
}

// The cast holds because Stock fills SYSTEM_FONT with a CFontObject. DrawTextW falls back on it
// when no font is selected.
CFontObject* ZemDefaultFont() { return static_cast<CFontObject*>(Stock(SYSTEM_FONT)); }

HGDIOBJ GetStockObject(int index) { return Stock(index); }

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    // One zero side shrinks both: 0 by 50 becomes a 1 by 1 bitmap, not 1 by 50.
    if (width == 0 || height == 0) width = height = 1;
    return NewBitmap(width, height, false, false);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD) {
    // Cleared first, so every failing return below leaves null there.
    if (bits != nullptr) *bits = nullptr;
    if (info == nullptr) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // INT_MIN has no positive counterpart to size the bitmap with.
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT_MIN)
        return nullptr;
    // The sign of biHeight gives the row order: 480 makes 480 rows bottom-up, -480 makes 480 rows
    // top-down.
    HBITMAP handle =
        NewBitmap(h.biWidth, h.biHeight > 0 ? h.biHeight : -h.biHeight, h.biHeight > 0, true);
    if (bits != nullptr)
        *bits = static_cast<CBitmapObject*>(CGdiObject::From(handle))->surface.bits;
    return handle;
}

namespace {

// Leaves out untouched unless the resource was found and decoded.
bool DecodeBitmapResource(HINSTANCE instance, LPCWSTR name, CSurface* out) {
    HRSRC found = FindResourceW(instance, name, RT_BITMAP);
    if (found == nullptr) return false;
    auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(instance, found)));
    DWORD size = SizeofResource(instance, found);
    if (data == nullptr) return false;
    DibPixels picture;
    if (!DecodeDib(data, size, &picture)) return false;
    out->Allocate(picture.width, picture.height, false, 0);
    // The decoded rows are packed, width pixels each, while Row finds the target row. Widening y
    // before the multiplication keeps the offset out of int range limits.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(out->Row(y), picture.rows.data() + static_cast<std::size_t>(y) * picture.width,
                    static_cast<std::size_t>(picture.width) * sizeof(uint32_t));
    return true;
}

}  // namespace

// Repeated calls cost little: a decoded variant answers true at once, and the cleared id answers
// false after a failed try. For a 100 by 40 bitmap only a 200 by 80 variant is accepted.
bool ZemBitmapDetail(CBitmapObject* b) {
    if (b->detailScale > 1) return true;
    if (b->detailId == 0) return false;
    const int id = b->detailId;
    b->detailId = 0;  // one try
    CSurface detail;
    // A variant of another size is not the same picture drawn finer: it is not used.
    if (!DecodeBitmapResource(b->detailModule, MAKEINTRESOURCEW(id), &detail) ||
        detail.width != 2 * b->surface.width || detail.height != 2 * b->surface.height)
        return false;
    b->detail = std::move(detail);
    b->detailScale = 2;
    return true;
}

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
    CSurface picture;
    if (!DecodeBitmapResource(instance, name, &picture)) return nullptr;
    // Decoding came first, so a failure leaves no registered object behind. The 1 by 1 surface
    // only stands in until the picture is moved over it.
    HBITMAP handle = NewBitmap(1, 1, false, false);
    auto* b = static_cast<CBitmapObject*>(CGdiObject::From(handle));
    b->surface = std::move(picture);
    // Only a numeric name can have the offset added: id 120 looks for its variant under 1120. A
    // bitmap loaded by string keeps detailId 0 and so has none.
    if (IS_INTRESOURCE(name)) {
        b->detailModule = instance;
        b->detailId = static_cast<int>(reinterpret_cast<uintptr_t>(name)) + kZemBitmap2xIdOffset;
    }
    return handle;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // Drops the top byte, so only the three colour components are stored.
    return static_cast<HBRUSH>(CGdiObject::Register(new CBrushObject(color & 0xFFFFFF, false)));
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (font == nullptr) return nullptr;
    return static_cast<HFONT>(CGdiObject::Register(new CFontObject(*font)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // A null face leaves the name empty, which MakeLayout reads as Sans. Copying one character
    // less than the array holds keeps the terminator from the zeroed struct.
    if (faceName != nullptr) std::wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

BOOL DeleteObject(HGDIOBJ object) {
    CGdiObject* o = CGdiObject::From(object);
    if (o == nullptr) return FALSE;
    // Stock objects are shared, so the call reports success and keeps them.
    if (o->stock) return TRUE;
    if (auto* b = dynamic_cast<CBitmapObject*>(o); b != nullptr && b->selectedCount > 0)
        return FALSE;
    // Unregistered before it is freed, so no later lookup can return a freed object.
    CGdiObject::Unregister(o);
    delete o;
    return TRUE;
}

// A null buffer asks for the size needed. A bitmap is written whole or not at all, while a font is
// cut to the caller's size.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    CGdiObject* o = CGdiObject::From(object);
    if (o == nullptr) return 0;
    if (auto* b = dynamic_cast<CBitmapObject*>(o)) {
        if (buffer == nullptr) return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        BITMAP bm{};
        bm.bmWidth = b->surface.width;
        bm.bmHeight = b->surface.height;
        bm.bmWidthBytes = b->surface.width * 4;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        // Only a DIB section shows its pixel address; other bitmaps report null.
        bm.bmBits = b->dibSection ? b->surface.bits : nullptr;
        std::memcpy(buffer, &bm, sizeof bm);
        return sizeof(BITMAP);
    }
    if (auto* f = dynamic_cast<CFontObject*>(o)) {
        if (buffer == nullptr) return sizeof(LOGFONTW);
        int n = std::min<int>(size, sizeof(LOGFONTW));
        std::memcpy(buffer, &f->font, static_cast<size_t>(n));
        return n;
    }
    return 0;
}
