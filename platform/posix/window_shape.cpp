#include "platform/posix/window_shape.h"

#include <algorithm>

#include "platform/posix/window_manager.h"
#include "platform/posix/window_ops.h"

std::atomic<long> CWindowShape::allRowsScanned_{0};

bool CWindowShape::Key::operator==(const Key& o) const {
    if (width != o.width || height != o.height || scale != o.scale || exStyle != o.exStyle ||
        mode != o.mode || colorKeyed != o.colorKeyed || keyPixel != o.keyPixel ||
        children.size() != o.children.size())
        return false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const RECT &a = children[i], &b = o.children[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

CWindowShape::Key CWindowShape::KeyOf(CWindow& w) {
    Key k;
    k.width = std::max(w.Width(), 0);
    k.height = std::max(w.Height(), 0);
    k.exStyle = w.exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT);
    k.mode = w.layered;
    k.colorKeyed = w.colorKeyed;
    k.keyPixel = w.colorKeyed ? PixelFromColor(w.colorKey) : 0;
    // The shape is cut at the resolution the display shows the picture in: a painted one's
    // device picture, an UpdateLayeredWindow one's finer picture when it came with one.
    int shownScale = 1;
    ZemShownPicture(w, &shownScale);
    if (shownScale > 1) {
        k.scale = shownScale;
        k.width *= k.scale;
        k.height *= k.scale;
    }
    // Only a colour key looks at the children: they cover its key-coloured pixels.
    if ((k.exStyle & WS_EX_LAYERED) && k.mode == CLayeredMode::kAttributes && k.colorKeyed) {
        CWindowManager& wm = CWindowManager::Get();
        std::lock_guard<std::recursive_mutex> guard(wm.lock);
        for (HWND c : w.children) {
            CWindow* child = wm.Find(c);
            if (child != nullptr && (child->style & WS_VISIBLE) &&
                child->rect.right > child->rect.left && child->rect.bottom > child->rect.top) {
                const RECT& r = child->rect;
                k.children.push_back(
                    RECT{r.left * k.scale, r.top * k.scale, r.right * k.scale, r.bottom * k.scale});
            }
        }
    }
    return k;
}

namespace {

// Adds the solid span [x0, x1) to a row of ordered, separate spans, merging what it touches.
void Add(CWindowShape::Row& row, int x0, int x1) {
    if (x1 <= x0) return;
    CWindowShape::Row out;
    out.reserve(row.size() + 1);
    bool placed = false;
    for (const auto& span : row) {
        if (span.second < x0) {
            out.push_back(span);
        } else if (span.first > x1) {
            if (!placed) out.emplace_back(x0, x1);
            placed = true;
            out.push_back(span);
        } else {
            // The new span swallows this one and is held back, since it may still reach later
            // ones.
            x0 = std::min(x0, span.first);
            x1 = std::max(x1, span.second);
        }
    }
    if (!placed) out.emplace_back(x0, x1);
    row.swap(out);
}

}  // namespace

CWindowShape::Row CWindowShape::ScanRow(const CWindow& w, int y) const {
    Row row;
    const int width = key_.width;
    auto solidAll = [&] {
        if (width > 0) row.emplace_back(0, width);
        return row;
    };
    if (!(key_.exStyle & WS_EX_LAYERED)) return solidAll();
    if ((key_.exStyle & WS_EX_TRANSPARENT) || key_.mode == CLayeredMode::kNone) return row;
    if (key_.mode == CLayeredMode::kUpdated) {
        const CSurface& p = key_.scale > 1 ? w.ulwDevice : w.ulw;
        if (y < 0 || y >= p.height) return row;
        // Runs of pixels with some alpha, by plain scans over the row (at the device
        // resolution a picture has four times the pixels); beyond the picture nothing is solid.
        const uint32_t* bits = p.Row(y);
        const int limit = std::min(width, p.width);
        for (int x = 0; x < limit;) {
            while (x < limit && (bits[x] >> 24) == 0) ++x;
            const int start = x;
            while (x < limit && (bits[x] >> 24) != 0) ++x;
            if (x > start) row.emplace_back(start, x);
        }
        return row;
    }
    // A colour key: the key-coloured pixels of the surface, except where a child lies.
    const CSurface& s = key_.scale > 1 ? w.device : w.surface;
    if (!key_.colorKeyed || y < 0 || y >= s.height) return solidAll();
    const uint32_t* bits = s.Row(y);
    const uint32_t keyPixel = key_.keyPixel;
    const int limit = std::min(width, s.width);
    // Runs of non-key pixels, found by plain scans over the row; the parts under a child are
    // solid whatever their pixels, and not read (a page covers most of a login window).
    auto scan = [&](int x, int end) {
        while (x < end) {
            while (x < end && (bits[x] & 0xFFFFFF) == keyPixel) ++x;
            int start = x;
            while (x < end && (bits[x] & 0xFFFFFF) != keyPixel) ++x;
            if (x > start) row.emplace_back(start, x);
        }
    };
    std::vector<std::pair<int, int>> covered;
    for (const RECT& c : key_.children) {
        if (y >= c.top && y < c.bottom && c.right > c.left)
            covered.emplace_back(std::max<int>(c.left, 0), std::min<int>(c.right, limit));
    }
    std::sort(covered.begin(), covered.end());
    int at = 0;
    for (const auto& [from, to] : covered) {
        if (from > at) scan(at, std::min(from, limit));
        at = std::max(at, to);
    }
    if (at < limit) scan(at, limit);
    // Beyond the surface nothing is a hole.
    if (limit < width) Add(row, limit, width);
    for (const RECT& c : key_.children) {
        if (y >= c.top && y < c.bottom)
            Add(row, std::max<int>(c.left, 0), std::min<int>(c.right, width));
    }
    return row;
}

bool CWindowShape::Update(CWindow& w, const RECT* dirty) {
    Key key = KeyOf(w);
    int from = 0, to = 0;
    if (!valid_ || !(key == key_)) {
        key_ = std::move(key);
        valid_ = false;
        from = 0;
        to = key_.height;
    } else if (dirty != nullptr) {
        from = std::max<int>(dirty->top * key_.scale, 0);
        to = std::min<int>(dirty->bottom * key_.scale, key_.height);
        if (dirty->right <= dirty->left) to = from;
    }
    bool changed = !valid_;
    if (!valid_) rows_.assign(static_cast<std::size_t>(key_.height), Row{});
    for (int y = from; y < to; ++y) {
        Row row = ScanRow(w, y);
        ++rowsScanned_;
        ++allRowsScanned_;
        if (row != rows_[y]) {
            rows_[y] = std::move(row);
            changed = true;
        }
    }
    valid_ = true;
    return changed;
}

// The scan counters are left running.
void CWindowShape::Reset() {
    valid_ = false;
    key_ = Key{};
    rows_.clear();
}

std::vector<CWindowShape::Box> CWindowShape::Boxes() const {
    std::vector<Box> boxes;
    const int height = static_cast<int>(rows_.size());
    for (int y = 0; y < height;) {
        // Rows 0 to 2 all holding [0, 4) give one box at 0, 0 of width 4 and height 3; empty rows
        // give none.
        int next = y + 1;
        while (next < height && rows_[next] == rows_[y]) ++next;
        for (const auto& [x0, x1] : rows_[y]) boxes.push_back(Box{x0, y, x1 - x0, next - y});
        y = next;
    }
    return boxes;
}
