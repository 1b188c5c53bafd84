/*
 * Resizes 32-bit pictures by area averaging, with one shared loop and two interchangeable
 * per-pixel rules. The loop first works out, for each axis, which input pixels every output index
 * covers and with what share. It then feeds each covered pixel to the chosen filter with the
 * product of its two shares, and has the filter turn the running sums into one output pixel. The
 * keyed filter leaves key pixels out of the sums, while the premultiplied one averages all four
 * bytes.
 */
#include "ui/art_resample.h"

#include <algorithm>
#include <cmath>

namespace {

// For one output index along an axis: the input span it covers and each input pixel's share.
struct CSpan {
    int first = 0;
    std::vector<double> weights;
};

// Shares are overlap lengths divided by the step, so they add up to 1 for each output index. From
// 5 to 2 the step is 2.5: index 0 takes pixels 0, 1 and 2 at 0.4, 0.4 and 0.2, and index 1 takes
// pixels 2, 3 and 4 at 0.2, 0.4 and 0.4.
std::vector<CSpan> Spans(int in, int out) {
    std::vector<CSpan> spans(static_cast<size_t>(out));
    const double step = static_cast<double>(in) / out;
    for (int o = 0; o < out; ++o) {
        const double from = o * step, to = (o + 1) * step;
        CSpan& span = spans[static_cast<size_t>(o)];
        span.first = std::min(in - 1, static_cast<int>(std::floor(from)));
        const int last = std::min(in - 1, static_cast<int>(std::ceil(to)) - 1);
        for (int i = span.first; i <= std::max(span.first, last); ++i) {
            const double w = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
            span.weights.push_back(std::max(w, 0.0) / step);
        }
    }
    return spans;
}

uint8_t Byte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

template <class PixelFn>
CPixels Resample(const CPixels& source, int width, int height, PixelFn emit) {
    CPixels out;
    out.width = width;
    out.height = height;
    out.bgra.assign(static_cast<size_t>(width) * height * 4, 0);
    if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return out;
    const std::vector<CSpan> xs = Spans(source.width, width), ys = Spans(source.height, height);
    for (int y = 0; y < height; ++y) {
        const CSpan& sy = ys[static_cast<size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const CSpan& sx = xs[static_cast<size_t>(x)];
            double sum[4] = {0, 0, 0, 0}, cover = 0;
            for (size_t j = 0; j < sy.weights.size(); ++j) {
                const uint8_t* row =
                    source.bgra.data() + (static_cast<size_t>(sy.first + j) * source.width) * 4;
                for (size_t i = 0; i < sx.weights.size(); ++i) {
                    const uint8_t* p = row + (static_cast<size_t>(sx.first) + i) * 4;
                    emit.Accumulate(p, sx.weights[i] * sy.weights[j], sum, cover);
                }
            }
            emit.Store(out.bgra.data() + (static_cast<size_t>(y) * width + x) * 4, sum, cover);
        }
    }
    return out;
}

struct CKeyedFilter {
    uint8_t key[3];
    void Accumulate(const uint8_t* p, double w, double* sum, double& cover) const {
        // Skipping the weight as well as the colour makes cover the opaque fraction of the area.
        if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) return;
        for (int c = 0; c < 3; ++c) sum[c] += p[c] * w;
        cover += w;
    }
    void Store(uint8_t* p, const double* sum, double cover) const {
        // Halving a 2x2 block with two key pixels gives cover 0.5 and stays drawn; with three it
        // is 0.25 and becomes a hole.
        if (cover < 0.5) {
            p[0] = key[0], p[1] = key[1], p[2] = key[2], p[3] = 0;
            return;
        }
        // Dividing by cover restores full strength: blues 200 and 100 at 0.25 each sum to 75, and
        // 75 / 0.5 is 150.
        for (int c = 0; c < 3; ++c) p[c] = Byte(sum[c] / cover);
        p[3] = 255;
        // An average that lands on the key colour itself would become a hole.
        if (p[0] == key[0] && p[1] == key[1] && p[2] == key[2]) p[0] = key[0] == 0 ? 1 : key[0] - 1;
    }
};

struct CPremultipliedFilter {
    static void Accumulate(const uint8_t* p, double w, double* sum, double& cover) {
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
        cover += w;
    }
    static void Store(uint8_t* p, const double* sum, double cover) {
        for (int c = 0; c < 4; ++c) p[c] = cover > 0 ? Byte(sum[c] / cover) : 0;
        // Premultiplied colour never exceeds its alpha.
        for (int c = 0; c < 3; ++c) p[c] = std::min(p[c], p[3]);
    }
};

}  // namespace

CPixels ResampleKeyed(const CPixels& source, int width, int height, COLORREF key) {
    // The key bytes go in as blue, green, red to match the order in bgra.
    return Resample(source, width, height,
                    CKeyedFilter{{GetBValue(key), GetGValue(key), GetRValue(key)}});
}

CPixels ResamplePremultiplied(const CPixels& source, int width, int height) {
    if (source.width == width && source.height == height) return source;
    return Resample(source, width, height, CPremultipliedFilter{});
}

int ScaledArtLength(int length, double scale) {
    if (length <= 0) return 0;
    // A side of 1 at scale 0.25 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(length * scale)));
}
