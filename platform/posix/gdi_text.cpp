// DrawTextW through Pango and cairo. Text is laid out once; measuring (DT_CALCRECT) and
// drawing use the same layout, so a drawn text stays inside the rectangle measured for it.
// Glyphs are rendered as an 8-bit coverage mask and blended in the text colour.
#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "platform/posix/device_context.h"
#include "platform/text/utf8_codec.h"

namespace {

// The families asked of fontconfig for a face name. The launcher's texts are Chinese and its
// faces are Windows' Chinese ones, which a Linux desktop does not have under those names: a
// font with Chinese glyphs is asked for first, so they are not left to whichever font the
// fallback finds. Other faces keep their family with the desktop's Sans behind it.
std::string FamiliesFor(const std::string& face) {
    // Both the Chinese and the English names are listed, since a LOGFONT may carry either. The
    // comparison is exact, so a name spelled otherwise is handled as an ordinary face.
    static const char* const kChineseFaces[] = {"微软雅黑", "Microsoft YaHei", "宋体", "SimSun",
                                                "新宋体",   "NSimSun",         "黑体", "SimHei"};
    static const char kChinese[] =
        "WenQuanYi Micro Hei,Noto Sans CJK SC,Source Han Sans SC,Droid Sans Fallback";
    for (const char* chinese : kChineseFaces)
        if (face == chinese) return std::string(kChinese) + ",Sans";
    // Pango reads the comma-separated list in order of preference: Arial becomes "Arial,Sans".
    return face + ",Sans";
}

// One context per thread, made on first use and kept, gives Pango something to measure against.
// Nothing is drawn on it, so a single pixel is enough.
cairo_t* MeasureContext() {
    thread_local cairo_t* cr = [] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* c = cairo_create(s);
        // cairo_create took its own reference, so the surface lives on with the context.
        cairo_surface_destroy(s);
        return c;
    }();
    return cr;
}

// Grey antialiasing gives one coverage value per pixel, which is what the 8-bit mask in RenderText
// and Mix work with. Measuring and drawing must share these options, or glyph widths could differ
// between them.
void ApplyFontOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    // Pango keeps a copy of the options, so ours can go.
    cairo_font_options_destroy(options);
}

// Pixel size of the em for a LOGFONT height: negative heights are the character height,
// positive ones the cell height (ascent plus descent).
double EmPixels(const std::string& family, int height, int weight) {
    if (height < 0) return -height;
    if (height == 0) height = 16;
    // Per thread, so it needs no lock. Only positive heights get here, with 0 already turned into
    // 16.
    thread_local std::map<std::tuple<std::string, int, int>, double> cache;
    auto key = std::make_tuple(family, height, weight);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    PangoContext* context = pango_cairo_create_context(MeasureContext());
    PangoFontDescription* desc = pango_font_description_from_string(family.c_str());
    pango_font_description_set_family(desc, FamiliesFor(family).c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    // The font is first tried with the wanted cell height as its em, to learn how tall its cell
    // comes out.
    pango_font_description_set_absolute_size(desc, height * PANGO_SCALE);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, nullptr);
    double cell = static_cast<double>(pango_font_metrics_get_ascent(metrics) +
                                      pango_font_metrics_get_descent(metrics)) /
                  PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    pango_font_description_free(desc);
    g_object_unref(context);
    // The cell grows in proportion to the em, so the em is scaled by height / cell. A height of 16
    // whose trial cell measures 20 gives 16 * 16 / 20 = 12.8. A font that reports no cell height
    // uses the height unchanged.
    double em = cell > 0 ? height * height / cell : height;
    cache[key] = em;
    return em;
}

