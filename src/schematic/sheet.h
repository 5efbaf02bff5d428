#pragma once
// The target list of the drawing, text and pick commands. Each command is
// written once against this interface and works in both modes: on the
// Schematic in worksheet coordinates (SchematicSheet, schematic drawing
// mode) or on the current part's elements in part coordinates (PartSheet,
// library edit mode). A command never asks which mode it is in; where the
// modes differ, the sheet answers through a hook named for the rule.
//
// A sheet holds no element reference between calls: elements() is asked
// each time, because the library may grow (C, N) while a mode runs.
#include <cstdint>
#include <string>
#include <utility>

#include "canvas/canvas.h"
#include "model/kinds.h"
#include "model/model.h"
#include "shell/change.h"
#include "shell/shell.h"

namespace skorvin {

struct SheetPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SheetPoint&) const = default;
};

// How a command starts.
enum class SheetStart {
    // L B D A F J P: schematic: redraw the worksheet and draw the cursor;
    // library: showPart(false), then the modification guard.
    WithCursor,
    // T: schematic: redraw the worksheet without the cursor; library as
    // WithCursor.
    WithoutCursor,
    // U: schematic: nothing; library: showPart(false) and the guard, and a
    // refusal leaves the question on the status line (no redraw).
    Undo,
};

// How a command ends.
enum class SheetFinish {
    // L B D A J: schematic: redraw and cursor; library: showPart(true).
    Plain,
    // F and T: schematic: the cursor first goes back on the 16-pixel grid
    // (c := 16 * floor((c + 8) / 16)); library: showPart(true), no snap.
    SnapToGrid,
    // P: schematic: inputMode Schematic, then moveCursorOrScroll with Down, Up,
    // Right, Left in that order, then redraw and cursor; library: inputMode
    // Library, showPart(true), no snap.
    Pick,
};

// How an arrow key moves the cursor inside a command's loop.
enum class SheetStep {
    // L B D A J and picking corners: schematic: moveCursorOrScroll, and a
    // redraw with the cursor when it scrolled (scrolled cleared), else
    // moveCursor; library: moveCursorFine, then moveCursor.
    Grid,
    // F: moveCursorFine, then moveCursor, in both modes.
    Fine,
};

// How a text follows the cursor while T places it.
struct TextPlacing {
    // Schematic (false): the preview is a small image of the text alone, 12
    // x length by 18 pixels (a small text, glyphs at (2, 2)) or 25 x length by
    // 30 (a large one, glyphs at (0, 0)), shown with its top-left corner at the
    // cursor. Library (true): the preview is an image as large as the
    // window holding the text at its zoomed size at the cursor, shown
    // displaced by the cursor's movement since it was built.
    bool windowSizedPreview = false;
    // Library (true): the cross-hair follows the cursor's arrow-key steps;
    // schematic (false): the cross-hair is not shown while a text is placed.
    bool crossHairFollows = false;
};

// The input modes a sheet's commands set.
struct SheetInputModes {
    // The mode of the mode's command loop: Schematic or Library.
    InputMode idle = InputMode::Library;
    // While a picked selection follows the cursor: schematic SchematicMove
    // and SchematicCopy, and SchematicMoveText and SchematicCopyText for a
    // selection of texts only; library LibraryMove and LibraryCopy for both.
    InputMode moving = InputMode::LibraryMove;
    InputMode copying = InputMode::LibraryCopy;
    InputMode movingTexts = InputMode::LibraryMove;
    InputMode copyingTexts = InputMode::LibraryCopy;
};

// Where the two targets differ by a fixed rule rather than by what they do.
struct SheetRules {
    // The document whose history the changes go to: the Schematic, or the
    // Library (a part's change is a change of the library).
    Document document = Document::Library;
    // The first index a command may remove or pick: 9 on the Schematic
    // (elements 1 to 8 are the worksheet frame), 1 in a part.
    int firstEditable = 1;
    // Every U that passed the guard reports "The last element has been
    // undone! " (library); the Schematic reports only a real removal.
    bool reportsEveryUndo = false;
    // P: how the ghost follows the cursor. True (schematic): every step shows
    // the list afresh (showListUnderSelection) and puts the ghost once at its
    // new place. False (library): nothing is redrawn; the ghost is put by
    // exclusive-or at its old place, which takes it away, and again at the
    // new one.
    bool ghostFollowsByRedraw = false;
    // How T's preview follows the cursor (see TextPlacing).
    TextPlacing textPlacing;
    SheetInputModes inputModes;
};

