// The drawing and text commands of library edit mode, run from the mode's
// own table on the real part sheet: the question before the first change of
// a part, positions in part units at zoom 5, the exact elements drawn, and
// the text preview at its zoomed size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "library_rig.h"
#include "render/fonts.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::element;
using testing::LibraryRig;
using testing::rowShows;
using testing::Snapshot;

const char kQuestion[] = "Are you sure you want to modify R1?";
const char kHeader[] = "Handle:R1   Name:resistor   Group:passive";

// Library edit mode with its table bound to a part sheet, the drawing
// fonts, and R1 holding one junction at its origin; the cursor on the
// origin (80, 80).
struct DrawRig : LibraryRig {
    PartSheet sheet;
    CommandTable table = libraryCommands(sheet);

    DrawRig() {
        loadFonts();
        addPart("R1", "resistor", "passive", {element("j", 0, 0)});
        editor.cursorX = 80;
        editor.cursorY = 80;
    }
    // The command of a letter, as the library command loop runs it.
    void run(char letter) {
        editor.cmdKey = std::string(1, letter);
        const Command* command = table.find(static_cast<unsigned char>(letter));
        ASSERT_NE(command, nullptr) << letter;
        (*command)(shell);
    }
    // Fetches a part with G, as the user does.
    void get(const std::string& handle) {
        type({answer(handle)});
        run('G');
    }
    // How often the status line showed the question (for any part) at a
    // wait.
    int questionsSeen() const {
        int n = 0;
        for (const std::string& s : watch.statuses) n += s.rfind("Are you sure you want to modify ", 0) == 0;
        return n;
    }
};

