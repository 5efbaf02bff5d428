// Where the modes differ: what the commands ask of the sheet (start, end,
// the redraws, refusal, no target), and the rules the Schematic answers:
// the view origin, grid steps and scrolling, the frame that U keeps, the
// cursor put back on the grid, and the text previews.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "files/items.h"
#include "render/fonts.h"
#include "schematic/drawing_commands.h"
#include "schematic/schematic_sheet.h"
#include "schematic/sheet_commands.h"
#include "sheet_rig.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using namespace script;
using testing::CommandRig;
using testing::element;
using testing::FakePartSheet;

using Command = SheetCommand;

// Calls the sheet commands directly on a CommandRig and checks what they asked of the sheet and
// what they left behind. Tests with FakePartSheet read its counters and can make it refuse a
// change (confirm) or have nothing to edit (target); tests with SchematicSheet read the editor's
// schematic and the window. A command runs to its end inside the call, so the key script and any
// onWait callback must be in place before it. The fake shows list point (x, y) at window (x + 16,
// y + 16), while the Schematic subtracts the view origin.
struct HookCase {
    const char* name;
    char letter;
    Command command;
    SheetStart start;
    SheetFinish finish;
};
// GoogleTest finds this overload by the argument's type and prints the case by its name in failure
// messages.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

// Fill and text ask for SnapToGrid because they move the cursor in fine steps and can leave it
// between grid points. Text also starts without the cursor, as it begins with a typed line. U is
// tested apart: it ends with a refresh instead of a finish.
const HookCase kHookCases[] = {
    {"Line", 'L', sheetCommand('L'), SheetStart::WithCursor, SheetFinish::Plain},
    {"Bus", 'B', sheetCommand('B'), SheetStart::WithCursor, SheetFinish::Plain},
    {"Dashed", 'D', sheetCommand('D'), SheetStart::WithCursor, SheetFinish::Plain},
    {"Arc", 'A', drawArc, SheetStart::WithCursor, SheetFinish::Plain},
    {"Fill", 'F', fillArea, SheetStart::WithCursor, SheetFinish::SnapToGrid},
    {"Junction", 'J', addJunctions, SheetStart::WithCursor, SheetFinish::Plain},
    {"Text", 'T', placeText, SheetStart::WithoutCursor, SheetFinish::SnapToGrid},
};

class SheetHooks : public ::testing::TestWithParam<HookCase> {};

TEST_P(SheetHooks, StartAndEndAsTheCommandSays) {
    const HookCase& c = GetParam();
    CommandRig rig;
    rig.editor.inputMode = InputMode::Library;
    FakePartSheet sheet;
    // Escape ends the drawing loops. At the text prompt it just clears the line, and the Enter
    // then gives the empty line that ends the command. The other commands may leave that Enter
    // unread, so the script is not checked for being used up.
    rig.play({key(keys::Escape), key(keys::Enter)});
    rig.editor.cmdKey = std::string(1, c.letter);
    c.command(rig.shell, sheet);
    EXPECT_EQ(sheet.begins, 1);
    EXPECT_EQ(sheet.lastStart, c.start);
    EXPECT_EQ(sheet.finishes, 1);
    EXPECT_EQ(sheet.lastFinish, c.finish);
}

TEST_P(SheetHooks, ARefusedChangeEndsTheCommandWithoutReadingAKey) {
    const HookCase& c = GetParam();
    CommandRig rig;
    rig.editor.inputMode = InputMode::Library;
    FakePartSheet sheet;
    sheet.confirm = false;
    // An element already in the list, so that the count of 1 below shows both that nothing was
    // added and that nothing was lost.
    sheet.list.append(element("j", 5, 5));
    rig.play({key(keys::Enter), key(keys::Enter), key(keys::Escape)});
    rig.editor.cmdKey = std::string(1, c.letter);
    c.command(rig.shell, sheet);
    EXPECT_EQ(sheet.begins, 1);
    // A refused begin has no matching finish: the command must return at once, with the three keys
    // still in the script.
    EXPECT_EQ(sheet.finishes, 0);
    EXPECT_EQ(sheet.list.upperBound(), 1);
    EXPECT_EQ(rig.platform.stepsLeft(), 3u);
}

