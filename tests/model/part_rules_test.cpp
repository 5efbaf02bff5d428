// The part rules: extent and normalisation, the handle rules, the display
// order of the library screens.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/part_rules.h"
#include "support/elements.h"

namespace skorvin {
namespace {

// Each test builds a part or a library in memory, runs one rule on it and compares the result with
// values worked out by hand. Elements from el go through partOf into normalizePart and partExtent,
// while libraryOf supplies the handle and display order tests. The larger suites are tables of
// named cases, and the name reaches the test output through PrintTo and the lambda that names the
// instance. Parts and elements are numbered from 1, so 0 can stand for "none", whereas the
// expected vectors are plain C++ vectors that start at 0.
Element el(const char* kind, int32_t x1, int32_t y1, int32_t x2 = 0, int32_t y2 = 0, float a1 = 0.0f,
           float a2 = 0.0f, int32_t param = 0) {
    return Element{testing::kindOf(kind), x1, y1, x2, y2, a1, a2, param, ""};
}

// Elements are appended in the order given, so the first one becomes elements[1]. The box is
// whatever the caller passes and need not fit the elements.
LibraryPart partOf(std::vector<Element> elements, int32_t width = 0, int32_t height = 0) {
    LibraryPart p;
    p.handle = "P";
    p.width = width;
    p.height = height;
    for (const Element& e : elements) p.elements.append(e);
    return p;
}

struct NormaliseCase {
    const char* name;
    std::vector<Element> before;
    // Pairs with before by position, removed elements included, because normalising keeps each
    // element in its slot.
    std::vector<Element> after;
    int32_t width;
    int32_t height;
};

// GoogleTest finds this through the namespace of the argument, so it has to stay beside the
// struct; without it a failure prints the raw bytes of the case.
void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.name; }

class Normalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(Normalise, ShiftsTheElementsAndAlignsTheBox) {
    const NormaliseCase& c = GetParam();
    // No case expects 777 or 555, so a box that normalizePart left untouched fails the checks
    // below.
    LibraryPart p = partOf(c.before, 777, 555);
    normalizePart(p);
    // This must be an ASSERT: the loop indexes c.after by the part's own count and would run past
    // its end if the sizes differed.
    ASSERT_EQ(p.elements.upperBound(), static_cast<int>(c.after.size()));
    for (int i = 1; i <= p.elements.upperBound(); ++i) EXPECT_EQ(p.elements[i], c.after[static_cast<size_t>(i - 1)]) << i;
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
}

// The shift is a whole multiple of 16 that brings the smallest coordinate into 0 to 15, and the
// box is the largest one rounded up to 16. The line from (20, 36) moves by (-16, -32), so its far
// x of 50 becomes 34 and the width 48. The text at (-20, -3) moves by (32, 16). Arcs, fills and
// junctions have their second point set to 0 before the shift, which is why it ends up as -32
// after a move by -32.
INSTANTIATE_TEST_SUITE_P(
    Parts, Normalise,
    ::testing::Values(
        NormaliseCase{"ALineMovesWithinSixteenOfTheOrigin", {el("l", 20, 36, 50, 40)}, {el("l", 4, 4, 34, 8)}, 48, 16},
        NormaliseCase{"AHalfArcTakesItsTopExtreme",
                      {el("a", 40, 40, 7, 9, 0.0f, 3.1415927410125732f, 8)},
                      {el("a", 8, 8, -32, -32, 0.0f, 3.1415927410125732f, 8)},
                      16,
                      16},
        NormaliseCase{"ACircleAtItsRadiusIsNotShifted", {el("c", 8, 8, 3, 3, 0, 0, 8)}, {el("c", 8, 8, 0, 0, 0, 0, 8)},
                      16, 16},
        NormaliseCase{"FillsAndJunctionsLoseTheirSecondPoint",
                      {el("j", 40, 40, 9, 9), el("f", 41, 41, 5, 5), el("l", 32, 32, 64, 32)},
                      {el("j", 8, 8, -32, -32), el("f", 9, 9, -32, -32), el("l", 0, 0, 32, 0)},
                      32,
                      16},
        NormaliseCase{"TextsGiveBothPointsAndRemovedElementsMoveAlong",
                      {el("t", -20, -3, 1, 10), el("", 500, 500, 1, 1)},
                      {el("t", 12, 13, 33, 26), el("", 532, 516, 33, 17)},
                      48,
                      32},
        NormaliseCase{"OnlyFillsStayWhereTheyAreWithAnEmptyBox",
                      {el("f", 300, 400, 5, 6)},
                      {el("f", 300, 400, 0, 0)},
                      0,
                      0},
        NormaliseCase{"FarCoordinatesGiveTheirOwnBox",
                      {el("l", 2000000, 2000008, 2000010, 2000008)},
                      {el("l", 0, 8, 10, 8)},
                      16,
                      16}),
    [](const ::testing::TestParamInfo<NormaliseCase>& info) { return std::string(info.param.name); });

// Differs from the case with only fills, which ends with a 0 by 0 box: with no elements the old
// size stays, and is not even rounded to 16.
TEST(Normalise, APartWithoutElementsKeepsItsBox) {
    LibraryPart p = partOf({}, 33, 7);
    normalizePart(p);
    EXPECT_EQ(p.width, 33);
    EXPECT_EQ(p.height, 7);
}

// After the first pass the smallest coordinates lie within 0 to 15, so the second shift must be 0.
// The arc is included because its extent comes from rounded points, which could otherwise drift
// from pass to pass.
TEST(Normalise, IsStableOnceDone) {
    LibraryPart p = partOf({el("l", 20, 36, 50, 40), el("a", 40, 40, 0, 0, 1.0f, 0.5f, 30)});
    normalizePart(p);
    const LibraryPart once = p;
    normalizePart(p);
    EXPECT_EQ(p, once);
}

struct ExtentCase {
    const char* name;
    Element arc;
    // Given in the order empty, minX, minY, maxX, maxY. The test expects a non-empty extent for
    // each case and does not read the empty flag from here.
    PartExtent want;
};

void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.name; }

class ArcExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(ArcExtent, EndPointsAndTheExtremesTheSweepPasses) {
    const ExtentCase& c = GetParam();
    const PartExtent got = partExtent(partOf({c.arc}));
    EXPECT_FALSE(got.empty);
    EXPECT_EQ(got.minX, c.want.minX);
    EXPECT_EQ(got.minY, c.want.minY);
    EXPECT_EQ(got.maxX, c.want.maxX);
    EXPECT_EQ(got.maxY, c.want.maxY);
}

// Angles run from the right through the top, and y grows downwards, so pi/2 on a radius of 8
// around y 40 is y 32. A start angle larger than the end angle means that the sweep crosses 0. In
// the last case no extreme lies between 0 and 1, so only the end points count: (10, 0) and (5,
// -8), as 10 * sin(1) = 8.415 is subtracted from y.
INSTANTIATE_TEST_SUITE_P(
    Arcs, ArcExtent,
    ::testing::Values(
        // The top (y 32) is passed, the bottom is not.
        ExtentCase{"UpperHalf", el("a", 40, 40, 0, 0, 0.0f, 3.1415927410125732f, 8), {false, 32, 32, 48, 40}},
        // From pi/2 to pi: ends on both extremes, passes neither.
        ExtentCase{"QuarterEndingOnExtremes", el("a", 100, 100, 0, 0, 1.5707964f, 3.1415927f, 48), {false, 52, 52, 100, 100}},
        // Across angle 0: the right extreme, and every other one passed.
        ExtentCase{"AlmostFullAcrossZero", el("a", 100, 100, 0, 0, 0.5f, 0.25f, 10), {false, 90, 90, 110, 110}},
        // From 3pi/2 across 0 to pi/2: the right extreme; the single 3pi/2
        // lies below the double the rule compares with, so the bottom is
        // passed too (its point is the start point anyway).
        ExtentCase{"RightHalfAcrossZero", el("a", 100, 100, 0, 0, 4.712389f, 1.5707964f, 10), {false, 100, 90, 110, 110}},
        // Start and end rounded to the nearest unit: 10 * cos(1) = 5.403.
        ExtentCase{"EndPointsRounded", el("a", 0, 0, 0, 0, 0.0f, 1.0f, 10), {false, 5, -8, 10, 0}}),
    [](const ::testing::TestParamInfo<ExtentCase>& info) { return std::string(info.param.name); });

