#pragma once
// A mode's dispatch table: one command per upper-cased command character.
// Schematic drawing mode and library edit mode each list theirs.
#include <array>
#include <functional>

#include "shell/shell.h"

namespace skorvin {

using Command = std::function<void(Shell&)>;

// Commands keyed by the upper-cased command character. A character without a
// command redraws the window.
class CommandTable {
public:
    // Registers the command of a character (letters by their upper case).
    void add(unsigned char key, Command command);
    // The command of a character, null when it has none.
    const Command* find(unsigned char key) const;

private:
    std::array<Command, 256> commands_{};
};

}  // namespace skorvin