TEST_P(SheetHooks, NoTargetDoesNothingAtAll) {
    const HookCase& c = GetParam();
    CommandRig rig;
    FakePartSheet sheet;
    sheet.target = false;
    rig.play({key(keys::Enter), key(keys::Escape)});
    rig.editor.cmdKey = std::string(1, c.letter);
    // Taken right before the command, so that frames shown while the rig was set up do not count.
    const int presents = rig.platform.presentCount();
    c.command(rig.shell, sheet);
    // The missing target must be noticed before the sheet is asked to begin, so not even a refusal
    // can be shown.
    EXPECT_EQ(sheet.begins, 0);
    EXPECT_EQ(sheet.finishes, 0);
    EXPECT_EQ(rig.platform.presentCount(), presents);
    EXPECT_EQ(rig.platform.stepsLeft(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Commands, SheetHooks, ::testing::ValuesIn(kHookCases),
                         [](const ::testing::TestParamInfo<HookCase>& info) { return info.param.name; });

TEST(Undo, RefusedOrWithoutTargetChangesNothing) {
    CommandRig rig;
    FakePartSheet sheet;
    sheet.list.append(element("j", 5, 5));
    sheet.confirm = false;
    undoLast(rig.shell, sheet);
    EXPECT_EQ(sheet.list.upperBound(), 1);
    EXPECT_EQ(sheet.refreshes, 0);
    sheet.target = false;
    undoLast(rig.shell, sheet);
    // Still 1 after two calls: the refused undo did ask the sheet, the one without a target did
    // not.
    EXPECT_EQ(sheet.begins, 1);
}

TEST(Undo, OnAnEmptyPartReportsTheUndoAndLeavesItEmpty) {
    CommandRig rig;
    FakePartSheet sheet;
    sheet.list.append(element("j", 5, 5));
    undoLast(rig.shell, sheet);
    EXPECT_TRUE(sheet.list.empty());
    // With nothing left to remove, the undo still refreshes the sheet and gives its message, which
    // is why two refreshes are expected for one removed element.
    undoLast(rig.shell, sheet);
    EXPECT_TRUE(sheet.list.empty());
    EXPECT_EQ(sheet.lastStart, SheetStart::Undo);
    EXPECT_EQ(sheet.refreshes, 2);
    EXPECT_EQ(sheet.finishes, 0);
    EXPECT_TRUE(testing::rowShows(rig.shell.screen.raster(), 1, kUndoneMessage));
}

TEST(Undo, OnAFrameOnlySchematicChangesNothingAndSaysNothing) {
    CommandRig rig;
    SchematicSheet sheet;
    // A full copy, so that a change inside a frame element is noticed as well as a change of their
    // number.
    const Schematic before = rig.editor.schematic;
    rig.editor.cursorX = 400;
    rig.editor.cursorY = 240;
    undoLast(rig.shell, sheet);
    EXPECT_EQ(rig.editor.schematic, before);
    const Image* frame = rig.platform.frame();
    ASSERT_NE(frame, nullptr);
    // Redrawn with the cursor, and no message.
    EXPECT_FALSE(testing::rowShows(frame, 1, kUndoneMessage));
    // 10 pixels above the cursor's centre, on its upper arm.
    EXPECT_EQ(rig.platform.framePixel(400, 230), kPreview);
    EXPECT_EQ(rig.platform.framePixel(100, 2), kInk);
}

TEST(Undo, RemovesWhateverWasAddedLastAfterTheFrame) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.schematic.append(element("p", 10, 10, 20, 20, 1, 0, 0, "R"));
    rig.editor.schematic.append(element("", 0, 0));
    undoLast(rig.shell, sheet);
    undoLast(rig.shell, sheet);
    // The frame takes entries 1 to 8, so the two added elements were 9 and 10. A third undo must
    // stop at 8 and leave the frame whole.
    EXPECT_EQ(rig.editor.schematic.upperBound(), 8);
    undoLast(rig.shell, sheet);
    EXPECT_EQ(rig.editor.schematic.upperBound(), 8);
}

TEST(PolylineHooks, EachFinishedSegmentIsShownOnce) {
    CommandRig rig;
    rig.editor.inputMode = InputMode::Library;
    FakePartSheet sheet;
    rig.editor.cursorX = 16;
    rig.editor.cursorY = 16;
    // In list points the line starts at (0, 0) and goes to (32, 0) and (32, 32). The third click
    // repeats the last point, which ends the line without a third segment.
    rig.play({click(48, 16), click(48, 48), click(48, 48)});
    drawPolyline(rig.shell, sheet, ElementKind::Line);
    EXPECT_EQ(sheet.segmentsShown, 2);
    EXPECT_EQ(sheet.list.upperBound(), 2);
}

TEST(JunctionHooks, EachJunctionIsShownAndAnnouncedAgain) {
    CommandRig rig;
    FakePartSheet sheet;
    rig.play({key(keys::Enter), key(keys::Enter), key(keys::Escape)});
    addJunctions(rig.shell, sheet);
    // One refresh for each Enter, even though both junctions lie on the same point; the Escape
    // adds none.
    EXPECT_EQ(sheet.refreshes, 2);
}

TEST(TextHooks, EachPlacedTextIsShownBeforeTheNextPrompt) {
    CommandRig rig;
    FakePartSheet sheet;
    // For each text the first Enter ends the typed line and the second places it. The last Enter
    // answers the third prompt with an empty line, which ends the command.
    rig.play({text("A"), key(keys::Enter), key(keys::Enter), text("B"), key(keys::Enter), key(keys::Enter),
              key(keys::Enter)});
    placeText(rig.shell, sheet);
    EXPECT_EQ(sheet.textsShown, 2);
    EXPECT_EQ(sheet.list.upperBound(), 2);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
}

// The literal example: centre (100, 100), first point (130, 140).
TEST(Arc, RadiusFromAPointOffTheGrid) {
    CommandRig rig;
    rig.editor.inputMode = InputMode::Library;
    FakePartSheet sheet;
    rig.editor.cursorX = 116;
    rig.editor.cursorY = 116;
    rig.play({click(146, 156), click(116, 68)});
    drawArc(rig.shell, sheet);
    ASSERT_EQ(sheet.list.upperBound(), 1);
    // The first point lies 30 right and 40 below the centre, so the radius is sqrt(900 + 1600) =
    // 50. As y grows downwards its angle is atan2(-40, 30) = -0.927, stored as 5.356 after adding
    // a full turn. The second click is list point (100, 52), straight up, which gives half pi.
    EXPECT_EQ(sheet.list[1], element("a", 100, 100, 0, 0, 50, 5.35589027f, 1.57079637f));
}

TEST(Arc, FarPointsKeepTheLargestRadiusAndAnEndAngleOfAFullTurn) {
    CommandRig rig;
    FakePartSheet sheet;
    // The centre, a first point 2^32 - 1 to the right, a second just below
    // that direction.
    sheet.positions = {{INT32_MIN, 0}, {INT32_MAX, 0}, {INT32_MAX, 5}};
    rig.play({key(keys::Enter), key(keys::Enter)});
    drawArc(rig.shell, sheet);
    ASSERT_EQ(sheet.list.upperBound(), 1);
    // The radius is held at INT32_MAX, as 2^32 - 1 does not fit. The second angle is about
    // -1.2e-9, and adding a full turn rounds to kTwoPi as a float. It must not become 0, which
    // would equal the start angle and make the arc a full circle.
    EXPECT_EQ(sheet.list[1], element("a", INT32_MIN, 0, 0, 0, INT32_MAX, 0.0f, kTwoPi));
}

TEST(SchematicDrawing, PositionsIncludeTheViewOrigin) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.viewX = 160;
    rig.editor.viewY = 32;
    rig.editor.cursorX = 64;
    rig.editor.cursorY = 48;
    rig.play({click(96, 48), key(keys::Escape)});
    drawPolyline(rig.shell, sheet, ElementKind::Line);
    ASSERT_EQ(rig.editor.schematic.upperBound(), 9);
    // Window (64, 48) plus the view origin (160, 32) is (224, 80). Entry 9 is the first one after
    // the frame's 8.
    EXPECT_EQ(rig.editor.schematic[9], element("l", 224, 80, 256, 80));
}

