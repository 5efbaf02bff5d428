// Position input: the mouse in each input mode, the cursor-key tables and the
// key waits.
#include <gtest/gtest.h>

#include "shell/cursor.h"
#include "shell/input.h"
#include "support/input_modes.h"
#include "test_support.h"

namespace skorvin {
namespace {

using namespace script;
using testing::ShellRig;

// Checks how pointer and key events turn into key codes, drags and cursor moves. A test scripts
// events on the rig's platform or sets the cursor, view and mode directly, calls one read, wait or
// cursor-key function, then compares its result with the state left in the editor and the shell.
// Events are appended before the call, because the reads and waits run through the script until
// they have something to report. The table suites feed case structs to one shared body and build
// the test name from the case, so names must stay unique and use only letters, digits and
// underscores.
struct ClickCase {
    InputMode mode;
    int32_t zoom;
    int32_t x, y;
    int32_t cursorX, cursorY;
};

class ClickSnaps : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickSnaps, ToTheGridAndActsAsEnter) {
    const ClickCase& c = GetParam();
    ShellRig rig;
    rig.shell.cursorSprite = createCursorSprite();
    rig.editor.inputMode = c.mode;
    rig.editor.zoom = c.zoom;
    rig.platform.append(click(c.x, c.y));
    EXPECT_EQ(readInput(rig.shell), keys::Enter);
    EXPECT_EQ(rig.editor.cursorX, c.cursorX);
    EXPECT_EQ(rig.editor.cursorY, c.cursorY);
    // The sprite was moved there.
    EXPECT_EQ(rig.shell.cursorDrawnX, c.cursorX);
    // The pixel 20 above the snapped point lies on the sprite's vertical stroke. Reading it proves
    // that the sprite was really painted there, beyond its coordinates being stored.
    EXPECT_EQ(rig.platform.framePixel(c.cursorX, c.cursorY - 20), kPreview);
}

// Library and MoveApplied take the zoom as their grid: at zoom 5, 107 goes to 105 and 248 to 250,
// and at zoom 1 every pixel is a grid point.
INSTANTIATE_TEST_SUITE_P(Modes, ClickSnaps,
                         ::testing::Values(ClickCase{InputMode::Schematic, 1, 107, 248, 112, 256},
                                           ClickCase{InputMode::Schematic, 1, 103, 247, 96, 240},
                                           ClickCase{InputMode::Schematic, 5, 104, 248, 112, 256},  // schematic clicks ignore zoom
                                           ClickCase{InputMode::Library, 5, 107, 248, 105, 250},
                                           ClickCase{InputMode::MoveApplied, 5, 102, 247, 100, 245},
                                           ClickCase{InputMode::Library, 1, 107, 248, 107, 248}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) {
                             const ClickCase& c = info.param;
                             // The zoom has to be in the name, because two Library cases click the
                             // same point 107, 248 and would otherwise collide.
                             return std::string("mode_") + shortName(c.mode) + "_zoom" +
                                    std::to_string(c.zoom) + "_at_" + std::to_string(c.x) + "_" + std::to_string(c.y);
                         });

// If the release were reported too, the second read would return that instead of the queued k.
TEST(ReadInput, RightClickIsEscapeAndTheReleaseReportsNothing) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::Schematic;
    rig.platform.append(rightClick(50, 50));
    rig.platform.append(key('k'));
    EXPECT_EQ(readInput(rig.shell), keys::Escape);
    EXPECT_EQ(readInput(rig.shell), 'k');
}

// The close button arrives through the same queue as typed keys, so it must wait its turn behind
// the letters.
TEST(ReadInput, KeysComeFirstInTheirOrder) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::Schematic;
    rig.platform.append(text("ab"));
    rig.platform.append(key(keys::CloseButton));
    EXPECT_EQ(readInput(rig.shell), 'a');
    EXPECT_EQ(readInput(rig.shell), 'b');
    EXPECT_EQ(readInput(rig.shell), keys::CloseButton);
}

