// P through a sheet that answers as library edit mode does: part units at
// zoom 5, the ghost moved by two exclusive-or puts without a redraw, the
// guard, and no current part. The sheet here is a small stand-in for the
// library's own, so that the mode differences of P are tested through the
// hooks alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pick_rig.h"
#include "schematic/pick.h"
#include "shell/input.h"
#include "shell/text.h"

namespace skorvin {
namespace {

using namespace script;
using testing::element;
using testing::WatchedRig;

int32_t roundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// The current part is library part 1, drawn with its origin at (16 * zoom,
// 16 * zoom).
class StandInPartSheet final : public Sheet {
public:
    StandInPartSheet()
        : Sheet(testing::partLikeRules()) {}
    bool partPresent = true;
    bool confirms = true;
    int begins = 0;
    int listShows = 0;
    std::vector<SheetFinish> finishes;

    bool hasTarget(Shell&) override { return partPresent; }
    bool begin(Shell& shell, SheetStart) override {
        ++begins;
        showPart(shell);
        return confirms;
    }
    void finish(Shell& shell, SheetFinish how) override {
        finishes.push_back(how);
        shell.editor.inputMode = InputMode::Library;
        showPart(shell);
    }
    List<Element>& elements(Shell& shell) override { return shell.editor.library[1].elements; }
    SheetPoint cursorToSheet(Shell& shell) override {
        const SheetPoint r = cursorToReference(shell);
        return {r.x - 16, r.y - 16};
    }
    SheetPoint cursorToReference(Shell& shell) override {
        const Editor& e = shell.editor;
        return {roundHalfEven(double(e.cursorX) / e.zoom), roundHalfEven(double(e.cursorY) / e.zoom)};
    }
    void stepCursor(Shell& shell, int32_t key, SheetStep) override {
        moveCursorFine(shell, key);
        moveCursor(shell, shell.editor.cursorX, shell.editor.cursorY);
    }
    void refresh(Shell& shell) override { showPart(shell); }
    void showFinishedSegment(Shell& shell) override { showPart(shell); }
    void showListUnderSelection(Shell& shell) override {
        ++listShows;
        shell.screen.clearScreen();
        drawPart(shell.editor, renderEnv(shell), 1, origin(shell), origin(shell), 1, kInk, Target(shell.screen));
    }
    void moveSelectionCursor(Shell& shell, int32_t key) override {
        Editor& e = shell.editor;
        if (key != keys::DragStep) {
            moveCursorFine(shell, key);
            return;
        }
        e.cursorX = e.zoom * static_cast<int32_t>(std::floor((e.cursorX + shell.pointer.dragDX + e.zoom / 2.1) / e.zoom));
        e.cursorY = e.zoom * static_cast<int32_t>(std::floor((e.cursorY + shell.pointer.dragDY + e.zoom / 2.1) / e.zoom));
    }
    SheetPoint ghostCornerInWindow(Shell& shell, SheetPoint, SheetPoint reference) override {
        const Editor& e = shell.editor;
        return {e.cursorX - reference.x * e.zoom, e.cursorY - reference.y * e.zoom};
    }
    void drawElement(Shell& shell, int index, int colour, const Target& target) override {
        drawPartElement(shell.editor, renderEnv(shell), 1, index, origin(shell), origin(shell), 1, colour, target);
    }
    void drawLooseElements(Shell& shell, const List<Element>& elements, int colour, const Target& target) override {
        Library one;
        one.append().elements = elements;
        drawPart(Scene{shell.editor.schematic, one, renderView(shell.editor)}, renderEnv(shell), 1, origin(shell),
                 origin(shell), 1, colour, target);
    }
    void showPlacedText(Shell& shell) override { showPart(shell); }

private:
    static int32_t origin(const Shell& shell) { return 16 * shell.editor.zoom; }
    void showPart(Shell& shell) {
        shell.screen.clearScreen();
        drawPart(shell.editor, renderEnv(shell), 1, origin(shell), origin(shell), 1, kInk, Target(shell.screen));
        drawCursor(shell, shell.editor.cursorX, shell.editor.cursorY);
    }
};

// A rig in library edit mode at zoom 5 with one part; the cursor at window
// (100, 100), which is part point (4, 4).
struct LibraryRig : WatchedRig {
    LibraryRig() {
        editor.zoom = 5;
        editor.inputMode = InputMode::Library;
        editor.schematic = Schematic();
        addPart("RES", 32, 16);
        editor.cursorX = 100;
        editor.cursorY = 100;
    }
    List<Element>& part() { return editor.library[1].elements; }
    StandInPartSheet sheet;
};

using Keys = std::vector<ScriptItem>;

TEST(PickInAPart, CornersAndMovesAreInPartUnitsAndTheGhostIsNotRedrawn) {
    LibraryRig rig;
    rig.part().append(element("j", 4, 4));
    rig.part().append(element("j", 9, 4));
    rig.play({key(keys::Enter), key(keys::Right), key(keys::Right), key(keys::Enter), key('m'), key(keys::Right),
              key(keys::Right), key(keys::Enter)});
    pickArea(rig.shell, rig.sheet);
    // The area (4, 4)-(6, 4) held the first junction only; it moved by two
    // units (one per 5-pixel step).
    EXPECT_EQ(rig.part()[1], element("j", 6, 4, 2, 0));
    EXPECT_EQ(rig.part()[2], element("j", 9, 4));
    EXPECT_EQ(rig.sheet.listShows, 1);  // at M only
    EXPECT_EQ(rig.sheet.finishes, (std::vector<SheetFinish>{SheetFinish::Pick}));
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.platform.scriptDone());
}

// A vertical line at part x = 0 is drawn at window x = 80 (discs of radius
// 2). Two steps right put the ghost at x = 90; the ghost of the first step
// (x = 85) is taken away, and no stray ghost covers the picked line, which
// stays in colour 48.
TEST(PickInAPart, TheGhostMovesByTwoExclusiveOrPuts) {
    LibraryRig rig;
    rig.part().append(element("l", 0, 0, 0, 4));
    rig.editor.cursorX = 80;
    rig.editor.cursorY = 80;
    rig.watch.keepFrames();
    rig.play({key(keys::Enter), key(keys::Down), key(keys::Enter), key('M'), key(keys::Right), key(keys::Right),
              idle(), key(keys::Escape)});
    pickArea(rig.shell, rig.sheet);
    const Image& stepped = *rig.watch.frames.back();
    EXPECT_EQ(stepped.at(80, 90), kMoving);
    EXPECT_EQ(stepped.at(85, 90), 0);
    EXPECT_EQ(stepped.at(90, 90), kPreview);
    EXPECT_EQ(rig.part()[1], element("l", 0, 0, 0, 4));
}

TEST(PickInAPart, CopiesAreAppendedToThePartAndTheGhostStartsAfreshAfterEach) {
    LibraryRig rig;
    rig.part().append(element("l", 0, 0, 0, 4));
    rig.editor.cursorX = 80;
    rig.editor.cursorY = 80;
    rig.watch.keepFrames();
    rig.play({key(keys::Enter), key(keys::Down), key(keys::Enter), key('c'), key(keys::Right), key(keys::Right),
              key(keys::Enter), key(keys::Right), idle(), key(keys::Escape)});
    pickArea(rig.shell, rig.sheet);
    ASSERT_EQ(rig.part().upperBound(), 2);
    EXPECT_EQ(rig.part()[2], element("l", 2, 0, 2, 4));
    EXPECT_EQ(rig.sheet.listShows, 2);  // C and the copy
    // After the copy and one more step: the copy (x = 90) in 48 without a
    // ghost on it, the ghost at x = 95.
    const Image& stepped = *rig.watch.frames.back();
    EXPECT_EQ(stepped.at(90, 100), kMoving);
    EXPECT_EQ(stepped.at(95, 100), kPreview);
    EXPECT_TRUE(rig.watch.sawStatus(kPlaceAnotherCopy));
}

// A stretch in a part: the line picked by its lower end keeps its upper
// end; what follows the cursor is drawn afresh at each step and the picture
// of the step before is taken away by exclusive-or.
TEST(PickInAPart, AStretchPullsTheLineByTheEndInTheArea) {
    LibraryRig rig;
    rig.part().append(element("l", 0, 0, 0, 4));
    rig.part().append(element("j", 0, 4));
    rig.editor.cursorX = 80;
    rig.editor.cursorY = 100;
    rig.watch.keepFrames();
    rig.play({key(keys::Enter), key(keys::Enter), key('s'), key(keys::Right), key(keys::Right), idle(),
              key(keys::Enter)});
    pickArea(rig.shell, rig.sheet);
    EXPECT_EQ(rig.part()[1], element("l", 0, 0, 2, 4));
    EXPECT_EQ(rig.part()[2], element("j", 2, 4, 2, 0));
    EXPECT_TRUE(rig.watch.sawStatus(kStretchingMessage));
    // Before the Enter: the dot of the second step (window (90, 100), radius
    // 15) in 39; the dot of the first step taken away, the picked dot at
    // (80, 100) still in 48.
    const Image& stepped = *rig.watch.frames.back();
    EXPECT_EQ(stepped.at(104, 103), kPreview);
    EXPECT_EQ(stepped.at(71, 103), kMoving);
}

TEST(PickInAPart, AKillMessageStaysAfterThePartIsShownAgain) {
    LibraryRig rig;
    rig.part().append(element("j", 4, 4));
    rig.play({key(keys::Enter), key(keys::Enter), key(keys::Delete)});
    pickArea(rig.shell, rig.sheet);
    EXPECT_TRUE(rig.part()[1].removed());
    EXPECT_EQ(rig.part().upperBound(), 1);
    EXPECT_TRUE(testing::rowShows(&rig.frame(), 1, kKilledOne));
}

TEST(PickInAPart, ADeclinedChangeEndsBeforeAnyKeyIsRead) {
    LibraryRig rig;
    rig.sheet.confirms = false;
    rig.part().append(element("j", 4, 4));
    rig.play({key(keys::Enter), key(keys::Enter), key('k')});
    pickArea(rig.shell, rig.sheet);
    EXPECT_EQ(rig.sheet.begins, 1);
    EXPECT_TRUE(rig.sheet.finishes.empty());
    EXPECT_FALSE(rig.part()[1].removed());
    EXPECT_EQ(rig.platform.stepsLeft(), 3u);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
}

TEST(PickInAPart, WithoutACurrentPartNothingHappens) {
    LibraryRig rig;
    rig.sheet.partPresent = false;
    rig.play({key(keys::Enter)});
    pickArea(rig.shell, rig.sheet);
    EXPECT_EQ(rig.sheet.begins, 0);
    EXPECT_TRUE(rig.sheet.finishes.empty());
    EXPECT_EQ(rig.platform.stepsLeft(), 1u);
}

}  // namespace
}  // namespace skorvin
