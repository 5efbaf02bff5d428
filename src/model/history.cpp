#include "model/history.h"

namespace skorvin {

std::size_t heldBytes(const std::string& s) {
    // A string keeps short contents inside itself; longer ones take their
    // capacity and a terminator from the heap.
    const std::string empty;
    return s.capacity() > empty.capacity() ? s.capacity() + 1 : 0;
}

std::size_t heldBytes(const Element& e) { return sizeof(Element) + e.text.heldBytes(); }

std::size_t heldBytes(const LibraryPart& p) {
    std::size_t n = sizeof(LibraryPart) + heldBytes(p.group) + heldBytes(p.handle) + heldBytes(p.name);
    for (const Element& e : p.elements) n += heldBytes(e);
    return n;
}

std::string countOf(std::size_t count, const std::string& thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace skorvin
