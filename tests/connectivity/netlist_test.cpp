// The writings of a circuit: the check's report, the plain netlist, the
// SPICE deck and the parts list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connectivity/drawings.h"
#include "connectivity/netlist.h"

namespace skorvin {
namespace {

using testing::drawing;
using testing::element;
using testing::part;
using testing::text;
using testing::tinyLibrary;

// Builds circuits with connect() and compares the text written from them, character by character,
// so order, spacing and line endings count. sample() supplies the circuit for the netlist and
// SPICE tests, and pinsWith() the pins table it is read with, which the SPICE test alters first.
const Library kLib = tinyLibrary();

// The tiny pins file with one line replaced.
PinTable pinsWith(const std::string& line = "", const std::string& by = "") {
    std::string text = testing::kTinyPins;
    // Replaces the first match only. The line must occur in the file, since a failed find would
    // make replace throw, and the new text must bring its own line break.
    if (!line.empty()) text.replace(text.find(line), line.size(), by);
    PinTable table;
    std::string error;
    EXPECT_TRUE(parsePinTable(text, table, error)) << error;
    return table;
}

// R1 from a supply S (named "+5 V") to R2 and on to ground; two supply
// symbols on the same net; Q1 whose template names a pin it lacks.
Circuit sample(const PinTable& pins) {
    // Both S leads, at (32, 80) and (32, 176), meet through the upright wire. Q10 touches nothing,
    // so its three pins become nets of their own.
    return connect(drawing({part("R", 64, 64, 1, kLib), text(70, 44, "R1 4k7"), part("R", 128, 64, 1, kLib),
                            text(134, 40, "R2"), text(134, 54, "1 k"), element("l", 32, 80, 64, 80),
                            part("S", 16, 32, 1, kLib), text(0, 10, "+5 V"), part("S", 16, 128, 1, kLib),
                            element("l", 32, 176, 32, 80), text(0, 120, "+5 V"), element("l", 192, 80, 224, 80),
                            part("G", 208, 80, 1, kLib), part("Q", 320, 64, 1, kLib), text(380, 64, "Q10")}),
                   kLib, pins);
}

TEST(Netlist, PlainIsOneNetALineWithSpacesAsUnderscores) {
    const Circuit c = sample(pinsWith());
    EXPECT_EQ(plainNetlist(c),
              "+5_V R1.1\n"
              "N1 R1.2 R2.1\n"
              "0 R2.2\n"
              "N2 Q10.B\n"
              "N3 Q10.C\n"
              "N4 Q10.E\n");
}

TEST(Netlist, SpiceWritesTemplatesCommentsSourcesOnceAndTheModels) {
    PinTable pins = pinsWith("net *\n", "net *\nspice V{ref} {1} 0 DC 5\n");
    // Index 1 is Q, as pins entries count from 0. A template naming an unknown pin yields a
    // comment line in the deck instead of a device.
    pins.parts[1].spice = "Q{ref} {C} {X} {E}";
    const Circuit c = sample(pins);
    EXPECT_EQ(spiceNetlist(c, pins, "t.sks"),
              "* t.sks\n"
              "RR1 P5_V N1 4k7\n"
              "RR2 N1 0 1k\n"
              "VP5_V P5_V 0 DC 5\n"
              "* Q10 (Q): its template has no pin X\n"
              ".model Q1234 NPN(BF=200)\n"
              ".end\n");
}

TEST(Netlist, ThePartsListGroupsByPartAndValueInNaturalOrder) {
    const Circuit c = connect(
        drawing({part("R", 64, 64, 1, kLib), text(70, 44, "R10 1k"), part("R", 64, 256, 1, kLib),
                 text(70, 236, "R2 1k"), part("R", 64, 448, 1, kLib), text(70, 428, "R3 \"big\", 2W"),
                 part("Q", 320, 64, 1, kLib), part("G", 320, 448, 1, kLib)}),
        kLib, testing::tinyPins());
    // R10 and R2 share a row, with 2 before 10. Quotes inside a value are doubled and the field is
    // quoted; the ground symbol is not listed.
    EXPECT_EQ(billOfMaterials(c),
              "Reference,Value,Part,Count\r\n"
              "R2 R10,1k,R,2\r\n"
              "R3,\"\"\"big\"\", 2W\",R,1\r\n"
              ",,Q,1\r\n");
}

TEST(Netlist, TheCheckReportIsOneFindingALine) {
    const Circuit c = connect(drawing({element("l", 32, 64, 96, 64)}), kLib, testing::tinyPins());
    EXPECT_EQ(checkReport(c, "a.sks"), "a.sks:32,64: wire end touches nothing\na.sks:96,64: wire end touches nothing\n");
}

}  // namespace
}  // namespace skorvin
