#pragma once
// The running program's context: the editor state, the platform, the window
// raster, the fonts, the cursor sprite and the state that position input and
// the text overlay keep between calls. Every command talks to the user through
// the free functions of the shell headers, which take this context:
//
//   input.h   readInput, the cursor keys, the key waits
//   cursor.h  the cross-hair sprite
//   text.h    the 8 x 16 text overlay and the status line
//   prompt.h  the item prompt and the line prompt
//   screen.h  opening the window, redraw, the title, the resize step
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "canvas/canvas.h"
#include "model/editor.h"
#include "model/history.h"
#include "platform/platform.h"
#include "render/fonts.h"
#include "render/render.h"

namespace skorvin {

// Thrown out of every wait of the shell once the platform reports that the
// desktop asked the program to end. The command loop catches it and saves
// as Q does before it ends the program.
class TerminationRequest : public std::runtime_error {
public:
    TerminationRequest() : std::runtime_error("termination requested") {}
};

// Palette indices of all text printed on the status line and text screens.
inline constexpr int kTextForeground = 15;
inline constexpr int kTextBackground = 0;

// Mouse and drag state of position input, kept between calls of readInput.
struct PointerState {
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t mouseButtons = 0;
    int32_t prevButtons = 0;
    int32_t prevMouseX = 0;
    int32_t prevMouseY = 0;
    // Snapped pointer position of the last drag event.
    int32_t dragX = 0;
    int32_t dragY = 0;
    // Distance of the last drag step; valid when readInput returned 999999.
    int32_t dragDX = 0;
    int32_t dragDY = 0;
};

// The text grid of the window: cells of 8 x 16 pixels, row 1, column 1 at
// the top left. The text position itself is the Screen's (clearScreen resets
// it).
struct TextGrid {
    int columns = 100;
    int rows = 30;
    // How often printing has moved the window content up one text row; the
    // line editor follows its echo with it.
    int64_t scrolls = 0;
};

struct Shell {
    Shell(Editor& editor, Platform& platform) : editor(editor), platform(platform) {}
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    Editor& editor;
    Platform& platform;
    Screen screen;
    FontTable fonts;
    ImagePtr cursorSprite;
    PointerState pointer;
    int32_t cursorDrawnX = 0;
    int32_t cursorDrawnY = 0;
    // What of the cross-hair sprite is on the window (cursor.h keeps it):
    // drawCursor puts it, an erase or a second draw at the same place takes
    // it away, a clear or a reopen of the window (a change of
    // screen.wipes()) leaves nothing of it, and drawing over it takes away
    // the pieces under the drawing.
    struct CrossHairOnWindow {
        bool drawn = false;
        int32_t x = 0;  // the centre, on the window
        int32_t y = 0;
        uint64_t wipes = 0;  // screen.wipes() when it was put
        // Every pixel the put reached is still there. Once not, `left` holds
        // the sprite's pixels still on the window and 0 for the others.
        bool whole = true;
        ImagePtr left;
    } crossHair;
    TextGrid text;
    // Grid dots every 16 pixels under the schematic in schematic drawing
    // mode, shown or hidden by the user for the session; only the window's
    // drawing shows them, never an export.
    bool gridDots = false;
    // Something is drawn over the window that lasts only until the next key
    // (the text that / found, highlighted): the command loop redraws the
    // window before it handles that key.
    bool markedUntilNextKey = false;
    // What the commands changed in this session, for undo and redo
    // (change.h): the schematic's changes and the library's.
    SchematicHistory schematicHistory;
    LibraryHistory libraryHistory;
    // Keys and clicks that the waits of input.h have handed over so far.
    uint64_t inputsRead = 0;
    // Called by every wait of input.h before it blocks (the autosave); it
    // must not wait for input itself.
    std::function<void(Shell&)> onIdle;
};

// What the renderer needs to draw into this program's window: the font
// table, the window, and the report of a part missing from the library
// (shown at text row 2, column 1, followed by a line end).
RenderEnv renderEnv(Shell& shell);

}  // namespace skorvin