// One command of each family, with keys that make it do its work on R1
// (a junction at the origin, the cursor there) and what R1 holds afterwards.
struct FamilyCase {
    const char* name;
    char letter;
    std::vector<ScriptItem> work;
    std::vector<Element> after;
    const char* statusAtEnd;
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

const Element kJunction = element("j", 0, 0);

const FamilyCase kFamilies[] = {
    {"Line", 'L', {key(keys::Right), key(keys::Enter), key(keys::Escape)}, {kJunction, element("l", 0, 0, 1, 0)},
     kHeader},
    {"Bus", 'B', {key(keys::Right), key(keys::Enter), key(keys::Escape)}, {kJunction, element("b", 0, 0, 1, 0)},
     kHeader},
    {"DashedLine", 'D', {key(keys::Right), key(keys::Enter), key(keys::Escape)},
     {kJunction, element("d", 0, 0, 1, 0)}, kHeader},
    {"Arc", 'A', {key(keys::Right), key(keys::Right), key(keys::Right), key(keys::Enter), key(keys::Enter)},
     {kJunction, element("c", 0, 0, 0, 0, 3)}, kHeader},
    {"Fill", 'F', {key(keys::Right), key(keys::Enter)}, {kJunction, element("f", 1, 0)}, kHeader},
    {"Junction", 'J', {key(keys::Enter), key(keys::Escape)}, {kJunction, kJunction}, kHeader},
    {"Undo", 'U', {}, {}, "The last element has been undone! "},
    {"Text", 'T', {answer("R1"), key(keys::Enter), answer("")},
     {kJunction, element("t", 0, 0, 14, 13, 0, 0, 0, "R1")}, kHeader},
    {"Pick", 'P', {key(keys::Enter), key(keys::Enter), key('m'), key(keys::Right), key(keys::Enter)},
     {element("j", 1, 0, 1, 0)}, kHeader},
};

class LibraryGuard : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(LibraryGuard, ALowerCaseYAgreesOnceForAllLaterCommands) {
    const FamilyCase& c = GetParam();
    DrawRig rig;
    rig.get("R1");
    ASSERT_FALSE(rig.editor.modifyConfirmed);
    rig.type({key('y')});
    rig.type(c.work);
    rig.run(c.letter);
    EXPECT_EQ(rig.questionsSeen(), 1);
    EXPECT_TRUE(rig.editor.modifyConfirmed);
    EXPECT_EQ(rig.elementsOf(1), c.after);
    EXPECT_TRUE(rig.status(c.statusAtEnd)) << rig.row(1);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.platform.scriptDone());
    // The next command goes straight to work: a question would take the
    // first key of the work as its answer, or run the script dry.
    rig.editor.library[1].elements.clear();
    rig.editor.library[1].elements.append(kJunction);
    rig.editor.cursorX = 80;
    rig.editor.cursorY = 80;
    rig.type(c.work);
    rig.run(c.letter);
    EXPECT_EQ(rig.elementsOf(1), c.after);
    EXPECT_EQ(rig.questionsSeen(), 1);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST_P(LibraryGuard, ARefusalChangesNothingAndTheNextCommandAsksAgain) {
    const FamilyCase& c = GetParam();
    DrawRig rig;
    rig.get("R1");
    rig.type({key('n')});
    rig.run(c.letter);
    EXPECT_EQ(rig.elementsOf(1), std::vector<Element>{kJunction});
    EXPECT_FALSE(rig.editor.modifyConfirmed);
    // U leaves the question on the status line; the others show the part
    // with its header again.
    EXPECT_TRUE(rig.status(c.letter == 'U' ? kQuestion : kHeader)) << rig.row(1);
    EXPECT_TRUE(rig.platform.scriptDone());
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    // Asked again, refused again (a command that did not ask would wait for
    // keys the script does not hold).
    rig.type({key(keys::Enter)});
    rig.run(c.letter);
    EXPECT_EQ(rig.elementsOf(1), std::vector<Element>{kJunction});
    EXPECT_TRUE(rig.platform.scriptDone());
    // And agreed with a capital Y.
    rig.type({key('Y')});
    rig.type(c.work);
    rig.run(c.letter);
    EXPECT_EQ(rig.elementsOf(1), c.after);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST_P(LibraryGuard, AskedAgainAfterGButNotForAPartJustMadeWithCOrN) {
    const FamilyCase& c = GetParam();
    DrawRig rig;
    rig.addPart("C1", "capacitor", "passive");
    rig.get("R1");
    rig.type({key('y')});
    rig.run('U');  // a change agreed to
    ASSERT_TRUE(rig.editor.library[1].elements.empty());
    ASSERT_TRUE(rig.editor.modifyConfirmed);
    // G fetches another part: asked again (refused).
    rig.get("c1");
    ASSERT_EQ(rig.editor.currentPart, 2);
    EXPECT_FALSE(rig.editor.modifyConfirmed);
    rig.type({key('x')});
    rig.run(c.letter);
    EXPECT_TRUE(rig.platform.scriptDone());
    EXPECT_EQ(rig.questionsSeen(), 2);
    // G R1 again, given back its junction, and C copies it to R2: the copy
    // is changed without a question.
    rig.get("R1");
    rig.editor.library[1].elements.append(kJunction);
    rig.type({answer("R2"), answer(""), answer("")});
    rig.run('C');
    ASSERT_EQ(rig.editor.currentPart, 3);
    rig.editor.cursorX = 80;
    rig.editor.cursorY = 80;
    rig.type(c.work);
    rig.run(c.letter);
    EXPECT_EQ(rig.elementsOf(3), c.after);
    EXPECT_TRUE(rig.platform.scriptDone());
    // N makes a new, empty part: not asked either.
    rig.type({answer("R3"), answer(""), answer("")});
    rig.run('N');
    ASSERT_EQ(rig.editor.currentPart, 4);
    rig.editor.library[4].elements.append(kJunction);
    rig.type(c.work);
    rig.run(c.letter);
    EXPECT_EQ(rig.elementsOf(4), c.after);
    EXPECT_TRUE(rig.platform.scriptDone());
    EXPECT_EQ(rig.questionsSeen(), 2);
}

INSTANTIATE_TEST_SUITE_P(Commands, LibraryGuard, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

TEST(LibraryDrawing, WithoutACurrentPartNoCommandDoesAnything) {
    DrawRig rig;
    for (const FamilyCase& c : kFamilies) {
        const int presents = rig.platform.presentCount();
        rig.run(c.letter);
        EXPECT_EQ(rig.platform.presentCount(), presents) << c.name;
    }
    EXPECT_EQ(rig.elementsOf(1), std::vector<Element>{kJunction});
}

// The cursor at window (125, 100) at zoom 5 is part point (9, 4).
struct PositionCase {
    const char* name;
    char letter;
    std::vector<ScriptItem> keys;
    Element last;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class LibraryDrawingPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(LibraryDrawingPosition, CursorAt125By100IsPartPoint9By4) {
    const PositionCase& c = GetParam();
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.editor.cursorX = 125;
    rig.editor.cursorY = 100;
    rig.type(c.keys);
    rig.run(c.letter);
    ASSERT_EQ(rig.editor.library[1].elements.upperBound(), 2);
    EXPECT_EQ(rig.editor.library[1].elements[2], c.last);
    EXPECT_TRUE(rig.platform.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LibraryDrawingPosition,
    ::testing::Values(
        PositionCase{"JunctionByEnter", 'J', {key(keys::Enter), key(keys::Escape)}, element("j", 9, 4)},
        PositionCase{"JunctionByAClickNearBy", 'J', {click(127, 98), key(keys::Escape)}, element("j", 9, 4)},
        PositionCase{"LineStart", 'L', {key(keys::Down), key(keys::Enter), key(keys::Escape)},
                     element("l", 9, 4, 9, 5)},
        PositionCase{"ArcCentre", 'A', {key(keys::Up), key(keys::Enter), key(keys::Enter)},
                     element("c", 9, 4, 0, 0, 1)},
        PositionCase{"Fill", 'F', {key(keys::Enter)}, element("f", 9, 4)},
        PositionCase{"TextAnchor", 'T', {answer("ab"), key(keys::Enter), answer("")},
                     element("t", 9, 4, 23, 17, 0, 0, 0, "ab")}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

TEST(LibraryDrawing, ATwoSegmentPolylineByClicksEachSegmentShownInInkWhenTaken) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.editor.library[1].elements.clear();
    // Seen at the wait after the first segment was taken.
    uint8_t firstSegment = 0, secondSegment = 0;
    rig.watch.onWait = [&](const Image& frame) {
        if (rig.platform.frame() && rowShows(&frame, 1, "Drawing next segment... ") && !firstSegment) {
            firstSegment = frame.at(160, 80);
            secondSegment = frame.at(240, 160);
        }
    };
    // From the origin to part (32, 0), then (32, 32), then a second click on
    // the last point ends the polyline.
    rig.type({click(240, 80), click(242, 238), click(240, 240)});
    rig.run('L');
    EXPECT_TRUE(rig.sawStatus("Drawing line... "));
    EXPECT_EQ(rig.elementsOf(1), (std::vector<Element>{element("l", 0, 0, 32, 0), element("l", 32, 0, 32, 32)}));
    EXPECT_EQ(firstSegment, kInk);
    EXPECT_NE(secondSegment, kInk);
    EXPECT_EQ(rig.pixel(240, 160), kInk);  // the final display shows both
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    EXPECT_EQ(rig.platform.stepsLeft(), 1u);  // the last release comes after the end
}

TEST(LibraryDrawing, BusThenEscapeKeepsOnlyTheFinishedSegment) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.type({key(keys::CtrlRight), key(keys::Enter), key(keys::Down), key(keys::Escape)});
    rig.run('B');
    EXPECT_EQ(rig.elementsOf(1), (std::vector<Element>{kJunction, element("b", 0, 0, 16, 0)}));
}

TEST(LibraryDrawing, AnArcByClicksInPartUnits) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.editor.library[1].elements.clear();
    rig.editor.cursorX = 130;  // centre: part (10, 10)
    rig.editor.cursorY = 130;
    // First point straight above the centre: radius 10, start angle pi / 2;
    // the end point to its left: pi.
    rig.type({click(131, 79), click(80, 130)});
    rig.run('A');
    EXPECT_TRUE(rig.sawStatus("Radius (and arc start point) "));
    EXPECT_TRUE(rig.sawStatus("Arc end point, or enter for full circle "));
    ASSERT_EQ(rig.editor.library[1].elements.upperBound(), 1);
    const Element& a = rig.editor.library[1].elements[1];
    EXPECT_EQ(a, element("a", 10, 10, 0, 0, 10, 1.5707964f, 3.1415927f));
    // Drawn enlarged: the quarter from the top to the left, not the rest.
    EXPECT_EQ(rig.pixel(95, 95), kInk);
    EXPECT_NE(rig.pixel(165, 165), kInk);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
}

TEST(LibraryDrawing, AnArcBelowTheCentreStartsAtThreeQuarters) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.editor.library[1].elements.clear();
    rig.editor.cursorX = 130;
    rig.editor.cursorY = 130;
    rig.type({click(130, 180), click(180, 130)});
    rig.run('A');
    ASSERT_EQ(rig.editor.library[1].elements.upperBound(), 1);
    EXPECT_EQ(rig.editor.library[1].elements[1], element("a", 10, 10, 0, 0, 10, 4.712389f, 0.0f));
}

TEST(LibraryDrawing, FillTakesThePointUnderTheCursorAndLeavesTheCursorWhereItIs) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.editor.cursorX = 87;  // 17.4 and 18.6 part units from the window's corner
    rig.editor.cursorY = 93;
    rig.type({key(keys::Enter)});
    rig.run('F');
    EXPECT_TRUE(rig.sawStatus("Fill. Use Undo if by mistake you filled the entire universe! "));
    EXPECT_EQ(rig.elementsOf(1), (std::vector<Element>{kJunction, element("f", 1, 3)}));
    // Not put back on the 16-pixel grid, as schematic drawing mode does.
    EXPECT_EQ(rig.editor.cursorX, 87);
    EXPECT_EQ(rig.editor.cursorY, 93);
    EXPECT_EQ(rig.shell.cursorDrawnX, 87);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    // Escape stores nothing and leaves the cursor as well.
    rig.type({key(keys::Escape)});
    rig.run('F');
    EXPECT_EQ(rig.editor.library[1].elements.upperBound(), 2);
    EXPECT_EQ(rig.editor.cursorX, 87);
}

TEST(LibraryDrawing, UndoOnAnEmptyPartReportsAndLeavesItEmpty) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.run('U');
    EXPECT_TRUE(rig.editor.library[1].elements.empty());
    rig.run('U');
    EXPECT_TRUE(rig.editor.library[1].elements.empty());
    EXPECT_TRUE(rig.status("The last element has been undone! ")) << rig.row(1);
}

// The pixels where two frames differ, below the status line.
std::vector<std::pair<int32_t, int32_t>> difference(const Snapshot& a, const Snapshot& b) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 16; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) out.emplace_back(x, y);
    return out;
}

