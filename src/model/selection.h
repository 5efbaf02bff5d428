#pragma once
// The rules of picking elements with rectangular areas: which points of an
// element an area must hold, the selection list that several areas fill
// without duplicates, and what moving, copying and killing a selection do
// to the list of elements.
#include <cstdint>
#include <vector>

#include "model/model.h"

namespace skorvin {

// A rectangle of list points with inclusive bounds, left <= right and
// top <= bottom.
struct Area {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const Area&) const = default;

    // The area between two corners given in any order.
    static Area between(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool contains(int64_t x, int64_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A point of an arc's rim: (round(x1 + param * cos angle), round(y1 - param
// * sin angle)), each coordinate rounded to the nearest integer, ties to
// even. `valid` is false when the angle or the product is not a finite
// number that fits 64 bits (a damaged file); such a point lies in no area.
struct RimPoint {
    int64_t x = 0;
    int64_t y = 0;
    bool valid = false;
};
RimPoint arcRimPoint(const Element& arc, float angle);

// The in-area rule. Lines, buses, dashed lines, texts and placed parts are
// picked when either of their two points (the ends; the corners of the box)
// lies in the area; an arc when its start or end point on the rim does (not
// its centre); circles, fills and junctions when their one point (centre,
// seed, dot) does. Removed elements and unknown kinds never are.
bool pickedByArea(const Element& element, const Area& area);

// The selection list: element indices in the order in which the scans found
// them, each at most once.
class Selection {
public:
    // Appends `index` unless the list holds it already; an element picked by
    // an earlier area keeps its first position.
    void add(int index);
    // Adds every element of `list` from index `first` on that the area picks.
    void scan(const List<Element>& list, int first, const Area& area);

    const std::vector<int>& indices() const { return indices_; }
    int size() const { return static_cast<int>(indices_.size()); }
    bool empty() const { return indices_.empty(); }
    void clear();

    // True when every selected element is a text (small or large); such a
    // selection moves by single pixels.
    bool textsOnly(const List<Element>& list) const;

private:
    std::vector<int> indices_;
    std::vector<bool> held_;  // held_[i]: index i is in the list
};

// The element shifted by (dx, dy): both points, whatever the kind; angles,
// param and text stay. Coordinates stop at the int32 range.
Element shiftedElement(const Element& element, int32_t dx, int32_t dy);

// Moves every selected element of `list` by (dx, dy).
void moveSelection(List<Element>& list, const Selection& selection, int32_t dx, int32_t dy);

// Appends one shifted copy of every selected element, in selection order, to
// the end of `list`; the selection still names the originals.
void appendCopies(List<Element>& list, const Selection& selection, int32_t dx, int32_t dy);

// Kills every selected element: its kind becomes "", its slot stays, so no
// other element changes its index.
void killSelection(List<Element>& list, const Selection& selection);

}  // namespace skorvin
