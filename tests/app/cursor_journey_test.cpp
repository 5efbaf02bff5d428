// The cross-hair after the screens that clear the window without it (the
// help screens, O's question and its refusal): the next cursor step shows one
// cross-hair and leaves none where the old one stood.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "journey.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;
using testing::typed;

struct ClearedScreen {
    const char* name;
    std::vector<ScriptItem> keys;
    int32_t oldX, oldY;  // where the cross-hair stood when the screen came
    int32_t newX, newY;  // where three steps right put it
};

void PrintTo(const ClearedScreen& c, std::ostream* os) { *os << c.name; }

std::vector<ClearedScreen> clearedScreens() {
    return {
        {"SchematicHelp", {key('h')}, 400, 240, 448, 240},
        {"OpenGivenUp", {key('o'), typed("")}, 400, 240, 448, 240},
        {"OpenOfAMissingFile", {key('o'), typed("missing")}, 400, 240, 448, 240},
        {"LibraryHelp", {key('e'), key('h')}, 400, 240, 415, 240},
    };
}

class CrossHairAfterAClearedScreen : public ::testing::TestWithParam<ClearedScreen> {};

TEST_P(CrossHairAfterAClearedScreen, TheNextStepsShowOneCrossHair) {
    const ClearedScreen& c = GetParam();
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    std::vector<ScriptItem> script = c.keys;
    for (int i = 0; i < 3; ++i) script.push_back(key(keys::Right));
    script.push_back(idle());
    script.push_back(terminate());
    EXPECT_EQ(j.run("", script), 0);
    // Beside the old centre, on its horizontal arm (clear of the new one):
    // paper, not cross-hair.
    for (int32_t dx : {-20, -12}) EXPECT_EQ(j.platform.framePixel(c.oldX + dx, c.oldY), 0) << "dx " << dx;
    // The new cross-hair's arm right of its centre.
    EXPECT_EQ(j.platform.framePixel(c.newX + 18, c.newY), kPreview);
}

INSTANTIATE_TEST_SUITE_P(Screens, CrossHairAfterAClearedScreen, ::testing::ValuesIn(clearedScreens()),
                         [](const ::testing::TestParamInfo<ClearedScreen>& info) { return info.param.name; });

}  // namespace
}  // namespace skorvin

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;

// In library edit mode a finished segment is drawn over the picture, where
// the cross-hair stands at its end: the cross-hair's next step must leave
// the segment whole.
TEST(CrossHair, ASegmentDrawnInAPartStaysWholeWhenTheCursorMovesOn) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    std::vector<ScriptItem> script = {key('e'), key('n'), typed("A"), typed(""), typed(""), key('l')};
    for (int i = 0; i < 4; ++i) script.push_back(key(keys::Right));
    script.push_back(key(keys::Enter));
    for (int i = 0; i < 4; ++i) script.push_back(key(keys::Down));
    script.push_back(idle());
    script.push_back(terminate());
    EXPECT_EQ(j.run("", script), 0);
    // The segment runs from the part's origin (80, 80) to (100, 80).
    for (int32_t x = 84; x <= 96; ++x) EXPECT_EQ(j.platform.framePixel(x, 80), kInk) << "at x = " << x;
}

}  // namespace
}  // namespace skorvin