// The pixels a font's glyphs cover when a text is drawn at (x, y).
std::vector<std::pair<int32_t, int32_t>> glyphPixels(const Image& font, const std::string& text, int32_t x,
                                                      int32_t y, int32_t width, int32_t height) {
    ImagePtr image = createImage(width, height);
    drawText(*image, static_cast<float>(x), static_cast<float>(y), text, font);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t py = 16; py < height; ++py)
        for (int32_t px = 0; px < width; ++px)
            if (image->at(px, py) != 0) out.emplace_back(px, py);
    return out;
}

struct PreviewCase {
    const char* name;
    std::vector<ScriptItem> resize;  // R presses before Enter
    int fontSize;                    // size index: 3 is the size-62 font, 4 the size-139 one
    int32_t inset;                   // where the glyphs start, in part units from the anchor
    Element placed;
};
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class LibraryTextPreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(LibraryTextPreview, ShowsTheTextAtItsZoomedSizeWhereItWillBeDrawn) {
    const PreviewCase& c = GetParam();
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.editor.library[1].elements.clear();
    rig.editor.cursorX = 200;  // part (24, 24)
    rig.editor.cursorY = 200;
    // Frames: the prompt just before the preview, the preview shown (the
    // last at its message), and the part shown again with the placed text.
    const std::string placing = "Now place R1. Use R to resize. ";
    Snapshot beforePreview, preview, afterPlacing;
    bool placed = false;
    rig.watch.onWait = [&](const Image& frame) {
        if (rowShows(&frame, 1, "Enter text: R1")) beforePreview = Snapshot(frame);
        else if (rowShows(&frame, 1, placing)) preview = Snapshot(frame);
        else if (!placed && preview.width > 0 && rowShows(&frame, 1, "Enter text: ")) {
            afterPlacing = Snapshot(frame);
            placed = true;
        }
    };
    rig.type({answer("R1")});
    rig.type(c.resize);
    rig.type({idle(), key(keys::Enter), answer("")});
    rig.run('T');
    ASSERT_TRUE(placed);
    ASSERT_EQ(rig.elementsOf(1), std::vector<Element>{c.placed});
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);

    // The preview put by exclusive-or changes exactly the glyph pixels of the
    // enlarged font at the cursor, and the placed text is drawn on the same
    // pixels.
    const Image* font = rig.shell.fonts.get(c.fontSize, FontTable::Loaded);
    ASSERT_NE(font, nullptr);
    const int32_t at = 200 + c.inset * 5;
    const auto glyphs = glyphPixels(*font, "R1", at, at, 800, 480);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(difference(beforePreview, preview), glyphs);
    EXPECT_EQ(difference(beforePreview, afterPlacing), glyphs);
    EXPECT_EQ(preview.at(glyphs.front().first, glyphs.front().second),
              beforePreview.at(glyphs.front().first, glyphs.front().second) ^ kPreview);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LibraryTextPreview,
    ::testing::Values(PreviewCase{"SmallTextAtTheSize62Font", {}, 3, 2, element("t", 24, 24, 38, 37, 0, 0, 0, "R1")},
                      PreviewCase{"LargeTextAfterRAtTheSize139Font",
                                  {key('r')},
                                  4,
                                  0,
                                  element("tl", 24, 24, 52, 51, 0, 0, 0, "R1")},
                      PreviewCase{"RTwiceIsSmallAgain",
                                  {key('R'), key('r')},
                                  3,
                                  2,
                                  element("t", 24, 24, 38, 37, 0, 0, 0, "R1")}),
    [](const ::testing::TestParamInfo<PreviewCase>& info) { return std::string(info.param.name); });

