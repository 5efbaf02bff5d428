#pragma once
// Where the elements of a drawing land and how one is drawn: shared by the
// renderer's drawings of the whole Schematic; not part of the render API.
#include <cstdint>

#include "canvas/canvas.h"
#include "model/model.h"
#include "render/ink_cover.h"
#include "render/render.h"

namespace skorvin {

// Where the elements of one drawing land: the Schematic's points are zoomed
// and offset by the negative view origin; a part's points are first turned
// by the orientation within the part's box.
struct Placement {
    int64_t ox = 0;
    int64_t oy = 0;
    int32_t zoom = 1;
    bool part = false;
    int orientation = 1;
    int32_t width = 0;
    int32_t height = 0;
    // The target shows the drawing moved up and left by this many pixels
    // (ox and oy hold the move too).
    int64_t shiftX = 0;
    int64_t shiftY = 0;

    Point64 zoomed(int32_t x, int32_t y) const {
        if (part) {
            return {static_cast<int64_t>(orientX(x, y, orientation, width, height)) * zoom,
                    static_cast<int64_t>(orientY(x, y, orientation, width, height)) * zoom};
        }
        return {static_cast<int64_t>(x) * zoom, static_cast<int64_t>(y) * zoom};
    }
    Point64 mapped(int32_t x, int32_t y) const {
        const Point64 z = zoomed(x, y);
        return {z.x + ox, z.y + oy};
    }
};

// A box around everything an element can set: the points (x1, y1), (x2, y2)
// and a margin of pixels around them, in target pixels.
struct Box {
    int64_t x1, y1, x2, y2, margin;
};


// The box of an element as drawn with a placement; false when it has none
// that is known (a fill reaches wherever the ink lets it).
bool elementBox(const Element& e, const Placement& pl, const RenderView& view, const RenderEnv& env, int colour,
                Box& box);

// Draws one element with a placement. With a cover (of the target, in ink,
// while only ink is drawn), what the cover knows is left out.
void drawElement(const Element& e, const Placement& pl, const RenderView& view, const RenderEnv& env, int colour,
                 const Target& target, InkCover* cover = nullptr);

// True when every thick walk of the view lays discs of a stamp (zoom 2 and
// more, both disc radii stamped): a drawing moved by whole pixels, whose
// slanted walks round where it stood, then sets the same pixels, moved.
bool stampedWalks(const RenderView& view);

// The placement of the Schematic's own elements, and of a placed part's
// whose part point lands at pixel (ox, oy).
Placement schematicPlacement(const RenderView& view);
Placement partPlacement(const LibraryPart& part, const RenderView& view, int64_t ox, int64_t oy, int orientation);

}  // namespace skorvin
