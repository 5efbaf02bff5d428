#pragma once
// Position input: one stream of key codes from the keyboard and the mouse,
// the cursor keys that move the cursor or scroll the view, and the plain key
// waits. Every wait blocks on the platform's event wait instead of sleeping
// in a busy loop; nothing that the program reports depends on how long it
// waited, so the result is the same as polling.
#include <cstdint>

#include "shell/shell.h"

namespace skorvin {

// True for the eight cursor keys (the arrows, with and without Ctrl).
bool isCursorKey(int32_t key);

// Waits until there is something to report and returns it: a key from the
// queue, or what the mouse did in the current inputMode (a click in Schematic
// and the non-drag modes snaps the cursor to the grid, moves the sprite and
// gives 13; in Overview a left press gives keys::Click, the pointer's place
// in pointer.mouseX and mouseY; a right press gives 27; in the drag modes a left press starts a
// drag, each step of the snapped pointer gives 999999 with dragDX/dragDY,
// the release gives 13). Never returns 0. Throws TerminationRequest when the
// desktop asks the program to end.
int32_t readInput(Shell& shell);

// One poll of readInput: takes at most one key and one mouse state and
// returns the key code they give, 0 when nothing happened.
int32_t pollInput(Shell& shell);

// For the eight cursor keys: moves the cursor on the 16-pixel grid, or on
// 1-pixel steps in SchematicMoveText and SchematicCopyText, or scrolls the view at
// the window edge (then sets editor.scrolled). Other codes do nothing.
// The cursor sprite is not moved; the caller does that.
void moveCursorOrScroll(Shell& shell, int32_t key);

// True for the four wheel codes.
bool isWheelKey(int32_t key);

// For a wheel code: scrolls the view by the step of the Ctrl arrow keys (160
// pixels), up, down, left or right, within the bounds the Ctrl arrow keys
// keep at the window edge (nothing when the view is already at that edge),
// and sets editor.scrolled when the view changed. The cursor keeps its
// window position. Other codes do nothing.
void scrollByWheel(Shell& shell, int32_t key);

// For the eight cursor keys: moves the cursor on the zoom grid (Ctrl: 16 x
// zoom), never scrolls. Other codes do nothing.
void moveCursorFine(Shell& shell, int32_t key);

// Takes the next key from the key queue, waiting until there is one; the
// mouse is not looked at, and the wheel's codes are passed over. Throws
// TerminationRequest.
int32_t readKeyWaiting(Shell& shell);

// Returns once a key is waiting in the queue; the key stays there for the
// next read. Throws TerminationRequest.
void waitForKey(Shell& shell);

// Throws TerminationRequest when the platform reports that the program
// should end.
void checkTermination(Shell& shell);

}  // namespace skorvin
