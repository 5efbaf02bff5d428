#pragma once
// The records the editor works on: elements, library parts, the schematic and
// the library, and the eight orientations in which a part is placed.
#include <cstdint>
#include <string>
#include <utility>

#include "model/element_text.h"
#include "model/kinds.h"
#include "model/list.h"

namespace skorvin {

// Single-precision angle constants. 2*pi is stored as 6.2831855 (0x40C90FDB).
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707963705062866f;
inline constexpr float kThreeHalfPi = 4.71238911151886f;

// One drawing primitive (kinds.h: line, bus, dashed line, arc, circle, fill,
// junction, small and large text, placed part, removed). Strings are byte
// strings. A million of them are a large drawing: the numbers are kept
// inline and the text, which most elements lack, out of line.
struct Element {
    ElementKind kind = ElementKind::Removed;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    float angle1 = 0.0f;
    float angle2 = 0.0f;
    int32_t param = 0;
    ElementText text;

    // The file's code of a kind this program does not know (kind Other),
    // empty for every other kind; kept beside the text.
    const std::string& otherKind() const { return text.otherKind(); }
    void setOtherKind(std::string code) { text.setOtherKind(std::move(code)); }

    bool removed() const { return kind == ElementKind::Removed; }
    bool operator==(const Element&) const = default;
};
static_assert(sizeof(void*) != 8 || sizeof(Element) <= 40, "an element of a large drawing takes 40 bytes");

// One symbol of the parts library; its elements are in part coordinates.
// A part whose handle is "" has been removed.
struct LibraryPart {
    std::string group;
    std::string handle;
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    List<Element> elements;

    bool removed() const { return handle.empty(); }
    bool operator==(const LibraryPart&) const = default;
};

using Schematic = List<Element>;
using Library = List<LibraryPart>;

// Where the part point (x, y) lands in a box of the part's width and height
// placed with `orientation` 1..8; any other orientation gives 0.
int32_t orientX(int32_t x, int32_t y, int orientation, int32_t width, int32_t height);
int32_t orientY(int32_t x, int32_t y, int orientation, int32_t width, int32_t height);

// An arc's start and end angle after orientation; each value is kept in
// single precision and raised by 2*pi when below 0. Mirroring swaps the ends
// so the arc still runs counter-clockwise from start to end.
struct ArcAngles {
    float start;
    float end;
};
ArcAngles orientArc(float angle1, float angle2, int orientation);

// Upper-cases the letters a-z; other bytes stay.
std::string upperCase(const std::string& s);
// The upper case of a key code: a-z become A-Z, every other code stays.
inline constexpr int32_t upperCaseKey(int32_t key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }
// True when the two handles match ignoring letter case.
bool sameHandle(const std::string& a, const std::string& b);
// The first part in library order whose handle matches, or 0 when none does.
int findPart(const Library& library, const std::string& handle);

}  // namespace skorvin
