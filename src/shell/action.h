#pragma once
// Position input as the commands see it: what a key code means inside a
// command's own loop, so that no command compares raw key codes for Enter,
// Escape, the cursor keys or a drag step.
#include <cstdint>

#include "shell/shell.h"

namespace skorvin {

enum class Action {
    Enter,   // Enter (13), Ctrl+Enter (10), a left click, a drag's release
    Escape,  // Escape (27), a right click, Ctrl+Z (undo gives up what is under way)
    Cursor,  // one of the eight cursor keys
    Drag,    // a drag step (999999): dragDX, dragDY hold its distance
    Key,     // any other key code
};

struct InputAction {
    Action action = Action::Key;
    int32_t key = 0;  // the key code readInput returned
};

// What a key code from readInput means.
Action actionOf(int32_t key);

// readInput, classified. Throws TerminationRequest.
InputAction readAction(Shell& shell);

}  // namespace skorvin
