// The Schematic as a target list: drawing position, start and end of a
// command, cursor steps, the input modes and drawing one element.
#include <gtest/gtest.h>

#include "model/frame.h"
#include "platform/platform.h"
#include "schematic/schematic_sheet.h"
#include "sheet_rig.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using testing::CommandRig;
using testing::element;

// Drives a SchematicSheet over the rig's editor and scripted platform, then reads back editor
// fields, shell cursor fields and frame pixels. Each test builds its own rig, so no state passes
// between tests; it sets the view and cursor first, because the sheet's calls work from them. The
// worksheet frame takes list places 1 to 8, so the first element a test appends is number 9.
// Cursor checks probe the point 10 pixels above the centre, which lies on the upper arm: kPreview
// there means the cross is drawn, kPaper means it is not.
TEST(SchematicSheet, DrawsOnTheSchematicFromTheFirstElementAfterTheFrame) {
    CommandRig rig;
    SchematicSheet sheet;
    EXPECT_TRUE(sheet.hasTarget(rig.shell));
    // Addresses are compared, so edits made through the sheet must reach the editor's own list and
    // not a copy.
    EXPECT_EQ(&sheet.elements(rig.shell), &rig.editor.schematic);
    const SheetRules& rules = sheet.rules();
    EXPECT_EQ(rules.firstEditable, 9);
    EXPECT_FALSE(rules.reportsEveryUndo);
    EXPECT_EQ(rules.inputModes.idle, InputMode::Schematic);
    // The first flag chooses copying over moving, the second the variant for texts.
    EXPECT_EQ(movingInputMode(rules, false, false), InputMode::SchematicMove);
    EXPECT_EQ(movingInputMode(rules, true, false), InputMode::SchematicCopy);
    EXPECT_EQ(movingInputMode(rules, false, true), InputMode::SchematicMoveText);
    EXPECT_EQ(movingInputMode(rules, true, true), InputMode::SchematicCopyText);
}

TEST(SchematicSheet, PositionsAreTheCursorPlusTheViewOrigin) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.viewX = 160;
    rig.editor.viewY = 32;
    rig.editor.cursorX = 64;
    rig.editor.cursorY = 48;
    // 160 + 64 = 224 and 32 + 48 = 80. On the schematic the reference position equals the drawing
    // position.
    EXPECT_EQ(sheet.cursorToSheet(rig.shell), (SheetPoint{224, 80}));
    EXPECT_EQ(sheet.cursorToReference(rig.shell), (SheetPoint{224, 80}));
}

TEST(SchematicSheet, PositionsSaturateInsteadOfOverflowing) {
    CommandRig rig;
    SchematicSheet sheet;
    // Adding 100 to INT32_MAX, or -100 to INT32_MIN, does not fit in int32_t, so each sum has to
    // stop at its own end of the range.
    rig.editor.viewX = INT32_MAX;
    rig.editor.cursorX = 100;
    rig.editor.viewY = INT32_MIN;
    rig.editor.cursorY = -100;
    EXPECT_EQ(sheet.cursorToSheet(rig.shell), (SheetPoint{INT32_MAX, INT32_MIN}));
}

// One ending of a command: the cursor before it, the kind of finish, and the cursor expected in
// the editor and on the screen.
struct SnapCase {
    int32_t fromX, fromY;
    SheetFinish how;
    int32_t toX, toY;
};

void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.fromX << "," << c.fromY; }

class FinishPutsTheCursor : public ::testing::TestWithParam<SnapCase> {};

TEST_P(FinishPutsTheCursor, WhereTheCommandLeavesIt) {
    const SnapCase& c = GetParam();
    CommandRig rig;
    SchematicSheet sheet;
    // Starts away from the idle mode, so that the check after a Pick proves the mode was really
    // set back.
    rig.editor.inputMode = InputMode::SchematicMoveText;
    rig.editor.cursorX = c.fromX;
    rig.editor.cursorY = c.fromY;
    sheet.finish(rig.shell, c.how);
    EXPECT_EQ(rig.editor.cursorX, c.toX);
    EXPECT_EQ(rig.editor.cursorY, c.toY);
    // The drawn position has to agree with the editor's, because the next cursor move erases the
    // cross at the place recorded here.
    EXPECT_EQ(rig.shell.cursorDrawnX, c.toX);
    EXPECT_EQ(rig.shell.cursorDrawnY, c.toY);
    EXPECT_FALSE(rig.editor.scrolled);
    // The cursor cross is on the redrawn worksheet.
    EXPECT_EQ(rig.platform.framePixel(c.toX, c.toY - 10), kPreview);
    if (c.how == SheetFinish::Pick) {
        EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
    }
}

