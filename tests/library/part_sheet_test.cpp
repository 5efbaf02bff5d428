// The part sheet: positions in part units, the modification guard, the
// grid and showPart.
#include <gtest/gtest.h>

#include <ostream>

#include "library_rig.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::LibraryRig;
using testing::lineEl;

// Input is a zoom and a cursor in window pixels; output is that cursor as two sheet points. In the
// table, reference is the cursor divided by the zoom, and drawing is 16 units less on both axes:
// 125 / 5 = 25, then 25 - 16 = 9.
struct PositionCase {
    const char* name;
    int32_t zoom, cursorX, cursorY;
    SheetPoint drawing;
    SheetPoint reference;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of PositionCase; otherwise a failing case is printed as raw bytes instead of its name.
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class PartPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PartPosition, RoundsTheCursorToPartUnitsHalvesToEven) {
    const PositionCase& c = GetParam();
    LibraryRig rig;
    PartSheet sheet;
    rig.editor.zoom = c.zoom;
    rig.editor.cursorX = c.cursorX;
    rig.editor.cursorY = c.cursorY;
    EXPECT_EQ(sheet.cursorToSheet(rig.shell), c.drawing);
    EXPECT_EQ(sheet.cursorToReference(rig.shell), c.reference);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, PartPosition,
    ::testing::Values(PositionCase{"AtZoom5", 5, 125, 100, {9, 4}, {25, 20}},
                      PositionCase{"AtZoom5OffTheGrid", 5, 127, 103, {9, 5}, {25, 21}},
                      PositionCase{"AtTheOriginOfZoom5", 5, 80, 80, {0, 0}, {16, 16}},
                      PositionCase{"HalvesToEvenAtZoom2", 2, 3, 5, {-14, -14}, {2, 2}},
                      PositionCase{"HalvesToEvenBelowZero", 2, -3, -1, {-18, -16}, {-2, 0}},
                      PositionCase{"AtZoom1", 1, 400, 240, {384, 224}, {400, 240}}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// A part in the library is not enough: while currentPart is 0 the sheet has no target and hands
// out an empty list, so callers can ask for the elements without checking first.
TEST(PartSheet, WithoutACurrentPartThereIsNothingToEdit) {
    LibraryRig rig;
    rig.addPart("R1", "", "", {lineEl(0, 0, 16, 0)});
    PartSheet sheet;
    EXPECT_FALSE(sheet.hasTarget(rig.shell));
    EXPECT_EQ(sheet.elements(rig.shell).upperBound(), 0);
    rig.editor.currentPart = 1;
    EXPECT_TRUE(sheet.hasTarget(rig.shell));
    EXPECT_EQ(sheet.elements(rig.shell).upperBound(), 1);
    // An empty handle marks the part as killed, so the target is gone although currentPart still
    // says 1 and the element list was not touched.
    rig.editor.library[1].handle.clear();  // killed
    EXPECT_FALSE(sheet.hasTarget(rig.shell));
}

TEST(PartSheet, TheModeRules) {
    LibraryRig rig;
    PartSheet sheet;
    const SheetRules& rules = sheet.rules();
    EXPECT_EQ(rules.firstEditable, 1);
    EXPECT_TRUE(rules.reportsEveryUndo);
    EXPECT_EQ(rules.inputModes.idle, InputMode::Library);
    // The first flag alone decides between move and copy; the four combinations show that the
    // second makes no difference under these rules.
    EXPECT_EQ(movingInputMode(rules, false, false), InputMode::LibraryMove);
    EXPECT_EQ(movingInputMode(rules, true, false), InputMode::LibraryCopy);
    EXPECT_EQ(movingInputMode(rules, false, true), InputMode::LibraryMove);
    EXPECT_EQ(movingInputMode(rules, true, true), InputMode::LibraryCopy);
    // The part's origin lies 16 part units into the window and scales with the zoom: 16 * 5 = 80
    // pixels in a fresh rig, 16 pixels at zoom 1.
    EXPECT_EQ(partOriginInWindow(rig.editor), 80);
    rig.editor.zoom = 1;
    EXPECT_EQ(partOriginInWindow(rig.editor), 16);
}

// The guard: which keys answer it, and what a refusal shows.
struct GuardCase {
    const char* name;
    int32_t key;
    SheetStart how;
    bool agreed;
    const char* statusAfter;  // the status line once begin() returned
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class ModificationGuard : public ::testing::TestWithParam<GuardCase> {};

// begin() returns the answer and also keeps it in modifyConfirmed. A refused start replaces the
// question with the part's header, except for Undo, which leaves the question standing; an agreed
// start leaves neither on the line.
TEST_P(ModificationGuard, AsksOnceWithAPlainKeyWait) {
    const GuardCase& c = GetParam();
    LibraryRig rig;
    rig.addPart("R1", "resistor", "passive", {lineEl(0, 0, 16, 0)});
    rig.editor.currentPart = 1;
    PartSheet sheet;
    // A click while the question waits does not answer it.
    rig.type({click(200, 200), key(c.key)});
    EXPECT_EQ(sheet.begin(rig.shell, c.how), c.agreed);
    // Asks whether the question was shown at some time, because an agreed or ordinarily refused
    // start has already replaced it on the status line.
    EXPECT_TRUE(rig.sawStatus("Are you sure you want to modify R1?"));
    EXPECT_EQ(rig.editor.modifyConfirmed, c.agreed);
    EXPECT_TRUE(rig.status(c.statusAfter)) << rig.row(1);
    EXPECT_EQ(rig.platform.keysQueued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ModificationGuard,
    ::testing::Values(
        GuardCase{"UpperCaseYAgrees", 'Y', SheetStart::WithCursor, true, "~~~~~~~~~~"},
        GuardCase{"LowerCaseYAgrees", 'y', SheetStart::WithoutCursor, true, "~~~~~~~~~~"},
        GuardCase{"AnotherKeyRefusesAndShowsTheHeader", 'n', SheetStart::WithCursor, false,
                  "Handle:R1   Name:resistor   Group:passive"},
        GuardCase{"EnterRefuses", keys::Enter, SheetStart::WithCursor, false, "Handle:R1"},
        GuardCase{"AnArrowRefuses", keys::Left, SheetStart::WithCursor, false, "Handle:R1"},
        GuardCase{"ARefusedUndoLeavesTheQuestion", 'x', SheetStart::Undo, false,
                  "Are you sure you want to modify R1?"},
        GuardCase{"AnAgreedUndoGoesOn", 'y', SheetStart::Undo, true, "~~~~~~~~~~"}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// The agreement belongs to the editor and not to the kind of start that asked for it, so one y
// given to WithCursor also covers Undo and WithoutCursor.
TEST(ModificationGuard, OnceAgreedItDoesNotAskAgain) {
    LibraryRig rig;
    rig.addPart("R1");
    rig.editor.currentPart = 1;
    PartSheet sheet;
    rig.type({key('y')});
    ASSERT_TRUE(sheet.begin(rig.shell, SheetStart::WithCursor));
    // No key is scripted: a second question would run the script dry.
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::Undo));
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::WithoutCursor));
}

// A refusal is not remembered: modifyConfirmed stays false, so the second begin() asks afresh and
// takes the y. The finished script proves that both keys were read.
TEST(ModificationGuard, ARefusalAsksAgainAtTheNextCommand) {
    LibraryRig rig;
    rig.addPart("R1");
    rig.editor.currentPart = 1;
    PartSheet sheet;
    rig.type({key('n'), key('y')});
    EXPECT_FALSE(sheet.begin(rig.shell, SheetStart::WithCursor));
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::WithCursor));
    EXPECT_TRUE(rig.platform.scriptDone());
}

