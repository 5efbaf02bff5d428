// A part's connection points, the reference rule and the labels of pins.
#include <cmath>
#include <unordered_map>

#include "connectivity/connectivity.h"
#include "connectivity/index.h"

namespace skorvin {

using connectivity_detail::PointHash;
using connectivity_detail::PointKey;

std::vector<LeadEnd> leadEnds(const LibraryPart& part) {
    std::unordered_map<PointKey, int, PointHash> shared;
    for (const Element& e : part.elements) {
        if (isStraight(e.kind)) {
            ++shared[PointKey{e.x1, e.y1}];
            ++shared[PointKey{e.x2, e.y2}];
        } else if (e.kind == ElementKind::Arc) {
            for (float a : {e.angle1, e.angle2})
                ++shared[PointKey{static_cast<int64_t>(std::nearbyint(e.x1 + e.param * std::cos(a))),
                                  static_cast<int64_t>(std::nearbyint(e.y1 - e.param * std::sin(a)))}];
        }
    }
    std::vector<LeadEnd> ends;
    for (const Element& e : part.elements) {
        if (e.kind != ElementKind::Line) continue;
        for (const LeadEnd p : {LeadEnd{e.x1, e.y1}, LeadEnd{e.x2, e.y2}})
            if ((p.x == 0 || p.y == 0 || p.x == part.width || p.y == part.height) &&
                shared[PointKey{p.x, p.y}] == 1)
                ends.push_back(p);
    }
    return ends;
}

bool looksLikeReference(const std::string& word) {
    size_t letters = 0;
    while (letters < word.size() && ((word[letters] >= 'A' && word[letters] <= 'Z') ||
                                     (word[letters] >= 'a' && word[letters] <= 'z')))
        ++letters;
    if (letters < 1 || letters > 4 || letters == word.size()) return false;
    for (size_t i = letters; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return true;
}

std::string pinLabel(const Circuit& circuit, const Pin& pin) {
    const PlacedPart& part = circuit.parts[static_cast<size_t>(pin.part)];
    const std::string ref = part.reference.empty() ? "?" + std::to_string(part.element) : part.reference;
    return ref + "." + pin.name;
}

}  // namespace skorvin