// Snapping adds 8 and rounds down to a multiple of 16: 37 gives 45 and then 32, 55 gives 63 and
// then 48, while the halves 40 and 56 go up to 48 and 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinishPutsTheCursor,
    ::testing::Values(SnapCase{37, 55, SheetFinish::SnapToGrid, 32, 48},
                      SnapCase{40, 56, SheetFinish::SnapToGrid, 48, 64},
                      SnapCase{37, 55, SheetFinish::Plain, 37, 55},
                      // Down, Up, Right, Left: 100 -> 112 -> 96, 405 -> 416 -> 400.
                      SnapCase{405, 100, SheetFinish::Pick, 400, 96}),
    [](const ::testing::TestParamInfo<SnapCase>& info) {
        const SnapCase& c = info.param;
        const char* how = c.how == SheetFinish::SnapToGrid ? "SnapToGrid"
                          : c.how == SheetFinish::Plain    ? "Plain"
                                                           : "Pick";
        // GoogleTest wants unique names of letters, digits and underscores. The coordinates keep
        // the two SnapToGrid cases apart; a negative one would bring in a minus sign and make the
        // name invalid.
        return std::string(how) + "_from_" + std::to_string(c.fromX) + "_" + std::to_string(c.fromY) + "_to_" +
               std::to_string(c.toX) + "_" + std::to_string(c.toY);
    });

TEST(SchematicSheet, SnapToGridRoundsHalvesUpAndNegativesDown) {
    EXPECT_EQ(snapToGrid16(7), 0);
    EXPECT_EQ(snapToGrid16(8), 16);
    // -9 + 8 = -1, which rounds down to -16, whereas -8 + 8 = 0 stays at 0.
    EXPECT_EQ(snapToGrid16(-9), -16);
    EXPECT_EQ(snapToGrid16(-8), 0);
    // Adding 8 would overflow here, so the result stays at the limit although that is no multiple
    // of 16.
    EXPECT_EQ(snapToGrid16(INT32_MAX), INT32_MAX);
}

TEST(SchematicSheet, BeginRedrawsWithOrWithoutTheCursorAndUndoDrawsNothing) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.cursorX = 400;
    rig.editor.cursorY = 240;
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::WithCursor));
    EXPECT_EQ(rig.platform.framePixel(400, 230), kPreview);
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::WithoutCursor));
    EXPECT_EQ(rig.platform.framePixel(400, 230), kPaper);
    // The frame's top line at y = 2 is drawn.
    EXPECT_EQ(rig.platform.framePixel(100, 2), kInk);
    // Counted after the two redrawing starts, so a difference could come from the Undo start
    // alone.
    const int presents = rig.platform.presentCount();
    EXPECT_TRUE(sheet.begin(rig.shell, SheetStart::Undo));
    EXPECT_EQ(rig.platform.presentCount(), presents);
}

TEST(SchematicSheet, GridStepsScrollAtTheEdgeAndRedraw) {
    CommandRig rig;
    SchematicSheet sheet;
    // With the cursor at the left edge and the view at 32, a step to the left can be made by
    // scrolling only.
    rig.editor.viewX = 32;
    rig.editor.cursorX = 0;
    rig.editor.cursorY = 240;
    // The junction at sheet x = 40 shows at 40 - 32 = 8 before the scroll and at 40 - 16 = 24
    // after it.
    rig.editor.schematic.append(element("j", 40, 100));
    sheet.begin(rig.shell, SheetStart::WithCursor);
    EXPECT_EQ(rig.platform.framePixel(8, 100), kInk);
    sheet.stepCursor(rig.shell, keys::Left, SheetStep::Grid);
    EXPECT_EQ(rig.editor.viewX, 16);
    EXPECT_EQ(rig.editor.cursorX, 0);
    // The scroll mark is already cleared when the step returns, since the step did the redraw
    // itself.
    EXPECT_FALSE(rig.editor.scrolled);
    // The worksheet was redrawn at the new view: the junction moved right.
    EXPECT_EQ(rig.platform.framePixel(24, 100), kInk);
    EXPECT_EQ(rig.platform.framePixel(8, 100), kPaper);
    sheet.stepCursor(rig.shell, keys::Right, SheetStep::Grid);
    EXPECT_EQ(rig.editor.cursorX, 16);
    EXPECT_EQ(rig.shell.cursorDrawnX, 16);
}

