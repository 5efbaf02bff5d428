#pragma once
// The cross-hair cursor: a 49 x 49 sprite put onto the window by
// exclusive-or, so that putting it again at the same place removes it.
//
// The shell knows whether the cross-hair is on the window: a cleared or
// reopened window has lost it, so the next erase puts nothing there, and
// text printed over it (text.h) takes it away for the print and puts it
// back over the new cells, so the next erase leaves the text as printed.
#include <cstdint>

#include "canvas/canvas.h"
#include "shell/shell.h"

namespace skorvin {

// The sprite: all pixels 0 except column 24 and row 24, colour 39.
ImagePtr createCursorSprite();

// Puts the sprite centred on window (x, y) and remembers that place in
// cursorDrawnX/cursorDrawnY. Put where it stands already, it takes the
// cross-hair away.
void drawCursor(Shell& shell, int32_t x, int32_t y);
// Takes the cross-hair away where it was drawn; nothing when it is not on
// the window (never drawn, erased, or the window cleared since).
void eraseCursor(Shell& shell);
// Erases the sprite and draws it at (x, y) under one screen lock, so the
// window is updated once.
void moveCursor(Shell& shell, int32_t x, int32_t y);

// True while the cross-hair is on the window.
bool crossHairShown(const Shell& shell);

// Keeps the cross-hair whole across drawing that covers pixels instead of
// combining with them (text cells, a scroll of the window). Before such
// drawing, cover() takes the cross-hair off the window when the rectangle
// about to be covered meets one of its arms; the destructor puts it back at
// the same place over what was drawn. The caller holds the screen lock for
// the whole, so the window is updated once.
class CrossHairSetAside {
public:
    explicit CrossHairSetAside(Shell& shell) : shell_(shell) {}
    ~CrossHairSetAside();
    CrossHairSetAside(const CrossHairSetAside&) = delete;
    CrossHairSetAside& operator=(const CrossHairSetAside&) = delete;

    // Window pixels x .. x + width - 1, y .. y + height - 1 are about to be
    // covered.
    void cover(int64_t x, int64_t y, int64_t width, int64_t height);
    // The whole window is about to move or be covered.
    void coverAll();

private:
    void setAside();

    Shell& shell_;
    bool aside_ = false;
    uint64_t wipes_ = 0;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

}  // namespace skorvin
