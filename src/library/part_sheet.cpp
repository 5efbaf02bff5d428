#include "library/part_sheet.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "render/render.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/text.h"
#include "model/numbers.h"

namespace skorvin {

namespace {

// At least 1, since a step of zero would keep the grid loops from ever ending.
int32_t zoomOf(const Editor& editor) { return std::max<int32_t>(1, editor.zoom); }

}  // namespace

std::string modifyQuestion(const std::string& handle) { return "Are you sure you want to modify " + handle + "?"; }

std::string partHeader(const LibraryPart& part) {
    return "Handle:" + part.handle + "   Name:" + part.name + "   Group:" + part.group;
}

// Looked up anew on each call, so a killed or dropped part stops counting at once. upperBound() is
// itself a valid index.
LibraryPart* currentPartOf(Editor& editor) {
    const int k = editor.currentPart;
    if (k < 1 || k > editor.library.upperBound() || editor.library[k].removed()) return nullptr;
    return &editor.library[k];
}

int32_t partOriginInWindow(const Editor& editor) { return saturateToInt32(int64_t{16} * zoomOf(editor)); }

void drawLibraryGrid(Shell& shell) {
    const Editor& e = shell.editor;
    const Target window(shell.screen);
    ScreenBatch batch(shell.screen);
    shell.screen.clearScreen();
    const int64_t w = e.windowWidth;
    const int64_t h = e.windowHeight;
    const int64_t fine = int64_t{4} * zoomOf(e);
    // At zoom 2 the lines are 8 pixels apart and the rings 32, so the part's origin at (32, 32)
    // falls on a ring.
    const int64_t ring = int64_t{16} * zoomOf(e);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    for (int64_t x = 0; x <= w; x += fine)
        drawLine(window, static_cast<float>(x), 0.0f, static_cast<float>(x), fh, kGridLine, kSolid);
    for (int64_t y = 0; y <= h; y += fine)
        drawLine(window, 0.0f, static_cast<float>(y), fw, static_cast<float>(y), kGridLine, kSolid);
    const float radius = static_cast<float>(zoomOf(e));
    for (int64_t y = 0; y <= h; y += ring)
        for (int64_t x = 0; x <= w; x += ring)
            drawCircle(window, static_cast<float>(x), static_cast<float>(y), radius, kGridRing);
}

void drawCurrentPart(Shell& shell) {
    Editor& e = shell.editor;
    if (!currentPartOf(e)) return;
    const int32_t origin = partOriginInWindow(e);
    drawPart(e, renderEnv(shell), e.currentPart, origin, origin, 1, kInk, Target(shell.screen));
}

void showPart(Shell& shell, bool withHeader) {
    Editor& e = shell.editor;
    ScreenBatch batch(shell.screen);
    // The grid clears the window, so it has to come before the part, the header and the cursor.
    drawLibraryGrid(shell);
    if (const LibraryPart* part = currentPartOf(e)) {
        drawCurrentPart(shell);
        if (withHeader) showStatus(shell, partHeader(*part));
    }
    drawCursor(shell, e.cursorX, e.cursorY);
}

// Every key other than y and Y counts as no, Escape included.
bool readYesKey(Shell& shell) {
    const int32_t k = readKeyWaiting(shell);
    return k == 'y' || k == 'Y';
}

int64_t windowToPartUnits(int32_t v, int32_t zoom) {
    const int64_t z = std::max<int32_t>(1, zoom);
    const int64_t a = v;
    // Division truncates toward zero, so a negative remainder is moved up into 0..z-1 and the
    // quotient down to the floor. For v = -7 and zoom 4, -1 rest -3 becomes -2 rest 1, which
    // rounds to -2.
    int64_t q = a / z;
    int64_t r = a % z;
    if (r < 0) {
        r += z;
        --q;
    }
    // Halves go to the even neighbour.
    if (2 * r > z || (2 * r == z && (q & 1) != 0)) ++q;
    return q;
}

// Every undo is reported; the preview of T is as large as the window and
// shows the text at its zoomed size, the cross-hair following the cursor;
// the ghost of a moving selection moves by two exclusive-or puts per step,
// never by a redraw. A selection of texts moves like any other.
PartSheet::PartSheet()
    : Sheet(SheetRules{.document = Document::Library,
                       .firstEditable = 1,
                       .reportsEveryUndo = true,
                       .ghostFollowsByRedraw = false,
                       .textPlacing = {.windowSizedPreview = true, .crossHairFollows = true},
                       .inputModes = {.idle = InputMode::Library,
                                      .moving = InputMode::LibraryMove,
                                      .copying = InputMode::LibraryCopy,
                                      .movingTexts = InputMode::LibraryMove,
                                      .copyingTexts = InputMode::LibraryCopy}}) {}

bool PartSheet::hasTarget(Shell& shell) { return currentPartOf(shell.editor) != nullptr; }

bool PartSheet::begin(Shell& shell, SheetStart how) {
    Editor& e = shell.editor;
    showPart(shell, false);
    // One yes lasts until the flag is cleared, as getting another part does; a copied or new part
    // starts out confirmed.
    if (e.modifyConfirmed) return true;
    const LibraryPart* part = currentPartOf(e);
    showStatus(shell, modifyQuestion(part ? part->handle : std::string()));
    if (readYesKey(shell)) {
        e.modifyConfirmed = true;
        showPart(shell, false);
        return true;
    }
    // Refused: nothing changes, and the next command asks again. Undo leaves
    // the question on the status line.
    if (how != SheetStart::Undo) showPart(shell, true);
    return false;
}

void PartSheet::finish(Shell& shell, SheetFinish how) {
    if (how == SheetFinish::Pick) shell.editor.inputMode = rules().inputModes.idle;
    showPart(shell, true);
}

List<Element>& PartSheet::elements(Shell& shell) {
    if (LibraryPart* part = currentPartOf(shell.editor)) return part->elements;
    // Emptied on each call, so nothing added to it earlier shows up again.
    none_.clear();
    return none_;
}

SheetPoint PartSheet::cursorToSheet(Shell& shell) {
    const SheetPoint p = cursorToReference(shell);
    return {saturateToInt32(int64_t{p.x} - 16), saturateToInt32(int64_t{p.y} - 16)};
}

SheetPoint PartSheet::cursorToReference(Shell& shell) {
    const Editor& e = shell.editor;
    return {saturateToInt32(windowToPartUnits(e.cursorX, e.zoom)), saturateToInt32(windowToPartUnits(e.cursorY, e.zoom))};
}

void PartSheet::stepCursor(Shell& shell, int32_t key, SheetStep) {
    if (!isCursorKey(key)) return;
    moveCursorFine(shell, key);
    moveCursor(shell, shell.editor.cursorX, shell.editor.cursorY);
}

void PartSheet::refresh(Shell& shell) { showPart(shell, false); }

void PartSheet::showFinishedSegment(Shell& shell) { drawCurrentPart(shell); }

// Each further text starts over the plain part display.
void PartSheet::showPlacedText(Shell& shell) { showPart(shell, false); }

void PartSheet::showListUnderSelection(Shell& shell) {
    // Unlike showPart(), this puts no cursor on the picture.
    drawLibraryGrid(shell);
    drawCurrentPart(shell);
}

// A drag step lands on the nearest part unit, rounding a little below the
// half (zoom / 2.1), as the pointer's own snapping does.
void PartSheet::moveSelectionCursor(Shell& shell, int32_t key) {
    Editor& e = shell.editor;
    // No cross-hair is on the window while a selection follows the cursor;
    // the edge tests of the next key look at where the cursor is now.
    auto follow = [&shell, &e] {
        shell.cursorDrawnX = e.cursorX;
        shell.cursorDrawnY = e.cursorY;
    };
    if (key != keys::DragStep) {
        moveCursorFine(shell, key);
        follow();
        return;
    }
    const double zoom = e.zoom < 1 ? 1.0 : static_cast<double>(e.zoom);
    auto snap = [zoom](int32_t c, int32_t d) {
        const double v = zoom * std::floor((static_cast<double>(c) + d + zoom / 2.1) / zoom);
        return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
    };
    e.cursorX = snap(e.cursorX, shell.pointer.dragDX);
    e.cursorY = snap(e.cursorY, shell.pointer.dragDY);
    follow();
}

SheetPoint PartSheet::ghostCornerInWindow(Shell& shell, SheetPoint, SheetPoint reference) {
    const Editor& e = shell.editor;
    const int64_t x = static_cast<int64_t>(e.cursorX) - static_cast<int64_t>(reference.x) * e.zoom;
    const int64_t y = static_cast<int64_t>(e.cursorY) - static_cast<int64_t>(reference.y) * e.zoom;
    return {saturateToInt32(x), saturateToInt32(y)};
}

void PartSheet::drawElement(Shell& shell, int index, int colour, const Target& target) {
    Editor& e = shell.editor;
    if (!currentPartOf(e)) return;
    // The same origin as in drawCurrentPart(), so the element lands exactly on its own picture
    // there.
    const int32_t origin = partOriginInWindow(e);
    drawPartElement(e, renderEnv(shell), e.currentPart, index, origin, origin, 1, colour, target);
}

void PartSheet::drawLooseElements(Shell& shell, const List<Element>& elements, int colour, const Target& target) {
    const Editor& e = shell.editor;
    // A part of their own, drawn as the current part is.
    Library one;
    one.append().elements = elements;
    const int32_t origin = partOriginInWindow(e);
    drawPart(Scene{e.schematic, one, renderView(e)}, renderEnv(shell), 1, origin, origin, 1, colour, target);
}

}  // namespace skorvin