// `scale`: device pixels per logical pixel (the font grows with it).
PangoLayout* MakeLayout(const LOGFONTW& lf, const std::wstring& text, UINT format, int wrapWidth,
                        int scale = 1) {
    PangoLayout* layout = pango_cairo_create_layout(MeasureContext());
    ApplyFontOptions(pango_layout_get_context(layout));
    // The layout does not notice options changed on its context by itself, so it is told to drop
    // what it has computed.
    pango_layout_context_changed(layout);
    std::string family = WideToUtf8(lf.lfFaceName);
    if (family.empty()) family = "Sans";
    // Weight 0 means the font's default in a LOGFONT, and 400 is normal. Other values pass
    // straight through, as Pango uses the same numeric scale.
    int weight = lf.lfWeight == 0 ? 400 : static_cast<int>(lf.lfWeight);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, FamiliesFor(family).c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // The em is found at the logical size and multiplied afterwards, so the finer layout is an
    // exact multiple of the plain one and reuses the cached em.
    pango_font_description_set_absolute_size(
        desc, EmPixels(family, lf.lfHeight, weight) * scale * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    PangoAttrList* attrs = pango_attr_list_new();
    if (lf.lfUnderline)
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (lf.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    // The layout holds its own reference to the list.
    pango_attr_list_unref(attrs);
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        // Without DT_NOPREFIX an ampersand marks a shortcut letter and is not shown: "&Open"
        // becomes "Open" and "A&&B" becomes "A&B". The marked letter is not underlined here.
        if (!(format & DT_NOPREFIX) && c == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') shown += L'&', ++i;
            continue;
        }
        // A line break would start a second line in Pango, so a single-line text gets a space for
        // each one.
        if ((format & DT_SINGLELINE) && (c == L'\r' || c == L'\n')) c = L' ';
        shown += c;
    }
    pango_layout_set_text(layout, WideToUtf8(shown).c_str(), -1);
    // Without a width Pango breaks only at line breaks in the text. WORD_CHAR splits inside a word
    // when the word alone is too wide.
    if ((format & DT_WORDBREAK) && wrapWidth > 0) {
        pango_layout_set_width(layout, wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Aligns the lines with each other, within the wrap width or else the widest line. PlaceText
    // then moves an unwrapped block as a whole.
    if (format & DT_CENTER)
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    else if (format & DT_RIGHT)
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
    return layout;
}

// Blends each of the three low bytes by coverage m, from 0 (dst) to 255 (color); the top byte of
// the result is 0. Adding 127 rounds to nearest: d 200, c 100 and m 64 give 44727 / 255 = 175,
// where plain division would give 174.
inline uint32_t Mix(uint32_t dst, uint32_t color, uint32_t m) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t d = (dst >> shift) & 0xFF, c = (color >> shift) & 0xFF;
        out |= ((c * m + d * (255 - m) + 127) / 255) << shift;
    }
    return out;
}

// Where a laid-out text goes in its rectangle.
struct CTextPlace {
    PangoRectangle logical;
    // Position and size are in the rectangle's coordinates, before the target's origin is added.
    // The areaWidth is the width that was aligned, which for a wrapped text is the whole rectangle
    // and not the text's own w.
    int x, y, w, h, areaWidth;
};

CTextPlace PlaceText(PangoLayout* layout, bool empty, const RECT& rect, UINT format) {
    CTextPlace p{};
    pango_layout_get_pixel_extents(layout, nullptr, &p.logical);
    p.w = p.logical.width;
    p.h = p.logical.height;
    // An empty text has no width but still takes one line, so its height comes from the font.
    // Adding PANGO_SCALE - 1 rounds up to a whole pixel.
    if (empty) {
        p.w = 0;
        PangoFontMetrics* m = pango_context_get_metrics(
            pango_layout_get_context(layout), pango_layout_get_font_description(layout), nullptr);
        p.h = (pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m) + PANGO_SCALE -
               1) /
              PANGO_SCALE;
        pango_font_metrics_unref(m);
    }
    const int rectWidth = rect.right - rect.left;
    p.x = rect.left;
    p.y = rect.top;
    // Pango already aligns a wrapped text inside the rectangle's width, so it starts at the left
    // edge and is not shifted twice. An unwrapped text 40 wide in a rectangle from 0 to 100 starts
    // at 30 when centred and at 60 when right-aligned.
    p.areaWidth = (pango_layout_get_width(layout) > 0) ? rectWidth : p.w;
    if (format & DT_CENTER)
        p.x = rect.left + (rectWidth - p.areaWidth) / 2;
    else if (format & DT_RIGHT)
        p.x = rect.right - p.areaWidth;
    // Vertical placement applies to single lines only; other texts start at the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            p.y = rect.top + (rect.bottom - rect.top - p.h) / 2;
        else if (format & DT_BOTTOM)
            p.y = rect.bottom - p.h;
    }
    return p;
}

