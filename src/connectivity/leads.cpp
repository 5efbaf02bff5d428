// A part's connection points, the reference rule and the labels of pins.
#include <cmath>
#include <unordered_map>

#include "connectivity/connectivity.h"
#include "connectivity/index.h"
#include "model/placement.h"

namespace skorvin {

using connectivity_detail::PointHash;
using connectivity_detail::PointKey;

std::vector<LeadEnd> leadEnds(const LibraryPart& part) {
    // The rule is the model's, by which a stretch in P also moves the wires
    // on a part's leads.
    std::vector<LeadEnd> ends;
    for (const PlanePoint& p : connectionPoints(part))
        ends.push_back(LeadEnd{static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)});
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
