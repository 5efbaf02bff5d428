// Drawing journeys: the drawing and text commands from the command loop of
// schematic drawing mode, through to the saved schematic file.
#include <gtest/gtest.h>

#include <string>

#include "journey.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;

std::string withHeader(int count, const std::string& added) {
    const std::string frame = kFrameSchematic;
    return "1920,1200," + std::to_string(count) + frame.substr(frame.find("\r\n")) + added;
}

TEST(DrawingJourney, LinesArcCircleTextsFillAndJunctionsReachTheFileAsDrawn) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {// A line of two segments, ended by a second click on its last point.
                         click(96, 96), key('l'), click(160, 96), click(160, 160), click(160, 160),
                         // A bus, ended by Escape; a dashed line, ended by a right click.
                         key('B'), click(224, 160), key(keys::Escape), key('d'), click(224, 224), rightClick(0, 0),
                         // An arc from a quarter up to the left, and a full circle.
                         click(400, 240), key('a'), click(400, 192), click(352, 240), click(400, 240), key('A'),
                         click(448, 240), key(keys::Enter),
                         // A small and a large text, one T.
                         click(64, 320), key('t'), text("R1"), key(keys::Enter), key(keys::Enter), text("C`"),
                         key(keys::Enter), key('r'), key(keys::Enter), key(keys::Enter),
                         // A fill one pixel right of a grid point; two junctions on one point.
                         key('f'), key(keys::Right), key(keys::Enter), key('j'), key(keys::Enter), key(keys::Enter),
                         key(keys::Escape),
                         // One undo takes back the second junction.
                         key('u'), key('q')}),
              0);
    EXPECT_EQ(j.file("testcircuit.sks"), withHeader(18, "\"l\",96,96,160,96,0,0,0,\"\"\r\n"
                                                      "\"l\",160,96,160,160,0,0,0,\"\"\r\n"
                                                      "\"b\",160,160,224,160,0,0,0,\"\"\r\n"
                                                      "\"d\",224,160,224,224,0,0,0,\"\"\r\n"
                                                      "\"a\",400,240,0,0,1.570796,3.141593,48,\"\"\r\n"
                                                      "\"c\",400,240,0,0,0,0,48,\"\"\r\n"
                                                      "\"t\",64,320,78,333,0,0,0,\"R1\"\r\n"
                                                      "\"tl\",64,320,92,347,0,0,0,\"C\xEA\"\r\n"
                                                      "\"f\",65,320,0,0,0,0,0,\"\"\r\n"
                                                      "\"j\",64,320,0,0,0,0,0,\"\"\r\n"));
    // F and T left the cursor on the grid.
    EXPECT_EQ(j.editor.cursorX, 64);
    EXPECT_EQ(j.editor.inputMode, InputMode::Schematic);
}

TEST(DrawingJourney, TerminationInTheMiddleOfALineSavesNoHalfSegment) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {click(96, 96), key('l'), click(160, 96), idle(), terminate()}), 0);
    EXPECT_EQ(j.file("testcircuit.sks"), withHeader(9, "\"l\",96,96,160,96,0,0,0,\"\"\r\n"));
}

TEST(DrawingJourney, TerminationWhileATextIsPlacedSavesNoHalfText) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('t'), text("R1"), key(keys::Enter), idle(), terminate()}), 0);
    EXPECT_EQ(j.file("testcircuit.sks"), withHeader(8, ""));
}

TEST(DrawingJourney, UndoOnAFrameOnlySchematicKeepsTheFrame) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('u'), key('U'), key('q')}), 0);
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
    EXPECT_FALSE(j.watch.sawStatus("The last element has been undone! "));
}

}  // namespace
}  // namespace skorvin
