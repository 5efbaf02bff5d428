#pragma once
// The screen helpers every mode shares: opening the working window, the
// redraw, the title, one step of the window-size dialogue and centring the
// cursor.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "shell/shell.h"

namespace skorvin {

// Title prefix of the working window, followed by the schematic file name.
inline constexpr const char* kTitlePrefix = "SKORVIN: ";
// Shown by resizeStep while the window size is being changed.
inline constexpr const char* kResizeMessage = "Resize window.";

// The smallest window a person can use: the status line and a few grid
// cells.
inline constexpr int32_t kMinWindowWidth = 320;
inline constexpr int32_t kMinWindowHeight = 200;

// The window size a person can use on a desktop of size `desktop`: each side
// held at kMinWindowWidth x kMinWindowHeight at least and at the desktop's
// size at most (the desktop wins when it is smaller still). Every size in
// between is kept exactly. Start-up and resizeStep apply it.
WindowSize usableWindowSize(int32_t width, int32_t height, WindowSize desktop);

// The window size that openWorkingWindow will try first: each side clamped
// to 1..the platform's largest window.
WindowSize clampWindowSize(int32_t width, int32_t height, WindowSize largest);

// Opens (or replaces) the working window at editor.windowWidth x
// editor.windowHeight: a new 8-bit raster, paper 0 white and ink 15 black,
// the text grid for that size. A size that cannot be opened (zero, negative,
// too large) is replaced by the nearest that can, and the editor keeps that
// size. Throws std::runtime_error ("cannot open a window: ...") when not
// even a 1 x 1 window opens.
void openWorkingWindow(Shell& shell);

// Sets the window title to "SKORVIN: " + editor.schematicFile.
void setTitle(Shell& shell);

// Draws the whole Schematic into the window (the window is cleared first, so
// the status line is blank afterwards), under one screen lock; with
// shell.gridDots, the grid dots first (drawGridDots), under the drawing.
void drawWholeSchematic(Shell& shell);

// One dot in kGridDot at every worksheet point whose coordinates are
// multiples of 16, from (0, 0) to the worksheet's far corner, where the
// window shows it at the current view.
void drawGridDots(Shell& shell);

// The redraw: the whole Schematic, then the cursor at (cursorX, cursorY).
void redraw(Shell& shell);

// cursorX, cursorY := the window's centre rounded down to the 16-pixel grid.
void centreCursor(Shell& shell);

// One step of the window-size dialogue: shows "Resize window.", reads a key
// (keyboard only), changes the window size by 16 (Ctrl: 160) for the cursor
// keys, reopens the window and returns the key; any other key leaves the
// size and returns 27. The size stays usable (usableWindowSize).
int32_t resizeStep(Shell& shell);

// The window-size dialogue of both modes: show() draws what the mode shows,
// then one resize step, until a key other than the cursor keys ends it.
void runResizeDialogue(Shell& shell, const std::function<void()>& show);

// How a help screen puts its lines on the window.
enum class HelpLayout {
    // Each line followed by a line end from row 1: lines that do not fit
    // scroll the first ones off the top.
    LineEnds,
    // Each line at its own row, without a line end, so the last one never
    // moves the screen up; rows below the window are not shown.
    OneRowEach,
};

// The help screen of a mode: the window cleared, then the lines ("" is an
// empty row).
void printHelpScreen(Shell& shell, const char* const* lines, std::size_t count, HelpLayout layout);

// Reads editor.schematicFile (readSchematic); when it cannot be opened, the
// window is cleared and "Schematic file could not be found! " shown. Returns
// the element count of the file's header (0 when it could not be opened).
int32_t loadSchematic(Shell& shell);

}  // namespace skorvin
