#pragma once
// The drawing and text commands of both modes: L, B, D, A, F, J, U and T.
// Each is written once against a Sheet and works on whatever target list the
// sheet gives: the Schematic in schematic drawing mode, the current part in
// library edit mode. Every command ends with the list holding finished
// elements only, also when a termination request unwinds it.
#include "model/kinds.h"
#include "schematic/sheet.h"
#include "shell/shell.h"

namespace skorvin {

// Messages of the drawing commands, byte for byte.
inline constexpr const char* kDrawingLineMessage = "Drawing line... ";
inline constexpr const char* kDrawingBusMessage = "Drawing bus... ";
inline constexpr const char* kDrawingDashedMessage = "Drawing dashed line... ";
inline constexpr const char* kNextSegmentMessage = "Drawing next segment... ";
inline constexpr const char* kArcRadiusMessage = "Radius (and arc start point) ";
inline constexpr const char* kArcEndMessage = "Arc end point, or enter for full circle ";
inline constexpr const char* kFillMessage = "Fill. Use Undo if by mistake you filled the entire universe! ";
inline constexpr const char* kJunctionMessage = "Add junctions. Escape to finish. ";
inline constexpr const char* kUndoneMessage = "The last element has been undone! ";
inline constexpr const char* kEnterTextMessage = "Enter text: ";

// "Now place " + text + ". Use R to resize. "
std::string nowPlaceMessage(const std::string& text);

// L, B, D: a polyline of segments, one element each, of `kind`: a line, a
// bus or a dashed line (any other kind draws lines). Enter ends a segment at
// the drawing position and starts the next there; Enter on the start of a
// segment, or Escape, drops the segment begun and ends the command. While
// the cursor moves, the segment under way is shown from its start to the
// cursor (rubber_band.h).
void drawPolyline(Shell& shell, Sheet& sheet, ElementKind kind);

// A: an arc or a full circle. The first Enter sets the radius and
// the start angle, the second the end angle (the same direction gives a
// full circle); Enter on the centre, or Escape, gives the arc up. While the
// cursor moves, the circle through it, then the arc to its direction, is
// shown (rubber_band.h).
void drawArc(Shell& shell, Sheet& sheet);

// F: one flood-fill seed at the drawing position on Enter, nothing on
// Escape; the cursor moves in fine steps.
void fillArea(Shell& shell, Sheet& sheet);

// J: a junction dot at the drawing position on every Enter, until
// Escape.
void addJunctions(Shell& shell, Sheet& sheet);

// U: removes the last element of the list, never one before the sheet's
// first editable index.
void undoLast(Shell& shell, Sheet& sheet);

// T: asks for texts and places each as a small or, after R, a large
// text where Enter is pressed; an empty line or Escape ends it.
void placeText(Shell& shell, Sheet& sheet);

}  // namespace skorvin
