/*
 * Converts images to rows of characters and back, so tests can write expected pictures as text and
 * failures print readably. Both conversions must use the same ink value for a picture to survive
 * the round trip, while sameRaster compares pixels directly, leaving out any row padding.
 */
#pragma once
// Test helpers: images shown as visual grids, one string per row.
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace skorvin::test {

using Grid = std::vector<std::string>;

// '.' for 0, '#' for `ink`, other values as a hex digit or '?'.
inline Grid toGrid(const Image& image, int ink = 15) {
    Grid g;
    for (int32_t y = 0; y < image.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < image.width; ++x) {
            int v = image.at(x, y);
            row += v == 0 ? '.' : v == ink ? '#' : v < 16 ? "0123456789abcdef"[v] : '?';
        }
        g.push_back(row);
    }
    return g;
}

// The width comes from the first row, so the grid must not be empty and no later row may be
// longer.
inline ImagePtr fromGrid(const Grid& g, int ink = 15) {
    ImagePtr image = createImage(static_cast<int32_t>(g[0].size()), static_cast<int32_t>(g.size()));
    for (size_t y = 0; y < g.size(); ++y)
        for (size_t x = 0; x < g[y].size(); ++x) {
            char c = g[y][x];
            int v = c == '.' ? 0 : c == '#' ? ink : c >= 'a' ? c - 'a' + 10 : c - '0';
            image->at(static_cast<int32_t>(x), static_cast<int32_t>(y)) = static_cast<uint8_t>(v);
        }
    return image;
}

inline bool sameRaster(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

}  // namespace skorvin::test