// The order of the steps matters. The refusal of C1 leaves modifyConfirmed false, so the copy has
// to set it and cannot merely keep it; in the same way G clears it again before N. The answer r1
// also finds R1, as handles are matched without regard to case.
TEST(ModificationGuard, AskedAgainAfterGButNotAfterNOrC) {
    LibraryRig rig;
    rig.addPart("R1");
    rig.addPart("C1");
    PartSheet sheet;
    // G fetches R1; the guard asks (answered y).
    rig.type({answer("r1"), key('y')});
    getLibraryPart(rig.shell);
    ASSERT_EQ(rig.editor.currentPart, 1);
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::WithCursor));
    // G fetches C1: asked again (refused this time).
    rig.type({answer("C1"), key('n')});
    getLibraryPart(rig.shell);
    ASSERT_EQ(rig.editor.currentPart, 2);
    EXPECT_FALSE(sheet.begin(rig.shell, SheetStart::WithCursor));
    // C copies C1 to C2: not asked.
    rig.type({answer("C2"), answer(""), answer("")});
    copyLibraryPart(rig.shell);
    ASSERT_EQ(rig.editor.currentPart, 3);
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::WithCursor));
    // G, then N makes a new part: not asked.
    rig.type({answer("R1"), answer("L1"), answer("coil"), answer("")});
    getLibraryPart(rig.shell);
    newLibraryPart(rig.shell);
    ASSERT_EQ(rig.editor.currentPart, 4);
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::Undo));
    EXPECT_TRUE(rig.platform.scriptDone());
}

