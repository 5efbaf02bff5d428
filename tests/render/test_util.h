#pragma once
// Helpers of the renderer tests: small rasters as pictures, synthetic fonts,
// and the plain walks that the renderer's clipped ones must agree with.
#include <cmath>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/model.h"
#include "render/fonts.h"

namespace skorvin::test {

// The image as rows of characters: '.' for 0, '#' for 15, 'o' for any other.
inline std::vector<std::string> picture(const Image& img) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < img.height; ++y) {
        std::string r;
        for (int32_t x = 0; x < img.width; ++x) {
            const uint8_t v = img.at(x, y);
            r += v == 0 ? '.' : v == kInk ? '#' : 'o';
        }
        rows.push_back(r);
    }
    return rows;
}

// Number of pixels that differ (the images must have the same size).
inline int64_t differences(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int64_t n = 0;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

inline int64_t countColour(const Image& img, uint8_t colour) {
    int64_t n = 0;
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) n += img.at(x, y) == colour;
    return n;
}

inline void disc(const Target& t, double x, double y, double r, int colour) {
    drawCircle(t, static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), colour, 0.0f,
               kFullCircleEnd, true);
}

// A font image made in code: codes first..last, each glyph `width` pixels
// wide and `rows` tall, whose pixels are ink in a pattern that tells the
// codes apart (column 0 always ink, then the code's bits down column 1).
inline ImagePtr makeFont(int first, int last, int width, int rows) {
    const int count = last - first + 1;
    ImagePtr img = createImage(std::max(count * width, count + 3), rows + 1);
    img->at(0, 0) = 0;
    img->at(1, 0) = static_cast<uint8_t>(first);
    img->at(2, 0) = static_cast<uint8_t>(last);
    for (int i = 0; i < count; ++i) {
        img->at(3 + i, 0) = static_cast<uint8_t>(width);
        const int code = first + i;
        for (int y = 1; y <= rows; ++y) {
            img->at(i * width, y) = kInk;
            if (width > 1 && y - 1 < 8 && (code >> (y - 1)) & 1) img->at(i * width + 1, y) = kInk;
        }
    }
    return img;
}

// A font table of synthetic fonts whose glyph sizes tell the four sizes
// apart: size index s has glyphs s + 1 wide and 2 s + 1 tall.
inline FontTable makeFontTable() {
    FontTable t;
    for (int s = 1; s <= 4; ++s) {
        auto& row = t.images[static_cast<size_t>(s - 1)];
        row[FontTable::Loaded] = makeFont(32, 126, s + 1, 2 * s + 1);
        row[FontTable::Preview] = recolourFont(*row[FontTable::Loaded], kPreview);
        row[FontTable::Moving] = recolourFont(*row[FontTable::Loaded], kMoving);
    }
    t.makeRuns();
    return t;
}

// The thick walks exactly as written, one disc per step, nothing skipped.
inline void plainThickLine(const Target& t, int64_t X1, int64_t Y1, int64_t X2, int64_t Y2, int64_t ox,
                           int64_t oy, int64_t r, int colour, bool dashed = false, int zoom = 1) {
    const int64_t dx = X2 - X1, dy = Y2 - Y1;
    auto on = [&](int64_t k) {
        if (!dashed) return true;
        const double v = static_cast<double>(k) / zoom / 16.0;
        const double f = v - std::floor(v);
        return f <= 0.25 || f >= 0.75;
    };
    const int64_t sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    if (dx == 0 && dy == 0) {
        disc(t, X1 + ox, Y1 + oy, r, colour);
    } else if (dx == 0) {
        for (int64_t y = Y1;; y += sy) {
            if (on(y - Y1)) disc(t, X1 + ox, y + oy, r, colour);
            if (y == Y2) break;
        }
    } else if (dy == 0) {
        for (int64_t x = X1;; x += sx) {
            if (on(x - X1)) disc(t, x + ox, Y1 + oy, r, colour);
            if (x == X2) break;
        }
    } else if (std::llabs(dx) > std::llabs(dy)) {
        const float slope = static_cast<float>(static_cast<double>(dy) / dx);
        for (int64_t x = X1;; x += sx) {
            if (on(x - X1))
                disc(t, static_cast<float>(x + ox),
                     static_cast<float>(static_cast<double>(Y1 + oy) + static_cast<double>(x - X1) * slope), r,
                     colour);
            if (x == X2) break;
        }
    } else {
        const float slope = static_cast<float>(static_cast<double>(dx) / dy);
        for (int64_t y = Y1;; y += sy) {
            if (on(y - Y1))
                disc(t, static_cast<float>(static_cast<double>(X1 + ox) + static_cast<double>(y - Y1) * slope),
                     static_cast<float>(y + oy), r, colour);
            if (y == Y2) break;
        }
    }
}

inline void plainThickArc(const Target& t, int64_t cx, int64_t cy, int64_t R, float s, float e, int64_t r,
                          int colour) {
    const float step = static_cast<float>(1.0 / static_cast<double>(R) / 5.0);
    for (float a = s; a <= e; a = a + step)
        disc(t, static_cast<float>(cx + static_cast<int64_t>(std::floor(R * std::cos(static_cast<double>(a)) + 0.5))),
             static_cast<float>(cy - static_cast<int64_t>(std::floor(R * std::sin(static_cast<double>(a)) + 0.5))), r,
             colour);
}

}  // namespace skorvin::test
