// Tables of tiny drawings and the nets and findings they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connectivity/drawings.h"

namespace skorvin {
namespace {

using testing::describeFindings;
using testing::describeNets;
using testing::drawing;
using testing::element;
using testing::part;
using testing::text;
using testing::tinyLibrary;
using testing::tinyPins;

// Feeds small hand-built drawings to connect() and compares the resulting circuit with expected
// nets and findings, written as strings. drawing() keeps places 1 to 8 for the worksheet frame, so
// the first element a case lists is #9 and reordering a list renumbers its expectations. Other
// tests cover turned parts, reference and value texts, lead ends, the pins parser, and drawings
// with extreme coordinates or huge piles.
struct DrawingCase {
    const char* name;
    std::vector<Element> elements;
    // Ordered by the earliest element of the net, parts included; within a string wires come
    // before pins.
    std::vector<std::string> nets;
    // Ordered from top to bottom, then left to right, so 96,16 precedes 32,64.
    std::vector<std::string> findings;
};
void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.name; }

// Passed to connect() and also used by part() to size the boxes, so both agree. Parts count from
// 1.
const Library kLib = tinyLibrary();

// Ends that coincide connect, as does an end on the middle of another wire, but wires that merely
// cross stay apart unless a dot marks the spot. A dot is asked for where three ends meet or an end
// meets a wire's middle. In OverlappingWires the shared stretch runs from x 96 to 160, so both its
// ends are undotted joins. The closed figure has no open end and no lead, so it gives neither net
// nor finding, despite its undotted divider.
std::vector<DrawingCase> wireCases() {
    // A part without a reference shows as ? and its element number, so the third resistor, element
    // 11, gives ?11.1. A reference used twice stays on both parts, and the finding stands at the
    // second one's corner. A part the library lacks gets no pins.
    return {
        {"TJoinWithADot",
         {element("l", 32, 64, 160, 64), element("l", 96, 64, 96, 128), element("j", 96, 64)},
         {"N1: #9 #10"},
         {"32,64 wire end touches nothing", "160,64 wire end touches nothing", "96,128 wire end touches nothing"}},
        {"TJoinWithoutADot",
         {element("l", 32, 64, 160, 64), element("l", 96, 64, 96, 128)},
         {"N1: #9 #10"},
         {"32,64 wire end touches nothing", "96,64 wires join without a dot", "160,64 wire end touches nothing",
          "96,128 wire end touches nothing"}},
        {"CrossingWiresDoNotConnect",
         {element("l", 32, 64, 160, 64), element("l", 96, 16, 96, 128)},
         {"N1: #9", "N2: #10"},
         {"96,16 wire end touches nothing", "32,64 wire end touches nothing", "160,64 wire end touches nothing",
          "96,128 wire end touches nothing"}},
        {"CrossingWiresConnectThroughADot",
         {element("l", 32, 64, 160, 64), element("l", 96, 16, 96, 128), element("j", 96, 64)},
         {"N1: #9 #10"},
         {"96,16 wire end touches nothing", "32,64 wire end touches nothing", "160,64 wire end touches nothing",
          "96,128 wire end touches nothing"}},
        {"SlantedCrossingWithADot",
         {element("l", 0, 0, 64, 64), element("l", 0, 64, 64, 0), element("j", 32, 32)},
         {"N1: #9 #10"},
         {"0,0 wire end touches nothing", "64,0 wire end touches nothing", "0,64 wire end touches nothing",
          "64,64 wire end touches nothing"}},
        {"EndsThatMeetConnect",
         {element("l", 32, 64, 96, 64), element("b", 96, 64, 96, 128)},
         {"N1: #9 #10"},
         {"32,64 wire end touches nothing", "96,128 wire end touches nothing"}},
        {"ThreeEndsMeetingWantADot",
         {element("l", 32, 64, 96, 64), element("l", 96, 64, 160, 64), element("l", 96, 64, 96, 128)},
         {"N1: #9 #10 #11"},
         {"32,64 wire end touches nothing", "96,64 wires join without a dot", "160,64 wire end touches nothing",
          "96,128 wire end touches nothing"}},
        {"DashedLinesArcsAndTextsAreNotWires",
         {element("l", 32, 64, 96, 64), element("d", 96, 64, 96, 128), element("a", 96, 64, 0, 0, 16, 0, 3.1415927f),
          element("c", 32, 64, 0, 0, 8)},
         {"N1: #9"},
         {"32,64 wire end touches nothing", "96,64 wire end touches nothing"}},
        {"ADotOnNothing", {element("j", 300, 300)}, {}, {"300,300 dot on nothing"}},
        {"ADotOnOneWire",
         {element("l", 32, 64, 160, 64), element("j", 96, 64)},
         {"N1: #9"},
         {"32,64 wire end touches nothing", "96,64 dot on one wire only", "160,64 wire end touches nothing"}},
        {"OverlappingWires",
         {element("l", 32, 64, 160, 64), element("l", 96, 64, 224, 64)},
         {"N1: #9 #10"},
         {"32,64 wire end touches nothing", "96,64 wires join without a dot", "96,64 wires overlap along their length",
          "160,64 wires join without a dot", "224,64 wire end touches nothing"}},
        {"AClosedFigureIsNoNet",
         {element("l", 32, 400, 400, 400), element("l", 400, 400, 400, 464), element("l", 400, 464, 32, 464),
          element("l", 32, 464, 32, 400), element("l", 200, 400, 200, 464), text(210, 404, "Title")},
         {},
         {}},
        {"APartLeadOnAWireEndAndOneLeftOpen",
         {part("R", 64, 64, 1, kLib), element("l", 32, 80, 64, 80), text(70, 44, "R1 10k")},
         {"N1: #10 R1.1", "N2: R1.2"},
         {"32,80 wire end touches nothing", "128,80 lead of R1 is not connected"}},
        {"ALeadOnTheMiddleOfAWireIsAJoin",
         {element("l", 128, 32, 128, 128), part("R", 64, 64, 1, kLib), text(70, 44, "R1")},
         {"N1: #9 R1.2", "N2: R1.1"},
         {"128,32 wire end touches nothing", "64,80 lead of R1 is not connected", "128,80 wires join without a dot",
          "128,128 wire end touches nothing"}},
        {"TwoLeadsMeetingConnect",
         {part("R", 64, 64, 1, kLib), part("R", 128, 64, 1, kLib), text(70, 44, "R1"), text(134, 44, "R2"),
          element("l", 0, 80, 64, 80), element("l", 192, 80, 256, 80)},
         {"N1: #13 R1.1", "N2: R1.2 R2.1", "N3: #14 R2.2"},
         {"0,80 wire end touches nothing", "256,80 wire end touches nothing"}},
        {"APartWithoutAReferenceAndAReferenceUsedTwice",
         {part("R", 64, 64, 1, kLib), part("R", 64, 256, 1, kLib), part("R", 64, 448, 1, kLib), text(70, 44, "R1"),
          text(70, 236, "R1")},
         {"N1: R1.1", "N2: R1.2", "N3: R1.1", "N4: R1.2", "N5: ?11.1", "N6: ?11.2"},
         {"64,80 lead of R1 is not connected", "128,80 lead of R1 is not connected",
          "64,256 reference R1 is used twice", "64,272 lead of R1 is not connected",
          "128,272 lead of R1 is not connected", "64,448 part R has no reference",
          "64,464 lead of R is not connected", "128,464 lead of R is not connected"}},
        {"AMissingPart",
         {element("p", 64, 64, 128, 96, 1, 0, 0, "XYZ")},
         {},
         {"64,64 part XYZ is not in the library"}},
    };
}

class Wiring : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(Wiring, GivesItsNetsAndFindings) {
    const DrawingCase& c = GetParam();
    const Circuit circuit = connect(drawing(c.elements), kLib, tinyPins());
    EXPECT_EQ(describeNets(circuit), c.nets);
    EXPECT_EQ(describeFindings(circuit), c.findings);
}

// The case name becomes part of the test name, so GoogleTest needs it unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drawings, Wiring, ::testing::ValuesIn(wireCases()),
                         [](const ::testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

TEST(Wiring, TheWorksheetFrameIsNoWire) {
    Schematic s = drawing({element("l", 32, 64, 96, 64)});
    s[1] = element("l", 2, 2, 500, 2);
    // Starts at 96,64, where wire #9 ends. If this frame element were read as a wire, that end
    // would no longer be reported as open.
    s[2] = element("l", 96, 64, 96, 300);
    const Circuit circuit = connect(s, kLib, tinyPins());
    EXPECT_EQ(describeNets(circuit), (std::vector<std::string>{"N1: #9"}));
    EXPECT_EQ(describeFindings(circuit),
              (std::vector<std::string>{"32,64 wire end touches nothing", "96,64 wire end touches nothing"}));
}

// --- a part in every orientation ------------------------------------------------

struct OrientationCase {
    int orientation;
    // Where the leads B, C and E land with the box's corner at (160, 160).
    int64_t b[2], c[2], e[2];
};
void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.orientation; }

class PartOrientation : public ::testing::TestWithParam<OrientationCase> {};

// Starts a wire at each expected lead position. Pin and wire share a net just when connect() turns
// the lead onto that very point.
TEST_P(PartOrientation, EachLeadMeetsTheWireDrawnToIt) {
    const OrientationCase& oc = GetParam();
    // Part and text are elements 9 and 10, so the wires become 11 to 13. The text ends at (156,
    // 113), 47 above the box, within the reach of 48.
    std::vector<Element> elements = {part("Q", 160, 160, oc.orientation, kLib), text(100, 100, "Q1 Q1234")};
    // A wire from each lead to a point far away, on a slope that meets no
    // other lead on its way.
    int i = 0;
    for (const int64_t* p : {oc.b, oc.c, oc.e}) {
        const auto x = static_cast<int32_t>(p[0]), y = static_cast<int32_t>(p[1]);
        // The far ends lie 3, 203 and 403 lower, so the three wires fan out.
        elements.push_back(element("l", x, y, x + 1000, y + 3 + 200 * i++));
    }
    const Circuit circuit = connect(drawing(elements), kLib, tinyPins());
    EXPECT_EQ(describeNets(circuit), (std::vector<std::string>{"N1: #11 Q1.B", "N2: #12 Q1.C", "N3: #13 Q1.E"}));
    // The far ends are open by design; a lead missing its wire would add another reason.
    for (const Finding& f : circuit.findings) EXPECT_EQ(f.reason, kDanglingEnd) << f.x << "," << f.y;
    // Q1234 has the form of a reference too, but as the second word it is the value.
    EXPECT_EQ(circuit.parts[0].value, "Q1234");
}

// Inside the 48 x 64 box, orientations 1 to 4 take (x, y) to (x, y), (64 - y, x), (48 - x, 64 - y)
// and (y, 48 - x); 5 to 8 are the mirrored forms. Even ones swap the box's sides. For C at (48,
// 0), orientation 2 gives (64, 48), and adding the corner (160, 160) gives (224, 208).
INSTANTIATE_TEST_SUITE_P(
    AllEight, PartOrientation,
    ::testing::Values(OrientationCase{1, {160, 192}, {208, 160}, {208, 224}},
                      OrientationCase{2, {192, 160}, {224, 208}, {160, 208}},
                      OrientationCase{3, {208, 192}, {160, 224}, {160, 160}},
                      OrientationCase{4, {192, 208}, {160, 160}, {224, 160}},
                      OrientationCase{5, {208, 192}, {160, 160}, {160, 224}},
                      OrientationCase{6, {192, 208}, {224, 160}, {160, 160}},
                      OrientationCase{7, {160, 192}, {208, 224}, {208, 160}},
                      OrientationCase{8, {192, 160}, {160, 208}, {224, 208}}),
    [](const ::testing::TestParamInfo<OrientationCase>& info) {
        return "Orientation" + std::to_string(info.param.orientation);
    });

// --- references, values and net names ---------------------------------------------

struct LabelCase {
    const char* name;
    std::vector<Element> elements;
    std::string reference;  // of the first part
    std::string value;
    std::vector<std::string> nets;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

// Distances count from the text's box, 7 wide per letter and 13 high. A reference at x 176 is 48
// from the part's right edge at 128 and counts; at 177 it does not. A label at y 63 ends at 76, 4
// above the wire at 80, and names it; at 62 the gap is 5 and it does not. Automatic numbers skip
// named nets, so N1 can follow IN.
std::vector<LabelCase> labelCases() {
    const Element r = part("R", 64, 64, 1, kLib);  // box 64..128 x 64..96, leads (64, 80), (128, 80)
    const Element left = element("l", 0, 80, 64, 80);
    // BC547 has the form of a reference, but it starts 3 below the box of Q1 and is read as its
    // value. R5 lies 44 below the first resistor and 7 above the second, so the second takes it.
    // The lead of S lands on (32, 80), on the left wire, and names that net.
    return {
        {"AReferenceAndValueInOneText", {r, left, text(70, 44, "R1 4k7")}, "R1", "4k7", {"N1: #10 R1.1", "N2: R1.2"}},
        {"AValueJustBelowTheReference",
         {r, left, text(140, 64, "R7"), text(140, 80, "100k")},
         "R7",
         "100k",
         {"N1: #10 R7.1", "N2: R7.2"}},
        {"AValueThatLooksLikeAReferenceBelowOne",
         {r, left, text(140, 40, "Q1"), text(140, 56, "BC547")},
         "Q1",
         "BC547",
         {"N1: #10 Q1.1", "N2: Q1.2"}},
        {"AReferenceThreeGridStepsAwayCounts", {r, left, text(176, 70, "R2")}, "R2", "", {"N1: #10 R2.1", "N2: R2.2"}},
        {"AReferenceFartherAwayDoesNot", {r, left, text(177, 70, "R2")}, "", "", {"N1: #10 ?9.1", "N2: ?9.2"}},
        {"AWordThatIsNoReference", {r, left, text(70, 44, "Resistor")}, "", "", {"N1: #10 ?9.1", "N2: ?9.2"}},
        {"TheNearestPartTakesTheReference",
         {r, part("R", 64, 160, 1, kLib), left, text(70, 140, "R5"), text(70, 44, "R6")},
         "R6",
         "",
         {"N1: #11 R6.1", "N2: R6.2", "N3: R5.1", "N4: R5.2"}},
        {"ALabelTouchingAWireNamesItsNet",
         {r, left, text(70, 44, "R1"), text(8, 70, "IN")},
         "R1",
         "",
         {"IN: #10 R1.1", "N1: R1.2"}},
        {"ALabelAboveTheWireWithinReach",
         {r, left, text(70, 44, "R1"), text(8, 63, "IN")},
         "R1",
         "",
         {"IN: #10 R1.1", "N1: R1.2"}},
        {"ALabelOutOfReachNamesNothing",
         {r, left, text(70, 44, "R1"), text(8, 62, "IN")},
         "R1",
         "",
         {"N1: #10 R1.1", "N2: R1.2"}},
        {"TwoWiresWithOneLabelAreOneNet",
         {r, left, element("l", 128, 80, 200, 80), element("l", 0, 300, 64, 300), text(70, 44, "R1"),
          text(8, 67, "A"), text(8, 287, "A")},
         "R1",
         "",
         {"A: #10 #12 R1.1", "N1: #11 R1.2"}},
        {"AGroundSymbolIsNetZero",
         {r, left, element("l", 128, 80, 160, 80), part("G", 144, 80, 1, kLib), text(70, 44, "R1"),
          text(8, 67, "IN")},
         "R1",
         "",
         {"IN: #10 R1.1", "0: #11 R1.2"}},
        {"ASupplySymbolTakesTheTextBesideIt",
         {r, left, part("S", 16, 32, 1, kLib), text(70, 44, "R1"), text(0, 10, "+5V")},
         "R1",
         "",
         {"+5V: #10 R1.1", "N1: R1.2"}},
    };
}

class Labels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(Labels, NameThePartsAndNets) {
    const LabelCase& c = GetParam();
    const Circuit circuit = connect(drawing(c.elements), kLib, tinyPins());
    // Stops on an empty list, because parts[0] below would then be invalid.
    ASSERT_FALSE(circuit.parts.empty());
    EXPECT_EQ(circuit.parts[0].reference, c.reference);
    EXPECT_EQ(circuit.parts[0].value, c.value);
    EXPECT_EQ(describeNets(circuit), c.nets);
}

INSTANTIATE_TEST_SUITE_P(Texts, Labels, ::testing::ValuesIn(labelCases()),
                         [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// Letters come first, then digits, with nothing after them. Lower case passes, and the letters are
// limited: three pass in LED2, five fail in ABCDE1.
TEST(Reference, LooksLikeLettersThenDigits) {
    for (const char* yes : {"R1", "Q12", "LED2", "U3", "b1"}) EXPECT_TRUE(looksLikeReference(yes)) << yes;
    for (const char* no : {"", "R", "9", "ABCDE1", "R1a", "+5V", "R-1", "1R"})
        EXPECT_FALSE(looksLikeReference(no)) << no;
}

// --- lead ends ----------------------------------------------------------------------

TEST(LeadEnds, AreFreeLineEndsOnTheBoxEdgeInElementOrder) {
    EXPECT_EQ(leadEnds(kLib[1]), (std::vector<LeadEnd>{{0, 16}, {64, 16}}));
    // Q also has line ends at (48, 12) and (48, 52) on its right edge, but two lines meet at each,
    // so neither is free.
    EXPECT_EQ(leadEnds(kLib[2]), (std::vector<LeadEnd>{{0, 32}, {48, 0}, {48, 64}}));
    // An end shared with an arc, or inside the box, is no lead.
    LibraryPart p;
    p.width = 32;
    p.height = 32;
    p.elements.append(element("l", 0, 16, 16, 16));
    p.elements.append(element("l", 16, 0, 16, 8));
    p.elements.append(element("a", 16, 16, 0, 0, 16, 0.0f, 1.0f));  // its start end is (32, 16)
    // Its left end is on the box edge but meets the arc's start, and its right end at x 40 is
    // outside the box.
    p.elements.append(element("l", 32, 16, 40, 16));
    EXPECT_EQ(leadEnds(p), (std::vector<LeadEnd>{{0, 16}, {16, 0}}));
}

// --- the pins file ----------------------------------------------------------------------

TEST(PinsFile, ReadsPartsPinsTemplatesNetsAndSpiceLines) {
    const PinTable t = tinyPins();
    ASSERT_EQ(t.parts.size(), 4u);
    const PartPins* q = t.find("q");
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->pins.size(), 3u);
    EXPECT_EQ(q->pins[1].name, "C");
    EXPECT_EQ(q->pins[1].x, 48);
    EXPECT_EQ(q->spice, "Q{ref} {C} {B} {E} {value}");
    EXPECT_EQ(t.find("G")->net, "0");
    // The line starting with a dot goes to the table as a whole, not to part S, whose entry
    // precedes it.
    EXPECT_EQ(t.spiceLines, (std::vector<std::string>{".model Q1234 NPN(BF=200)"}));
    EXPECT_EQ(t.find("X"), nullptr);
}

TEST(PinsFile, RefusesWhatItCannotReadWithTheLine) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"pin 1 0 0\n", "line 1: \"pin\" before the first part line"},
        {"part R\npin 1 0\n", "line 2: pin needs a name and two whole numbers"},
        {"part R\npin 1 0 x\n", "line 2: pin needs a name and two whole numbers"},
        {"part R\npin 1 0 99999999999\n", "line 2: pin needs a name and two whole numbers"},
        {"part\n", "line 1: part needs one handle"},
        {"part R\npart r\n", "line 2: part r is named twice"},
        {"# c\n\npart R\nwire 1\n", "line 4: unknown word \"wire\""},
        {"part R\nnet\n", "line 2: net needs one name"},
        {"part R\nspice\n", "line 2: spice needs a template"},
    };
    for (const auto& [text, message] : cases) {
        PinTable t;
        std::string error;
        EXPECT_FALSE(parsePinTable(text, t, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// Replaces the last extension of the file name or adds one if there is none; the dot in the folder
// a.b does not count.
TEST(PinsFile, LivesBesideTheLibrary) {
    EXPECT_EQ(pinTableFileFor("skorvinlib.skl"), "skorvinlib.pins");
    EXPECT_EQ(pinTableFileFor("/a.b/lib"), "/a.b/lib.pins");
    EXPECT_EQ(pinTableFileFor("dir/my.lib.skl"), "dir/my.lib.pins");
}

// --- damaged input ------------------------------------------------------------------------

TEST(DamagedDrawing, HugeAndOddElementsGiveAnswersWithoutTrouble) {
    // The first two wires span 2^32 - 1 along each axis, more than a 32-bit difference can hold.
    // Others have no length, a box unlike the library's, an orientation outside 1 to 8, or
    // reversed corners.
    std::vector<Element> elements = {
        element("l", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), element("l", INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX),
        element("l", 5, 5, 5, 5),  // a wire of no length
        element("p", 0, 0, INT32_MAX, INT32_MAX, 3, 0, 0, "R"), element("p", 0, 0, 10, 10, 99, 0, 0, "Q"),
        element("t", INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 0, 0, 0, "R1"), element("j", 0, 0)};
    for (int i = 0; i < 300; ++i) elements.push_back(element("l", i, 0, 10000 + 7 * i, 3 * i + 1));
    const Circuit circuit = connect(drawing(elements), kLib, tinyPins());
    EXPECT_FALSE(circuit.findings.empty());
    EXPECT_EQ(circuit.parts.size(), 2u);
}

// Thousands of wires, parts and texts piled on one spot: each look-up visits
// a bounded number of them, so the reading stays about linear.
TEST(DamagedDrawing, PilesOfEqualElementsAreReadWithoutTrouble) {
    std::vector<Element> elements;
    for (int i = 0; i < 10000; ++i) {
        // Runs at y 64 while the leads of R land at y 80, so the two piles do not touch.
        elements.push_back(element("l", 0, 64, 1600, 64));
        elements.push_back(element("j", 16 * (i % 100), 64));
        elements.push_back(part("R", 64, 64, 1, kLib));
        elements.push_back(text(70, 44, "R1"));
    }
    const Circuit circuit = connect(drawing(elements), kLib, tinyPins());
    EXPECT_EQ(circuit.parts.size(), 10000u);
    size_t named = 0;
    for (const PlacedPart& p : circuit.parts) named += p.reference == "R1";
    // With bounded look-ups, parts in the pile may go without their text, so the test asks for at
    // least one named part, not 10000.
    EXPECT_GT(named, 0u);
    // The wires end on one another only: a figure. The leads are two nets.
    EXPECT_EQ(describeNets(circuit).size(), 2u);
    // A negative index marks a wire that belongs to no net.
    EXPECT_TRUE(circuit.wires[0].net < 0);
}

}  // namespace
}  // namespace skorvin
