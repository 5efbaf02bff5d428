#pragma once
// P of both modes: picks elements with one or more rectangular areas, then
// moves them, places any number of copies of them, or kills them.
#include "schematic/sheet.h"
#include "shell/shell.h"

namespace skorvin {

// The messages of P, byte for byte (the blanks after the second-corner
// question cover the rest of the first one).
inline constexpr const char* kFirstCorner = "First corner of area to select? ";
inline constexpr const char* kSecondCorner = "Second corner of area to select?           ";
inline constexpr const char* kSelectMore = "Select more elements, or Move, Copy, Kill! ";
inline constexpr const char* kMovingMessage = "Moving... ";
inline constexpr const char* kCopyingMessage = "Copying... ";
inline constexpr const char* kStretchingMessage = "Stretching... ";
inline constexpr const char* kPlaceAnotherCopy = "Place another copy, or escape. ";
inline constexpr const char* kKilledMany = "Those poor elements have been killed!";
inline constexpr const char* kKilledOne = "That poor element has been killed!";
inline constexpr const char* kEditTextMessage = "Edit text: ";

// Picks areas of the sheet's list with pairs of Enters (corners in any
// order, bounds inclusive; see pickedByArea), adding what each area holds to
// one selection, highlighted in colour 39. Then M moves the selection (Enter
// applies the move and ends), S stretches it (a move in which the wires
// that enter the areas keep their outside ends, see planStretch), C copies it (every Enter places one more copy,
// offset from the picked elements; Escape ends), K, k or Delete kills it
// (the slots stay, kind ""). While picking, R turns every picked placed
// part to its next orientation in place and E edits the text when exactly
// one text is picked (each one change); while the second corner of an area
// is awaited, the rectangle from the first to the cursor is shown
// (rubber_band.h). The selection follows the cursor as a ghost
// image put by exclusive-or, the picked elements shown in colour 48.
// Escape ends without changing what was not yet applied. The sheet's
// finish(SheetFinish::Pick) ends the command; the kill message is shown
// after it, so that it stays on the status line. inputMode is the sheet's
// idle mode afterwards, also when a termination request unwinds the command.
void pickArea(Shell& shell, Sheet& sheet);

}  // namespace skorvin
