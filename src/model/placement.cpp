#include "model/placement.h"
#include "model/numbers.h"

#include <algorithm>
#include <limits>

namespace skorvin {

namespace {

}  // namespace

BoxExtent orientedExtent(const LibraryPart& part, int orientation) {
    const bool quarterTurn = orientation % 2 == 0;
    return quarterTurn ? BoxExtent{part.height, part.width} : BoxExtent{part.width, part.height};
}

int nextOrientation(int orientation) { return orientation >= 1 && orientation < 8 ? orientation + 1 : 1; }

Element placedPartElement(const LibraryPart& part, int32_t x, int32_t y, int orientation) {
    const BoxExtent box = orientedExtent(part, orientation);
    return Element{.kind = ElementKind::Part,
                   .x1 = x,
                   .y1 = y,
                   .x2 = saturateToInt32(x + box.width),
                   .y2 = saturateToInt32(y + box.height),
                   .param = orientation,
                   .text = part.handle};
}

}  // namespace skorvin
