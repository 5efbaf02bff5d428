// The cross-hair after the screens that clear the window without it (the
// help screens, O's question and its refusal) and after messages printed
// over it: the next cursor step shows one whole cross-hair and leaves none
// of the old one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "journey.h"
#include "library/library.h"
#include "schematic/pick.h"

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

struct MessageOverCrossHair {
    const char* name;
    std::vector<ScriptItem> keys;  // after the start-up
    std::string message;           // what the last command shows on the status line
    int32_t x, y;                  // the cross-hair after the step down
    std::string library = {};      // the library file at start-up ("" for none)
    std::string row2 = {};         // what the command shows on row 2 ("" for nothing)
};

void PrintTo(const MessageOverCrossHair& c, std::ostream* os) { *os << c.name; }

std::vector<MessageOverCrossHair> messagesOverCrossHair() {
    return {
        {"PickInSchematicDrawingMode", {click(128, 16), key('p'), key(keys::Down)}, kFirstCorner, 128, 32},
        // The zoom grid of 5 puts the click at (130, 15).
        {"SaveInLibraryEditMode", {key('e'), click(128, 16), key('s'), key(keys::Down)}, kLibrarySavedMessage, 130,
         20},
        // The library declares three parts and holds one: the save keeps a
        // copy and says so on row 2, over the cross-hair's centre at (130, 25).
        {"SaveOfADamagedLibraryInLibraryEditMode",
         {key('e'), click(128, 24), key('s'), key(keys::Down)},
         kLibrarySavedMessage,
         130,
         30,
         "3\r\n\"R\",\"resistor\",\"Passive\",32,16,0\r\n",
         "Could not read skorvinlib.skl! Its old contents are kept in skorvinlib.skl~."},
    };
}

class MessageOverTheCrossHair : public ::testing::TestWithParam<MessageOverCrossHair> {};

// A message printed over the cross-hair near the top of the window: after
// the next cursor step the window shows one whole cross-hair at the cursor
// and nothing of the old one, and under the cross-hair the text rows are the
// message's cells as printed.
TEST_P(MessageOverTheCrossHair, TheNextStepLeavesTheStatusRowAsPrinted) {
    const MessageOverCrossHair& c = GetParam();
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    if (!c.library.empty()) j.put("skorvinlib.skl", c.library);
    std::vector<ScriptItem> script = c.keys;
    script.push_back(idle());
    script.push_back(terminate());
    EXPECT_EQ(j.run("", script), 0);
    ASSERT_EQ(j.editor.cursorX, c.x);
    ASSERT_EQ(j.editor.cursorY, c.y);
    const Image& frame = *j.platform.frame();
    // Paper, ink and the library grid: what the window holds without a
    // cross-hair; under the cross-hair's arms each shows exclusive-or 39.
    auto drawn = [](uint8_t v) { return v == kPaper || v == kInk || v == kGridLine || v == kGridRing; };
    ImagePtr shown = createImage(frame.width, frame.height);
    ASSERT_TRUE(shown);
    int strays = 0;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) {
            const bool onArm =
                (x == c.x && y >= c.y - 24 && y <= c.y + 24) || (y == c.y && x >= c.x - 24 && x <= c.x + 24);
            shown->at(x, y) = static_cast<uint8_t>(frame.at(x, y) ^ (onArm ? kPreview : 0));
            if (!drawn(shown->at(x, y)) && ++strays <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(strays, 0);
    EXPECT_EQ(testing::textAt(*shown, 1, 1, static_cast<int>(c.message.size())), c.message);
    if (!c.row2.empty()) {
        EXPECT_EQ(testing::textAt(*shown, 2, 1, static_cast<int>(c.row2.size())), c.row2);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, MessageOverTheCrossHair, ::testing::ValuesIn(messagesOverCrossHair()),
                         [](const ::testing::TestParamInfo<MessageOverCrossHair>& info) { return info.param.name; });

}  // namespace
}  // namespace skorvin
