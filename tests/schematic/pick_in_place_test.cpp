// P on the Schematic, changing what is picked where it lies: R turns the
// picked placed parts, E edits the one picked text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pick_rig.h"
#include "schematic/pick.h"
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

struct InPlaceCase {
    std::string name;
    std::vector<Element> elements;  // after the frame
    Keys keys;
    std::vector<Element> expected;  // after the frame
};
void PrintTo(const InPlaceCase& c, std::ostream* os) { *os << c.name; }

const Element kLine = element("l", 100, 100, 200, 200);
const Element kSmall = element("t", 100, 100, 128, 113, 0, 0, 0, "abcd");
const Element kLarge = element("tl", 100, 160, 128, 187, 0, 0, 0, "ab");

const InPlaceCase kCases[] = {
    // The area (288, 96)-(336, 128) has its grid centre at (320, 112); the
    // box's centre (316, 108) turns to (324, 104), the box becomes 16 x 32
    // with its corner at (316, 88), on the grid (320, 96).
    {"RTurnsAPartAboutTheAreasGridCentre",
     {element("p", 300, 100, 332, 116, 1, 0, 0, "RES")},
     area(288, 96, 336, 128) + Keys{key('r'), key(keys::Escape)},
     {element("p", 320, 96, 336, 128, 2, 0, 0, "RES")}},
    // Two parts side by side turn about the centre they share (144, 112):
    // one goes above it, the other below.
    {"TwoPartsTurnAboutTheCentreTheyShare",
     {element("p", 96, 96, 128, 112, 1, 0, 0, "RES"), element("p", 160, 96, 192, 112, 1, 0, 0, "RES")},
     area(80, 80, 208, 128) + Keys{key('R'), key(keys::Escape)},
     {element("p", 144, 64, 160, 96, 2, 0, 0, "RES"), element("p", 144, 128, 160, 160, 2, 0, 0, "RES")}},
    {"TheEighthOrientationGoesToTheFirstAndOtherElementsStay",
     {element("p", 96, 96, 112, 128, 8, 0, 0, "RES"), element("l", 96, 96, 112, 96)},
     area(96, 96, 112, 128) + Keys{key('r'), key(keys::Escape)},
     {element("p", 96, 96, 128, 112, 1, 0, 0, "RES"), element("l", 96, 96, 112, 96)}},
    // About the grid centre (112, 112) of the area: first to (112, 96)-(128,
    // 128), then on to (96, 112)-(128, 128).
    {"RTurnsAgainAtEveryPress",
     {element("p", 96, 96, 128, 112, 1, 0, 0, "RES")},
     area(96, 96, 128, 112) + Keys{key('r'), key('r'), key(keys::Escape)},
     {element("p", 96, 112, 128, 128, 3, 0, 0, "RES")}},
    {"RWithoutAPartPickedChangesNothing",
     {kLine},
     area(96, 96, 112, 112) + Keys{key('r'), key(keys::Escape)},
     {kLine}},
    {"RWhileMovingIsIgnored",
     {element("p", 96, 96, 128, 112, 1, 0, 0, "RES")},
     area(96, 96, 128, 112) + Keys{key('m'), key('r'), key(keys::Right), key(keys::Enter)},
     {element("p", 112, 96, 144, 112, 1, 0, 0, "RES")}},
    // E: the old text is typed already, the insertion point after it.
    {"EEditsTheOneTextPickedAndFitsItsBox",
     {kSmall},
     area(96, 96, 112, 112) + Keys{key('e'), key(keys::Backspace), key(keys::Backspace), text("xyz"),
                                   key(keys::Enter), key(keys::Escape)},
     {element("t", 100, 100, 135, 113, 0, 0, 0, "abxyz")}},
    {"ALargeTextKeepsItsSize",
     {kLarge},
     area(96, 160, 112, 176) + Keys{key('E'), key(keys::Home), text("c"), key(keys::Enter), key(keys::Escape)},
     {element("tl", 100, 160, 142, 187, 0, 0, 0, "cab")}},
    {"ABacktickTypedBecomesTheOmega",
     {kSmall},
     area(96, 96, 112, 112) + Keys{key('e'), text("`"), key(keys::Enter), key(keys::Escape)},
     {element("t", 100, 100, 135, 113, 0, 0, 0, "abcd\xea")}},
    {"EscapeAtThePromptKeepsTheText",
     {kSmall},
     area(96, 96, 112, 112) + Keys{key('e'), text("zz"), key(keys::Escape), key(keys::Escape)},
     {kSmall}},
    {"AnEmptyLineKeepsTheText",
     {kSmall},
     area(96, 96, 112, 112) + Keys{key('e'), key(keys::Home), key(keys::Delete), key(keys::Delete), key(keys::Delete),
                                   key(keys::Delete), key(keys::Enter), key(keys::Escape)},
     {kSmall}},
    {"ATextPickedWithALineIsStillTheOneText",
     {kLine, kSmall},
     area(96, 96, 112, 112) + Keys{key('e'), text("e"), key(keys::Enter), key(keys::Escape)},
     {kLine, element("t", 100, 100, 135, 113, 0, 0, 0, "abcde")}},
    // With two texts picked E does nothing: the Escape after it ends P.
    {"EWithTwoTextsPickedDoesNothing",
     {kSmall, kLarge},
     area(96, 96, 112, 176) + Keys{key('e'), key(keys::Escape)},
     {kSmall, kLarge}},
    {"EWithoutATextPickedDoesNothing", {kLine}, area(96, 96, 112, 112) + Keys{key('e'), key(keys::Escape)}, {kLine}},
    // After an edit the selection is still there for more.
    {"AfterAnEditTheSelectionMoves",
     {kSmall},
     area(96, 96, 112, 112) + Keys{key('e'), text("!"), key(keys::Enter), key('m'), key(keys::Right),
                                   key(keys::Enter)},
     {element("t", 101, 100, 136, 113, 0, 0, 0, "abcd!")}},
};

