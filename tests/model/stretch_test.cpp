// Stretch: what moves of each wire when a picked selection is stretched,
// and the connection points of a part that pull wires along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/placement.h"
#include "model/stretch.h"

namespace skorvin {
namespace {

Element wire(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {ElementKind::Line, x1, y1, x2, y2, 0, 0, 0, ""}; }

// The area (100, 100)-(200, 200) picks; the selection is what it holds.
const Area kArea{100, 100, 200, 200};

struct StretchCase {
    const char* name;
    Element wire;
    Element expected;  // after a stretch by (16, 32)
};
void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.name; }

class Stretch : public ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, MovesTheEndsInsideTheAreaOnly) {
    const StretchCase& c = GetParam();
    List<Element> list;
    list.append(c.wire);
    Selection selection;
    selection.scan(list, 1, kArea);
    applyStretch(list, planStretch(list, selection, {kArea}, 1, Library()), 16, 32);
    EXPECT_EQ(list[1], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Wires, Stretch,
    ::testing::Values(StretchCase{"FromTheLeft", wire(0, 150, 150, 150), wire(0, 150, 166, 182)},
                      StretchCase{"FromTheRight", wire(300, 150, 150, 150), wire(300, 150, 166, 182)},
                      StretchCase{"FromAbove", wire(150, 0, 150, 120), wire(150, 0, 166, 152)},
                      StretchCase{"FromBelow", wire(150, 120, 150, 300), wire(166, 152, 150, 300)},
                      StretchCase{"OnTheEdge", wire(100, 100, 50, 50), wire(116, 132, 50, 50)},
                      StretchCase{"BothEndsInsideMovesWhole", wire(120, 120, 180, 180), wire(136, 152, 196, 212)},
                      StretchCase{"NoEndInsideStays", wire(0, 150, 300, 150), wire(0, 150, 300, 150)}),
    [](const ::testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

TEST(Stretch, AWireNotPickedFollowsAJunctionDotThatMoves) {
    List<Element> list;
    list.append({ElementKind::Junction, 150, 150, 0, 0, 0, 0, 0, ""});
    list.append(wire(150, 150, 150, 400));   // ends on the dot, not in the selection
    list.append(wire(400, 400, 500, 500));   // far away: stays
    Selection selection;
    selection.add(1);  // the dot alone
    const std::vector<StretchMove> plan = planStretch(list, selection, {kArea}, 1, Library());
    EXPECT_EQ(plan, (std::vector<StretchMove>{{1, true, true}, {2, true, false}}));
}

// R1, 48 x 16: leads from (0, 8) and to (48, 8), a body between.
LibraryPart resistor() {
    LibraryPart p{.group = "passive", .handle = "R1", .name = "r", .width = 48, .height = 16, .elements = {}};
    p.elements.append(wire(0, 8, 16, 8));
    p.elements.append(wire(32, 8, 48, 8));
    p.elements.append({ElementKind::Line, 16, 4, 32, 12, 0, 0, 0, ""});
    p.elements.append({ElementKind::Arc, 24, 8, 0, 0, 0.0f, kPi, 8, ""});
    return p;
}

TEST(ConnectionPoints, AreTheFreeLeadEndsOnTheBoxEdge) {
    EXPECT_EQ(connectionPoints(resistor()), (std::vector<PlanePoint>{{0, 8}, {48, 8}}));
    // Placed turned a quarter (orientation 2) at (320, 160): the box is 16 x 48.
    const Element placed = placedPartElement(resistor(), 320, 160, 2);
    const std::vector<PlanePoint> at = placedConnectionPoints(placed, resistor());
    ASSERT_EQ(at.size(), 2u);
    for (const PlanePoint& p : at) {
        EXPECT_EQ(p.x, 328);
        EXPECT_TRUE(p.y == 160 || p.y == 208) << p.y;
    }
}

TEST(Stretch, AWireOnAConnectionPointOfAPartThatMovesFollowsIt) {
    Library library;
    library.append(resistor());
    List<Element> list;
    list.append(placedPartElement(resistor(), 160, 160, 1));  // leads at (160, 168) and (208, 168)
    list.append(wire(208, 168, 400, 168));                     // on the right lead, outside the area
    list.append(wire(0, 168, 160, 168));                       // on the left lead, picked by it
    list.append(wire(209, 168, 400, 168));                     // one unit off: stays
    Selection selection;
    selection.add(1);
    selection.add(3);
    const std::vector<StretchMove> plan = planStretch(list, selection, {kArea}, 1, library);
    EXPECT_EQ(plan, (std::vector<StretchMove>{{1, true, true}, {2, true, false}, {3, false, true}}));
}

TEST(Stretch, ElementsBeforeTheFirstEditableAreNeverPulled) {
    List<Element> list;
    list.append(wire(150, 150, 400, 400));  // a frame line ending on the dot
    list.append({ElementKind::Junction, 150, 150, 0, 0, 0, 0, 0, ""});
    Selection selection;
    selection.add(2);
    EXPECT_EQ(planStretch(list, selection, {kArea}, 2, Library()), (std::vector<StretchMove>{{2, true, true}}));
}

}  // namespace
}  // namespace skorvin
