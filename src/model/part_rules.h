#pragma once
// The rules of the parts library that need no window: the box of a part and
// its normalisation, the handle rules of part management, and the display
// order of the library screens.
#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"

namespace skorvin {

// The raw extent of a part's elements in part units, before it is aligned
// to 16: lines, buses, dashed lines and texts give both points, an arc its
// two end points and the extremes of the circle that its counter-clockwise
// sweep passes, a circle its square, a junction its centre; fills and other
// kinds give nothing. `empty` when no element gave a point.
struct PartExtent {
    bool empty = true;
    int64_t minX = 0;
    int64_t minY = 0;
    int64_t maxX = 0;
    int64_t maxY = 0;
};
PartExtent partExtent(const LibraryPart& part);

// Normalises a part: zeroes the second point of its arcs, circles, fills and
// junctions, shifts every element by the top-left corner of its extent
// rounded down to a multiple of 16 and makes width and height the extent
// aligned to 16 (the far corner rounded up). A part without elements is left
// as it is. A part whose elements give no extent (only fills) keeps its
// elements where they are and gets width and height 0.
void normalizePart(LibraryPart& part);
// Every part of the library, in index order (removed and empty ones too).
void normalizeLibrary(Library& library);

// True when a part other than `except` (1-based; 0 for none) has `handle`,
// letters compared without regard to case. Removed parts have no handle, so
// an empty handle is never in use.
bool handleInUse(const Library& library, const std::string& handle, int except = 0);

// The last part whose handle matches `handle` ignoring letter case, 0 when
// none does (or the handle is empty).
int lastPartWithHandle(const Library& library, const std::string& handle);

// The order in which the library screens list the parts: 1-based indices of
// every part, by group, within a group by handle, both ignoring letter case
// and in unsigned byte order; empty groups come last, and within a group
// empty handles (removed parts) after the others; equal keys keep index
// order.
std::vector<int> libraryDisplayOrder(const Library& library);

}  // namespace skorvin
