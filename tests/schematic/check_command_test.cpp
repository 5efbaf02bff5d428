// !: the drawing check in the window, finding by finding.
#include <gtest/gtest.h>

#include "schematic/check_command.h"
#include "schematic/command_rig.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using namespace script;
using testing::element;
using testing::FileCommandRig;

// Gives a FileCommandRig a drawing or a pins file, runs checkSchematic with a key script and
// compares what the window showed. The command runs to its end inside rig.run, so what it shows
// while waiting is read from rig.watch, and the state it leaves behind from the rig itself.
// scriptDone then tells that the command read the keys it was given.
TEST(CheckCommand, ACleanDrawingSaysSo) {
    FileCommandRig rig;
    rig.run(checkSchematic);
    EXPECT_TRUE(rig.statusShows("No problems found. "));
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(CheckCommand, EnterStepsThroughTheFindingsWithTheCursorOnEachAndOtherKeysWait) {
    FileCommandRig rig;
    rig.editor.schematic.append(element("l", 32, 64, 160, 64));
    // While a finding is shown, the wire it is about is highlighted.
    std::vector<uint8_t> wireColours;
    // (96, 64) is the middle of the wire from x 32 to 160, clear of the cursor's 20-pixel arms at
    // either end.
    rig.watch.onWait = [&](const Image& frame) { wireColours.push_back(frame.at(96, 64)); };
    rig.run(checkSchematic, {key('a'), key(keys::Enter), key(keys::Enter)});
    ASSERT_FALSE(wireColours.empty());
    EXPECT_EQ(wireColours.front(), kMoving);
    EXPECT_EQ(rig.pixel(96, 64), kInk);
    // The first message is expected twice because 'a' leaves the check on the same finding.
    EXPECT_TRUE(rig.watch.sawInOrder({"1/2: wire end touches nothing. Enter: next, Escape: end. ",
                                      "1/2: wire end touches nothing. Enter: next, Escape: end. ",
                                      "2/2: wire end touches nothing. Enter: next, Escape: end. "}));
    // Past the last one the check ends with the cursor on it.
    EXPECT_EQ(rig.editor.cursorX, 160);
    EXPECT_EQ(rig.editor.cursorY, 64);
    EXPECT_FALSE(rig.statusShows("2/2"));
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(CheckCommand, AFindingOutsideTheWindowScrollsTheViewToItAndEscapeEnds) {
    FileCommandRig rig;
    rig.editor.schematic.append(element("j", 1500, 1000));
    rig.editor.schematic.append(element("j", 1600, 1100));
    rig.run(checkSchematic, {key(keys::Escape)});
    EXPECT_TRUE(rig.watch.sawStatus("1/2: dot on nothing. Enter: next, Escape: end. "));
    EXPECT_FALSE(rig.watch.sawStatus("2/2: dot on nothing. Enter: next, Escape: end. "));
    // (1500 - 400) rounded down to the grid; (1000 - 240) held at 1200 - 480.
    EXPECT_EQ(rig.editor.viewX, 1088);
    EXPECT_EQ(rig.editor.viewY, 720);
    // That is window point (412, 280), not the centre (400, 240): the rounding moves it by 12 and
    // the held view by 40.
    EXPECT_EQ(rig.editor.cursorX, 1500 - 1088);
    EXPECT_EQ(rig.editor.cursorY, 1000 - 720);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(CheckCommand, APinsFileItCannotReadIsTold) {
    FileCommandRig rig;
    rig.put("skorvinlib.pins", "pin 1 0 0\n");
    rig.run(checkSchematic);
    EXPECT_TRUE(rig.statusShows(
        "The pins file skorvinlib.pins could not be read (line 1: \"pin\" before the first part line). "));
}

}  // namespace
}  // namespace skorvin