TEST(SchematicSheet, FineStepsMoveOnePixelAndNeverScroll) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.viewX = 32;
    rig.editor.cursorX = 0;
    rig.editor.cursorY = 240;
    // At the edge a fine step is stopped at 0, though the view would still have room to scroll.
    sheet.stepCursor(rig.shell, keys::Left, SheetStep::Fine);
    EXPECT_EQ(rig.editor.viewX, 32);
    EXPECT_EQ(rig.editor.cursorX, 0);
    sheet.stepCursor(rig.shell, keys::Right, SheetStep::Fine);
    sheet.stepCursor(rig.shell, keys::Down, SheetStep::Fine);
    EXPECT_EQ(rig.editor.cursorX, 1);
    EXPECT_EQ(rig.editor.cursorY, 241);
    EXPECT_EQ(rig.shell.cursorDrawnY, 241);
    // Keys that are not cursor keys do nothing.
    sheet.stepCursor(rig.shell, 'x', SheetStep::Fine);
    sheet.stepCursor(rig.shell, keys::Home, SheetStep::Grid);
    EXPECT_EQ(rig.editor.cursorX, 1);
    EXPECT_EQ(rig.editor.cursorY, 241);
}

TEST(SchematicSheet, DrawsOneElementWhereTheWindowShowsIt) {
    CommandRig rig;
    SchematicSheet sheet;
    rig.editor.viewX = 16;
    rig.editor.schematic.append(element("l", 26, 10, 29, 10));
    auto image = createImage(800, 480);
    // The list counts from 1 and upperBound() is the number of its last element, here the line
    // just appended.
    sheet.drawElement(rig.shell, rig.editor.schematic.upperBound(), kPreview, *image);
    // Less the view origin of 16, the line from 26 to 29 covers window columns 10 to 13, both ends
    // included.
    for (int x = 10; x <= 13; ++x) EXPECT_EQ(image->at(x, 10), kPreview) << x;
    EXPECT_EQ(image->at(9, 10), 0);
    EXPECT_EQ(image->at(14, 10), 0);
    // Indices out of range draw nothing.
    sheet.drawElement(rig.shell, 0, kPreview, *image);
    sheet.drawElement(rig.shell, 99, kPreview, *image);
}

TEST(SchematicSheet, DrawsAPlacedPartInItsOrientationAndNothingForAnUnknownHandle) {
    CommandRig rig;
    SchematicSheet sheet;
    LibraryPart part;
    // The placed element names the part as "r", so the lookup must ignore case.
    part.handle = "R";
    part.width = 40;
    part.height = 20;
    part.elements.append(element("l", 0, 10, 40, 10));
    rig.editor.library[1] = part;
    // The placed box is 20 wide and 40 high, the part's 40 by 20 with its sides exchanged. The
    // line halfway down the part, at y = 10, therefore ends up at x = 100 + 10 = 110.
    rig.editor.schematic.append(element("p", 100, 100, 120, 140, 2, 0, 0, "r"));
    rig.editor.schematic.append(element("p", 300, 100, 320, 140, 1, 0, 0, "nothere"));
    auto image = createImage(800, 480);
    sheet.drawElement(rig.shell, 9, kPlacing, *image);
    // Orientation 2 turns the line upright: (110, 100) to (110, 140).
    EXPECT_EQ(image->at(110, 100), kPlacing);
    EXPECT_EQ(image->at(110, 140), kPlacing);
    EXPECT_EQ(image->at(111, 120), 0);
    // Clears the rows first, so that any report found on row 2 would come from the next call.
    rig.shell.screen.clearScreen();
    sheet.drawElement(rig.shell, 10, kPlacing, rig.shell.screen);
    // No report on row 2: only the whole redraw reports a missing part.
    EXPECT_FALSE(testing::rowShows(rig.shell.screen.raster(), 2, "Library part"));
}

TEST(SchematicSheet, PlacesTextsWithASmallPreviewAndNoCrossHair) {
    CommandRig rig;
    SchematicSheet sheet;
    EXPECT_FALSE(sheet.rules().textPlacing.windowSizedPreview);
    EXPECT_FALSE(sheet.rules().textPlacing.crossHairFollows);
    rig.editor.cursorX = 400;
    rig.editor.cursorY = 240;
    // Appended but not yet drawn, so its ink in the frame shows that showPlacedText redraws the
    // worksheet.
    rig.editor.schematic.append(element("j", 100, 100));
    sheet.showPlacedText(rig.shell);
    EXPECT_EQ(rig.platform.framePixel(100, 100), kInk);
    EXPECT_EQ(rig.platform.framePixel(400, 230), kPaper);
}

}  // namespace
}  // namespace skorvin