// The press at 100, 50 snaps to 96, 48 and the move to 131, 50 snaps to 128, 48, which makes one
// step of 32, 0. The step is measured between snapped points, not raw ones: the raw distance is
// 31.
TEST(ReadInput, DragOnTheSixteenPixelGridInSchmove) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::SchematicMove;
    rig.platform.append(moveTo(100, 50));
    rig.platform.append(press(100, 50));
    rig.platform.append(moveTo(131, 50, 1));
    rig.platform.append(release(131, 50));
    EXPECT_EQ(readInput(rig.shell), keys::DragStep);
    EXPECT_EQ(rig.shell.pointer.dragDX, 32);
    EXPECT_EQ(rig.shell.pointer.dragDY, 0);
    EXPECT_EQ(rig.shell.pointer.dragX, 128);
    EXPECT_EQ(rig.shell.pointer.dragY, 48);
    // The press on its own reported nothing in this mode; the release is what ends the drag as
    // Enter.
    EXPECT_EQ(readInput(rig.shell), keys::Enter);
}

// With a grid of 5 the drag starts at 100, 100. The last move, 103, 111, snaps to 105, 110, hence
// the step 5, 10.
TEST(ReadInput, DragOnTheZoomGridInLibraryMode) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::LibraryMove;
    rig.editor.zoom = 5;
    rig.platform.append(moveTo(100, 100));
    rig.platform.append(press(100, 100));
    rig.platform.append(moveTo(101, 100, 1));  // snaps to the same point: no step
    rig.platform.append(moveTo(103, 111, 1));
    rig.platform.append(release(103, 111));
    EXPECT_EQ(readInput(rig.shell), keys::DragStep);
    EXPECT_EQ(rig.shell.pointer.dragDX, 5);
    EXPECT_EQ(rig.shell.pointer.dragDY, 10);
    EXPECT_EQ(readInput(rig.shell), keys::Enter);
}

// The key and the press arrive in a single poll. The press wins and starts the drag, so the read
// returns the Enter of the release and the x must not turn up later, which the empty queue
// confirms.
TEST(ReadInput, AKeyInThePollOfADragPressIsDropped) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::SchematicCopy;
    rig.platform.append(moveTo(10, 10));
    rig.platform.append(together({key('x'), press(10, 10)}));
    rig.platform.append(release(10, 10));
    EXPECT_EQ(readInput(rig.shell), keys::Enter);
    EXPECT_EQ(rig.platform.keysQueued(), 0u);
}

// A release counts only as a change from held (1) to up (0). Leaving the window breaks that
// sequence, so the button found up on return must not end the drag as Enter, and the first thing
// reported is the z.
TEST(ReadInput, NoReleaseIsReportedAfterThePointerLeftWithTheButtonHeld) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::SchematicMove;
    rig.platform.append(moveTo(10, 10));
    rig.platform.append(press(10, 10));
    rig.platform.append(leave());
    rig.platform.append(release(20, 20));  // back inside, button up: from -1, not 1
    rig.platform.append(key('z'));
    EXPECT_EQ(readInput(rig.shell), 'z');
    EXPECT_EQ(rig.shell.pointer.prevButtons, 0);
}

// Both events fall into one poll, so comparing the button state before and after it would show no
// change. The click must still act, and at its own place: 40 / 16 = 2.5 rounds up to 48.
TEST(ReadInput, AQuickClickBetweenTwoPollsIsStillSeen) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::Schematic;
    rig.platform.append(moveTo(40, 40));
    rig.platform.append(together({press(40, 40), release(40, 40)}));
    EXPECT_EQ(readInput(rig.shell), keys::Enter);
    EXPECT_EQ(rig.editor.cursorX, 48);
}

// Nothing else is scripted, so the exception is the only way out of this read.
TEST(ReadInput, ATerminationRequestEndsTheWait) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::Schematic;
    rig.platform.append(terminate());
    EXPECT_THROW(readInput(rig.shell), TerminationRequest);
}

