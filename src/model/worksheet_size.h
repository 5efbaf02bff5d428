#pragma once
// The worksheet size rules of W: sizes are rounded down to the 16-pixel
// grid, and a size is refused only when not even the high-resolution export
// of it could ever be made.
#include <cstdint>

namespace skorvin {

// 16 x floor(v / 16): 1000 -> 992, 10 -> 0, -1 -> -16.
int32_t roundDownToGrid(int32_t v);

// The zoom of the high-resolution export, the largest image the program
// makes of a worksheet.
inline constexpr int64_t kHighResolutionZoom = 5;
// The longest side of an image: the sides are 32-bit, as in a PNG header.
inline constexpr int64_t kMaxImageSide = INT32_MAX;
// The most bytes an image of one byte per pixel may take: 2^47, the address
// space of a 64-bit process (128 TiB), so no machine could hold more.
inline constexpr int64_t kMaxImageBytes = int64_t{1} << 47;
// The longest worksheet side W keeps: 5 x side must fit an image side
// (429496720, a multiple of 16).
inline constexpr int32_t kMaxWorksheetSide =
    static_cast<int32_t>(kMaxImageSide / kHighResolutionZoom / 16 * 16);

// True when W keeps a worksheet of width x height (already rounded): each
// side, whatever its sign, at most kMaxWorksheetSide, and the
// high-resolution image of its size at most kMaxImageBytes. Sizes of 0 or
// less are kept (the export then says it cannot make the image).
bool worksheetSizeAllowed(int32_t width, int32_t height);

}  // namespace skorvin
