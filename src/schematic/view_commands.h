#pragma once
// The view commands of schematic drawing mode: R resize the working window,
// W worksheet size, H the help screen. The resize dialogue and the help
// printer they use are the shell's (screen.h), shared with library edit
// mode.
#include <array>
#include <cstdint>
#include <string>

#include "shell/shell.h"

namespace skorvin {

// The help screen of schematic drawing mode, one entry per printed line ("" is
// an empty row). The lines "X: ..." name every command key of the mode,
// the line "Ctrl+Z: ..." the control keys; a test holds them against the
// mode's command table.
inline constexpr std::array<const char*, 32> kSchematicHelpLines = {
    "SKORVIN survival guide:",
    "",
    "You are in schematic drawing mode. The commands available in this mode are:",
    "A: Draw an ARC.",
    "B: Draw a BUS.",
    "C: COPY current schematic to a new file.",
    "D: Draw a DASHED line.",
    "E: EDIT the parts library.",
    "F: FILL an area with black.",
    "G: GET a part from the library.",
    "H: See this HELP.",
    "I: See a text INDEX of the parts library.",
    "J: Draw JUNCTION dots.",
    "L: Draw a LINE.",
    "N: Start a NEW schematic.",
    "O: OPEN a schematic from a file.",
    "P: PICK something, then MOVE, STRETCH, COPY or KILL it, R turn its parts, E edit its text.",
    "Q: QUIT the program.",
    "R: RESIZE the working window.",
    "S: SAVE the schematic.",
    "T: Place a TEXT in your schematic.",
    "U: UNDO the last element added to the schematic.",
    "V: VIEW the library (text and drawings).",
    "W: Change the WORKSHEET size.",
    "X: EXPORT the schematic to a PNG file.",
    "Z: See the whole worksheet.  .: Grid dots.  /: FIND a text.  !: CHECK the wiring.",
    "Ctrl+Z: UNDO the last change. Ctrl+Y or Ctrl+Shift+Z: REDO it.",
    "Use the cursor keys to move around. CTRL with cursor keys moves in larger steps.",
    "The mouse can replace the cursor keys in many operations.",
    "Left mouse key equals ENTER, right key equals ESCAPE.",
    "",
    "Read the SKORVIN.pdf file for full instructions.",
};

// The command keys a help screen lists, in order: the key X of every entry
// "X: ..." at the start of a line or after two blanks, X a capital letter
// or a sign (not a blank),
// and the control code of every "Ctrl+X" (not "Ctrl+Shift+X") on a line
// that begins with "Ctrl+".
std::string helpLetters(const char* const* lines, std::size_t count);

// "Current worksheet size: " + w + "*" + h + " pixels. Enter new size (x,y): "
std::string worksheetSizeQuestion(int32_t width, int32_t height);
// "Worksheet size has been set to " + w + "*" + h + " pixels. "
std::string worksheetSizeSetMessage(int32_t width, int32_t height);
// Shown when W refuses a size that no export could ever be made of.
std::string worksheetTooLargeMessage(int32_t width, int32_t height);

// R: the window-size dialogue over the worksheet seen from (0, 0); then the
// cursor is centred and the window redrawn.
void resizeWindow(Shell& shell);
// W: asks for a new worksheet size, rounds it down to the 16-pixel grid and
// rebuilds the frame; a 0 among the numbers changes nothing.
void setWorksheetSize(Shell& shell);
// H: the help lines of schematic drawing mode on a cleared window; the next
// key redraws.
void showHelp(Shell& shell);

}  // namespace skorvin
