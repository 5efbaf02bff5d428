#pragma once
// Building elements field by field for tests and benchmarks, and printing
// them in test failures.
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

#include "model/model.h"

namespace skorvin::testing {

inline Element element(const char* kind, int32_t x1, int32_t y1, int32_t x2 = 0, int32_t y2 = 0, int32_t param = 0,
                       float angle1 = 0, float angle2 = 0, std::string text = "") {
    Element e;
    e.kind = kind;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.angle1 = angle1;
    e.angle2 = angle2;
    e.param = param;
    e.text = std::move(text);
    return e;
}

// Part R, 48 x 16: a box of two long sides and two leads, the part that the
// vector export tests and benchmark place.
inline LibraryPart resistorPart() {
    LibraryPart part;
    part.handle = "R";
    part.width = 48;
    part.height = 16;
    part.elements.append(element("l", 0, 8, 8, 8));
    part.elements.append(element("l", 40, 8, 48, 8));
    part.elements.append(element("l", 8, 0, 40, 0));
    part.elements.append(element("l", 8, 16, 40, 16));
    return part;
}

}  // namespace skorvin::testing

namespace skorvin {
// Elements read as their fields in test failures.
inline void PrintTo(const Element& e, std::ostream* os) {
    *os << '"' << e.kind << "\" " << e.x1 << ',' << e.y1 << ' ' << e.x2 << ',' << e.y2 << " angles " << e.angle1 << ','
        << e.angle2 << " param " << e.param << " \"" << e.text << '"';
}
}  // namespace skorvin
