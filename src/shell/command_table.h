#pragma once
// A mode's dispatch table: one command per upper-cased command character.
// Schematic drawing mode and library edit mode each list theirs.
#include <array>
#include <functional>

#include "shell/shell.h"

namespace skorvin {

// What the command loop does once a command has run.
enum class AfterCommand { Stay, Leave };

// A command as the loop runs it; most commands always stay in the mode.
using Command = std::function<AfterCommand(Shell&)>;

// Commands keyed by the upper-cased command character. A character without a
// command gets the mode's unknown-key action.
class CommandTable {
public:
    // Registers a command that always stays in the mode; a lower-case letter
    // registers its upper case. Throws std::logic_error when the
    // (upper-cased) key has a command already, so a clash in a mode's table
    // fails at start-up.
    void add(unsigned char key, std::function<void(Shell&)> command);
    // Registers a command that tells the loop whether to leave the mode (Q).
    void addLeaving(unsigned char key, Command command);
    // The command of a character as given (the loop upper-cases letters
    // first), null when it has none.
    const Command* find(unsigned char key) const;

private:
    std::array<Command, 256> commands_{};
};

}  // namespace skorvin