// Works in the target's pixels: the rectangle and the place are shifted by the target's origin,
// and nothing is written outside the clip. The clip may extend past rect only under DT_NOCLIP.
void RenderText(const CDrawTarget& t, PangoLayout* layout, const CTextPlace& p, const RECT& rect,
                UINT format, const CDeviceContext::State& state) {
    RECT clip = t.clip;
    if (!(format & DT_NOCLIP)) {
        RECT r = rect;
        OffsetRect(&r, t.origin.x, t.origin.y);
        IntersectRect(&clip, &clip, &r);
    }
    if (state.bkMode == OPAQUE) {
        uint32_t bk = PixelFromColor(state.bkColor);
        RECT box{t.origin.x + p.x + p.logical.x, t.origin.y + p.y,
                 t.origin.x + p.x + p.logical.x + p.areaWidth, t.origin.y + p.y + p.h};
        // With no overlap the box becomes empty and the loop writes nothing.
        IntersectRect(&box, &box, &clip);
        for (int py = box.top; py < box.bottom; ++py)
            std::fill(t.surface->Row(py) + box.left, t.surface->Row(py) + box.right, bk);
    }
    // Leaves before a mask of no size would be created.
    if (IsRectEmpty(&clip)) return;
    int mw = clip.right - clip.left, mh = clip.bottom - clip.top;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, mw, mh);
    cairo_t* cr = cairo_create(mask);
    // The mask covers only the clip, so the text's start is taken relative to the clip's corner.
    // It can be negative, and cairo then cuts off what falls outside.
    cairo_move_to(cr, t.origin.x + p.x - clip.left, t.origin.y + p.y - clip.top);
    // The layout was made on the measuring context and has to be matched to this one before it is
    // shown.
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    // Pending drawing must be finished before the pixels are read directly.
    cairo_surface_flush(mask);
    const unsigned char* bits = cairo_image_surface_get_data(mask);
    // Cairo pads rows, so the step from row to row is the stride and not mw.
    int stride = cairo_image_surface_get_stride(mask);
    uint32_t color = PixelFromColor(state.textColor);
    for (int py = 0; py < mh; ++py) {
        uint32_t* row = t.surface->Row(clip.top + py) + clip.left;
        const unsigned char* m = bits + py * stride;
        for (int px = 0; px < mw; ++px) {
            // Pixels without coverage are skipped and keep their value, top byte included.
            if (m[px] != 0) row[px] = Mix(row[px], color, m[px]);
        }
    }
    cairo_surface_destroy(mask);
}

}  // namespace

// Returns the height from the rectangle's top to the text's bottom, or 0 for a bad argument. A
// negative length means the text ends at its terminator.
int DrawTextW(HDC hdc, LPCWSTR text, int length, LPRECT rect, UINT format) {
    CDeviceContext* dc = CDeviceContext::From(hdc);
    if (dc == nullptr || text == nullptr || rect == nullptr) return 0;
    std::wstring s =
        length < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(length));
    const LOGFONTW& lf = (dc->state.font != nullptr ? dc->state.font : ZemDefaultFont())->font;
    int rectWidth = rect->right - rect->left;
    PangoLayout* layout = MakeLayout(lf, s, format, rectWidth);
    const CTextPlace place = PlaceText(layout, s.empty(), *rect, format);
    if (format & DT_CALCRECT) {
        // Only right and bottom change, and nothing is drawn, so the caller can pass the measured
        // rectangle back to draw.
        rect->right = rect->left + place.w;
        rect->bottom = rect->top + place.h;
        g_object_unref(layout);
        return place.h;
    }
    // Includes the gap above a lowered text: 16 high, centred in a rectangle 40 high, it starts 12
    // down and gives 28.
    int result = (place.y - rect->top) + place.h;
    CDrawTarget t;
    // With nothing to draw on, or nothing to draw, the height is still reported.
    if (!dc->Target(&t) || s.empty()) {
        g_object_unref(layout);
        return result;
    }
    RenderText(t, layout, place, *rect, format, dc->state);
    g_object_unref(layout);
    if (t.device != nullptr) {
        // The device picture gets the text laid out again at its resolution, not enlarged.
        const int k = t.scale;
        const RECT r{rect->left * k, rect->top * k, rect->right * k, rect->bottom * k};
        // Rectangle, wrap width and font all grow by k, so at scale 2 a rectangle from 10 to 110
        // becomes 20 to 220 and the text keeps its relative place.
        PangoLayout* fine = MakeLayout(lf, s, format, rectWidth * k, k);
        RenderText(t.Device(), fine, PlaceText(fine, false, r, format), r, format, dc->state);
        g_object_unref(fine);
    }
    return result;
}
