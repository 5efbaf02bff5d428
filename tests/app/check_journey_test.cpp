// ! in the running program: the drawing check reached through schematic
// mode's table, over the schematic as it was opened and as it was changed.
#include <gtest/gtest.h>

#include <string>

#include "journey.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;

TEST(CheckJourney, ALineDrawnInTheWindowIsCheckedAtOnce) {
    Journey j;
    j.put("circuit.sks", kFrameSchematic);
    // !: nothing yet; a line of one segment; ! again shows its first free
    // end, Escape ends the check, q quits.
    EXPECT_EQ(j.run("circuit", {key('!'), idle(), click(96, 96), key('l'), click(160, 96), click(160, 96), key('!'),
                                idle(), key(keys::Escape), key('q')}),
              0);
    EXPECT_TRUE(j.watch.sawInOrder({"No problems found. ", "1/2: wire end touches nothing. Enter: next, Escape: end. "}));
}

}  // namespace
}  // namespace skorvin
