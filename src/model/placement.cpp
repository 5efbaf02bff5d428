#include "model/placement.h"

#include <algorithm>
#include <limits>

namespace skorvin {

namespace {

int32_t clampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

BoxExtent orientedExtent(const LibraryPart& part, int orientation) {
    const bool quarterTurn = orientation % 2 == 0;
    return quarterTurn ? BoxExtent{part.height, part.width} : BoxExtent{part.width, part.height};
}

int nextOrientation(int orientation) { return orientation >= 1 && orientation < 8 ? orientation + 1 : 1; }

Element placedPartElement(const LibraryPart& part, int32_t x, int32_t y, int orientation) {
    const BoxExtent box = orientedExtent(part, orientation);
    return Element{.kind = "p",
                   .x1 = x,
                   .y1 = y,
                   .x2 = clampToInt32(x + box.width),
                   .y2 = clampToInt32(y + box.height),
                   .param = orientation,
                   .text = part.handle};
}

}  // namespace skorvin
