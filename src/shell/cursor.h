#pragma once
// The cross-hair cursor: a 49 x 49 sprite put onto the window by
// exclusive-or, so that putting it again at the same place removes it.
//
// The shell keeps what of the cross-hair is on the window, so that an erase
// takes away exactly that and nothing else:
//   - a cleared or reopened window has lost all of it;
//   - pixels drawn over it (the cells of printed text) have lost the pieces
//     under them, and the erase leaves those pixels as they were drawn;
//   - when the window content moves up (text printed past the last row), the
//     pieces move with it.
// A cursor step after a message printed over the cross-hair therefore
// leaves the message as printed and shows one whole cross-hair.
#include <cstdint>

#include "canvas/canvas.h"
#include "shell/shell.h"

namespace skorvin {

// The sprite: all pixels 0 except column 24 and row 24, colour 39.
ImagePtr createCursorSprite();

// Puts the sprite centred on window (x, y) and remembers that place in
// cursorDrawnX/cursorDrawnY. Put again where it stands, it takes away what
// is left of it there.
void drawCursor(Shell& shell, int32_t x, int32_t y);
// Takes away what is left of the cross-hair on the window; nothing when none
// of it is there (never drawn, erased, or the window cleared since).
void eraseCursor(Shell& shell);
// Erases the sprite and draws it at (x, y) under one screen lock, so the
// window is updated once.
void moveCursor(Shell& shell, int32_t x, int32_t y);

// True while some of the cross-hair is on the window.
bool crossHairShown(const Shell& shell);

// The window pixels x .. x + width - 1, y .. y + height - 1 have been drawn
// over (not combined by exclusive-or): the cross-hair pieces there are gone.
void crossHairCovered(Shell& shell, int64_t x, int64_t y, int64_t width, int64_t height);
// The window content has moved up by `pixels` rows and the rows freed at the
// bottom have been blanked: what is left of the cross-hair moved with it.
void crossHairMovedUp(Shell& shell, int32_t pixels);

}  // namespace skorvin
