#pragma once
// Building elements field by field for tests and benchmarks, and printing
// them in test failures.
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "model/model.h"

namespace skorvin {

// The file code of a kind ("l", "tl", ...; "" removed, "?" other), for the
// element tables of the tests and for failure messages.
inline const char* kindCode(ElementKind kind) {
    switch (kind) {
        case ElementKind::Removed: return "";
        case ElementKind::Line: return "l";
        case ElementKind::Bus: return "b";
        case ElementKind::Dashed: return "d";
        case ElementKind::Arc: return "a";
        case ElementKind::Circle: return "c";
        case ElementKind::Fill: return "f";
        case ElementKind::Junction: return "j";
        case ElementKind::Text: return "t";
        case ElementKind::LargeText: return "tl";
        case ElementKind::Part: return "p";
        case ElementKind::Other: return "?";
    }
    return "?";
}
inline std::ostream& operator<<(std::ostream& os, ElementKind kind) { return os << '"' << kindCode(kind) << '"'; }

}  // namespace skorvin

namespace skorvin::testing {

// The kind of a file code; Other for any other code.
inline ElementKind kindOf(std::string_view code) {
    for (ElementKind k : {ElementKind::Removed, ElementKind::Line, ElementKind::Bus, ElementKind::Dashed,
                          ElementKind::Arc, ElementKind::Circle, ElementKind::Fill, ElementKind::Junction,
                          ElementKind::Text, ElementKind::LargeText, ElementKind::Part})
        if (code == kindCode(k)) return k;
    return ElementKind::Other;
}

// An element of the kind with file code `kind` (an unknown code gives an
// element of kind Other that keeps it).
inline Element element(const char* kind, int32_t x1, int32_t y1, int32_t x2 = 0, int32_t y2 = 0, int32_t param = 0,
                       float angle1 = 0, float angle2 = 0, std::string text = "") {
    Element e;
    e.kind = kindOf(kind);
    if (e.kind == ElementKind::Other) e.setOtherKind(kind);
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

// A library part of these elements.
inline LibraryPart part(std::string handle, int32_t width, int32_t height, std::initializer_list<Element> elements) {
    LibraryPart p;
    p.handle = std::move(handle);
    p.width = width;
    p.height = height;
    for (const Element& e : elements) p.elements.append(e);
    return p;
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
    *os << (e.kind == ElementKind::Other ? e.otherKind() : std::string(kindCode(e.kind))) << ' ' << e.x1 << ',' << e.y1 << ' ' << e.x2 << ',' << e.y2 << " angles " << e.angle1 << ','
        << e.angle2 << " param " << e.param << " \"" << e.text << '"';
}
}  // namespace skorvin
