// P in library edit mode on the real part sheet: areas picked in part
// units, the ghost that follows the cursor by two exclusive-or puts, the
// drag rounding, copies, kills and the end of the command.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "library_rig.h"
#include "render/render.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using namespace script;
using testing::element;
using testing::LibraryRig;
using testing::rowShows;
using testing::Snapshot;

const char kHeader[] = "Handle:R1   Name:resistor   Group:passive";

// R1: a line from the origin, a junction at (10, 10) and a line from (20,
// 20) to (30, 30); the change agreed to, the cursor on the origin.
struct PickRig : LibraryRig {
    PartSheet sheet;
    CommandTable table = libraryCommands(sheet);

    PickRig() {
        addPart("R1", "resistor", "passive",
                {element("l", 0, 0, 16, 0), element("j", 10, 10), element("l", 20, 20, 30, 30)});
        editor.currentPart = 1;
        editor.modifyConfirmed = true;
        editor.cursorX = 80;
        editor.cursorY = 80;
    }
    void pick() {
        editor.cmdKey = "P";
        (*table.find('P'))(shell);
    }
};

struct KillCase {
    const char* name;
    std::vector<ScriptItem> keys;
    std::vector<std::string> kinds;  // of R1's three slots afterwards
    const char* message;             // "" for none
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class LibraryPickKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(LibraryPickKill, AreasInPartUnitsAndKilledElementsKeepTheirSlots) {
    const KillCase& c = GetParam();
    PickRig rig;
    rig.type(c.keys);
    rig.pick();
    const List<Element>& list = rig.editor.library[1].elements;
    ASSERT_EQ(list.upperBound(), 3);
    std::vector<std::string> kinds;
    for (int i = 1; i <= 3; ++i) kinds.push_back(kindCode(list[i].kind));
    EXPECT_EQ(kinds, c.kinds);
    // A killed element keeps its place and its fields; only its kind is gone.
    EXPECT_EQ(list[3].x2, 30);
    EXPECT_EQ(list[2].x1, 10);
    EXPECT_TRUE(rig.sawStatus("First corner of area to select? "));
    EXPECT_TRUE(rig.sawStatus("Second corner of area to select?           "));
    EXPECT_TRUE(rig.sawStatus("Select more elements, or Move, Copy, Kill! "));
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    const std::string message = c.message;
    if (message.empty()) {
        EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    } else {
        // The message stands alone on the status line, over the grid.
        EXPECT_EQ(rig.row(1, 42), message + std::string(42 - message.size(), '~'));
    }
    EXPECT_TRUE(rig.platform.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Areas, LibraryPickKill,
    ::testing::Values(
        // Part (-1, -1) to (11, 11): the first line and the junction.
        KillCase{"TheFirstLineAndTheJunction",
                 {click(75, 75), click(135, 135), key('k')},
                 {"", "", "l"},
                 "Those poor elements have been killed!"},
        KillCase{"CornersGivenBottomRightFirst",
                 {click(135, 135), click(75, 75), key('K')},
                 {"", "", "l"},
                 "Those poor elements have been killed!"},
        // Part (29, 29) to (31, 31): only the second end point of a line.
        KillCase{"ALineByItsSecondEndPoint",
                 {click(225, 225), click(235, 235), key(keys::Delete)},
                 {"l", "j", ""},
                 "That poor element has been killed!"},
        // Part (10, 10) to (12, 14), the second corner by arrow keys: the
        // junction on the area's corner is inside.
        KillCase{"AJunctionOnTheCornerOfTheArea",
                 {click(130, 130), key(keys::Right), key(keys::Right), key(keys::Down), key(keys::Down),
                  key(keys::Down), key(keys::Down), key(keys::Enter), key('k')},
                 {"l", "", "l"},
                 "That poor element has been killed!"},
        KillCase{"TwoAreasOverTheSameElementListItOnce",
                 {click(125, 125), click(135, 135), click(120, 120), click(140, 140), key('k')},
                 {"l", "", "l"},
                 "That poor element has been killed!"},
        KillCase{"AnEmptyAreaKillsNothing", {click(300, 300), click(310, 310), key('k')}, {"l", "j", "l"}, ""}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

TEST(LibraryPick, TheSelectionIsHighlightedOverThePart) {
    PickRig rig;
    Snapshot selected;
    rig.watch.onWait = [&](const Image& frame) {
        if (rowShows(&frame, 1, "Select more elements")) selected = Snapshot(frame);
    };
    rig.type({click(75, 75), click(135, 135), key(keys::Escape)});
    rig.pick();
    ASSERT_GT(selected.width, 0);
    EXPECT_EQ(selected.at(120, 80), kPreview);  // the first line
    EXPECT_EQ(selected.at(130, 130), kPreview);  // the junction
    EXPECT_EQ(selected.at(200, 200), kInk);      // the line from (20, 20): not picked
    EXPECT_EQ(rig.pixel(120, 80), kInk);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
}

// The ghost of the selection drawn as M draws it: colour 39 where the
// window shows the elements.
ImagePtr ghostOf(PickRig& rig, const std::vector<int>& selection) {
    ImagePtr ghost = createImage(rig.editor.windowWidth, rig.editor.windowHeight);
    for (int i : selection)
        drawPartElement(rig.editor, renderEnv(rig.shell), 1, i, 80, 80, 1, kPreview, Target(*ghost));
    return ghost;
}

// `base` with `ghost` put on it by exclusive-or at (dx, dy).
Snapshot withGhost(const Snapshot& base, const Image& ghost, int32_t dx, int32_t dy) {
    Snapshot out = base;
    for (int32_t y = 0; y < base.height; ++y)
        for (int32_t x = 0; x < base.width; ++x) {
            const int32_t gx = x - dx, gy = y - dy;
            if (ghost.contains(gx, gy)) out.pixels[static_cast<size_t>(y) * base.width + x] ^= ghost.at(gx, gy);
        }
    return out;
}

TEST(LibraryPick, MoveByArrowKeysPutsTheGhostAtTheNewPlaceAndLeavesNothingAtTheOld) {
    PickRig rig;
    // Frames at the waits while moving: the first right after M, then one
    // after each step.
    std::vector<Snapshot> moving;
    rig.watch.onWait = [&](const Image& frame) {
        if (rowShows(&frame, 1, "Moving... ")) moving.emplace_back(frame);
    };
    // Part (9, 9) to (32, 32): the junction and the second line; the cursor
    // ends on (240, 240).
    rig.type({click(125, 125), click(240, 240), key('m'), key(keys::Right), key(keys::Right), key(keys::Right),
              key(keys::Enter)});
    const ImagePtr ghost = ghostOf(rig, {2, 3});
    rig.pick();
    ASSERT_EQ(moving.size(), 4u);
    const Snapshot& afterM = moving[0];
    // After M: grid, the part in ink, the selection in colour 48, no ghost
    // and no cross-hair.
    EXPECT_EQ(afterM.at(120, 80), kInk);
    EXPECT_EQ(afterM.at(130, 130), kMoving);
    EXPECT_EQ(afterM.at(200, 200), kMoving);
    EXPECT_EQ(afterM.at(240, 220), kGridLine);  // where the cross-hair's arm was
    for (int step = 1; step <= 3; ++step)
        EXPECT_TRUE(moving[step] == withGhost(afterM, *ghost, 5 * step, 0)) << "step " << step;
    // Enter moves both by three units; the rest stays.
    EXPECT_EQ(rig.elementsOf(1), (std::vector<Element>{element("l", 0, 0, 16, 0), element("j", 13, 10, 3, 0),
                                                       element("l", 23, 20, 33, 30)}));
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    EXPECT_EQ(rig.editor.cursorX, 255);  // not put back on a grid
    EXPECT_EQ(rig.pixel(145, 130), kInk);  // the junction drawn at its new place
}

TEST(LibraryPick, AMoveWhileTheCursorIsOffTheZoomGridUsesTheRoundedUnits) {
    PickRig rig;
    rig.editor.library[1].elements.clear();
    rig.editor.library[1].elements.append(element("j", 3, 3));
    rig.editor.cursorX = 96;  // 19.2 units: part point 3
    rig.editor.cursorY = 96;
    // Picked by Enter where the cursor is; one drag step of five pixels to
    // the right, then the release applies the move.
    rig.type({key(keys::Enter), key(keys::Enter), key('M'), drag(96, 96, 101, 96)});
    rig.pick();
    // The drag put the cursor on (100, 95): 20 and 19 units, one to the right
    // of the reference point (19, 19).
    EXPECT_EQ(rig.editor.cursorX, 100);
    EXPECT_EQ(rig.editor.cursorY, 95);
    EXPECT_EQ(rig.elementsOf(1), std::vector<Element>{element("j", 4, 3, 1, 0)});
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.platform.scriptDone());
}

struct DragCase {
    const char* name;
    int32_t zoom, cursorX, cursorY, dragDX, dragDY;
    int32_t wantX, wantY;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class LibraryPickDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(LibraryPickDrag, TheCursorLandsOnTheUnitJustBelowTheHalf) {
    const DragCase& c = GetParam();
    LibraryRig rig;
    PartSheet sheet;
    rig.editor.zoom = c.zoom;
    rig.editor.cursorX = c.cursorX;
    rig.editor.cursorY = c.cursorY;
    rig.shell.pointer.dragDX = c.dragDX;
    rig.shell.pointer.dragDY = c.dragDY;
    sheet.moveSelectionCursor(rig.shell, keys::DragStep);
    EXPECT_EQ(rig.editor.cursorX, c.wantX);
    EXPECT_EQ(rig.editor.cursorY, c.wantY);
}

// cursor := zoom * floor((cursor + drag + zoom / 2.1) / zoom), per axis.
INSTANTIATE_TEST_SUITE_P(
    Steps, LibraryPickDrag,
    ::testing::Values(DragCase{"OnTheGridOneUnitEachWay", 5, 100, 100, 5, -5, 105, 95},
                      DragCase{"OffTheGridBothAxesSnap", 5, 96, 96, 5, 0, 100, 95},
                      DragCase{"TwoPixelsAboveAUnitRoundDownThreeUp", 5, 87, 93, 5, 5, 90, 100},
                      DragCase{"AtZoom2AnExactHalfRoundsDown", 2, 0, 0, 1, 3, 0, 2},
                      DragCase{"BelowZero", 5, -7, 0, -5, 0, -10, 0},
                      DragCase{"AtZoom1TheDragItself", 1, 10, 10, 3, -2, 13, 8}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST(LibraryPick, CopiesAreAppendedToThePartEachOffsetFromThePickedElements) {
    PickRig rig;
    uint8_t newCopy = 0;
    rig.watch.onWait = [&](const Image& frame) {
        if (!newCopy && rowShows(&frame, 1, "Place another copy, or escape. ")) newCopy = frame.at(167, 80);
    };
    // Part (-1, -1) to (1, 1): the first line; the cursor ends on (85, 85).
    rig.type({click(75, 75), click(85, 85), key('c'), key(keys::Right), key(keys::Right), key(keys::Enter),
              key(keys::Right), key(keys::Enter), key(keys::Down), key(keys::Enter), key(keys::Escape)});
    rig.pick();
    EXPECT_TRUE(rig.sawStatus("Copying... "));
    EXPECT_EQ(rig.elementsOf(1),
              (std::vector<Element>{element("l", 0, 0, 16, 0), element("j", 10, 10), element("l", 20, 20, 30, 30),
                                    element("l", 2, 0, 18, 0), element("l", 3, 0, 19, 0),
                                    element("l", 3, 1, 19, 1)}));
    EXPECT_EQ(newCopy, kMoving);  // the copy just placed, in colour 48
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    EXPECT_EQ(rig.pixel(167, 80), kInk);
}

TEST(LibraryPick, EscapeWhileMovingLeavesEverythingWhereItWas) {
    PickRig rig;
    rig.type({click(125, 125), click(135, 135), key('m'), key(keys::Right), key(keys::Down), key(keys::Escape)});
    rig.pick();
    EXPECT_EQ(rig.elementsOf(1), (std::vector<Element>{element("l", 0, 0, 16, 0), element("j", 10, 10),
                                                       element("l", 20, 20, 30, 30)}));
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    // Nothing of the ghost is left: the window is the part shown afresh.
    const Snapshot ended(*rig.platform.frame());
    showPart(rig.shell, true);
    EXPECT_TRUE(ended == Snapshot(*rig.platform.frame()));
}

TEST(LibraryPick, TheEndShowsThePartWithItsHeaderInTheIdleInputMode) {
    PickRig rig;
    std::vector<InputMode> modes;
    rig.watch.onWait = [&](const Image&) {
        if (modes.empty() || modes.back() != rig.editor.inputMode) modes.push_back(rig.editor.inputMode);
    };
    rig.type({click(75, 75), click(85, 85), key('m'), key('C'), key(keys::Enter), key('m'), key(keys::Enter)});
    rig.pick();
    EXPECT_EQ(modes, (std::vector<InputMode>{InputMode::Library, InputMode::LibraryMove, InputMode::LibraryCopy,
                                             InputMode::LibraryMove}));
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    // The copy placed at no offset, then the move by no offset.
    EXPECT_EQ(rig.editor.library[1].elements.upperBound(), 4);
}

TEST(LibraryPick, ARefusedChangeOnlyShowsThePartAgain) {
    PickRig rig;
    rig.editor.modifyConfirmed = false;
    rig.type({key('n')});
    rig.pick();
    EXPECT_TRUE(rig.sawStatus("Are you sure you want to modify R1?"));
    EXPECT_FALSE(rig.sawStatus("First corner"));
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.platform.scriptDone());
}

}  // namespace
}  // namespace skorvin

namespace skorvin {
namespace {

// While the selection follows the cursor no cross-hair is on the window, yet
// the edge tests of the arrow keys see the cursor where it is: Ctrl+Right
// stops at the last multiple of 16 x zoom in the window (800), not one step
// past it.
TEST(LibraryPickEdge, AMovedSelectionStopsAtTheWindowEdge) {
    PickRig rig;  // 800 x 480, zoom 5: Ctrl steps of 80 pixels
    std::vector<ScriptItem> keys = {key(keys::Enter), key(keys::CtrlRight), key(keys::CtrlDown), key(keys::Enter),
                                    key('m')};
    for (int i = 0; i < 12; ++i) keys.push_back(key(keys::CtrlRight));
    for (int i = 0; i < 8; ++i) keys.push_back(key(keys::CtrlDown));
    keys.push_back(key(keys::Enter));
    rig.type(keys);
    rig.pick();
    EXPECT_EQ(rig.editor.cursorX, 800);
    EXPECT_EQ(rig.editor.cursorY, 480);
    // M was pressed at (160, 160): the line moved by (800 - 160) / 5 units.
    const Element& line = rig.editor.library[1].elements[1];
    EXPECT_EQ(line.x1, 128);
    EXPECT_EQ(line.y1, 64);
}

}  // namespace
}  // namespace skorvin

namespace skorvin {
namespace {

// E and R after P in a part: E edits the one picked text as on the
// Schematic, its box fitted in part units; a part holds no placed parts,
// so R changes nothing.
struct InPlaceCase {
    const char* name;
    std::vector<ScriptItem> keys;  // after the area (-1, -1)-(11, 11)
    std::vector<Element> expected;
};
void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

const Element kLabel = element("t", 0, 0, 14, 13, 0, 0, 0, "R1");

class LibraryPickInPlace : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(LibraryPickInPlace, ChangesThePickedTextWhereItLies) {
    const InPlaceCase& c = GetParam();
    PickRig rig;
    rig.editor.library[1].elements.clear();
    rig.editor.library[1].elements.append(kLabel);
    rig.editor.library[1].elements.append(element("l", 0, 20, 16, 20));
    std::vector<ScriptItem> keys = {click(75, 75), click(135, 135)};
    keys.insert(keys.end(), c.keys.begin(), c.keys.end());
    rig.type(keys);
    rig.pick();
    EXPECT_TRUE(rig.platform.scriptDone());
    EXPECT_EQ(rig.elementsOf(1), c.expected);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LibraryPickInPlace,
    ::testing::Values(InPlaceCase{"EEditsTheText",
                                  {key('e'), text("0"), key(keys::Enter), key(keys::Escape)},
                                  {element("t", 0, 0, 21, 13, 0, 0, 0, "R10"), element("l", 0, 20, 16, 20)}},
                      InPlaceCase{"EscapeAtThePromptKeepsIt",
                                  {key('E'), text("0"), key(keys::Escape), key(keys::Escape)},
                                  {kLabel, element("l", 0, 20, 16, 20)}},
                      InPlaceCase{"RChangesNothing",
                                  {key('r'), key(keys::Escape)},
                                  {kLabel, element("l", 0, 20, 16, 20)}}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skorvin