TEST(LibraryText, ThePreviewFollowsTheArrowKeysByWholeUnitsWithTheCrossHair) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.editor.library[1].elements.clear();
    rig.editor.cursorX = 200;
    rig.editor.cursorY = 200;
    Snapshot moved;
    rig.watch.onWait = [&](const Image& frame) {
        if (rowShows(&frame, 1, "Now place ")) moved = Snapshot(frame);
    };
    rig.type({answer("R1"), idle(), key(keys::Right), idle(), key(keys::Enter), answer("")});
    rig.run('T');
    ASSERT_GT(moved.width, 0);
    EXPECT_EQ(rig.elementsOf(1), std::vector<Element>{element("t", 25, 24, 39, 37, 0, 0, 0, "R1")});
    EXPECT_EQ(rig.shell.cursorDrawnX, 205);
    // After one step right the glyphs lie five pixels further right over the
    // grid, and nothing of them is left at the old place.
    drawLibraryGrid(rig.shell);
    const Snapshot grid(*rig.platform.frame());
    const Image* font = rig.shell.fonts.get(3, FontTable::Loaded);
    ASSERT_NE(font, nullptr);
    const auto now = glyphPixels(*font, "R1", 215, 210, 800, 480);
    const auto before = glyphPixels(*font, "R1", 210, 210, 800, 480);
    ASSERT_FALSE(now.empty());
    for (const auto& [x, y] : now) ASSERT_EQ(moved.at(x, y), grid.at(x, y) ^ kPreview) << x << ',' << y;
    for (const auto& p : before) {
        if (std::find(now.begin(), now.end(), p) == now.end()) {
            ASSERT_EQ(moved.at(p.first, p.second), grid.at(p.first, p.second)) << p.first << ',' << p.second;
        }
    }
    // The cross-hair is at the new cursor, on its lower arm.
    EXPECT_EQ(moved.at(205, 185), grid.at(205, 185) ^ kPreview);
    EXPECT_EQ(moved.at(200, 185), grid.at(200, 185));
}

TEST(LibraryText, EscapeInAnEmptyPartLeavesItEmpty) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.editor.library[1].elements.clear();
    rig.type({answer("R1"), key(keys::Escape)});
    rig.run('T');
    EXPECT_TRUE(rig.sawStatus("Now place R1. Use R to resize. "));
    EXPECT_TRUE(rig.editor.library[1].elements.empty());
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_TRUE(rig.status(kHeader)) << rig.row(1);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(LibraryText, TextsPlacedBeforeAnEscapeStay) {
    DrawRig rig;
    rig.editor.currentPart = 1;
    rig.editor.modifyConfirmed = true;
    rig.type({answer("a`"), key(keys::Enter), answer("b"), key(keys::Escape)});
    rig.run('T');
    EXPECT_EQ(rig.elementsOf(1),
              (std::vector<Element>{kJunction, element("t", 0, 0, 14, 13, 0, 0, 0, std::string("a\xEA"))}));
}

}  // namespace
}  // namespace skorvin
