#include "model/worksheet_size.h"

namespace skorvin {

int32_t roundDownToGrid(int32_t v) {
    // Floor division in 64 bits: -1 goes to -16, and INT32_MIN stays itself.
    const int64_t q = static_cast<int64_t>(v) >= 0 ? v / 16 : -((-static_cast<int64_t>(v) + 15) / 16);
    return static_cast<int32_t>(q * 16);
}

bool worksheetSizeAllowed(int32_t width, int32_t height) {
    const int64_t w = width < 0 ? -static_cast<int64_t>(width) : width;
    const int64_t h = height < 0 ? -static_cast<int64_t>(height) : height;
    if (w > kMaxWorksheetSide || h > kMaxWorksheetSide) return false;
    // Both sides fit 29 bits here, so the product of the zoomed sides fits.
    const int64_t zw = w * kHighResolutionZoom, zh = h * kHighResolutionZoom;
    return zh == 0 || zw <= kMaxImageBytes / zh;
}

}  // namespace skorvin
