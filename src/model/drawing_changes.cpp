#include "model/drawing_changes.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <string>

namespace skorvin {

namespace {

// The bits of a single (std::bit_cast is missing from the browser build's
// standard library).
uint32_t singleBits(float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, sizeof v);
    return v;
}

void appendNumber(std::string& key, uint32_t v) {
    for (int i = 0; i < 4; ++i) key.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Everything of an element but its place: equal for an element and a moved
// copy of it. A move shifts both points of every kind (shiftedElement), so
// the second point is taken from the first.
std::string shapeKey(const Element& e) {
    std::string key;
    key.push_back(static_cast<char>(e.kind));
    appendNumber(key, singleBits(e.angle1));
    appendNumber(key, singleBits(e.angle2));
    appendNumber(key, static_cast<uint32_t>(e.param));
    appendNumber(key, static_cast<uint32_t>(e.x2) - static_cast<uint32_t>(e.x1));
    appendNumber(key, static_cast<uint32_t>(e.y2) - static_cast<uint32_t>(e.y1));
    appendNumber(key, static_cast<uint32_t>(e.text.size()));
    key += e.text;
    key += e.otherKind();
    return key;
}

// The whole element.
std::string fullKey(const Element& e) {
    std::string key = shapeKey(e);
    appendNumber(key, static_cast<uint32_t>(e.x1));
    appendNumber(key, static_cast<uint32_t>(e.y1));
    return key;
}

int32_t difference(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

Library partsUsedBy(const Schematic& schematic, const Library& library) {
    std::vector<bool> used(static_cast<size_t>(library.upperBound()) + 1, false);
    for (int i = 1; i <= schematic.upperBound(); ++i) {
        const Element& e = schematic[i];
        if (e.kind != ElementKind::Part) continue;
        if (const int p = findPart(library, e.text); p != 0) used[static_cast<size_t>(p)] = true;
    }
    Library parts;
    for (int p = 1; p <= library.upperBound(); ++p)
        if (used[static_cast<size_t>(p)]) parts.append(library[p]);
    return parts;
}

DrawingChanges compareDrawings(const Schematic& oldDrawing, const Schematic& newDrawing) {
    // The new drawing's elements by their whole value, each key with the
    // indices still unmatched.
    std::map<std::string, std::deque<int>> newByValue;
    for (int i = 1; i <= newDrawing.upperBound(); ++i)
        if (!newDrawing[i].removed()) newByValue[fullKey(newDrawing[i])].push_back(i);

    std::vector<int> onlyOld;
    for (int i = 1; i <= oldDrawing.upperBound(); ++i) {
        if (oldDrawing[i].removed()) continue;
        auto it = newByValue.find(fullKey(oldDrawing[i]));
        if (it != newByValue.end() && !it->second.empty()) {
            it->second.pop_front();
        } else {
            onlyOld.push_back(i);
        }
    }
    // What is left of the new drawing: added, or moved from an old element
    // of the same shape; matched marks what is accounted for.
    std::vector<bool> matched(static_cast<size_t>(newDrawing.upperBound()) + 1, true);
    for (const auto& entry : newByValue)
        for (const int i : entry.second) matched[static_cast<size_t>(i)] = false;
    std::map<std::string, std::deque<int>> newByShape;
    for (int i = 1; i <= newDrawing.upperBound(); ++i)
        if (!matched[static_cast<size_t>(i)]) newByShape[shapeKey(newDrawing[i])].push_back(i);

    DrawingChanges result;
    for (const int i : onlyOld) {
        const Element& o = oldDrawing[i];
        auto it = newByShape.find(shapeKey(o));
        if (it != newByShape.end() && !it->second.empty()) {
            const int n = it->second.front();
            it->second.pop_front();
            matched[static_cast<size_t>(n)] = true;
            const Element& e = newDrawing[n];
            result.changes.push_back({ElementChange::Moved, e, difference(e.x1, o.x1), difference(e.y1, o.y1)});
            ++result.moved;
        } else {
            result.changes.push_back({ElementChange::Removed, o, 0, 0});
            ++result.removed;
        }
    }
    for (int i = 1; i <= newDrawing.upperBound(); ++i) {
        if (matched[static_cast<size_t>(i)]) continue;
        result.changes.push_back({ElementChange::Added, newDrawing[i], 0, 0});
        ++result.added;
    }
    return result;
}

}  // namespace skorvin