class PickInPlace : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(PickInPlace, ChangesThePickedElementsWhereTheyLie) {
    const InPlaceCase& c = GetParam();
    WatchedRig rig;
    rig.addPart("RES", 32, 16, {element("l", 0, 8, 32, 8)});
    for (const Element& e : c.elements) rig.editor.schematic.append(e);
    rig.cursorAt(400, 240);
    rig.play(c.keys);
    SchematicSheet sheet;

    pickArea(rig.shell, sheet);

    EXPECT_TRUE(rig.platform.scriptDone()) << rig.platform.stepsLeft() << " steps left";
    const Schematic& after = rig.editor.schematic;
    ASSERT_EQ(after.upperBound(), 8 + static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(after[9 + static_cast<int>(i)], c.expected[i]) << "element " << 9 + i;
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
}

INSTANTIATE_TEST_SUITE_P(Journeys, PickInPlace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<InPlaceCase>& info) { return info.param.name; });

// The prompt shows the old text after its question; once answered, the
// status line asks for more again and the edited text is highlighted.
TEST(PickInPlace, ThePromptShowsTheOldTextAndTheSelectionStaysHighlighted) {
    WatchedRig rig;
    rig.editor.schematic.append(kSmall);
    rig.cursorAt(400, 240);
    rig.watch.keepFrames();
    rig.play(area(96, 96, 112, 112) + Keys{key('e'), key(keys::Enter), idle(), key(keys::Escape)});
    SchematicSheet sheet;
    pickArea(rig.shell, sheet);
    EXPECT_TRUE(rig.showedStatus(std::string(kEditTextMessage) + "abcd"));
    const Image* again = nullptr;
    for (const ImagePtr& f : rig.watch.frames)
        if (testing::rowShows(f.get(), 1, kSelectMore)) again = f.get();
    ASSERT_TRUE(again);
    bool highlighted = false;
    for (int32_t y = 100; y < 113; ++y)
        for (int32_t x = 100; x < 128; ++x)
            if (again->at(x, y) == kPreview) highlighted = true;
    EXPECT_TRUE(highlighted);
}

}  // namespace
}  // namespace skorvin
