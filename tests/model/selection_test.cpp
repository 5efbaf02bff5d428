// Picking by areas: the in-area rule per kind, the selection list without
// duplicates, and moving, copying and killing a selection.
#include "model/selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "support/elements.h"

namespace skorvin {
namespace {

using testing::element;

// One row of the area-picking table: an element, an area and whether the area picks the element.
// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores, which is what GoogleTest accepts there.
struct InAreaCase {
    std::string name;
    Element element;
    Area area;
    bool picked;
};
// GoogleTest finds this overload by the argument's namespace and prints the name instead of the
// raw bytes of the row.
void PrintTo(const InAreaCase& c, std::ostream* os) { *os << c.name; }

// An arc around (100, 100) of radius 48 from pi/2 (start point (100, 52)) to
// pi (end point (52, 100)).
const Element kArc = element("a", 100, 100, 0, 0, 48, kHalfPi, kPi);
// Same centre and radius as kArc, so the arc and circle rows differ only by the rule of their
// kind. Both constants must stay above the table, which copies them while it is being initialised.
const Element kCircle = element("c", 100, 100, 0, 0, 48);

// Each area that should pick is placed to hold the deciding point and, where the name says "Only",
// no other point of the element. The small text's box runs from (100, 100) to (128, 113), and the
// area from (120, 110) to (130, 120) holds just its lower right corner. Borders count as inside:
// with a right edge of 30, x = 30 is picked and x = 31 is not. The row with NaN angles uses an
// area far larger than the radius of 10, so its refusal comes from the angles.
const InAreaCase kInAreaCases[] = {
    {"LineBySecondEndOnly", element("l", 10, 10, 50, 60), {40, 50, 60, 70}, true},
    {"LineByFirstEndOnly", element("l", 10, 10, 50, 60), {0, 0, 10, 10}, true},
    {"LineCrossingTheAreaWithNoEndInside", element("l", 0, 50, 100, 50), {40, 40, 60, 60}, false},
    {"BusBySecondEnd", element("b", 0, 0, 32, 32), {30, 30, 40, 40}, true},
    {"DashedLineBySecondEnd", element("d", 0, 0, 32, 32), {30, 30, 40, 40}, true},
    {"SmallTextByItsBoxsLowerRightCornerOnly", element("t", 100, 100, 128, 113, 0, 0, 0, "abcd"), {120, 110, 130, 120}, true},
    {"LargeTextByItsBoxsLowerRightCornerOnly", element("tl", 100, 100, 156, 127, 0, 0, 0, "abcd"), {150, 120, 160, 130}, true},
    {"TextWhoseBoxMiddleIsInsideButNoCorner", element("t", 100, 100, 170, 113, 0, 0, 0, "0123456789"), {120, 90, 140, 120}, false},
    {"PlacedPartByItsBoxsLowerRightCornerOnly", element("p", 100, 200, 132, 216, 1, 0, 0, "RES"), {130, 210, 140, 220}, true},
    {"ArcByItsStartPoint", kArc, {95, 45, 105, 55}, true},
    {"ArcByItsEndPoint", kArc, {50, 98, 54, 102}, true},
    {"ArcNotByItsCentre", kArc, {90, 90, 110, 110}, false},
    {"ArcNotByAPointOfItsRimBetweenTheEnds", kArc, {60, 60, 70, 70}, false},
    {"CircleByItsCentre", kCircle, {100, 100, 100, 100}, true},
    {"CircleNotByItsRim", kCircle, {140, 90, 150, 110}, false},
    {"FillBySeedPoint", element("f", 7, 9), {7, 9, 7, 9}, true},
    {"FillNotBySecondPoint", element("f", 7, 9, 50, 50), {40, 40, 60, 60}, false},
    {"JunctionByCentre", element("j", 64, 64), {0, 0, 64, 64}, true},
    {"PointOnTheLeftBorder", element("j", 10, 20), {10, 0, 30, 40}, true},
    {"PointOnTheRightBorder", element("j", 30, 20), {10, 0, 30, 40}, true},
    {"PointOnTheTopBorder", element("j", 20, 0), {10, 0, 30, 40}, true},
    {"PointOnTheBottomBorder", element("j", 20, 40), {10, 0, 30, 40}, true},
    {"PointOnePixelOutside", element("j", 31, 20), {10, 0, 30, 40}, false},
    {"RemovedElementNever", element("", 20, 20, 20, 20), {0, 0, 100, 100}, false},
    {"UnknownKindNever", element("x", 20, 20, 20, 20), {0, 0, 100, 100}, false},
    {"ArcWithANonFiniteAngleNever", element("a", 20, 20, 0, 0, 10, std::nanf(""), std::nanf("")), {-1000, -1000, 1000, 1000}, false},
    {"ArcOfAHugeRadiusByItsFarEndPoint", element("a", 0, 0, 0, 0, 2147483647, 0, kPi), {2147483600, -10, 2147483647, 10}, true},
};

class InAreaTest : public ::testing::TestWithParam<InAreaCase> {};

TEST_P(InAreaTest, PicksByTheKindsPoints) {
    EXPECT_EQ(pickedByArea(GetParam().element, GetParam().area), GetParam().picked);
}

// The lambda replaces the default numeric suffix, so a failing row shows up as
// Kinds/InAreaTest.PicksByTheKindsPoints/ArcByItsEndPoint, for example.
INSTANTIATE_TEST_SUITE_P(Kinds, InAreaTest, ::testing::ValuesIn(kInAreaCases),
                         [](const ::testing::TestParamInfo<InAreaCase>& info) { return info.param.name; });

TEST(Selection, CornersInAnyOrderGiveTheSameArea) {
    const Area a{10, 20, 30, 40};
    EXPECT_EQ(Area::between(10, 20, 30, 40), a);
    EXPECT_EQ(Area::between(30, 40, 10, 20), a);
    // Here only the x values are swapped, so the two axes must be sorted separately; exchanging
    // the two points as a whole would not give the same area.
    EXPECT_EQ(Area::between(30, 20, 10, 40), a);
    EXPECT_EQ(Area::between(10, 40, 30, 20), a);
}

TEST(Selection, ArcRimPointsRoundToTheNearestInteger) {
    // Radius 10 at 0.5 rad: (8.78, -4.79) from the centre.
    const RimPoint p = arcRimPoint(element("a", 0, 0, 0, 0, 10, 0, 0), 0.5f);
    // Cutting off the fraction would give 8 and -4. The y value is negative because angles run
    // counter-clockwise while y grows downwards.
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(p.y, -5);
    // The stored angle only approximates pi/2, so its cosine is not exactly 0; rounding still
    // lands on x = 100.
    const RimPoint start = arcRimPoint(kArc, kArc.angle1);
    EXPECT_TRUE(start.valid);
    EXPECT_EQ(start.x, 100);
    EXPECT_EQ(start.y, 52);
}

// Appends in the order given. List indices start at 1, so the first element here is list[1].
List<Element> listOf(std::initializer_list<Element> elements) {
    List<Element> list;
    for (const Element& e : elements) list.append(e);
    return list;
}

TEST(Selection, OverlappingAreasListAnElementOnceAtItsFirstPosition) {
    const List<Element> list = listOf({element("j", 10, 10), element("j", 50, 50), element("j", 90, 90)});
    Selection s;
    s.scan(list, 1, {40, 40, 100, 100});  // 2 and 3
    s.scan(list, 1, {0, 0, 60, 60});      // 1 and 2 again
    // The order is that of picking, not of the list: the second scan meets 1 and 2, skips 2
    // because it is already held, and puts 1 at the end.
    EXPECT_EQ(s.indices(), (std::vector<int>{2, 3, 1}));
    s.scan(list, 1, {200, 200, 300, 300});  // nothing: the list stays
    EXPECT_EQ(s.size(), 3);
    s.clear();
    EXPECT_TRUE(s.empty());
    // Index 2 was held before the clear, so this also shows that clearing forgets which indices
    // count as duplicates.
    s.add(2);
    EXPECT_EQ(s.indices(), (std::vector<int>{2}));
}

TEST(Selection, TheScanStartsAtTheFirstEditableIndex) {
    List<Element> list;
    // All eight lines have both ends inside the area scanned below, so a scan from index 1 would
    // pick them too. The start index itself is included.
    for (int i = 0; i < 8; ++i) list.append(element("l", 0, 0, 100, 100));
    list.append(element("j", 50, 50));
    Selection s;
    s.scan(list, 9, {0, 0, 1000, 1000});
    EXPECT_EQ(s.indices(), (std::vector<int>{9}));
}

TEST(Selection, TextsOnlyUnlessAnotherKindIsPicked) {
    const List<Element> list = listOf({element("t", 0, 0, 7, 13, 0, 0, 0, "a"), element("tl", 0, 0, 14, 27, 0, 0, 0, "a"),
                                       element("l", 0, 0, 5, 5)});
    Selection s;
    s.add(1);
    s.add(2);
    // A selection holds indices only, so the list they refer to has to be passed along. Both "t"
    // and "tl" count as texts.
    EXPECT_TRUE(s.textsOnly(list));
    s.add(3);
    EXPECT_FALSE(s.textsOnly(list));
}

TEST(Selection, AMoveShiftsBothPointsOfEveryKindAndNothingElse) {
    List<Element> list = listOf({
        element("l", 1, 2, 3, 4), element("b", 1, 2, 3, 4), element("d", 1, 2, 3, 4),
        element("a", 100, 100, 7, 8, 48, 1.5f, 3.0f), element("c", 100, 100, 7, 8, 48), element("f", 5, 6, 7, 8),
        element("j", 5, 6, 7, 8), element("t", 5, 6, 12, 19, 0, 0, 0, "x"), element("tl", 5, 6, 19, 33, 0, 0, 0, "x"),
        element("p", 5, 6, 37, 22, 3, 0, 0, "RES"),
    });
    // The expected values are built from the state before the move. Second points are filled in
    // even for kinds that do not pick by them, because the move shifts them as well.
    const List<Element> before = list;
    Selection s;
    for (int i = 1; i <= list.upperBound(); ++i) s.add(i);
    moveSelection(list, s, 16, -32);
    for (int i = 1; i <= list.upperBound(); ++i) {
        Element expected = before[i];
        expected.x1 += 16;
        expected.y1 -= 32;
        expected.x2 += 16;
        expected.y2 -= 32;
        EXPECT_EQ(list[i], expected) << list[i].kind;
    }
}

TEST(Selection, ShiftsStopAtTheInt32Range) {
    // 2147483600 + 100 would be 2147483700, past the largest int32, so the sum has to stop at the
    // edge instead of wrapping round.
    const Element e = shiftedElement(element("l", 2147483600, -2147483600, 0, 0), 100, -100);
    EXPECT_EQ(e.x1, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(e.y1, -2147483647 - 1);
}

TEST(Selection, CopiesAreOffsetFromTheOriginalsNotFromEachOther) {
    List<Element> list = listOf({element("j", 0, 0), element("l", 10, 10, 20, 20), element("c", 50, 50, 0, 0, 8)});
    Selection s;
    s.add(3);
    s.add(2);
    // The selection keeps naming 3 and 2 after each call, so the second circle lands at 50 + 32 =
    // 82, not at 66 + 32 = 98. Copies follow the selection's order, which puts the circle before
    // the line.
    appendCopies(list, s, 16, 0);
    appendCopies(list, s, 32, 16);
    appendCopies(list, s, 0, 48);
    ASSERT_EQ(list.upperBound(), 3 + 3 * 2);
    EXPECT_EQ(list[4], element("c", 66, 50, 16, 0, 8));
    EXPECT_EQ(list[5], element("l", 26, 10, 36, 20));
    EXPECT_EQ(list[6], element("c", 82, 66, 32, 16, 8));
    EXPECT_EQ(list[7], element("l", 42, 26, 52, 36));
    EXPECT_EQ(list[8], element("c", 50, 98, 0, 48, 8));
    EXPECT_EQ(list[9], element("l", 10, 58, 20, 68));
    // The originals stay.
    EXPECT_EQ(list[2], element("l", 10, 10, 20, 20));
}

TEST(Selection, AKillKeepsTheSlots) {
    List<Element> list = listOf({element("j", 0, 0), element("l", 10, 10, 20, 20), element("c", 50, 50, 0, 0, 8)});
    Selection s;
    s.add(1);
    s.add(3);
    killSelection(list, s);
    // The upper bound stays at 3, so the index of the surviving line remains valid after its
    // neighbours are killed.
    ASSERT_EQ(list.upperBound(), 3);
    EXPECT_TRUE(list[1].removed());
    EXPECT_FALSE(list[2].removed());
    EXPECT_TRUE(list[3].removed());
    // A killed element is never picked again.
    Selection again;
    again.scan(list, 1, {-100, -100, 100, 100});
    EXPECT_EQ(again.indices(), (std::vector<int>{2}));
}

}  // namespace
}  // namespace skorvin
