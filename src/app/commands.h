#pragma once
// The dispatch table of schematic drawing mode: one command per letter.
#include "shell/command_table.h"

namespace skorvin {

// The commands of schematic drawing mode, listed in commands.cpp.
CommandTable schematicCommands();

}  // namespace skorvin
