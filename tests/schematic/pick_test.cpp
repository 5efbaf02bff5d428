// P on the Schematic: picking areas, then moving, copying or killing what
// they hold, as the user does it with clicks and keys.
#include "schematic/pick.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "files/files.h"
#include "pick_rig.h"
#include "support/frame_schematics.h"
#include "schematic/schematic_sheet.h"
#include "shell/input.h"

namespace skorvin {
namespace {

using namespace script;
using testing::element;
using testing::WatchedRig;

using testing::Keys;
using testing::operator+;
using testing::area;

// The arc around (200, 200) of radius 48 from pi/2 to pi: its start point is
// (200, 152), its end point (152, 200).
const Element kArc = element("a", 200, 200, 0, 0, 48, kHalfPi, kPi);
const Element kCircle = element("c", 200, 200, 0, 0, 48);

Element shifted(Element e, int32_t dx, int32_t dy) {
    e.x1 += dx;
    e.y1 += dy;
    e.x2 += dx;
    e.y2 += dy;
    return e;
}
Element killed(Element e) {
    e.kind = ElementKind::Removed;
    return e;
}

struct PickCase {
    std::string name;
    std::vector<Element> elements;  // after the frame
    Keys keys;
    std::vector<Element> expected;  // after the frame
    std::string status;             // shown at some wait or at the end; "" for none
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

const Element kText1 = element("t", 100, 100, 128, 113, 0, 0, 0, "abcd");
const Element kText2 = element("tl", 100, 160, 128, 187, 0, 0, 0, "ab");
const Element kLine = element("l", 100, 100, 200, 200);
const Element kPart = element("p", 300, 100, 332, 116, 1, 0, 0, "RES");

const PickCase kCases[] = {
    {"AnAreaHoldingOnlyALinesSecondEndPicksTheLine",
     {kLine, element("j", 150, 150)},
     area(192, 192, 208, 208) + Keys{key('k')},
     {killed(kLine), element("j", 150, 150)},
     kKilledOne},
    {"AreasHoldingOnlyTheLowerRightCornersOfATextAndAPartPickThem",
     {kText1, kPart},
     area(128, 112, 144, 128) + area(320, 112, 336, 128) + Keys{key('K')},
     {killed(kText1), killed(kPart)},
     kKilledMany},
    {"AnArcIsNotPickedByItsCentre", {kArc}, area(192, 192, 208, 208) + Keys{key('k')}, {kArc}, kSelectMore},
    {"AnArcIsPickedByItsEndPoint", {kArc}, area(144, 192, 160, 208) + Keys{key('k')}, {killed(kArc)}, kKilledOne},
    {"AnArcIsPickedByItsStartPoint", {kArc}, area(192, 144, 208, 160) + Keys{key(keys::Delete)}, {killed(kArc)},
     kKilledOne},
    {"ACircleIsNotPickedByItsRim", {kCircle}, area(240, 192, 256, 208) + Keys{key('k')}, {kCircle}, kSelectMore},
    {"ACircleIsPickedByItsCentre", {kCircle}, area(192, 192, 208, 208) + Keys{key('k')}, {killed(kCircle)},
     kKilledOne},
    {"CornersGivenBackwardsPickTheSameRectangle",
     {element("j", 200, 200), element("j", 300, 300)},
     area(240, 240, 160, 160) + area(320, 272, 288, 320) + Keys{key('k')},
     {killed(element("j", 200, 200)), killed(element("j", 300, 300))},
     kKilledMany},
    {"ElementsExactlyOnTheBorderArePicked",
     {element("j", 192, 192), element("f", 208, 208), element("j", 209, 200)},
     area(192, 192, 208, 208) + Keys{key('k')},
     {killed(element("j", 192, 192)), killed(element("f", 208, 208)), element("j", 209, 200)},
     kKilledMany},
    {"TwoOverlappingAreasListAnElementOnce",
     {element("j", 96, 96), element("j", 144, 144)},
     area(80, 80, 160, 160) + area(128, 128, 176, 176) + Keys{key('c'), key(keys::Right), key(keys::Enter),
                                                              key(keys::Escape)},
     {element("j", 96, 96), element("j", 144, 144), shifted(element("j", 96, 96), 16, 0),
      shifted(element("j", 144, 144), 16, 0)},
     kPlaceAnotherCopy},
    {"ThreeCopiesAreOffsetFromThePickedElements",
     {element("j", 96, 96), element("l", 96, 96, 128, 96)},
     area(80, 80, 144, 112) + Keys{key('C'), key(keys::Right), key(keys::Enter), key(keys::Right), key(keys::Enter),
                                   key(keys::Down), key(keys::Enter), key(keys::Escape)},
     {element("j", 96, 96), element("l", 96, 96, 128, 96), shifted(element("j", 96, 96), 16, 0),
      element("l", 112, 96, 144, 96), shifted(element("j", 96, 96), 32, 0), element("l", 128, 96, 160, 96),
      shifted(element("j", 96, 96), 32, 16), element("l", 128, 112, 160, 112)},
     kPlaceAnotherCopy},
    {"TwoTextsMoveBySinglePixels",
     {kText1, kText2},
     area(96, 96, 112, 176) + Keys{key('m'), key(keys::Right), key(keys::Right), key(keys::Right), key(keys::Up),
                                   key(keys::Enter)},
     {shifted(kText1, 3, -1), shifted(kText2, 3, -1)},
     kMovingMessage},
    {"ALineAddedToTheTextsMakesTheMoveUseTheGrid",
     {kText1, kText2, kLine},
     area(96, 96, 112, 176) + Keys{key('m'), key(keys::Right), key(keys::Right), key(keys::Right), key(keys::Up),
                                   key(keys::Enter)},
     {shifted(kText1, 48, -16), shifted(kText2, 48, -16), shifted(kLine, 48, -16)},
     kMovingMessage},
    {"EscapeWhileMovingChangesNothing",
     {kLine, kCircle},
     area(96, 96, 208, 208) + Keys{key('M'), key(keys::Right), key(keys::Down), key(keys::Escape)},
     {kLine, kCircle},
     kMovingMessage},
    {"AMoveShiftsBothPointsOfEveryKind",
     {element("l", 100, 100, 110, 110), element("b", 100, 100, 110, 110), element("d", 100, 100, 110, 110),
      element("a", 150, 150, 7, 9, 20, 0.5f, 2.5f), element("c", 150, 150, 7, 9, 20), element("f", 120, 120, 7, 9),
      element("j", 130, 130, 7, 9), kText1, kText2, kPart},
     area(64, 64, 352, 224) + Keys{key('m'), key(keys::Right), key(keys::Down), key(keys::Down), key(keys::Enter)},
     {element("l", 116, 132, 126, 142), element("b", 116, 132, 126, 142), element("d", 116, 132, 126, 142),
      element("a", 166, 182, 23, 41, 20, 0.5f, 2.5f), element("c", 166, 182, 23, 41, 20),
      element("f", 136, 152, 23, 41), element("j", 146, 162, 23, 41), shifted(kText1, 16, 32),
      shifted(kText2, 16, 32), shifted(kPart, 16, 32)},
     kMovingMessage},
    {"AMouseDragMovesTheSelectionAndTheReleaseAppliesIt",
     {element("j", 96, 96)},
     area(80, 80, 112, 112) + Keys{key('m'), drag(400, 300, 433, 270)},
     {shifted(element("j", 96, 96), 32, -32)},
     kMovingMessage},
    {"APlacedPartWhoseHandleIsNotInTheLibraryIsStillMovedAndCopied",
     {element("p", 96, 96, 128, 112, 1, 0, 0, "GONE")},
     area(80, 80, 112, 112) + Keys{key('c'), key(keys::Down), key(keys::Enter), key('m'), key(keys::Right),
                                   key(keys::Enter)},
     {shifted(element("p", 96, 96, 128, 112, 1, 0, 0, "GONE"), 16, 0),
      shifted(element("p", 96, 96, 128, 112, 1, 0, 0, "GONE"), 0, 16)},
     kPlaceAnotherCopy},
    {"MAndCAreIgnoredWithNothingPicked",
     {element("j", 96, 96)},
     area(300, 300, 320, 320) + Keys{key('m'), key('c'), key(keys::Enter), key(keys::Escape)},
     {element("j", 96, 96)},
     kSecondCorner},
    {"AKillWithNothingPickedEndsWithoutAMessage",
     {element("j", 96, 96)},
     Keys{key('k')},
     {element("j", 96, 96)},
     kFirstCorner},
    {"MAgainStartsTheMoveOverFromTheCursor",
     {element("j", 96, 96)},
     area(80, 80, 112, 112) + Keys{key('m'), key(keys::Right), key('M'), key(keys::Down), key(keys::Enter)},
     {shifted(element("j", 96, 96), 0, 16)},
     kMovingMessage},
    {"AStretchKeepsTheOutsideEndsOfTheWiresEnteringTheArea",
     {element("j", 160, 160), element("l", 0, 160, 160, 160), element("b", 400, 160, 160, 160),
      element("d", 160, 0, 160, 160), element("l", 160, 160, 160, 400), element("l", 144, 144, 176, 176),
      element("l", 0, 300, 400, 300)},
     area(128, 128, 192, 192) + Keys{key('s'), key(keys::Right), key(keys::Down), key(keys::Enter)},
     {element("j", 176, 176, 16, 16), element("l", 0, 160, 176, 176), element("b", 400, 160, 176, 176),
      element("d", 160, 0, 176, 176), element("l", 176, 176, 160, 400), element("l", 160, 160, 192, 192),
      element("l", 0, 300, 400, 300)},
     kStretchingMessage},
    {"AStretchPullsTheWireOnALeadOfAPartThatMoves",
     {kPart, element("l", 332, 116, 500, 116), element("l", 333, 116, 500, 200)},
     area(288, 96, 304, 112) + Keys{key('S'), key(keys::Down), key(keys::Enter)},
     {shifted(kPart, 0, 16), element("l", 332, 132, 500, 116), element("l", 333, 116, 500, 200)},
     kStretchingMessage},
    {"EscapeWhileStretchingChangesNothing",
     {element("j", 160, 160), element("l", 0, 160, 160, 160)},
     area(128, 128, 192, 192) + Keys{key('s'), key(keys::Right), key(keys::Escape)},
     {element("j", 160, 160), element("l", 0, 160, 160, 160)},
     kStretchingMessage},
    {"KillWhileCopyingKillsThePickedElementsAndKeepsTheCopies",
     {element("j", 96, 96)},
     area(80, 80, 112, 112) + Keys{key('c'), key(keys::Right), key(keys::Enter), key('k')},
     {killed(element("j", 96, 96)), shifted(element("j", 96, 96), 16, 0)},
     kKilledOne},
};

class PickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickTest, ChangesTheSchematicAsTheUserAsked) {
    const PickCase& c = GetParam();
    WatchedRig rig;
    rig.addPart("RES", 32, 16, {element("l", 0, 0, 32, 16)});
    for (const Element& e : c.elements) rig.editor.schematic.append(e);
    const Schematic before = rig.editor.schematic;
    rig.cursorAt(400, 240);
    rig.play(c.keys);
    SchematicSheet sheet;

