// The part dialogues that end on a cleared grid (G without a match, C given
// up, K either way) leave the cross-hair drawn, so that the next cursor step
// moves one cross-hair and leaves none behind.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "library/library.h"
#include "library_rig.h"
#include "platform/platform.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::LibraryRig;

struct DialogueCase {
    const char* name;
    bool fetchFirst;  // G R1 before the dialogue, which puts the cursor on (80, 80)
    std::vector<ScriptItem> keys;
};

std::vector<DialogueCase> dialogueCases() {
    return {
        {"GetWithAnEmptyAnswer", false, {key('g'), answer("")}},
        {"GetWithAnUnknownHandle", false, {key('g'), answer("XX")}},
        {"CopyGivenUp", true, {key('c'), answer("")}},
        {"KillConfirmed", true, {key('k'), key('y')}},
        {"KillRefused", true, {key('k'), key('n')}},
    };
}

void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class DialogueCursor : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueCursor, LeavesOneCrossHairThatTheNextStepMoves) {
    LibraryRig rig;
    rig.addPart("R1", "resistor", "passive", {testing::lineEl(0, 0, 16, 0)}, 16, 0);
    if (GetParam().fetchFirst) rig.type({key('g'), answer("R1")});
    rig.type(GetParam().keys);
    // Four steps down: the cross-hair leaves its old place entirely.
    rig.type({key(keys::Down), key(keys::Down), key(keys::Down), key(keys::Down), key(keys::Down), key(keys::Down),
              key(keys::Down), key(keys::Down), key(keys::Down), key(keys::Down), key(keys::Down), key(keys::Down),
              terminate()});
    EXPECT_THROW(runLibraryEditor(rig.shell), TerminationRequest);
    const int32_t x = rig.shell.cursorDrawnX;
    const int32_t oldY = rig.shell.cursorDrawnY - 60;
    ASSERT_EQ(x % 20, 0) << "the old cross-hair's arm lies on a fine grid line";
    // Points of the old cross-hair's arms, left of and above its centre (clear
    // of the part), show the grid as it is drawn 200 pixels further right,
    // outside both cross-hairs.
    for (const auto& [dx, dy] : {std::pair{-12, 0}, std::pair{-7, 0}, std::pair{0, -10}, std::pair{0, -15}})
        EXPECT_EQ(rig.pixel(x + dx, oldY + dy), rig.pixel(x + dx + 200, oldY + dy))
            << "at (" << x + dx << ", " << oldY + dy << ")";
}

INSTANTIATE_TEST_SUITE_P(Dialogues, DialogueCursor, ::testing::ValuesIn(dialogueCases()),
                         [](const ::testing::TestParamInfo<DialogueCase>& info) { return info.param.name; });

}  // namespace
}  // namespace skorvin
