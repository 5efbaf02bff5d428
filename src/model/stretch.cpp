/*
 * Plans a stretch first and applies it afterwards. The plan is made from the coordinates before
 * the move: selected elements yield the points that move, and wire ends are then matched against
 * those points exactly. Applying it shifts only the flagged ends, so a plan must be used on the
 * list it was made from, before indices or coordinates change.
 */
#include "model/stretch.h"

#include <algorithm>
#include <set>

#include "model/numbers.h"
#include "model/placement.h"

namespace skorvin {

namespace {

bool inAnyArea(const std::vector<Area>& areas, int64_t x, int64_t y) {
    return std::any_of(areas.begin(), areas.end(), [&](const Area& a) { return a.contains(x, y); });
}

}  // namespace

std::vector<StretchMove> planStretch(const List<Element>& list, const Selection& selection,
                                     const std::vector<Area>& areas, int first, const Library& library) {
    // One entry per list index, with slot 0 unused, so both passes can set flags on the same
    // element and the plan still names it once.
    std::vector<StretchMove> moves(static_cast<size_t>(list.upperBound()) + 1);
    // The points that move with the selection: junction dots and the
    // connection points of placed parts.
    std::set<PlanePoint> moving;
    for (int i : selection.indices()) {
        if (i < 1 || i > list.upperBound()) continue;
        const Element& e = list[i];
        StretchMove& m = moves[static_cast<size_t>(i)];
        if (isStraight(e.kind)) {
            m.first = inAnyArea(areas, e.x1, e.y1);
            m.second = inAnyArea(areas, e.x2, e.y2);
            continue;
        }
        m.first = m.second = true;
        if (e.kind == ElementKind::Junction) {
            moving.insert({e.x1, e.y1});
        } else if (e.kind == ElementKind::Part) {
            // A part whose handle is not found still moves whole, but adds no points for wires to
            // follow.
            if (const int part = findPart(library, e.text))
                for (const PlanePoint& p : placedConnectionPoints(e, library[part])) moving.insert(p);
        }
    }
    std::vector<StretchMove> plan;
    // Starts at 1 rather than at `first`, so that selected elements below `first` still enter the
    // plan.
    for (int i = 1; i <= list.upperBound(); ++i) {
        StretchMove& m = moves[static_cast<size_t>(i)];
        const Element& e = list[i];
        if (i >= first && isStraight(e.kind) && !moving.empty()) {
            // Ends flagged by an area stay flagged. An end that moves is not added to the moving
            // points, so wires joined only to another wire do not follow it.
            m.first = m.first || moving.count({e.x1, e.y1}) > 0;
            m.second = m.second || moving.count({e.x2, e.y2}) > 0;
        }
        if (m.first || m.second) {
            m.index = i;
            plan.push_back(m);
        }
    }
    return plan;
}

Element stretchedElement(const Element& element, const StretchMove& move, int32_t dx, int32_t dy) {
    Element e = element;
    if (move.first) {
        e.x1 = saturateToInt32(int64_t{e.x1} + dx);
        e.y1 = saturateToInt32(int64_t{e.y1} + dy);
    }
    if (move.second) {
        e.x2 = saturateToInt32(int64_t{e.x2} + dx);
        e.y2 = saturateToInt32(int64_t{e.y2} + dy);
    }
    return e;
}

void applyStretch(List<Element>& list, const std::vector<StretchMove>& plan, int32_t dx, int32_t dy) {
    for (const StretchMove& m : plan)
        if (m.index >= 1 && m.index <= list.upperBound()) list[m.index] = stretchedElement(list[m.index], m, dx, dy);
}

}  // namespace skorvin