// The input mode while a selection follows the cursor.
inline InputMode movingInputMode(const SheetRules& rules, bool copy, bool textsOnly) {
    const SheetInputModes& m = rules.inputModes;
    if (textsOnly) return copy ? m.copyingTexts : m.movingTexts;
    return copy ? m.copying : m.moving;
}

class Sheet {
public:
    explicit Sheet(SheetRules rules) : rules_(std::move(rules)) {}
    virtual ~Sheet() = default;

    const SheetRules& rules() const { return rules_; }

    // False when there is nothing to edit (library edit mode without a
    // current part): the command then does nothing at all.
    virtual bool hasTarget(Shell& shell) = 0;

    // The start of a command that may change the list (see SheetStart).
    // Returns false when the user declined the change in library edit mode;
    // the sheet has then shown what the refusal shows and the command ends
    // without finish().
    virtual bool begin(Shell& shell, SheetStart how) = 0;

    // The end of a command (see SheetFinish).
    virtual void finish(Shell& shell, SheetFinish how) = 0;

    // The target list: the Schematic, or the current part's elements.
    virtual List<Element>& elements(Shell& shell) = 0;

    // The window cursor as a point of the list (the drawing position):
    // (viewX + cursorX, viewY + cursorY) on
    // the Schematic; (round(cursorX / zoom) - 16, round(cursorY / zoom) - 16)
    // in a part, halves to even.
    virtual SheetPoint cursorToSheet(Shell& shell) = 0;

    // The reference point of a move or copy: the drawing position on the
    // Schematic; (round(cursorX / zoom), round(cursorY / zoom)) in a part.
    virtual SheetPoint cursorToReference(Shell& shell) = 0;

    // Moves the cursor for an arrow key inside a command (see SheetStep).
    // Other keys do nothing.
    virtual void stepCursor(Shell& shell, int32_t key, SheetStep how) = 0;

    // Shows the list again after an element was added, with the cursor:
    // schematic: redraw the worksheet and draw the cursor; library:
    // showPart(false).
    virtual void refresh(Shell& shell) = 0;

    // Shows a finished segment of L, B or D: schematic: redraw and cursor;
    // library: the whole part once more in ink 15 at its origin, over the
    // present picture without clearing it.
    virtual void showFinishedSegment(Shell& shell) = 0;

    // P: shows the list that a moving selection's ghost is put over, without
    // the cursor: schematic: the whole schematic (the window cleared first);
    // library: drawLibraryGrid, then the whole current part in ink 15 at its
    // origin.
    virtual void showListUnderSelection(Shell& shell) = 0;

    // P: moves the cursor while a selection follows it, for an arrow key or a
    // drag step (keys::DragStep, its distance in shell.pointer.dragDX and
    // dragDY); the cross-hair is not drawn. Schematic: moveCursorOrScroll for
    // a key (scrolled cleared: the step redraws anyway); cursorX += dragDX,
    // cursorY += dragDY for a drag. Library: moveCursorFine for a key;
    // cursorX := zoom * floor((cursorX + dragDX + zoom / 2.1) / zoom) for a
    // drag, cursorY likewise. Where no cross-hair is left on the window,
    // cursorDrawnX/Y then follow the cursor, so that the edge tests of the
    // next key see where it is.
    virtual void moveSelectionCursor(Shell& shell, int32_t key) = 0;

    // P: the window position of the ghost image's top-left corner, given the
    // anchor ((cursorX, cursorY) when M or C was pressed) and the reference
    // point (cursorToReference() then): schematic (cursorX - anchor.x,
    // cursorY - anchor.y); library (cursorX - reference.x * zoom, cursorY -
    // reference.y * zoom).
    virtual SheetPoint ghostCornerInWindow(Shell& shell, SheetPoint anchor, SheetPoint reference) = 0;

    // Draws element `index` of the list in `colour` into `target` (the
    // window or an image of its size) where the window shows it: schematic
    // elements at the view (placed parts as their library part in their
    // orientation, nothing for an unknown handle); part elements at origin
    // (16 * zoom, 16 * zoom), orientation 1.
    virtual void drawElement(Shell& shell, int index, int colour, const Target& target) = 0;

    // Draws every element of `elements`, which need not be in the list, as
    // drawElement would draw it there (a selection being stretched).
    virtual void drawLooseElements(Shell& shell, const List<Element>& elements, int colour, const Target& target) = 0;

    // Shows the list after T placed a text, before it asks for the next:
    // schematic: redraw the worksheet without the cursor; library:
    // showPart(false).
    virtual void showPlacedText(Shell& shell) = 0;

private:
    SheetRules rules_;
};

}  // namespace skorvin
