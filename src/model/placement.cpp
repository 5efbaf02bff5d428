/*
 * Works out where a library part lands on the worksheet. The oriented box gives a new placed
 * element its far corner, while connection points are found in the part's own units and then
 * turned and shifted to the placed element. Stretching uses those points to find the wires that
 * must follow a part.
 */
#include "model/placement.h"
#include "model/numbers.h"

#include <algorithm>
#include <limits>
#include <map>

#include "model/selection.h"

namespace skorvin {

BoxExtent orientedExtent(const LibraryPart& part, int orientation) {
    const bool quarterTurn = orientation % 2 == 0;
    return quarterTurn ? BoxExtent{part.height, part.width} : BoxExtent{part.width, part.height};
}

// Besides 8, a value outside the range, such as 0 or -3, also steps to 1.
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

std::vector<PlanePoint> connectionPoints(const LibraryPart& part) {
    // How many ends of lines, buses, dashed lines and arcs meet at each point.
    std::map<PlanePoint, int> ends;
    // Counting must finish before the second pass, since a later element may share the end of an
    // earlier line.
    for (const Element& e : part.elements) {
        if (isStraight(e.kind)) {
            ++ends[{e.x1, e.y1}];
            ++ends[{e.x2, e.y2}];
        } else if (e.kind == ElementKind::Arc) {
            for (float a : {e.angle1, e.angle2}) {
                const RimPoint p = arcRimPoint(e, a);
                if (p.valid) ++ends[{p.x, p.y}];
            }
        }
    }
    std::vector<PlanePoint> points;
    for (const Element& e : part.elements) {
        if (e.kind != ElementKind::Line) continue;
        for (const PlanePoint p : {PlanePoint{e.x1, e.y1}, PlanePoint{e.x2, e.y2}}) {
            const bool onEdge = p.x == 0 || p.y == 0 || p.x == part.width || p.y == part.height;
            // In a part 64 wide and 48 high, an unshared line from (0, 16) to (32, 16) gives only
            // (0, 16). A zero-length line counts its point twice and gives none.
            if (onEdge && ends[p] == 1) points.push_back(p);
        }
    }
    return points;
}

std::vector<PlanePoint> placedConnectionPoints(const Element& placed, const LibraryPart& part) {
    std::vector<PlanePoint> points = connectionPoints(part);
    for (PlanePoint& p : points) {
        // The ends of lines: within the int32 range.
        const auto x = static_cast<int32_t>(p.x);
        const auto y = static_cast<int32_t>(p.y);
        // The part's unturned width and height go in here, not those of orientedExtent.
        p = {int64_t{placed.x1} + orientX(x, y, placed.param, part.width, part.height),
             int64_t{placed.y1} + orientY(x, y, placed.param, part.width, part.height)};
    }
    return points;
}

}  // namespace skorvin
