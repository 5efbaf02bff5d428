/*
 * Picks elements by area, collects their list indices and edits the list through them. Several
 * scans can feed one selection, and moving, copying or killing then visits the indices in the
 * order they were picked. The selection holds indices rather than elements, so each edit checks
 * them against the list's current bounds and skips those outside.
 */
#include "model/selection.h"
#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skorvin {

namespace {

// Rounds to the nearest integer, ties to even; false when the value is not
// finite or lies beyond what 64 bits hold.
bool roundToInt64(double v, int64_t& out) {
    const double r = std::nearbyint(v);
    // The limit lies just under 2^63, about 9.22e18, so the cast below cannot overflow.
    if (!std::isfinite(r) || std::fabs(r) >= 9.0e18) return false;
    out = static_cast<int64_t>(r);
    return true;
}


}  // namespace

Area Area::between(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

RimPoint arcRimPoint(const Element& arc, float angle) {
    const double a = angle;
    RimPoint p;
    // The sine is subtracted because y grows downwards: centre (100, 100), param 32 and an angle
    // of a quarter turn give (100, 68).
    p.valid = roundToInt64(arc.x1 + arc.param * std::cos(a), p.x) &&
              roundToInt64(arc.y1 - arc.param * std::sin(a), p.y);
    return p;
}

bool pickedByArea(const Element& e, const Area& area) {
    const ElementKind k = e.kind;
    // Only the two stored points count, so a line that crosses the area with both ends outside is
    // not picked.
    if (isStraight(k) || isText(k) || k == ElementKind::Part)
        return area.contains(e.x1, e.y1) || area.contains(e.x2, e.y2);
    if (k == ElementKind::Arc) {
        for (float angle : {e.angle1, e.angle2}) {
            const RimPoint p = arcRimPoint(e, angle);
            if (p.valid && area.contains(p.x, p.y)) return true;
        }
        return false;
    }
    if (k == ElementKind::Circle || k == ElementKind::Fill || k == ElementKind::Junction)
        return area.contains(e.x1, e.y1);
    return false;
}

void Selection::add(int index) {
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    // The flags reach up to the highest index added, which makes the duplicate test a lookup
    // instead of a search: add(5) on an empty selection makes six flags.
    if (i >= held_.size()) held_.resize(i + 1, false);
    if (held_[i]) return;
    held_[i] = true;
    indices_.push_back(index);
}

void Selection::scan(const List<Element>& list, int first, const Area& area) {
    for (int i = std::max(first, 1); i <= list.upperBound(); ++i)
        if (pickedByArea(list[i], area)) add(i);
}

void Selection::clear() {
    // Both must be emptied together, as a flag left set would keep its index from being added
    // again.
    indices_.clear();
    held_.clear();
}

bool Selection::textsOnly(const List<Element>& list) const {
    // An empty selection gives true, while an index outside the list gives false.
    return std::all_of(indices_.begin(), indices_.end(), [&](int i) {
        return i >= 1 && i <= list.upperBound() && isText(list[i].kind);
    });
}

Element shiftedElement(const Element& element, int32_t dx, int32_t dy) {
    Element e = element;
    e.x1 = saturateToInt32(int64_t{e.x1} + dx);
    e.y1 = saturateToInt32(int64_t{e.y1} + dy);
    e.x2 = saturateToInt32(int64_t{e.x2} + dx);
    e.y2 = saturateToInt32(int64_t{e.y2} + dy);
    return e;
}

void moveSelection(List<Element>& list, const Selection& selection, int32_t dx, int32_t dy) {
    for (int i : selection.indices())
        if (i >= 1 && i <= list.upperBound()) list[i] = shiftedElement(list[i], dx, dy);
}

void appendCopies(List<Element>& list, const Selection& selection, int32_t dx, int32_t dy) {
    for (int i : selection.indices())
        if (i >= 1 && i <= list.upperBound()) {
            Element copy = shiftedElement(list[i], dx, dy);
            list.append(copy);
        }
}

void killSelection(List<Element>& list, const Selection& selection) {
    for (int i : selection.indices())
        if (i >= 1 && i <= list.upperBound()) {
            list[i].kind = ElementKind::Removed;
            list[i].setOtherKind("");
        }
}

}  // namespace skorvin