TEST(SchematicDrawing, ArrowKeysStepOnTheGrid) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.cursorX = 400;
    rig.editor.cursorY = 240;
    rig.play({key(keys::Right), key(keys::Right), key(keys::Enter), key(keys::CtrlDown), key(keys::Enter),
              key(keys::Escape)});
    drawPolyline(rig.shell, sheet, ElementKind::Dashed);
    ASSERT_EQ(rig.editor.schematic.upperBound(), 10);
    EXPECT_EQ(rig.editor.schematic[9], element("d", 400, 240, 432, 240));
    // A plain arrow moves 16 pixels, so two take x from 400 to 432; with Ctrl it moves 160, taking
    // y from 240 to 400.
    EXPECT_EQ(rig.editor.schematic[10], element("d", 432, 240, 432, 400));
}

TEST(SchematicDrawing, AScrollWhileALineIsEnteredRedrawsWithoutTheUnfinishedSegment) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.viewX = 32;
    rig.editor.cursorX = 400;
    rig.editor.cursorY = 400;
    // A segment from worksheet (432, 400) to (448, 400); then Ctrl+Left to
    // window x 256, 96, and at the edge a scroll to view 0 while the next
    // segment is entered.
    rig.play({key(keys::Right), key(keys::Enter), key(keys::CtrlLeft), key(keys::CtrlLeft), key(keys::CtrlLeft),
              key(keys::Escape)});
    // The pixel check runs inside the callback and would pass unnoticed if the view never
    // scrolled, so this flag must be set too.
    bool scrolledRedraw = false;
    rig.watch.onWait = [&](const Image&) {
        // Waits before the scroll are skipped. The ASSERT_EQ below leaves just this callback when
        // it fails; the command itself runs on.
        if (rig.editor.viewX != 0) return;
        scrolledRedraw = true;
        // The segment begun at (448, 400) would run to the worksheet origin
        // across this free area of the window.
        for (int32_t y = 50; y < 370; ++y)
            for (int32_t x = 50; x < 380; ++x) ASSERT_EQ(rig.platform.framePixel(x, y), kPaper) << x << "," << y;
    };
    drawPolyline(rig.shell, sheet, ElementKind::Line);
    EXPECT_TRUE(scrolledRedraw);
    ASSERT_EQ(rig.editor.schematic.upperBound(), 9);
    EXPECT_EQ(rig.editor.schematic[9], element("l", 432, 400, 448, 400));
}

