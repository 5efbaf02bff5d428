// A journey through library edit mode that draws: a new part, a line of two
// segments given by clicks, and the library file written at quit with the
// part normalised.
#include <gtest/gtest.h>

#include "journey.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;
using testing::typed;

TEST(LibraryDrawingJourney, ANewPartGetsALineByClicksAndIsWrittenNormalisedAtQuit) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    // A click in the library loop puts the cursor on part point (21, 22);
    // L then takes (51, 22) and (51, 52) by clicks and ends with Escape.
    EXPECT_EQ(j.run("", {key('e'), key('n'), typed("R9"), typed("res"), typed("passive"), click(185, 190),
                         key('l'), click(335, 190), click(336, 341), key(keys::Escape), key('q'), idle(),
                         key('q')}),
              0);
    EXPECT_TRUE(j.watch.sawStatus("Drawing line... "));
    EXPECT_TRUE(j.watch.sawStatus("Drawing next segment... "));
    EXPECT_TRUE(j.watch.sawStatus("Handle:R9   Name:res   Group:passive"));
    // Q moved the drawing onto the 16-unit grid: its box (21, 22)-(51, 52)
    // becomes (16, 16)-(64, 64), so the part is 48 by 48 and every point
    // moves by (-16, -16).
    EXPECT_EQ(j.file("skorvinlib.skl"),
              "1\r\n"
              "\"R9\",\"res\",\"passive\",48,48,2\r\n"
              "\"l\",5,6,35,6,0,0,0,\"\"\r\n"
              "\"l\",35,6,35,36,0,0,0,\"\"\r\n");
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
    EXPECT_EQ(j.platform.title(), "SKORVIN: testcircuit.sks");
    EXPECT_TRUE(j.platform.scriptDone());
}

}  // namespace
}  // namespace skorvin