// The idle polls come first so that the wait really has to loop. It returns without taking the
// key, which is why the count is still 1 and the following read gets the g.
TEST(KeyWaits, WaitForAKeyLeavesItQueued) {
    ShellRig rig;
    rig.platform.append(idle(3));
    rig.platform.append(key('g'));
    waitForKey(rig.shell);
    EXPECT_EQ(rig.platform.keysQueued(), 1u);
    EXPECT_EQ(readKeyWaiting(rig.shell), 'g');
}

// The click must neither be returned as Enter nor move the cursor, although the same events would
// do both through readInput in this mode.
TEST(KeyWaits, ReadingAKeyIgnoresTheMouse) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::Schematic;
    rig.platform.append(click(100, 100));
    rig.platform.append(key(keys::Right));
    EXPECT_EQ(readKeyWaiting(rig.shell), keys::Right);
    EXPECT_EQ(rig.editor.cursorX, 0);
}

// The wheel is the mouse too: a yes/no question, the export question or a
// typed answer do not take a notch for a key.
TEST(KeyWaits, ReadingAKeyPassesOverTheWheel) {
    // Notches in both directions, one of them with the second argument set, come before the y;
    // none may be returned in its place.
    ShellRig rig;
    rig.platform.append(wheel(-2));
    rig.platform.append(wheel(1, true));
    rig.platform.append(key('y'));
    EXPECT_EQ(readKeyWaiting(rig.shell), 'y');
}

// One scripted request has to end both calls, so the first exception must not use it up.
TEST(KeyWaits, TerminationEndsBothWaits) {
    ShellRig rig;
    rig.platform.append(terminate());
    EXPECT_THROW(waitForKey(rig.shell), TerminationRequest);
    EXPECT_THROW(readKeyWaiting(rig.shell), TerminationRequest);
}

// --- the cursor keys -----------------------------------------------------

struct CursorCase {
    // Becomes the test name, so it has to be unique within the table.
    const char* name;
    InputMode mode;
    // Written as the horizontal key; the y pass translates it with vertical().
    int32_t key;
    int32_t cursor;  // cursor position on the tested axis (also where it was drawn)
    int32_t view;    // view origin on that axis
    int32_t wantCursor;
    int32_t wantView;
    // True only when the view origin really changes. A key pressed at the edge with nothing left
    // to scroll expects false.
    bool wantScrolled;
};

// Each case runs on both axes: x in an 800-wide window over a 1920-wide
// worksheet, and y (the key turned to its vertical twin) in an 800-high
// window over a 1920-high worksheet.
class CursorKeys : public ::testing::TestWithParam<CursorCase> {};

// Lets one table serve both axes. Keys without a twin, such as Home, pass through unchanged, so
// the case for a key that does nothing works on y as well.
int32_t vertical(int32_t key) {
    switch (key) {
        case keys::Left: return keys::Up;
        case keys::Right: return keys::Down;
        case keys::CtrlLeft: return keys::CtrlUp;
        case keys::CtrlRight: return keys::CtrlDown;
        default: return key;
    }
}

TEST_P(CursorKeys, MoveOrScroll) {
    const CursorCase& c = GetParam();
    for (bool vert : {false, true}) {
        SCOPED_TRACE(vert ? "y axis" : "x axis");
        // The window and the worksheet are both square, so the limits are equal on the two axes:
        // the view can go no further than 1920 - 800 = 1120.
        ShellRig rig(800, 800);
        Editor& e = rig.editor;
        e.worksheetWidth = e.worksheetHeight = 1920;
        e.inputMode = c.mode;
        (vert ? e.cursorY : e.cursorX) = c.cursor;
        (vert ? rig.shell.cursorDrawnY : rig.shell.cursorDrawnX) = c.cursor;
        (vert ? e.viewY : e.viewX) = c.view;
        (vert ? e.cursorX : e.cursorY) = 400;
        (vert ? rig.shell.cursorDrawnX : rig.shell.cursorDrawnY) = 400;
        moveCursorOrScroll(rig.shell, vert ? vertical(c.key) : c.key);
        EXPECT_EQ(vert ? e.cursorY : e.cursorX, c.wantCursor);
        EXPECT_EQ(vert ? e.viewY : e.viewX, c.wantView);
        EXPECT_EQ(e.scrolled, c.wantScrolled);
        // The other axis was parked at 400, away from the edges, so a key acting on the wrong axis
        // would show up here or in its view origin.
        EXPECT_EQ(vert ? e.cursorX : e.cursorY, 400);
        EXPECT_EQ(vert ? e.viewX : e.viewY, 0);
    }
}