TEST(PartExtent, FillsAndRemovedElementsGiveNone) {
    EXPECT_TRUE(partExtent(partOf({el("f", 1, 1), el("", 5, 5, 6, 6)})).empty);
    EXPECT_TRUE(partExtent(partOf({})).empty);
}

// The pairs are (group, handle). Each part is filled in through the reference from append before
// the next one is appended.
Library libraryOf(std::vector<std::pair<const char*, const char*>> groupHandle) {
    Library lib;
    for (auto [g, h] : groupHandle) {
        LibraryPart& p = lib.append();
        p.group = g;
        p.handle = h;
    }
    return lib;
}

TEST(Handles, InUseIgnoresLetterCaseTheExceptedPartAndRemovedParts) {
    Library lib = libraryOf({{"", "R1"}, {"", ""}, {"", "c"}});
    EXPECT_TRUE(handleInUse(lib, "r1"));
    EXPECT_TRUE(handleInUse(lib, "C"));
    // Part 3 is the only one with this handle, so excepting it leaves no match.
    EXPECT_FALSE(handleInUse(lib, "C", 3));
    EXPECT_FALSE(handleInUse(lib, "R2"));
    EXPECT_FALSE(handleInUse(lib, ""));
}

// R1 and r1 count as the same handle, at 1 and 3, and the higher index is returned. The removed
// part at 4 does not answer to an empty handle.
TEST(Handles, TheLastPartWithAHandleWins) {
    Library lib = libraryOf({{"", "R1"}, {"", "x"}, {"", "r1"}, {"", ""}});
    EXPECT_EQ(lastPartWithHandle(lib, "R1"), 3);
    EXPECT_EQ(lastPartWithHandle(lib, "X"), 2);
    EXPECT_EQ(lastPartWithHandle(lib, "Q"), 0);
    EXPECT_EQ(lastPartWithHandle(lib, ""), 0);
}

struct OrderCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> parts;  // (group, handle)
    // Library indexes from 1, listed in the order in which they are shown.
    std::vector<int> want;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class DisplayOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DisplayOrder, ByGroupThenHandle) {
    EXPECT_EQ(libraryDisplayOrder(libraryOf(GetParam().parts)), GetParam().want);
}

// In the first case A and a are one group, so X (3) comes before y (2), and group b (1) follows.
// The high byte case needs bytes compared as unsigned: \xE1 held in a signed char is negative and
// would sort before the letters.
INSTANTIATE_TEST_SUITE_P(
    Libraries, DisplayOrder,
    ::testing::Values(
        OrderCase{"GroupsOfEitherCaseAreEqualAndHandlesDecide", {{"b", "R1"}, {"A", "y"}, {"a", "X"}}, {3, 2, 1}},
        OrderCase{"AnEmptyGroupComesLast", {{"", "A"}, {"z", "B"}, {"a", "C"}}, {3, 2, 1}},
        OrderCase{"EmptyHandlesComeLastInTheirGroup", {{"g", ""}, {"g", "b"}, {"g", "A"}, {"", ""}}, {3, 2, 1, 4}},
        OrderCase{"EqualKeysKeepTheirOrder", {{"g", "r"}, {"g", "R"}, {"G", "r"}}, {1, 2, 3}},
        OrderCase{"APrefixIsSmallerAndHighBytesComeAfterLetters",
                  {{"g", "\xE1"}, {"g", "AB"}, {"g", "A"}, {"g", "z"}},
                  {3, 2, 4, 1}},
        OrderCase{"NoParts", {}, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skorvin
