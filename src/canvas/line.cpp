// Straight lines: the decision-value walk along the major axis, clipped by
// skipping straight to the part of the walk that can reach the target.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "canvas/canvas.h"
#include "canvas/raster.h"

namespace skorvin {

namespace {

using i128 = __int128;

i128 floorDiv(i128 a, i128 b) {  // b > 0
    i128 q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}
i128 ceilDiv(i128 a, i128 b) { return -floorDiv(-a, b); }

}  // namespace

namespace raster {

void lineWalk(Image& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour,
              uint16_t style) {
    if (!drawable(&image)) return;
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // p: major axis, q: minor axis.
    const int64_t p1 = xMajor ? x1 : y1, q1 = xMajor ? y1 : x1;
    const int64_t sp = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t sq = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t D = std::llabs(xMajor ? dx : dy), d = std::llabs(xMajor ? dy : dx);
    const int64_t pExtent = xMajor ? image.width : image.height;
    const int64_t qExtent = xMajor ? image.height : image.width;

    // Pixel k of the walk sits at p1 + sp*k on the major axis and q1 + sq*m(k)
    // on the minor one, where m(k) = floor((2dk + D) / 2D) is the number of
    // minor moves made before step k (the decision value 2d - D grows by 2d
    // per step and falls by 2D per move). That lets the walk start anywhere.
    int64_t kLo = 0, kHi = D;
    if (sp > 0) {
        kLo = std::max(kLo, -p1);
        kHi = std::min(kHi, pExtent - 1 - p1);
    } else {
        kLo = std::max(kLo, p1 - pExtent + 1);
        kHi = std::min(kHi, p1);
    }
    if (kLo > kHi) return;
    // Minor moves that keep the minor coordinate inside.
    int64_t mLo = sq > 0 ? -q1 : q1 - qExtent + 1;
    int64_t mHi = sq > 0 ? qExtent - 1 - q1 : q1;
    mLo = std::max<int64_t>(mLo, 0);
    if (mLo > mHi) return;
    if (d == 0) {
        if (mLo > 0) return;  // the minor coordinate stays at q1, outside
        if (style == kSolid) {
            // A solid row or column: every pixel from kLo to kHi, q1 inside.
            const int64_t a = p1 + sp * kLo, b = p1 + sp * kHi;
            const int64_t lo = std::min(a, b), n = std::max(a, b) - lo + 1;
            if (xMajor) {
                std::memset(image.pixels + q1 * image.pitch + lo, colour, static_cast<size_t>(n));
            } else {
                uint8_t* px = image.pixels + lo * image.pitch + q1;
                for (int64_t i = 0; i < n; ++i, px += image.pitch) *px = colour;
            }
            return;
        }
    } else {
        // m(k) >= mLo  <=>  k >= ceil((2D mLo - D) / 2d);
        // m(k) <= mHi  <=>  k <= ceil((2D (mHi + 1) - D) / 2d) - 1.
        i128 a = ceilDiv(i128(2) * D * mLo - D, i128(2) * d);
        i128 b = ceilDiv(i128(2) * D * (i128(mHi) + 1) - D, i128(2) * d) - 1;
        // One step of slack each way; every pixel is still checked below.
        if (a - 1 > kLo) kLo = static_cast<int64_t>(a - 1);
        if (b + 1 < kHi) kHi = static_cast<int64_t>(b + 1);
        if (kLo > kHi) return;
    }

    int64_t m = D == 0 ? 0 : static_cast<int64_t>((i128(2) * d * kLo + D) / (i128(2) * D));
    int64_t e = static_cast<int64_t>(i128(2) * d * (kLo + 1) - D - i128(2) * D * m);
    int64_t p = p1 + sp * kLo, q = q1 + sq * m;
    const int64_t pitch = image.pitch;
    uint8_t* pixels = image.pixels;
    for (int64_t k = kLo; k <= kHi; ++k) {
        if (((style >> (15 - (k & 15))) & 1) && q >= 0 && q < qExtent) {
            int64_t x = xMajor ? p : q, y = xMajor ? q : p;
            pixels[y * pitch + x] = colour;
        }
        if (e >= 0) {
            q += sq;
            e -= 2 * D;
        }
        e += 2 * d;
        p += sp;
    }
}

}  // namespace raster

void drawLine(const Target& target, float x1, float y1, float x2, float y2, int colour,
              uint16_t style) {
    ScreenBatch batch(target);
    Image* image = target.image();
    if (!raster::drawable(image)) return;
    raster::lineWalk(*image, toInt(x1), toInt(y1), toInt(x2), toInt(y2),
                     static_cast<uint8_t>(colour), style);
}

}  // namespace skorvin
