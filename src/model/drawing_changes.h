#pragma once
// What a picture of a schematic needs from the records beside its ink: the
// parts its placed parts draw, and what changed between two versions of a
// drawing.
#include <cstdint>
#include <vector>

#include "model/model.h"

namespace skorvin {

// The library parts that the placed parts of `schematic` draw: for each
// placed part the first part whose handle matches (findPart), each once, in
// library order. Handles found in no part are left out.
Library partsUsedBy(const Schematic& schematic, const Library& library);

// One element that is only in the old drawing (Removed), only in the new
// one (Added), or in both at another place (Moved: the new element, and the
// offset from the old one).
struct ElementChange {
    enum Kind { Added, Removed, Moved } kind = Added;
    Element element;
    int32_t dx = 0;
    int32_t dy = 0;
};

// The elements of two drawings compared as collections: removed slots are
// not looked at and the order of the elements does not matter. An element
// of the old drawing with an equal one in the new is unchanged; of the rest,
// an old and a new element that differ only by one offset of both their
// points, as a pick's move shifts them (same kind, texts, angles, radius),
// are a move; what remains is
// removed or added. Changes are listed removed and moved in the old
// drawing's order, then added in the new one's.
struct DrawingChanges {
    std::vector<ElementChange> changes;
    int added = 0;
    int removed = 0;
    int moved = 0;
    bool empty() const { return changes.empty(); }
};
DrawingChanges compareDrawings(const Schematic& oldDrawing, const Schematic& newDrawing);

}  // namespace skorvin
