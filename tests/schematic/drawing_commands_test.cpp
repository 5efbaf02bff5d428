// The drawing and text commands over a sheet: the table of cases run over
// the Schematic and over a fake with library edit mode's answers.
#include <memory>
#include <string>
#include <vector>

#include "schematic/drawing_suite.h"
#include "schematic/schematic_sheet.h"

namespace skorvin::testing::drawing {
namespace {

// Supplies the sheets for the parameterised tests of drawing_suite.h, which get a fresh sheet from
// make, set the rig up with prepare and turn list points into window points with toWindow. A case
// is thus written once in list coordinates and clicked where each sheet shows it. The list is
// built on the first call and its order matters, since the rubber band suite takes entry 0 as the
// Schematic.
const std::vector<SheetKind>& sheetKinds() {
    static const std::vector<SheetKind> kinds = {
        {"Schematic", [] { return std::make_unique<SchematicSheet>(); },
         [](CommandRig& rig) { rig.editor.inputMode = InputMode::Schematic; },
         [](const CommandRig& rig, SheetPoint p) {
             // The inverse of the sheet's own mapping: with viewX at 160, list x 224 is clicked at
             // window x 64.
             return SheetPoint{p.x - rig.editor.viewX, p.y - rig.editor.viewY};
         }},
        {"PartLike", [] { return std::make_unique<FakePartSheet>(); },
         [](CommandRig& rig) { rig.editor.inputMode = InputMode::Library; },
         [](const CommandRig&, SheetPoint p) { return SheetPoint{p.x + 16, p.y + 16}; }},
    };
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(Sheets, DrawingCommand,
                         ::testing::Combine(::testing::ValuesIn(sheetKinds()), ::testing::ValuesIn(drawCases())),
                         [](const ::testing::TestParamInfo<DrawingCommand::ParamType>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so the sheet's name keeps the two runs of a case apart, as in
                             // Schematic_Undo_takes_back_a_fill.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Sheets, CancelledAtOnce,
                         ::testing::Combine(::testing::ValuesIn(sheetKinds()),
                                            ::testing::Values('L', 'B', 'D', 'A', 'F', 'J', 'U', 'T')),
                         [](const ::testing::TestParamInfo<CancelledAtOnce::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(
    Sheets, TerminatedMidway,
    ::testing::Combine(
        ::testing::ValuesIn(sheetKinds()),
        ::testing::ValuesIn(terminationCases())),
    [](const ::testing::TestParamInfo<TerminatedMidway::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The preview needs a sheet that draws: the Schematic.
INSTANTIATE_TEST_SUITE_P(Sheets, RubberBandShown,
                         ::testing::Combine(::testing::Values(sheetKinds()[0]), ::testing::ValuesIn(rubberBandCases())),
                         [](const ::testing::TestParamInfo<RubberBandShown::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace skorvin::testing::drawing
