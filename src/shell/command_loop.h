#pragma once
// The one command loop of both modes. A mode is a value: its command table,
// its idle input mode, how the cursor keys step between commands and what a
// key without a command does. Adding a key to a mode is one line in its
// table (and one in its help screen).
#include <functional>
#include <string>

#include "model/kinds.h"
#include "shell/command_table.h"
#include "shell/shell.h"

namespace skorvin {

// How the cursor keys move the cursor between commands.
enum class CursorKeys {
    // On the 16-pixel grid, scrolling the view at the window edge (then the
    // window is redrawn); the mouse wheel scrolls the view: schematic
    // drawing mode.
    GridOrScroll,
    // On the zoom grid, never scrolling: library edit mode.
    Fine,
};

struct Mode {
    CommandTable commands;
    // The input mode while the loop waits for a command key.
    InputMode idleInputMode = InputMode::Schematic;
    CursorKeys cursorKeys = CursorKeys::GridOrScroll;
    // What a key from 1 to 255 without a command does.
    std::function<void(Shell&)> unknownKey;
    // Told each time the loop is about to redraw the window: before every
    // command key is dispatched (each command and the unknown-key action
    // redraw) and after a cursor key scrolled the view. May be empty.
    std::function<void()> beforeRedraw;
};

// Reads keys and runs the mode's commands until one tells the loop to leave.
// editor.cmdKey is the one-character string of the key being dispatched,
// upper-cased. Codes above 255 other than the cursor keys and the wheel
// (function keys, Home, Delete, the close button, and the wheel in a mode
// that does not scroll) do nothing and keep cmdKey. A mark left until the
// next key (Shell::markedUntilNextKey) is taken away by a redraw before any
// key is handled. Throws
// TerminationRequest out of any wait.
void runCommandLoop(Shell& shell, const Mode& mode);

}  // namespace skorvin
