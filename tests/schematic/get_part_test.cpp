// G: fetching a part by handle and placing it in its eight orientations.
#include "schematic/get_part.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "canvas/grid.h"
#include "pick_rig.h"
#include "shell/input.h"

namespace skorvin {
namespace {

using namespace script;
using testing::WatchedRig;
using testing::element;

// A 32 x 16 resistor-like part: its outline and one diagonal, so that every
// orientation draws differently.
std::vector<Element> resistorDrawing() {
    // The diagonal starts in one corner only. The box is either 32 x 16 or 16 x 32 and the marked
    // corner can be any of the four, which gives eight distinct pictures; the bare outline would
    // give only two.
    return {element("l", 0, 0, 32, 0), element("l", 32, 0, 32, 16), element("l", 32, 16, 0, 16),
            element("l", 0, 16, 0, 0), element("l", 0, 0, 8, 8)};
}

// Takes the two opposite corners of the box as it lies on the worksheet, so a quarter turn has to
// be written with the sides already swapped.
Element placed(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int orientation, const std::string& handle) {
    return element("p", x1, y1, x2, y2, orientation, 0, 0, handle);
}

struct LibraryEntry {
    // The spelling here is the one a placed element carries, whatever case the handle was typed
    // in.
    std::string handle;
    int32_t width;
    int32_t height;
};

// One run of G with the cursor starting at (100, 200): a library, a view and a script go in, and
// the elements added behind the frame and one status message are expected to come out.
struct GetPartCase {
    std::string name;
    std::vector<LibraryEntry> library;
    // The worksheet point at the window's top left corner. With (320, 160) the cursor at (100,
    // 200) places at (420, 360).
    int32_t viewX = 0, viewY = 0;
    std::vector<ScriptItem> keys;         // typed after G started
    std::vector<Element> placements;      // appended after the frame
    // It only has to appear at some time during the run. The cases that turn the part expect
    // kRotateOrPlace although a placement follows it.
    std::string status;                   // a message the status line showed
};
// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of its raw bytes.
void PrintTo(const GetPartCase& c, std::ostream* os) { *os << c.name; }

const std::vector<LibraryEntry> kResistor = {{"RES", 32, 16}};
// Answers the handle prompt. An empty reply becomes a bare Enter, which ends G without a preview.
std::vector<ScriptItem> typed(const std::string& reply) { return {text(reply), key(keys::Enter)}; }
// The left script is taken by value, so appending to it leaves the caller's vector as it was.
std::vector<ScriptItem> operator+(std::vector<ScriptItem> a, const std::vector<ScriptItem>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<ScriptItem> repeat(int n, const ScriptItem& item) { return std::vector<ScriptItem>(n, item); }

// Placements follow from the start (100, 200): odd orientations add 32 x 16 and even ones 16 x 32,
// so one R gives the far corner (116, 232). Movement snaps to 16 pixels: the drag of 31 right and
// 16 up moves the preview by 32 and 16 to (132, 184), while an arrow key goes to the next grid
// line, 100 to 112 and 200 to 208, and not a full 16 on. A script that places or previews must end
// with Escape or the right button, because G goes on offering the same part after each placement.
const GetPartCase kCases[] = {
    {"OrientationOneFillsTheBoxAsDrawn", kResistor, 0, 0,
     typed("RES") + std::vector<ScriptItem>{key(keys::Enter), key(keys::Escape)},
     {placed(100, 200, 132, 216, 1, "RES")}, kPlaceAnotherPart},
    {"OneRTurnsTheBoxAQuarter", kResistor, 0, 0,
     typed("RES") + std::vector<ScriptItem>{key('R'), key(keys::Enter), key(keys::Escape)},
     {placed(100, 200, 116, 232, 2, "RES")}, kRotateOrPlace},
    {"EightRPressesComeBackToOrientationOne", kResistor, 0, 0,
     typed("RES") + repeat(8, key('r')) + std::vector<ScriptItem>{key(keys::Enter), key(keys::Escape)},
     {placed(100, 200, 132, 216, 1, "RES")}, kRotateOrPlace},
    {"ANinthRGivesOrientationTwo", kResistor, 0, 0,
     typed("RES") + repeat(9, key('R')) + std::vector<ScriptItem>{key(keys::Enter), key(keys::Escape)},
     {placed(100, 200, 116, 232, 2, "RES")}, kRotateOrPlace},
    {"TheViewOriginIsAddedToThePlacementPoint", kResistor, 320, 160,
     typed("RES") + std::vector<ScriptItem>{key(keys::Enter), key(keys::Escape)},
     {placed(420, 360, 452, 376, 1, "RES")}, kPlaceAnotherPart},
    {"ALowerCaseHandleFindsThePartAndKeepsItsSpelling", kResistor, 0, 0,
     typed("res") + std::vector<ScriptItem>{key(keys::Enter), key(keys::Escape)},
     {placed(100, 200, 132, 216, 1, "RES")}, kPlaceAnotherPart},
    {"TwoPlacementsKeepTheOrientation", kResistor, 0, 0,
     typed("RES") + std::vector<ScriptItem>{key('R'), key(keys::Enter), key(keys::Enter), key(keys::Escape)},
     {placed(100, 200, 116, 232, 2, "RES"), placed(100, 200, 116, 232, 2, "RES")}, kPlaceAnotherPart},
    {"EscapeAtOncePlacesNothing", kResistor, 0, 0, typed("RES") + std::vector<ScriptItem>{key(keys::Escape)}, {},
     kRotateOrPlace},
    {"TheRightButtonEnds", kResistor, 0, 0, typed("RES") + std::vector<ScriptItem>{moveTo(300, 300), press(300, 300, 2)}, {},
     kRotateOrPlace},
    {"AClickWithoutMovementPlacesAtTheCursorNotThePointer", kResistor, 0, 0,
     typed("RES") + std::vector<ScriptItem>{click(517, 333), key(keys::Escape)},
     {placed(100, 200, 132, 216, 1, "RES")}, kPlaceAnotherPart},
    {"ADragMovesThePreviewByTheSnappedDistance", kResistor, 0, 0,
     typed("RES") + std::vector<ScriptItem>{drag(500, 300, 531, 284), key(keys::Escape)},
     {placed(132, 184, 164, 200, 1, "RES")}, kPlaceAnotherPart},
    {"ArrowKeysStepOnTheGrid", kResistor, 0, 0,
     typed("RES") + std::vector<ScriptItem>{key(keys::Right), key(keys::Down), key(keys::Enter), key(keys::Escape)},
     {placed(112, 208, 144, 224, 1, "RES")}, kPlaceAnotherPart},
    {"AnUnknownHandleIsReportedAsTyped", kResistor, 0, 0, typed("cap"), {}, "There is no cap in the library!"},
    {"AnEmptyReplyEndsAtOnce", kResistor, 0, 0, typed(""), {}, kGetWhichSymbol},
    {"OfTwoPartsWithOneHandleTheLaterIsTaken", {{"RES", 32, 16}, {"Res", 48, 32}}, 0, 0,
     typed("RES") + std::vector<ScriptItem>{key(keys::Enter), key(keys::Escape)},
     {placed(100, 200, 148, 232, 1, "Res")}, kPlaceAnotherPart},
};

class GetPartTest : public ::testing::TestWithParam<GetPartCase> {};

TEST_P(GetPartTest, PlacesTheExpectedElements) {
    const GetPartCase& c = GetParam();
    WatchedRig rig;
    // Each entry gets the same drawing whatever its size. The expected boxes come from width and
    // height alone, so the 48 x 32 entry ends at (148, 232).
    for (const LibraryEntry& e : c.library) rig.addPart(e.handle, e.width, e.height, resistorDrawing());
    rig.editor.viewX = c.viewX;
    rig.editor.viewY = c.viewY;
    // Neither coordinate is a multiple of 16, so a case without movement shows that placing by
    // itself does not snap to the grid.
    rig.cursorAt(100, 200);
    // The script has to be queued before getPart runs, since getPart reads its input from it and
    // returns only when the command ends.
    rig.play(c.keys);
    // A full copy taken before the command, to compare the frame's elements with afterwards.
    const Schematic before = rig.editor.schematic;

    getPart(rig.shell);

    // A key left over would mean that G ended earlier than the case expects.
    EXPECT_TRUE(rig.platform.scriptDone());
    // Elements count from 1 and the frame takes the first 8, so this is also the index of the last
    // placement. It is an ASSERT because the loops below index up to that element.
    ASSERT_EQ(rig.editor.schematic.upperBound(), 8 + static_cast<int>(c.placements.size()));
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(rig.editor.schematic[i], before[i]);
    for (size_t i = 0; i < c.placements.size(); ++i)
        EXPECT_EQ(rig.editor.schematic[9 + static_cast<int>(i)], c.placements[i]) << "placement " << i + 1;
    EXPECT_TRUE(rig.showedStatus(c.status)) << c.status;
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
    // The cross-hair is back at the cursor.
    EXPECT_EQ(rig.frame().at(rig.editor.cursorX, rig.editor.cursorY - 20), kPreview);
    // The shell's record of where it drew the cross-hair must follow the cursor, also in the cases
    // that moved the preview.
    EXPECT_EQ(rig.shell.cursorDrawnX, rig.editor.cursorX);
    EXPECT_EQ(rig.shell.cursorDrawnY, rig.editor.cursorY);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GetPartTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GetPartCase>& info) { return info.param.name; });

TEST(GetPart, TheUnknownHandleMessageStaysVisibleWithTheCrossHair) {
    WatchedRig rig;
    rig.addPart("RES", 32, 16, resistorDrawing());
    rig.cursorAt(400, 240);
    rig.play({text("cap"), key(keys::Enter), idle()});
    getPart(rig.shell);
    EXPECT_TRUE(testing::rowShows(&rig.frame(), 1, "There is no cap in the library!"));
    EXPECT_EQ(rig.frame().at(400, 220), kPreview);
    EXPECT_EQ(rig.editor.schematic.upperBound(), 8);
}

// The preview pictures of a 4 x 2 part: its top edge and left edge.
TEST(GetPart, ThePreviewIsOnePixelLargerThanTheOrientedBox) {
    WatchedRig rig;
    // Parts are numbered from 1 in the order they are added: L is part 1 and RES part 2 in the
    // calls below.
    rig.addPart("L", 4, 2, {element("l", 0, 0, 4, 0), element("l", 0, 0, 0, 2)});
    rig.addPart("RES", 32, 16, resistorDrawing());
    using test::toGrid;
    // A line covers both its end pixels, so an edge from 0 to 4 is five pixels long and the 4 x 2
    // part needs a 5 x 3 picture.
    EXPECT_EQ(toGrid(*buildPartPreview(rig.shell, 1, 1), kPreview), (test::Grid{
                                                                       "#####",
                                                                       "#....",
                                                                       "#....",
                                                                   }));
    // A quarter turn clockwise: the top edge becomes the right edge.
    EXPECT_EQ(toGrid(*buildPartPreview(rig.shell, 1, 2), kPreview), (test::Grid{
                                                                       "###",
                                                                       "..#",
                                                                       "..#",
                                                                       "..#",
                                                                       "..#",
                                                                   }));
    // Odd orientations keep the sides, 32 + 1 by 16 + 1; even ones swap them to 17 x 33.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        ImagePtr preview = buildPartPreview(rig.shell, 2, orientation);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->width, orientation % 2 ? 33 : 17) << orientation;
        EXPECT_EQ(preview->height, orientation % 2 ? 17 : 33) << orientation;
    }
}

TEST(GetPart, DamagedPartSizesGiveNoOrABoundedPreview) {
    WatchedRig rig;
    rig.addPart("NEG", -5, 16);
    // Each side fits in 32 bits, and so does the far corner at 2'000'000'200, just below the limit
    // of 2'147'483'647.
    rig.addPart("HUGE", 2'000'000'000, 2'000'000'000);
    // A negative side yields a null preview, so callers have to test the pointer before drawing.
    EXPECT_FALSE(buildPartPreview(rig.shell, 1, 1));
    ImagePtr huge = buildPartPreview(rig.shell, 2, 1);
    ASSERT_TRUE(huge);
    // Each side is held at 4096 pixels, so a damaged size cannot ask for a picture of billions of
    // pixels.
    EXPECT_EQ(huge->width, 4096);
    EXPECT_EQ(huge->height, 4096);
    // Placing them still works and keeps the far corner within range.
    rig.cursorAt(100, 200);
    // One script serves two runs of G: the first ends at the first Escape, and the second reads on
    // from "neg".
    rig.play({text("HUGE"), key(keys::Enter), key(keys::Enter), key(keys::Escape), text("neg"), key(keys::Enter),
              key('R'), key(keys::Enter), key(keys::Escape)});
    getPart(rig.shell);
    getPart(rig.shell);
    ASSERT_EQ(rig.editor.schematic.upperBound(), 10);
    EXPECT_EQ(rig.editor.schematic[9], placed(100, 200, 2'000'000'100, 2'000'000'200, 1, "HUGE"));
    // NEG is placed although it has no preview. R swaps its sides to 16 and -5, so the far corner
    // is (100 + 16, 200 - 5), above the starting corner.
    EXPECT_EQ(rig.editor.schematic[10], placed(100, 200, 116, 195, 2, "NEG"));
}

// After a placement the part stands out: drawn in 36 under the preview in
// 39, the window shows 36 xor 39 = 3 on its lines until the next movement.
TEST(GetPart, ThePlacedPartShowsUnderThePreviewUntilTheNextMove) {
    WatchedRig rig;
    rig.addPart("RES", 32, 16, resistorDrawing());
    // On the grid this time, so that Right moves the preview by exactly 16 pixels.
    rig.cursorAt(96, 192);
    // The frames are kept because the states of interest are gone by the time getPart returns.
    rig.watch.keepFrames();
    rig.play({text("RES"), key(keys::Enter), idle(), key(keys::Enter), idle(), key(keys::Right), idle(),
              key(keys::Escape)});
    getPart(rig.shell);
    // Finds the first kept frame whose status row shows the message, or null if none does. The
    // pointer is borrowed from rig.watch.frames and is valid only as long as that frame is kept
    // there.
    auto frameWhere = [&](const std::string& status) -> const Image* {
        for (size_t i = 0; i < rig.watch.frames.size(); ++i)
            if (testing::rowShows(rig.watch.frames[i].get(), 1, status)) return rig.watch.frames[i].get();
        return nullptr;
    };
    const Image* shown = frameWhere(kRotateOrPlace);
    ASSERT_TRUE(shown);
    // The preview alone: its top edge in 39, no cross-hair.
    EXPECT_EQ(shown->at(96 + 16, 192), kPreview);
    // The point 20 above the cursor lies on the cross-hair's arm, so a blank pixel here shows that
    // it is hidden.
    EXPECT_EQ(shown->at(96, 192 - 20), 0);
    const Image* placedFrame = frameWhere(kPlaceAnotherPart);
    ASSERT_TRUE(placedFrame);
    // One point each on the top edge, the right edge and the diagonal, so the whole drawing is
    // checked and not just its outline.
    EXPECT_EQ(placedFrame->at(96 + 16, 192), kPlacing ^ kPreview);
    EXPECT_EQ(placedFrame->at(96 + 32, 192 + 8), kPlacing ^ kPreview);
    EXPECT_EQ(placedFrame->at(96 + 4, 192 + 4), kPlacing ^ kPreview);
    // After Right: the placed part in ink, the preview 16 pixels on.
    const Image& moved = *rig.watch.frames.back();
    // The preview's corner is now (112, 192). (128, 200) is on the placed part's right edge but on
    // no line of the preview, (128, 192) is on the top edges of both, and (144, 200) is on the
    // preview's right edge alone.
    EXPECT_EQ(moved.at(128, 200), kInk);
    EXPECT_EQ(moved.at(128, 192), kInk ^ kPreview);
    EXPECT_EQ(moved.at(144, 200), kPreview);
}

// The preview's corner takes the cross-hair's place for the edge tests of
// the cursor keys: at the right edge the view scrolls instead of the
// preview walking off the window.
TEST(GetPart, AtTheWindowEdgeTheArrowKeysScrollTheView) {
    WatchedRig rig;
    rig.addPart("RES", 32, 16, resistorDrawing());
    // Two grid steps short of 800 and 480, so the third press in each direction has to scroll.
    rig.cursorAt(768, 448);
    // Right from 768 goes to 784, then to 800 (784 < 800 - 15), then the
    // view scrolls; the same downwards.
    rig.play({text("RES"), key(keys::Enter), key(keys::Right), key(keys::Right), key(keys::Right), key(keys::Down),
              key(keys::Down), key(keys::Down), key(keys::Enter), key(keys::Escape)});
    getPart(rig.shell);
    EXPECT_EQ(rig.editor.cursorX, 800);
    EXPECT_EQ(rig.editor.cursorY, 480);
    EXPECT_EQ(rig.editor.viewX, 16);
    EXPECT_EQ(rig.editor.viewY, 16);
    ASSERT_EQ(rig.editor.schematic.upperBound(), 9);
    // The cursor plus the scrolled view: 800 + 16 and 480 + 16, then 32 x 16 for the far corner.
    EXPECT_EQ(rig.editor.schematic[9], placed(816, 496, 848, 512, 1, "RES"));
}

TEST(GetPart, ATerminationRequestWhilePlacingRestoresTheInputMode) {
    WatchedRig rig;
    rig.addPart("RES", 32, 16, resistorDrawing());
    rig.cursorAt(100, 200);
    rig.play({text("RES"), key(keys::Enter), key(keys::Enter), terminate()});
    // The exception leaves getPart in the middle of placing, so the input mode has to be put back
    // on that way out too and not only after Escape.
    EXPECT_THROW(getPart(rig.shell), TerminationRequest);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
    // The part placed before the request stays in the schematic.
    EXPECT_EQ(rig.editor.schematic.upperBound(), 9);
}

}  // namespace
}  // namespace skorvin
