// Journeys through library edit mode: parts made, killed and saved, the
// library screens from both modes, and a termination inside the mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "journey.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;
using testing::typed;

// Two parts as a library file holds them; R1's drawing is not normalised.
const char kTwoParts[] =
    "2\r\n"
    "\"R1\",\"resistor\",\"passive\",0,0,1\r\n"
    "\"l\",20,36,50,40,0,0,0,\"\"\r\n"
    "\"C1\",\"capacitor\",\"passive\",16,16,1\r\n"
    "\"l\",0,0,16,0,0,0,0,\"\"\r\n";

TEST(LibraryJourney, ANewPartSavedWithSAndTheProgramGoesOnAfterQ) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('e'), key('n'), typed("R1"), typed("resistor"), typed("passive"), key('s'), idle(),
                         key('q'), idle(), key('q')}),
              0);
    EXPECT_TRUE(j.watch.sawStatus("Handle of new part:? R1"));
    EXPECT_TRUE(j.watch.sawStatus("Handle:R1   Name:resistor   Group:passive"));
    EXPECT_TRUE(j.watch.sawStatus("Library file saved!"));
    EXPECT_EQ(j.file("skorvinlib.skl"), "1\r\n\"R1\",\"resistor\",\"passive\",0,0,0\r\n");
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
    EXPECT_EQ(j.platform.title(), "SKORVIN: testcircuit.sks");
    EXPECT_TRUE(j.platform.scriptDone());
}

TEST(LibraryJourney, AKilledPartIsGoneFromTheScreensAndTheNextSave) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    j.put("skorvinlib.skl", kTwoParts);
    EXPECT_EQ(j.run("", {key('e'), key('g'), typed("r1"), key('k'), key('y'), key('i'), idle(), key(' '),
                         key('v'), idle(), key(' '), key('g'), typed("R1"), idle(), key('s'), key('q'), key('q')}),
              0);
    EXPECT_TRUE(j.watch.sawStatus("R1 has been killed!"));
    EXPECT_TRUE(j.watch.sawStatus("passive       C1            capacitor"));
    EXPECT_FALSE(j.watch.sawStatus("passive       R1"));
    EXPECT_TRUE(j.watch.sawStatus("There is no R1 in the library!"));
    EXPECT_EQ(j.file("skorvinlib.skl"),
              "1\r\n"
              "\"C1\",\"capacitor\",\"passive\",16,0,1\r\n"
              "\"l\",0,0,16,0,0,0,0,\"\"\r\n");
}

TEST(LibraryJourney, ATerminationInLibraryEditModeSavesTheNormalisedLibrary) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    j.put("skorvinlib.skl", kTwoParts);
    EXPECT_EQ(j.run("", {key('e'), key('g'), typed("R1"), key('c'), typed("R2"), text("new na"), terminate()}), 0);
    // The copy was not finished: its handle is there, the name prompt was cut
    // short; every part is normalised.
    EXPECT_EQ(j.file("skorvinlib.skl"),
              "3\r\n"
              "\"R1\",\"resistor\",\"passive\",48,16,1\r\n"
              "\"l\",4,4,34,8,0,0,0,\"\"\r\n"
              "\"C1\",\"capacitor\",\"passive\",16,0,1\r\n"
              "\"l\",0,0,16,0,0,0,0,\"\"\r\n"
              "\"R2\",\"resistor\",\"passive\",48,16,1\r\n"
              "\"l\",4,4,34,8,0,0,0,\"\"\r\n");
}

TEST(LibraryJourney, TheIndexFromSchematicModeComesBackToTheSchematic) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    j.put("skorvinlib.skl", kTwoParts);
    EXPECT_EQ(j.run("", {key('i'), idle(), key(keys::Escape), idle(), key('q')}), 0);
    EXPECT_TRUE(j.watch.sawStatus("passive       C1            capacitor"));
    const std::vector<std::string>& titles = j.watch.titles;
    EXPECT_NE(std::find(titles.begin(), titles.end(), "SKORVIN library index"), titles.end());
    EXPECT_EQ(j.platform.title(), "SKORVIN: testcircuit.sks");
    EXPECT_EQ(j.platform.framePixel(300, 2), kInk);  // the frame redrawn
    // The index does not normalise: the library is written as it was read.
    EXPECT_EQ(j.file("skorvinlib.skl"), kTwoParts);
}

}  // namespace
}  // namespace skorvin
