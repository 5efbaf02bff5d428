#pragma once
// Short names of the input modes, for test names and failure messages.
#include <ostream>

#include "model/kinds.h"

namespace skorvin {

inline const char* shortName(InputMode mode) {
    switch (mode) {
        case InputMode::Library: return "none";
        case InputMode::Schematic: return "sch";
        case InputMode::SchematicMove: return "schmove";
        case InputMode::SchematicCopy: return "schcopy";
        case InputMode::SchematicMoveText: return "schmovetext";
        case InputMode::SchematicCopyText: return "schcopytext";
        case InputMode::LibraryMove: return "lib";
        case InputMode::LibraryCopy: return "libcopy";
        case InputMode::MoveApplied: return "ready";
        case InputMode::Overview: return "overview";
    }
    return "?";
}

// gtest prints an input mode by its short name.
inline void PrintTo(InputMode mode, std::ostream* os) { *os << shortName(mode); }

}  // namespace skorvin
