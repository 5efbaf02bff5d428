// The drawing and text commands on the current part of library edit mode:
// the table of cases that also runs over the Schematic, here over the part
// sheet at zoom 1 with the change already agreed, and the drawing position
// at zoom 5.
#include <memory>
#include <string>
#include <vector>

#include "library/part_sheet.h"
#include "schematic/drawing_suite.h"

namespace skorvin::testing::drawing {
namespace {

// One part, current and agreed to be changed, at zoom 1.
void prepareCurrentPart(CommandRig& rig, int32_t zoom) {
    // Starting from an empty library makes the appended part number 1, the index that currentPart
    // and the checks use.
    rig.editor.library = Library();
    LibraryPart& part = rig.editor.library.append();
    part.handle = "R1";
    rig.editor.currentPart = 1;
    // Without this the command would first ask whether to modify the part, and the answer would
    // use up a key meant for the drawing.
    rig.editor.modifyConfirmed = true;
    rig.editor.zoom = zoom;
    rig.editor.inputMode = InputMode::Library;
}

// The name becomes part of the test names, and the first two functions make a new sheet and
// prepare the rig. The last turns a part point into a window pixel: the part's origin lies 16
// units in from the top left, so (0, 0) is at (16, 16) at zoom 1.
const std::vector<SheetKind>& partSheets() {
    static const std::vector<SheetKind> kinds = {
        {"Part", [] { return std::make_unique<PartSheet>(); }, [](CommandRig& rig) { prepareCurrentPart(rig, 1); },
         [](const CommandRig&, SheetPoint p) { return SheetPoint{p.x + 16, p.y + 16}; }},
    };
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(PartSheets, DrawingCommand,
                         ::testing::Combine(::testing::ValuesIn(partSheets()), ::testing::ValuesIn(drawCases())),
                         [](const ::testing::TestParamInfo<DrawingCommand::ParamType>& info) {
                             // The conversion to std::string makes the plus signs join text,
                             // giving names that start with "Part_".
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(PartSheets, CancelledAtOnce,
                         ::testing::Combine(::testing::ValuesIn(partSheets()),
                                            ::testing::Values('L', 'B', 'D', 'A', 'F', 'J', 'U', 'T')),
                         [](const ::testing::TestParamInfo<CancelledAtOnce::ParamType>& info) {
                             // The second parameter is a single character, which is appended as a
                             // letter, as in "Part_L".
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// These cases run through the same part sheet and preparation as the drawing cases, so a command
// broken off midway is checked on a part too.
INSTANTIATE_TEST_SUITE_P(PartSheets, TerminatedMidway,
                         ::testing::Combine(::testing::ValuesIn(partSheets()), ::testing::ValuesIn(terminationCases())),
                         [](const ::testing::TestParamInfo<TerminatedMidway::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The cursor is divided by the zoom and the margin of 16 units taken off: 125 / 5 - 16 = 9 and 100
// / 5 - 16 = 4. Enter places the junction there and Escape ends the command.
TEST(PartDrawing, AtZoom5TheDrawingPositionRoundsToPartUnits) {
    CommandRig rig;
    prepareCurrentPart(rig, 5);
    PartSheet sheet;
    rig.editor.cursorX = 125;
    rig.editor.cursorY = 100;
    rig.play({script::key(keys::Enter), script::key(keys::Escape)});
    addJunctions(rig.shell, sheet);
    const List<Element>& elements = rig.editor.library[1].elements;
    ASSERT_EQ(elements.upperBound(), 1);
    EXPECT_EQ(elements[1], element("j", 9, 4));
}

// One script serves both calls. The first call uses only the "n" and returns, and since a refusal
// is not remembered as consent, the second asks again, takes the "y" and places one junction with
// Enter.
TEST(PartDrawing, ADeclinedChangeLeavesThePartAndAsksAgain) {
    CommandRig rig;
    prepareCurrentPart(rig, 5);
    rig.editor.modifyConfirmed = false;
    PartSheet sheet;
    rig.play({script::key('n'), script::key('y'), script::key(keys::Enter), script::key(keys::Escape)});
    addJunctions(rig.shell, sheet);
    EXPECT_TRUE(rig.editor.library[1].elements.empty());
    addJunctions(rig.shell, sheet);
    EXPECT_EQ(rig.editor.library[1].elements.upperBound(), 1);
    EXPECT_TRUE(rig.watch.sawInOrder({"Are you sure you want to modify R1?", "Add junctions. Escape to finish. "}));
}

// The first Enter ends the text prompt, so Escape arrives while the text is being placed. The list
// must then be empty, not hold a slot whose element has lost its kind.
TEST(PartDrawing, EscapeWhilePlacingTheOnlyTextLeavesThePartEmpty) {
    CommandRig rig;
    prepareCurrentPart(rig, 5);
    PartSheet sheet;
    rig.play({script::text("R1"), script::key(keys::Enter), script::key(keys::Escape)});
    placeText(rig.shell, sheet);
    EXPECT_TRUE(rig.editor.library[1].elements.empty());
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
}

// Parts are numbered from 1, so 0 stands for no current part. Both scripted keys are still there
// at the end, which shows that the commands return before they wait for input.
TEST(PartDrawing, WithoutACurrentPartNothingHappens) {
    CommandRig rig;
    prepareCurrentPart(rig, 5);
    rig.editor.currentPart = 0;
    PartSheet sheet;
    rig.play({script::key(keys::Enter), script::key(keys::Escape)});
    drawPolyline(rig.shell, sheet, ElementKind::Line);
    undoLast(rig.shell, sheet);
    EXPECT_TRUE(rig.editor.library[1].elements.empty());
    EXPECT_EQ(rig.platform.stepsLeft(), 2u);
}

// The previews on the part as library edit mode shows it, enlarged.
const std::vector<SheetKind>& zoomedPartSheets() {
    // The margin is enlarged along with the part: at zoom 5 the origin is at (80, 80), at zoom 1
    // at (16, 16). Running both tells a preview that scales correctly from one that is right only
    // when units and pixels agree.
    static const std::vector<SheetKind> kinds = {
        {"PartAtZoom5", [] { return std::make_unique<PartSheet>(); }, [](CommandRig& rig) { prepareCurrentPart(rig, 5); },
         [](const CommandRig&, SheetPoint p) { return SheetPoint{(p.x + 16) * 5, (p.y + 16) * 5}; }},
        {"PartAtZoom1", [] { return std::make_unique<PartSheet>(); }, [](CommandRig& rig) { prepareCurrentPart(rig, 1); },
         [](const CommandRig&, SheetPoint p) { return SheetPoint{p.x + 16, p.y + 16}; }},
    };
    return kinds;
}

// Each rubber band case runs once per zoom, and the sheet name in front keeps the two test names
// apart.
INSTANTIATE_TEST_SUITE_P(PartSheets, RubberBandShown,
                         ::testing::Combine(::testing::ValuesIn(zoomedPartSheets()),
                                            ::testing::ValuesIn(rubberBandCases())),
                         [](const ::testing::TestParamInfo<RubberBandShown::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace skorvin::testing::drawing
