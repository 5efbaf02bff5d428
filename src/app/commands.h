#pragma once
// Schematic drawing mode: its dispatch table, one command per letter, and
// the mode the command loop runs.
#include <memory>

#include "app/quit.h"
#include "shell/command_loop.h"
#include "shell/command_table.h"

namespace skorvin {

// The commands of schematic drawing mode, listed in commands.cpp; Q is
// `quit` (a Quit of its own when none is given).
CommandTable schematicCommands(std::shared_ptr<Quit> quit = std::make_shared<Quit>());

// Schematic drawing mode as the command loop runs it: its commands, input
// mode Schematic, the cursor keys on the 16-pixel grid scrolling at the window
// edge, the redraw for a key without a command, and `quit` told of every
// redraw.
Mode schematicMode(const std::shared_ptr<Quit>& quit);

}  // namespace skorvin