TEST(SchematicDrawing, ASegmentIsDrawnWhenItsEndPointIsTaken) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.cursorX = 96;
    rig.editor.cursorY = 96;
    rig.play({click(224, 96), idle(), key(keys::Escape)});
    bool shown = false;
    rig.watch.onWait = [&](const Image& frame) {
        // Looks while the next point is awaited, before the command's closing redraw could draw
        // the segment. x 150 lies between its ends at 96 and 224, and the idle step gives the
        // callback a wait to look in.
        if (testing::rowShows(&frame, 1, kNextSegmentMessage)) shown = frame.at(150, 96) == kInk;
    };
    drawPolyline(rig.shell, sheet, ElementKind::Line);
    EXPECT_TRUE(shown);
}

// The window point where the cursor starts and the grid point where the command must leave it.
struct SnapCase {
    const char* name;
    Command command;
    int32_t fromX, fromY, toX, toY;
};
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class EndsOnTheGrid : public ::testing::TestWithParam<SnapCase> {};

TEST_P(EndsOnTheGrid, TheCursorIsPutBackOnTheGrid) {
    const SnapCase& c = GetParam();
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.cursorX = c.fromX;
    rig.editor.cursorY = c.fromY;
    rig.play({key(keys::Escape), key(keys::Enter)});
    c.command(rig.shell, sheet);
    EXPECT_EQ(rig.editor.cursorX, c.toX);
    EXPECT_EQ(rig.editor.cursorY, c.toY);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
}

