#pragma once
// The kinds of element and the input modes, as the program tells them apart.
// Their one- and two-letter codes are a matter of the files alone (the item
// reader and writer).
#include <cstdint>

namespace skorvin {

// What an element is. A removed element keeps its slot and its fields; only
// its kind is gone.
enum class ElementKind : uint8_t {
    Removed,
    Line,
    Bus,
    Dashed,
    Arc,
    Circle,
    Fill,
    Junction,
    Text,
    LargeText,
    Part,
    // A kind this program does not know; the element keeps the file's code
    // for it (Element::otherKind), so that it is written back as it was
    // read, and draws nothing.
    Other,
};

inline constexpr bool isText(ElementKind k) { return k == ElementKind::Text || k == ElementKind::LargeText; }
// Lines, buses and dashed lines: the kinds drawn from (x1, y1) to (x2, y2).
inline constexpr bool isStraight(ElementKind k) {
    return k == ElementKind::Line || k == ElementKind::Bus || k == ElementKind::Dashed;
}

// What a click or a drag of the mouse does, and how the cursor keys step.
enum class InputMode : uint8_t {
    // Library edit mode between commands, and the start value: clicks snap
    // to the zoom grid.
    Library,
    // Schematic drawing mode between commands: clicks snap to the 16-pixel grid.
    Schematic,
    // A picked selection follows the cursor (drag modes).
    SchematicMove,
    SchematicCopy,
    // A selection of texts only follows the cursor in one-pixel steps.
    SchematicMoveText,
    SchematicCopyText,
    LibraryMove,
    LibraryCopy,
    // A move has been applied and the pick is ending.
    MoveApplied,
    // The overview of schematic drawing mode: a left click reports where it
    // was and leaves the cursor where it is.
    Overview,
};

}  // namespace skorvin