// In the schematic modes a plain key goes to the neighbouring multiple of 16 (405 to 400 or 416)
// and Ctrl moves 160. If the target leaves the window, the cursor stays and the view scrolls by
// the step, clamped to 0 and 1120. In the text modes a plain key moves one pixel; at the edge the
// view scrolls 16 and the cursor jumps back 15, so 799 + 0 becomes 784 + 16, still one pixel
// further on the worksheet. Ctrl there rounds down to 16 first, then steps: 405 becomes 400, then
// 384 or 416.
INSTANTIATE_TEST_SUITE_P(
    Table, CursorKeys,
    ::testing::Values(
        CursorCase{"Left", InputMode::Schematic, keys::Left, 400, 0, 384, 0, false},
        CursorCase{"CtrlLeft", InputMode::Schematic, keys::CtrlLeft, 400, 0, 240, 0, false},
        CursorCase{"Right", InputMode::Schematic, keys::Right, 400, 0, 416, 0, false},
        CursorCase{"CtrlRight", InputMode::Schematic, keys::CtrlRight, 400, 0, 560, 0, false},
        CursorCase{"LeftOffGrid", InputMode::Schematic, keys::Left, 405, 0, 400, 0, false},
        CursorCase{"RightOffGrid", InputMode::Schematic, keys::Right, 405, 0, 416, 0, false},
        CursorCase{"LeftScrolls", InputMode::Schematic, keys::Left, 0, 32, 0, 16, true},
        CursorCase{"CtrlLeftScrollStopsAtZero", InputMode::Schematic, keys::CtrlLeft, 100, 64, 100, 0, true},
        CursorCase{"CtrlRightScrollStopsAtTheEdge", InputMode::Schematic, keys::CtrlRight, 784, 1040, 784, 1120, true},
        CursorCase{"RightScrolls", InputMode::SchematicMove, keys::Right, 790, 0, 790, 16, true},
        CursorCase{"NothingLeftToScroll", InputMode::Schematic, keys::Left, 0, 0, 0, 0, false},
        CursorCase{"NothingRightToScroll", InputMode::Schematic, keys::Right, 790, 1120, 790, 1120, false},
        CursorCase{"OtherKey", InputMode::Schematic, keys::Home, 400, 0, 400, 0, false},
        CursorCase{"TextLeftScrolls", InputMode::SchematicMoveText, keys::Left, 0, 16, 15, 0, true},
        CursorCase{"TextLeft", InputMode::SchematicMoveText, keys::Left, 400, 0, 399, 0, false},
        CursorCase{"TextRight", InputMode::SchematicCopyText, keys::Right, 400, 0, 401, 0, false},
        CursorCase{"TextRightScrolls", InputMode::SchematicCopyText, keys::Right, 799, 0, 784, 16, true},
        CursorCase{"TextCtrlLeft", InputMode::SchematicMoveText, keys::CtrlLeft, 405, 0, 384, 0, false},
        CursorCase{"TextCtrlRight", InputMode::SchematicMoveText, keys::CtrlRight, 405, 0, 416, 0, false},
        CursorCase{"TextCtrlLeftScrolls", InputMode::SchematicMoveText, keys::CtrlLeft, 15, 8, 15, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CursorKeys, TheTestsUseWhereTheCursorWasDrawn) {
    // Drawn at the left edge although cursorX says 400: Left scrolls.
    ShellRig rig;
    rig.editor.inputMode = InputMode::Schematic;
    rig.editor.cursorX = 400;
    rig.shell.cursorDrawnX = 0;
    // Any origin above 0 leaves room to scroll left; one step of 16 takes it to 16.
    rig.editor.viewX = 32;
    moveCursorOrScroll(rig.shell, keys::Left);
    EXPECT_EQ(rig.editor.viewX, 16);
    EXPECT_EQ(rig.editor.cursorX, 400);
    // A move copies the old position into cursorDrawnX first.
    rig.shell.cursorDrawnX = 400;
    moveCursorOrScroll(rig.shell, keys::Left);
    EXPECT_EQ(rig.editor.cursorX, 384);
    // After a move the drawn position still holds the old 400, because moveCursorOrScroll does not
    // repaint. A test that calls it twice has to set cursorDrawnX itself, as done above.
    EXPECT_EQ(rig.shell.cursorDrawnX, 400);
}

// The last valid origin is INT32_MAX - 800. Adding the window width and the Ctrl step to the old
// origin gives INT32_MAX - 900 + 800 + 160, which is 60 past the 32-bit range, so the limit must
// be worked out without forming that sum.
TEST(CursorKeys, HugeWorksheetsDoNotOverflowTheView) {
    ShellRig rig;
    rig.editor.inputMode = InputMode::Schematic;
    rig.editor.worksheetWidth = INT32_MAX;
    rig.editor.viewX = INT32_MAX - 900;
    rig.shell.cursorDrawnX = rig.editor.cursorX = 790;
    moveCursorOrScroll(rig.shell, keys::CtrlRight);
    EXPECT_EQ(rig.editor.viewX, INT32_MAX - 800);
}

struct FineCase {
    int32_t zoom;
    int32_t key;
    int32_t cursor;
    int32_t want;
};

class FineKeys : public ::testing::TestWithParam<FineCase> {};

// The view starts at 16, so even a Left at cursor 0 would have room to scroll; the key must leave
// it alone and keep the cursor inside the window instead.
TEST_P(FineKeys, MoveOnTheZoomGridAndNeverScroll) {
    const FineCase& c = GetParam();
    ShellRig rig(800, 480);
    rig.editor.zoom = c.zoom;
    rig.editor.cursorX = rig.shell.cursorDrawnX = c.cursor;
    rig.editor.viewX = 16;
    moveCursorFine(rig.shell, c.key);
    EXPECT_EQ(rig.editor.cursorX, c.want);
    EXPECT_EQ(rig.editor.viewX, 16);
    EXPECT_FALSE(rig.editor.scrolled);
}

// A plain key steps by the zoom and Ctrl by 16 times the zoom, from the multiple reached by
// rounding: at zoom 5, Right takes 102 to 100 + 5 and CtrlRight takes 100 to 80 + 80. A step that
// would reach the window width of 800 is not made, so 795 stays.
INSTANTIATE_TEST_SUITE_P(Table, FineKeys,
                         ::testing::Values(FineCase{5, keys::Left, 100, 95}, FineCase{5, keys::CtrlLeft, 100, 80},
                                           FineCase{5, keys::CtrlRight, 100, 160},
                                           FineCase{5, keys::Right, 102, 105}, FineCase{5, keys::Left, 0, 0},
                                           FineCase{5, keys::Right, 795, 795},
                                           FineCase{5, keys::CtrlRight, 800, 800},  // 80 * floor(800 / 80)
                                           FineCase{1, keys::Left, 400, 399}, FineCase{1, keys::Right, 400, 401},
                                           FineCase{1, keys::CtrlLeft, 400, 384},
                                           FineCase{1, keys::CtrlRight, 405, 416}),
                         [](const ::testing::TestParamInfo<FineCase>& info) {
                             const FineCase& c = info.param;
                             return "zoom" + std::to_string(c.zoom) + "_key" + std::to_string(c.key) + "_from" +
                                    std::to_string(c.cursor);
                         });

}  // namespace
}  // namespace skorvin
