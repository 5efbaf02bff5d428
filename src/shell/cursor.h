#pragma once
// The cross-hair cursor: a 49 x 49 sprite put onto the window by
// exclusive-or, so that putting it again at the same place removes it.
#include <cstdint>

#include "canvas/canvas.h"
#include "shell/shell.h"

namespace skorvin {

// The sprite: all pixels 0 except column 24 and row 24, colour 39.
ImagePtr createCursorSprite();

// Puts the sprite centred on window (x, y) and remembers that place in
// cursorDrawnX/cursorDrawnY.
void drawCursor(Shell& shell, int32_t x, int32_t y);
// Puts the sprite again where it was last drawn, which removes it.
void eraseCursor(Shell& shell);
// Erases the sprite and draws it at (x, y) under one screen lock, so the
// window is updated once.
void moveCursor(Shell& shell, int32_t x, int32_t y);

}  // namespace skorvin
