#include "schematic/schematic_sheet.h"

#include <limits>

#include "platform/platform.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "model/numbers.h"

namespace skorvin {

namespace {

// The worksheet point under the window pixel (x, y) (zoom is 1 here).
SheetPoint worksheetPoint(const Editor& e, int32_t x, int32_t y) {
    return {saturateToInt32(static_cast<int64_t>(e.viewX) + x), saturateToInt32(static_cast<int64_t>(e.viewY) + y)};
}

}  // namespace

int32_t snapToGrid16(int32_t c) { return snapToGrid(c, 16); }

SchematicSheet::SchematicSheet()
    : Sheet(SheetRules{.document = Document::Schematic,
                       .firstEditable = kWorksheetFrameElements + 1,
                       .reportsEveryUndo = false,
                       .ghostFollowsByRedraw = true,
                       .textPlacing = {.windowSizedPreview = false, .crossHairFollows = false},
                       .inputModes = {.idle = kSchematicIdleMode,
                                      .moving = InputMode::SchematicMove,
                                      .copying = InputMode::SchematicCopy,
                                      .movingTexts = InputMode::SchematicMoveText,
                                      .copyingTexts = InputMode::SchematicCopyText}}) {}

bool SchematicSheet::hasTarget(Shell&) { return true; }

bool SchematicSheet::begin(Shell& shell, SheetStart how) {
    switch (how) {
        case SheetStart::WithCursor: redraw(shell); break;
        case SheetStart::WithoutCursor: drawWholeSchematic(shell); break;
        case SheetStart::Undo: break;
    }
    return true;
}

void SchematicSheet::finish(Shell& shell, SheetFinish how) {
    Editor& e = shell.editor;
    switch (how) {
        case SheetFinish::Plain: break;
        case SheetFinish::SnapToGrid:
            // These are window coordinates, so the point lies on the worksheet grid only while the
            // view origin is a multiple of 16.
            e.cursorX = snapToGrid16(e.cursorX);
            e.cursorY = snapToGrid16(e.cursorY);
            break;
        case SheetFinish::Pick:
            // Four grid steps that cancel out put a cursor left between grid
            // points by the one-pixel text moves back on the grid.
            e.inputMode = kSchematicIdleMode;
            for (int32_t key : {keys::Down, keys::Up, keys::Right, keys::Left}) moveCursorOrScroll(shell, key);
            break;
    }
    redraw(shell);
    // The redraw above already shows a scrolled view, so the flag must not ask for another.
    e.scrolled = false;
}

List<Element>& SchematicSheet::elements(Shell& shell) { return shell.editor.schematic; }

SheetPoint SchematicSheet::cursorToSheet(Shell& shell) {
    const Editor& e = shell.editor;
    return worksheetPoint(e, e.cursorX, e.cursorY);
}

SheetPoint SchematicSheet::cursorToReference(Shell& shell) { return cursorToSheet(shell); }

void SchematicSheet::stepCursor(Shell& shell, int32_t key, SheetStep how) {
    if (!isCursorKey(key)) return;
    Editor& e = shell.editor;
    if (how == SheetStep::Fine) {
        moveCursorFine(shell, key);
        moveCursor(shell, e.cursorX, e.cursorY);
        return;
    }
    moveCursorOrScroll(shell, key);
    // A scroll shifts everything in the window; otherwise moving the cursor is enough.
    if (e.scrolled) {
        redraw(shell);
        e.scrolled = false;
    } else {
        moveCursor(shell, e.cursorX, e.cursorY);
    }
}

void SchematicSheet::refresh(Shell& shell) { redraw(shell); }

void SchematicSheet::showFinishedSegment(Shell& shell) { redraw(shell); }

void SchematicSheet::showListUnderSelection(Shell& shell) { drawWholeSchematic(shell); }

void SchematicSheet::moveSelectionCursor(Shell& shell, int32_t key) {
    Editor& e = shell.editor;
    if (key == keys::DragStep) {
        e.cursorX = saturateToInt32(static_cast<int64_t>(e.cursorX) + shell.pointer.dragDX);
        e.cursorY = saturateToInt32(static_cast<int64_t>(e.cursorY) + shell.pointer.dragDY);
    } else {
        moveCursorOrScroll(shell, key);
        e.scrolled = false;
    }
    // The cross-hair is not on the window while a selection follows the
    // cursor (the worksheet was drawn afresh without it); the edge tests of
    // the next key look at where the cursor is now.
    shell.cursorDrawnX = e.cursorX;
    shell.cursorDrawnY = e.cursorY;
}

SheetPoint SchematicSheet::ghostCornerInWindow(Shell& shell, SheetPoint anchor, SheetPoint) {
    const Editor& e = shell.editor;
    return {saturateToInt32(static_cast<int64_t>(e.cursorX) - anchor.x), saturateToInt32(static_cast<int64_t>(e.cursorY) - anchor.y)};
}

namespace {

// Element `index` of `list` drawn where the window shows the worksheet.
void drawListElement(Shell& shell, const List<Element>& list, int index, int colour, const Target& target) {
    const Editor& e = shell.editor;
    if (index < 1 || index > list.upperBound()) return;
    const Element& el = list[index];
    if (el.kind != ElementKind::Part) {
        drawSchematicElement(Scene{list, e.library, renderView(e)}, renderEnv(shell), index, colour, target);
        return;
    }
    // A placed part that matches no library part draws nothing here; the
    // whole-Schematic redraw is the one that reports it.
    const int part = findPart(e.library, el.text);
    if (part == 0) return;
    const int64_t zoom = e.zoom;
    drawPart(e, renderEnv(shell), part, (static_cast<int64_t>(el.x1) - e.viewX) * zoom,
             (static_cast<int64_t>(el.y1) - e.viewY) * zoom, el.param, colour, target);
}

}  // namespace

void SchematicSheet::drawElement(Shell& shell, int index, int colour, const Target& target) {
    drawListElement(shell, shell.editor.schematic, index, colour, target);
}

void SchematicSheet::drawLooseElements(Shell& shell, const List<Element>& elements, int colour,
                                       const Target& target) {
    for (int i = 1; i <= elements.upperBound(); ++i) drawListElement(shell, elements, i, colour, target);
}

void SchematicSheet::showPlacedText(Shell& shell) { drawWholeSchematic(shell); }

}  // namespace skorvin
