#pragma once
// G of schematic drawing mode: fetches a part of the library by its handle
// and places copies of it on the worksheet, each in one of the eight
// orientations.
#include <string>

#include "canvas/canvas.h"
#include "shell/shell.h"

namespace skorvin {

// The messages of G, byte for byte.
inline constexpr const char* kGetWhichSymbol = "Get which symbol";
inline constexpr const char* kRotateOrPlace = "Rotate or place. ";
inline constexpr const char* kPlaceAnotherPart = "Place another one, or escape. ";
// "There is no " + reply + " in the library!", the reply as typed.
std::string noSuchPartMessage(const std::string& reply);

// What G's question got: the reply as typed ("" when none was typed) and the
// last part whose handle it is (0 when none is).
struct PartAnswer {
    std::string reply;
    int part = 0;
};

// G's question in both modes: shows "Get which symbol", reads one item and
// looks up the last part with that handle, ignoring letter case; when a
// reply names no part, "There is no ... in the library!" is on the status
// line afterwards.
PartAnswer askForPart(Shell& shell);

// Asks for a handle and, when a part has it (the last one that does), lets
// the user turn the part with R, move it with the cursor keys or by dragging
// the mouse, and place it with Enter (or the release of the left button) as
// often as wanted; each placement appends one placed-part element to the Schematic.
// Escape (or the right button) ends. The preview is put at the cursor by
// exclusive-or; the cross-hair is not shown while placing. inputMode is
// SchematicCopy while placing and Schematic afterwards, also when a termination
// request unwinds the command.
void getPart(Shell& shell);

// The preview of library part `part` in `orientation`: an image one pixel
// larger than the oriented box in each direction (the far edges' lines lie
// on it), background 0, the part drawn at (0, 0) in colour 39. A side is
// kept to at most max(4096, the window's side) pixels, which is more than
// the window can show from a cursor inside it. Null when the box is empty
// in a direction (a damaged size below 0) or the image cannot be made.
ImagePtr buildPartPreview(Shell& shell, int part, int orientation);

}  // namespace skorvin