// The part line follows from the origin at 80 and zoom 5: y = 80 + 9 * 5 = 125, and x runs from 80
// to 80 + 16 * 5 = 160.
TEST(ShowPart, GridPartHeaderAndCursor) {
    LibraryRig rig;
    rig.addPart("R1", "res", "pas", {lineEl(0, 9, 16, 9)});
    rig.editor.currentPart = 1;
    rig.editor.cursorX = 210;
    rig.editor.cursorY = 310;
    showPart(rig.shell, true);
    EXPECT_TRUE(rig.status("Handle:R1   Name:res   Group:pas")) << rig.row(1);
    // The part's line from window (80, 125) to (160, 125), in ink.
    EXPECT_EQ(rig.pixel(130, 125), kInk);
    // Fine grid lines every 4 units (20 pixels), rings every 16 (80 pixels).
    EXPECT_EQ(rig.pixel(20, 200), kGridLine);
    EXPECT_EQ(rig.pixel(33, 40), kGridLine);
    EXPECT_EQ(rig.pixel(33, 41), kPaper);
    // This point also lies on the horizontal grid line y = 240, so it has the ring colour only if
    // the rings win over the lines.
    EXPECT_EQ(rig.pixel(165, 240), kGridRing);  // the ring of radius 5 around (160, 240)
    // The cursor, drawn by exclusive-or over the grid.
    EXPECT_EQ(rig.pixel(210, 290), kPreview);
    // The drawn position is recorded because exclusive-or erases the cursor only when it is drawn
    // a second time at the same place. The pixel tested above, (210, 290), is on no grid line, as
    // neither number is a multiple of 20, so the cursor there falls on plain paper.
    EXPECT_EQ(rig.shell.cursorDrawnX, 210);
    // Without a header the status line is the grid.
    showPart(rig.shell, false);
    EXPECT_FALSE(rig.status("Handle:"));
}

// The same line as in the previous test sits in the library, yet its pixel stays paper: showPart
// draws the current part, and the request for a header yields none without one.
TEST(ShowPart, WithoutACurrentPartOnlyTheGridAndTheCursor) {
    LibraryRig rig;
    rig.addPart("R1", "", "", {lineEl(0, 9, 16, 9)});
    rig.editor.cursorX = 210;
    rig.editor.cursorY = 310;
    showPart(rig.shell, true);
    EXPECT_FALSE(rig.status("Handle:"));
    EXPECT_EQ(rig.pixel(130, 125), kPaper);
    EXPECT_EQ(rig.pixel(210, 290), kPreview);
}

// Counted in part units the pattern is the one seen at zoom 5: lines every 4 units, rings every
// 16, and a ring radius of one unit, here a single pixel. Ring pixels replace line pixels, as at
// (1, 0) and (0, 1).
TEST(LibraryGrid, AtZoom1LinesEvery4PixelsAndRingsEvery16) {
    LibraryRig rig(64, 48);
    rig.editor.zoom = 1;
    drawLibraryGrid(rig.shell);
    const std::vector<std::string> want = {
        "-o-------------o-o----",  // a ring of radius 1 around (0, 0) and (16, 0)
        "o...-...-...-...o...-.",
        "-...-...-...-...-...-.",
        "-...-...-...-...-...-.",
        "----------------------",
    };
    EXPECT_EQ(rig.platform.frameRows(0, 0, 22, 5), want);
}

// The message is written before the call, so a redraw that cleared the window or showed the header
// would lose it. Nothing has drawn the part earlier, so the ink comes from showFinishedSegment
// itself.
TEST(PartSheet, AFinishedSegmentIsDrawnOverThePicture) {
    LibraryRig rig;
    rig.addPart("R1", "", "", {lineEl(0, 9, 16, 9)});
    rig.editor.currentPart = 1;
    PartSheet sheet;
    showStatus(rig.shell, "Drawing next segment... ");
    sheet.showFinishedSegment(rig.shell);
    EXPECT_EQ(rig.pixel(130, 125), kInk);
    EXPECT_TRUE(rig.status("Drawing next segment... "));
}

TEST(PartSheet, FinishShowsTheHeaderAndAPickEndsInTheIdleInputMode) {
    LibraryRig rig;
    rig.addPart("R1");
    rig.editor.currentPart = 1;
    PartSheet sheet;
    rig.editor.inputMode = InputMode::LibraryCopy;
    sheet.finish(rig.shell, SheetFinish::Pick);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.status("Handle:R1"));
    // Unlike Pick, SnapToGrid must leave the input mode as it finds it, so a mode other than the
    // idle one is set to tell the two apart.
    rig.editor.inputMode = InputMode::LibraryMove;
    sheet.finish(rig.shell, SheetFinish::SnapToGrid);
    EXPECT_EQ(rig.editor.inputMode, InputMode::LibraryMove);
}

// At zoom 5 a plain arrow moves one part unit, 100 - 5 = 95. The Ctrl arrow goes to a multiple of
// 16 units, or 80 pixels: from 95 it lands on 160 and not on 95 + 80 = 175. A key that is no arrow
// leaves the cursor alone.
TEST(PartSheet, ArrowKeysStepOnTheZoomGrid) {
    LibraryRig rig;
    PartSheet sheet;
    rig.editor.cursorX = 100;
    rig.editor.cursorY = 100;
    rig.shell.cursorDrawnX = 100;
    rig.shell.cursorDrawnY = 100;
    sheet.stepCursor(rig.shell, keys::Left, SheetStep::Grid);
    EXPECT_EQ(rig.editor.cursorX, 95);
    sheet.stepCursor(rig.shell, keys::CtrlRight, SheetStep::Fine);
    EXPECT_EQ(rig.editor.cursorX, 160);
    sheet.stepCursor(rig.shell, 'x', SheetStep::Fine);
    EXPECT_EQ(rig.editor.cursorX, 160);
    EXPECT_EQ(rig.shell.cursorDrawnX, 160);
}

}  // namespace
}  // namespace skorvin
