#pragma once
// The rules of placing a library part on the worksheet: the box a part fills
// in each orientation, and the placed-part element that records one
// placement. Which part a handle fetches is lastPartWithHandle
// (part_rules.h).
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"

namespace skorvin {

// The extent of a part's box after orientation: width x height for the odd
// orientations (1, 3, 5, 7), height x width for the even ones, which turn
// the part by a quarter. Kept in 64 bits: a damaged library may hold any
// size.
struct BoxExtent {
    int64_t width = 0;
    int64_t height = 0;
    bool operator==(const BoxExtent&) const = default;
};
BoxExtent orientedExtent(const LibraryPart& part, int orientation);

// The orientation that R steps to: 1 -> 2 -> ... -> 8 -> 1.
int nextOrientation(int orientation);

// The element of one placement of `part` with the top-left corner of its
// oriented box at (x, y): kind Part, the far corner (x, y) + the oriented
// extent (kept within int32), angles 0, param the orientation, text the
// handle as the library spells it.
Element placedPartElement(const LibraryPart& part, int32_t x, int32_t y, int orientation);

// A point of a part or of the worksheet, in 64 bits (a damaged file may put
// a point past the int32 range once placed).
struct PlanePoint {
    int64_t x = 0;
    int64_t y = 0;
    auto operator<=>(const PlanePoint&) const = default;
};

// A part's connection points, in part units: the free ends of its leads,
// that is the ends of its lines that lie on the edge of its box (x 0 or
// width, y 0 or height) and that no other end of a line, bus, dashed line
// or arc shares.
std::vector<PlanePoint> connectionPoints(const LibraryPart& part);

// Where the connection points of `part` lie once placed as `placed` (a
// placed-part element): turned by its orientation, from its corner.
std::vector<PlanePoint> placedConnectionPoints(const Element& placed, const LibraryPart& part);

}  // namespace skorvin