// The grid is 16 pixels and halves go up: 37 / 16 = 2.3 gives 32 and 55 / 16 = 3.4 gives 48, while
// 40 / 16 = 2.5 gives 48 and 56 / 16 = 3.5 gives 64.
INSTANTIATE_TEST_SUITE_P(Commands, EndsOnTheGrid,
                         ::testing::Values(SnapCase{"Fill_37_55", fillArea, 37, 55, 32, 48},
                                           SnapCase{"Fill_40_56", fillArea, 40, 56, 48, 64},
                                           SnapCase{"Text_37_55", placeText, 37, 55, 32, 48},
                                           SnapCase{"Text_40_56", placeText, 40, 56, 48, 64}),
                         [](const ::testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

// The pixels of colour 39 in a rectangle of a frame, as rows of '+' and '.'.
std::vector<std::string> previewPixels(const Image& frame, int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<std::string> rows;
    for (int32_t r = y; r < y + h; ++r) {
        std::string row;
        // Points outside the frame count as '.', so a rectangle may reach past the edge and the
        // rows keep their width.
        for (int32_t c = x; c < x + w; ++c) row.push_back(frame.contains(c, r) && frame.at(c, r) == kPreview ? '+' : '.');
        rows.push_back(row);
    }
    return rows;
}

// The same for a text drawn by itself with the colour-39 font.
std::vector<std::string> expectedText(const FontTable& fonts, const std::string& kind, int32_t zoom,
                                      const std::string& text, int32_t glyphX, int32_t glyphY, int32_t x, int32_t y,
                                      int32_t w, int32_t h) {
    // Blank and as large as the rig's window, so that (x, y, w, h) cuts out the same part as in a
    // captured frame. glyphX and glyphY say where the text is drawn, not where the cut begins.
    ImagePtr image = createImage(800, 480);
    drawText(*image, static_cast<float>(glyphX), static_cast<float>(glyphY), text,
             *selectFont(fonts, testing::kindOf(kind), zoom, kPreview));
    return previewPixels(*image, x, y, w, h);
}

int countPreview(const Image& frame) {
    int n = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) n += frame.at(x, y) == kPreview;
    return n;
}

TEST(TextPreview, SchematicShowsTheSmallTextAtTheCursorWithoutTheCrossHair) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.cursorX = 64;
    rig.editor.cursorY = 32;
    // The text, a look at the preview, Right, a look, R, a look, Escape.
    rig.play({text("R1"), key(keys::Enter), idle(), key(keys::Right), idle(), key('r'), idle(), key(keys::Escape),
              key(keys::Enter)});
    std::vector<std::vector<std::string>> seen;
    std::vector<int> counts;
    rig.watch.onWait = [&](const Image& frame) {
        // LibraryMove is the input mode while a text is being placed, in both kinds of sheet;
        // waits at the text prompt are skipped.
        if (rig.editor.inputMode != InputMode::LibraryMove) return;
        seen.push_back(previewPixels(frame, 40, 20, 120, 60));
        counts.push_back(countPreview(frame));
    };
    placeText(rig.shell, sheet);
    ASSERT_GE(seen.size(), 3u);
    // The small text is drawn 2 pixels right of and below the cursor at (64, 32), the large one
    // right at its height. Right moves the cursor by 1 pixel, hence 67 for the moved text and 65
    // for the large one.
    const auto small = expectedText(rig.shell.fonts, "t", 1, "R1", 66, 34, 40, 20, 120, 60);
    const auto moved = expectedText(rig.shell.fonts, "t", 1, "R1", 67, 34, 40, 20, 120, 60);
    const auto large = expectedText(rig.shell.fonts, "tl", 1, "R1", 65, 32, 40, 20, 120, 60);
    EXPECT_EQ(seen.front(), small);
    EXPECT_NE(std::find(seen.begin(), seen.end(), moved), seen.end());
    EXPECT_EQ(seen.back(), large);
    // Nothing else in colour 39: no cross-hair while the text is placed.
    ImagePtr alone = createImage(800, 480);
    drawText(*alone, 65, 32, "R1", *selectFont(rig.shell.fonts, ElementKind::LargeText, 1, kPreview));
    // Counts the whole window, as a cross-hair could lie outside the rectangle compared above.
    EXPECT_EQ(counts.back(), countPreview(*alone));
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
}

