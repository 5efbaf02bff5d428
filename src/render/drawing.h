#pragma once
// Helpers the drawing files of this folder share; not part of the render API.
#include <cstdint>
#include <string>

#include "model/kinds.h"
#include "model/model.h"

namespace skorvin {

// A zoomed coordinate as the canvas primitives take it, in single precision.
inline float toReal(int64_t v) { return static_cast<float>(v); }

// The kind of an element, told apart once per element from its kind string;
// a removed element and a kind the renderer does not know are Removed, and
// draw nothing. The renderer's one reading of the kind string: it goes once
// the element holds its kind.
inline ElementKind kindOf(const Element& e) {
    const std::string& k = e.kind;
    if (k.size() == 1) {
        switch (k[0]) {
            case 'l': return ElementKind::Line;
            case 'd': return ElementKind::Dashed;
            case 'b': return ElementKind::Bus;
            case 'a': return ElementKind::Arc;
            case 'c': return ElementKind::Circle;
            case 'j': return ElementKind::Junction;
            case 'f': return ElementKind::Fill;
            case 't': return ElementKind::Text;
            case 'p': return ElementKind::Part;
            default: return ElementKind::Removed;
        }
    }
    return k == "tl" ? ElementKind::LargeText : ElementKind::Removed;
}

}  // namespace skorvin