    pickArea(rig.shell, sheet);

    EXPECT_TRUE(rig.platform.scriptDone()) << rig.platform.stepsLeft() << " steps left";
    const Schematic& after = rig.editor.schematic;
    ASSERT_EQ(after.upperBound(), 8 + static_cast<int>(c.expected.size()));
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(after[i], before[i]) << "frame element " << i;
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(after[9 + static_cast<int>(i)], c.expected[i]) << "element " << 9 + i;
    EXPECT_TRUE(rig.showedStatus(c.status)) << c.status;
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
    // The cursor is back on the grid, drawn.
    EXPECT_EQ(rig.editor.cursorX % 16, 0);
    EXPECT_EQ(rig.editor.cursorY % 16, 0);
    EXPECT_EQ(rig.shell.cursorDrawnX, rig.editor.cursorX);
    EXPECT_EQ(rig.shell.cursorDrawnY, rig.editor.cursorY);
}

INSTANTIATE_TEST_SUITE_P(Journeys, PickTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

// While a stretch follows the cursor, the ghost shows each wire pulled by one
// end as it will run: from its fixed end to the moved one, not moved whole.
TEST(Stretch, TheGhostShowsTheWiresStretched) {
    WatchedRig rig;
    rig.editor.schematic.append(element("j", 160, 160));
    rig.editor.schematic.append(element("l", 160, 0, 160, 160));
    rig.cursorAt(400, 240);
    rig.watch.keepFrames();
    rig.play(area(128, 128, 192, 192) + Keys{key('s'), key(keys::Right), key(keys::Escape)});
    SchematicSheet sheet;
    pickArea(rig.shell, sheet);
    // The frame after the step: the wire runs from (160, 0) to (176, 160),
    // through (164, 40), into the dot moved to (176, 160); moved whole it
    // would pass (176, 40).
    bool stretched = false;
    for (const ImagePtr& f : rig.watch.frames)
        if (f->at(164, 40) == kPreview && f->at(176, 40) != kPreview && f->at(176, 160) == kPreview) stretched = true;
    EXPECT_TRUE(stretched);
}

// A window as large as the worksheet, so one area can cover all of it.
TEST(Pick, AnAreaOverTheWholeWorksheetNeverPicksTheFrame) {
    WatchedRig rig(1920, 1200);
    rig.editor.schematic.append(element("j", 0, 0));
    rig.editor.schematic.append(element("l", 1900, 1190, 1920, 1200));
    const Schematic before = rig.editor.schematic;
    rig.cursorAt(400, 240);
    rig.play(area(0, 0, 1919, 1199) + Keys{key('k')});
    SchematicSheet sheet;
    pickArea(rig.shell, sheet);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(rig.editor.schematic[i], before[i]);
    EXPECT_TRUE(rig.editor.schematic[9].removed());
    EXPECT_TRUE(rig.editor.schematic[10].removed());
    EXPECT_TRUE(testing::rowShows(&rig.frame(), 1, kKilledMany));
}

// The kill messages stay on the status line after the command ended; the
// array keeps its length, and a saved and re-opened schematic no longer
// holds what was killed.
TEST(Pick, KilledElementsKeepTheirSlotsAndAreGoneAfterSaveAndReopen) {
    testing::TempWorkDir dir;
    WatchedRig rig;
    rig.editor.schematicFile = "killed.sks";
    rig.editor.schematic.append(element("j", 96, 96));
    rig.editor.schematic.append(element("l", 96, 96, 128, 96));
    rig.editor.schematic.append(element("c", 300, 300, 0, 0, 20));
    rig.cursorAt(400, 240);
    rig.play(area(80, 80, 112, 112) + Keys{key('k')});
    SchematicSheet sheet;
    pickArea(rig.shell, sheet);
    EXPECT_TRUE(testing::rowShows(&rig.frame(), 1, kKilledMany));
    EXPECT_EQ(rig.editor.schematic.upperBound(), 11);

    rig.play(area(288, 288, 304, 304) + Keys{key('k')});
    pickArea(rig.shell, sheet);
    EXPECT_TRUE(testing::rowShows(&rig.frame(), 1, kKilledOne));
    EXPECT_EQ(rig.editor.schematic.upperBound(), 11);
    for (int i = 9; i <= 11; ++i) EXPECT_TRUE(rig.editor.schematic[i].removed());

    ASSERT_TRUE(writeSchematic(rig.editor));
    EXPECT_EQ(testing::readFile(dir.path() / "killed.sks"), testing::kFrame1920x1200);
    Editor reopened;
    reopened.schematicFile = "killed.sks";
    EXPECT_EQ(readSchematic(reopened), 8);
    EXPECT_EQ(reopened.schematic.upperBound(), 8);
}

// The bytes of a saved schematic after a copy and a move.
TEST(Pick, ASavedSchematicHoldsTheCopiesAndTheMovedElements) {
    testing::TempWorkDir dir;
    WatchedRig rig;
    rig.editor.schematicFile = "moved.sks";
    rig.editor.schematic.append(element("t", 100, 100, 128, 113, 0, 0, 0, "R\"1"));
    rig.editor.schematic.append(kArc);
    rig.cursorAt(400, 240);
    rig.play(area(96, 96, 208, 160) + Keys{key('c'), key(keys::Right), key(keys::Enter), key(keys::Escape)});
    SchematicSheet sheet;
    pickArea(rig.shell, sheet);
    // The text alone moves by single pixels.
    rig.play(area(96, 96, 112, 112) + Keys{key('m'), key(keys::Down), key(keys::Enter)});
    pickArea(rig.shell, sheet);
    ASSERT_TRUE(writeSchematic(rig.editor));
    const std::string bytes = testing::readFile(dir.path() / "moved.sks");
    const std::string frame = "1920,1200,12\r\n";
    ASSERT_EQ(bytes.compare(0, frame.size(), frame), 0) << bytes;
    EXPECT_EQ(bytes.substr(bytes.find("\"l\",1918")),
              "\"l\",1918,18,1918,1182,0,0,0,\"\"\r\n"
              "\"t\",100,101,128,114,0,0,0,\"R\0051\"\r\n"
              "\"a\",200,200,0,0,1.570796,3.141593,48,\"\"\r\n"
              "\"t\",116,100,144,113,0,0,0,\"R\0051\"\r\n"
              "\"a\",216,200,16,0,1.570796,3.141593,48,\"\"\r\n");
}

// What the user sees: the highlight in 39, then the picked elements in 48
// while the ghost in 39 follows the cursor over the redrawn schematic.
TEST(Pick, TheHighlightAndTheGhostShowWhatIsPicked) {
    WatchedRig rig;
    rig.editor.schematic.append(element("l", 96, 96, 128, 96));
    rig.cursorAt(400, 240);
    rig.watch.keepFrames();
    rig.play(area(80, 80, 112, 112) + Keys{idle(), key('m'), idle(), key(keys::Right), idle(), key(keys::Escape)});
    SchematicSheet sheet;
    pickArea(rig.shell, sheet);
    const Image* highlighted = nullptr;
    const Image* moving = nullptr;
    const Image* stepped = nullptr;
    for (const ImagePtr& f : rig.watch.frames) {
        if (!highlighted && testing::rowShows(f.get(), 1, kSelectMore)) highlighted = f.get();
        if (!moving && testing::rowShows(f.get(), 1, kMovingMessage)) moving = f.get();
    }
    stepped = rig.watch.frames.back().get();
    ASSERT_TRUE(highlighted && moving);
    // Off the cross-hair, whose arm at x = 112 crosses the line.
    EXPECT_EQ(highlighted->at(104, 96), kPreview);
    EXPECT_EQ(moving->at(112, 96), kMoving);
    EXPECT_EQ(moving->at(112 + 16, 96), kMoving);
    // After one step right: the line in ink where it is, the ghost 16 pixels
    // on (over the line where they overlap: 15 xor 39), no cross-hair.
    EXPECT_EQ(stepped->at(100, 96), kInk);
    EXPECT_EQ(stepped->at(120, 96), kInk ^ kPreview);
    EXPECT_EQ(stepped->at(140, 96), kPreview);
    EXPECT_EQ(stepped->at(112, 76), 0);
}

// While a selection follows the cursor the cross-hair is not drawn; the
// edge tests of the arrow keys still see the cursor where it is, so at the
// window's edge the view scrolls.
TEST(Pick, AtTheWindowEdgeAMovingSelectionScrollsTheView) {
    WatchedRig rig;
    rig.editor.schematic.append(element("j", 752, 240));
    rig.cursorAt(400, 240);
    rig.play(area(736, 224, 768, 256) + Keys{key('m'), key(keys::Right), key(keys::Right), key(keys::Right),
                                             key(keys::Enter)});
    SchematicSheet sheet;
    pickArea(rig.shell, sheet);
    // Right from 768 went to 784 and 800, then scrolled the view by 16; the
    // end of P put the cursor back on the grid inside the window (its Right
    // scrolled once more).
    EXPECT_EQ(rig.editor.schematic[9], shifted(element("j", 752, 240), 48, 0));
    EXPECT_EQ(rig.editor.viewX, 32);
    EXPECT_EQ(rig.editor.cursorX, 784);
}

// The second corner lies on the picked line, under the cross-hair's arm: the
// highlight drawn there must not leave a gap when the cross-hair moves on.
TEST(Pick, MovingTheCursorAfterAPickLeavesTheHighlightWhole) {
    WatchedRig rig;
    rig.editor.schematic.append(element("l", 96, 96, 160, 96));
    rig.cursorAt(400, 240);
    rig.play(area(80, 80, 128, 96) +
             Keys{key(keys::Down), key(keys::Down), key(keys::Down), idle(), key(keys::Escape)});
    rig.watch.keepFrames();
    SchematicSheet sheet;
    pickArea(rig.shell, sheet);
    const Image* stepped = nullptr;
    for (const ImagePtr& f : rig.watch.frames)
        if (testing::rowShows(f.get(), 1, kSelectMore)) stepped = f.get();
    ASSERT_TRUE(stepped);
    for (int32_t x = 97; x < 160; ++x) EXPECT_EQ(stepped->at(x, 96), kPreview) << "at x = " << x;
}

TEST(Pick, ATerminationRequestWhileMovingRestoresTheInputMode) {
    WatchedRig rig;
    rig.editor.schematic.append(element("j", 96, 96));
    rig.cursorAt(400, 240);
    rig.play(area(80, 80, 112, 112) + Keys{key('m'), key(keys::Right), terminate()});
    SchematicSheet sheet;
    EXPECT_THROW(pickArea(rig.shell, sheet), TerminationRequest);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
    EXPECT_EQ(rig.editor.schematic[9], element("j", 96, 96));
}

}  // namespace
}  // namespace skorvin