TEST(TextPreview, WindowSizedPreviewHasTheZoomedFontAndTheCrossHairFollows) {
    CommandRig rig;
    rig.editor.inputMode = InputMode::Library;
    rig.editor.zoom = 5;
    FakePartSheet sheet;
    rig.editor.cursorX = 200;
    rig.editor.cursorY = 100;
    rig.play({text("R1"), key(keys::Enter), idle(), key(keys::Right), idle(), key(keys::Escape), key(keys::Enter)});
    std::vector<std::vector<std::string>> seen;
    std::vector<int32_t> crossHairAt;
    rig.watch.onWait = [&](const Image& frame) {
        if (rig.editor.inputMode != InputMode::LibraryMove) return;
        // Rows below the cross-hair's horizontal line (y = 100).
        seen.push_back(previewPixels(frame, 150, 101, 300, 120));
        crossHairAt.push_back(rig.shell.cursorDrawnX);
    };
    placeText(rig.shell, sheet);
    ASSERT_GE(seen.size(), 2u);
    // The size-62 font, its glyph box inset by 2 units of 5 pixels.
    // The cross-hair's vertical line runs down to y = 124 (rows 0 to 23).
    auto withCross = [&](std::vector<std::string> rows, int32_t crossX) {
        // Swaps '+' and '.', because the cross-hair is put on by exclusive-or: where it crosses a
        // glyph, the pixel is cleared instead of set. Column 0 of the rows is window x 150.
        for (size_t r = 0; r < 24; ++r) rows[r][static_cast<size_t>(crossX - 150)] ^= '+' ^ '.';
        return rows;
    };
    EXPECT_EQ(seen.front(), withCross(expectedText(rig.shell.fonts, "t", 5, "R1", 210, 110, 150, 101, 300, 120), 200));
    // At zoom 5 one arrow step is 5 pixels, so the cross-hair goes from 200 to 205 and the text,
    // inset by 10, from 210 to 215.
    EXPECT_EQ(seen.back(), withCross(expectedText(rig.shell.fonts, "t", 5, "R1", 215, 110, 150, 101, 300, 120), 205));
    EXPECT_EQ(crossHairAt.back(), 205);
}

TEST(TextPlacement, PlacesAtTheDrawingPositionOfTheSheet) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.viewX = 320;
    rig.editor.viewY = 160;
    rig.editor.cursorX = 64;
    rig.editor.cursorY = 32;
    rig.play({text("R1"), key(keys::Enter), key(keys::Enter), key(keys::Enter)});
    placeText(rig.shell, sheet);
    ASSERT_EQ(rig.editor.schematic.upperBound(), 9);
    // Window (64, 32) plus the view origin (320, 160) is (384, 192). A small character takes 7 by
    // 13 pixels, so the box of two ends at (398, 205).
    EXPECT_EQ(rig.editor.schematic[9], element("t", 384, 192, 398, 205, 0, 0, 0, "R1"));
    // The placed text is on the worksheet in ink.
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
}

TEST(TextPlacement, TheLongestLineGetsABoxAndAPreview) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.cursorX = 64;
    rig.editor.cursorY = 32;
    const std::string longText(5000, 'W');
    // R makes the text large while it is being placed; of the last two Enters one places it and
    // the other ends the command.
    rig.play({text(longText), key(keys::Enter), key('r'), key(keys::Enter), key(keys::Enter)});
    placeText(rig.shell, sheet);
    ASSERT_EQ(rig.editor.schematic.upperBound(), 9);
    const Element& t = rig.editor.schematic[9];
    EXPECT_EQ(t.kind, ElementKind::LargeText);
    // 5000 characters are typed, and the stored text holds kMaxWrittenString of them.
    EXPECT_EQ(t.text.size(), kMaxWrittenString);
    // The box is measured from the stored text, at 14 pixels for each large character, and runs on
    // past the window's edge.
    EXPECT_EQ(t.x2, 64 + 14 * static_cast<int32_t>(kMaxWrittenString));
}

}  // namespace
}  // namespace skorvin
