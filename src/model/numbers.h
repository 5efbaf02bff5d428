#pragma once
// Small number rules every layer above the model shares.
#include <cstdint>
#include <limits>

namespace skorvin {

// A 64-bit result kept within int32: beyond the range it stays at the
// nearest end instead of wrapping.
inline constexpr int32_t saturateToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// c := grid * floor((c + grid / 2) / grid): the nearest point of a grid of
// `grid` units (below 1 counts as 1), halves up, the half exact for an odd
// grid too; kept within int32.
inline constexpr int32_t snapToGrid(int32_t c, int32_t grid) {
    const int64_t g = grid < 1 ? 1 : grid;
    const int64_t a = 2 * static_cast<int64_t>(c) + g;
    const int64_t b = 2 * g;
    const int64_t q = a >= 0 ? a / b : -((-a + b - 1) / b);
    return saturateToInt32(q * g);
}

}  // namespace skorvin
