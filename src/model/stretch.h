#pragma once
// Stretch, the move that keeps connections: a picked selection moves like a
// move, except that a wire (a line, bus or dashed line) moves only the ends
// that move with the selection, so the wires that enter the picked areas
// stay attached to what lies outside them.
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "model/selection.h"

namespace skorvin {

// Which points of an element a stretch moves: a whole element moves both,
// a stretched wire one of its ends.
struct StretchMove {
    int index = 0;
    bool first = false;   // (x1, y1)
    bool second = false;  // (x2, y2)
    bool operator==(const StretchMove&) const = default;
};

// What a stretch of `selection`, picked by `areas`, moves in `list`, in
// index order:
// - every selected element that is not a wire moves whole;
// - a selected wire moves each end that lies in one of the areas;
// - every wire (from index `first` on, picked or not) moves each end that
//   lies exactly on a point that moves: a selected junction dot, or a
//   connection point (placedConnectionPoints) of a selected placed part,
//   the part looked up in `library` as the renderer does (the first whose
//   handle matches in any letter case).
std::vector<StretchMove> planStretch(const List<Element>& list, const Selection& selection,
                                     const std::vector<Area>& areas, int first, const Library& library);

// The element with the points that `move` names shifted by (dx, dy).
Element stretchedElement(const Element& element, const StretchMove& move, int32_t dx, int32_t dy);

// Applies a plan to the list.
void applyStretch(List<Element>& list, const std::vector<StretchMove>& plan, int32_t dx, int32_t dy);

}  // namespace skorvin
