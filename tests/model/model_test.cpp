/*
 * Pins the basic data and arithmetic of the editor model. Elements, parts and lists are checked
 * for their empty state, deep copies and numbering from 1, handles for lookup that ignores case,
 * and the editor for its start values. The orientation functions map a point in a box of given
 * width and height to its turned or mirrored place; a table, a worked quarter turn and inverse
 * pairs check them from different sides. Arc angles follow the same orientation numbers. Each test
 * builds its own values, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "model/editor.h"
#include "model/model.h"

namespace skorvin {
namespace {

// Gives the exact bit pattern, so a constant can be pinned down to its last bit instead of to a
// rounded decimal.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(Element, NewElementIsAllZero) {
    Element e;
    EXPECT_EQ(e.kind, ElementKind::Removed);
    EXPECT_EQ(e.x1 | e.y1 | e.x2 | e.y2 | e.param, 0);
    EXPECT_EQ(e.angle1, 0.0f);
    EXPECT_EQ(e.angle2, 0.0f);
    EXPECT_EQ(e.text, "");
    EXPECT_TRUE(e.removed());
}

TEST(LibraryPart, CopyIsDeep) {
    LibraryPart a;
    a.handle = "R";
    a.elements.append(Element{ElementKind::Line, 1, 2, 3, 4, 0, 0, 0, ""});
    LibraryPart b = a;
    b.elements[1].x1 = 99;
    b.handle += "X";
    EXPECT_EQ(a.elements[1].x1, 1);
    EXPECT_EQ(a.handle, "R");
}

// resize() fills the new slots with empty elements and keeps the old ones. dropLast() stops at an
// empty list: dropping 3 from a list of 1 leaves 0 and not a negative bound.
TEST(List, GrowsAndShrinksAtTheEnd) {
    List<Element> list;
    EXPECT_EQ(list.upperBound(), 0);
    list.append().kind = ElementKind::Line;
    list.append().kind = ElementKind::Bus;
    EXPECT_EQ(list.upperBound(), 2);
    EXPECT_EQ(list[1].kind, ElementKind::Line);
    list.resize(5);
    EXPECT_EQ(list.upperBound(), 5);
    EXPECT_EQ(list[2].kind, ElementKind::Bus);
    EXPECT_EQ(list[5], Element{});
    list.dropLast(4);
    EXPECT_EQ(list.upperBound(), 1);
    list.dropLast(3);
    EXPECT_EQ(list.upperBound(), 0);
}

struct Point {
    int32_t x, y;
};

TEST(Orientation, TableOfAllEight) {
    // The point (3, 5) in a 40 x 20 box.
    const int32_t w = 40, h = 20, x = 3, y = 5;
    // Indexed by orientation, so entry 0 is mere padding. Orientation 2, for example, takes (3, 5)
    // to (20 - 5, 3) = (15, 3).
    const Point expected[] = {{0, 0},          {x, y},          {h - y, x},      {w - x, h - y},
                              {y, w - x},      {w - x, y},      {h - y, w - x},  {x, h - y},
                              {y, x}};
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        EXPECT_EQ(orientX(x, y, o, w, h), expected[o].x);
        EXPECT_EQ(orientY(x, y, o, w, h), expected[o].y);
    }
    for (int o : {0, 9, -1, 1000}) {
        EXPECT_EQ(orientX(x, y, o, w, h), 0);
        EXPECT_EQ(orientY(x, y, o, w, h), 0);
    }
}

TEST(Orientation, QuarterTurnOfA40By20Box) {
    EXPECT_EQ(orientX(0, 0, 2, 40, 20), 20);
    EXPECT_EQ(orientY(0, 0, 2, 40, 20), 0);
    EXPECT_EQ(orientX(40, 20, 2, 40, 20), 0);
    EXPECT_EQ(orientY(40, 20, 2, 40, 20), 40);
}

// Orientations 3, 5, 7 and 8 undo themselves, while 2 is undone by 4. There (7, 11) becomes (20 -
// 11, 7) = (9, 7) in a box now 20 by 40, and 4 takes it to (7, 20 - 9) = (7, 11). Passing the
// unturned box to the second step would miss the start point.
TEST(Orientation, InvolutionsAndTurnBack) {
    const int32_t w = 40, h = 20;
    for (int o : {3, 5, 7, 8}) {
        // Orientations 8 swaps the box; applying it again uses the swapped box.
        int32_t w2 = (o % 2 == 0) ? h : w, h2 = (o % 2 == 0) ? w : h;
        int32_t x1 = orientX(7, 11, o, w, h), y1 = orientY(7, 11, o, w, h);
        EXPECT_EQ(orientX(x1, y1, o, w2, h2), 7) << o;
        EXPECT_EQ(orientY(x1, y1, o, w2, h2), 11) << o;
    }
    // 2, then 4 with the box turned in between.
    int32_t x1 = orientX(7, 11, 2, w, h), y1 = orientY(7, 11, 2, w, h);
    EXPECT_EQ(orientX(x1, y1, 4, h, w), 7);
    EXPECT_EQ(orientY(x1, y1, 4, h, w), 11);
}

// Orientation 5 mirrors, so start and end change places: 0 to pi/2 becomes pi/2 to pi.
// Orientations 2 and 4 subtract a turn and add two pi to a negative result. The comparisons are
// exact, so the order of the float operations counts.
TEST(Orientation, ArcAngles) {
    EXPECT_EQ(bits(kTwoPi), 0x40C90FDBu);
    const float halfPi = 1.5707963705062866f;
    ArcAngles five = orientArc(0.0f, halfPi, 5);
    EXPECT_EQ(five.start, 3.1415927f - halfPi);
    EXPECT_EQ(five.end, 3.1415927f);
    ArcAngles two = orientArc(0.0f, halfPi, 2);
    EXPECT_EQ(two.start, 0.0f - halfPi + kTwoPi);
    EXPECT_NEAR(two.start, 4.712389f, 1e-6);
    EXPECT_EQ(two.end, 0.0f);
    ArcAngles one = orientArc(0.25f, 1.0f, 1);
    EXPECT_EQ(one.start, 0.25f);
    EXPECT_EQ(one.end, 1.0f);
    ArcAngles four = orientArc(0.0f, halfPi, 4);
    EXPECT_EQ(four.start, 0.0f - 4.71238911151886f + kTwoPi);
    EXPECT_EQ(four.end, halfPi - 4.71238911151886f + kTwoPi);
}

TEST(Handles, FirstMatchIgnoringCase) {
    Library lib;
    lib.append().handle = "res";
    lib.append().handle = "";
    lib.append().handle = "RES";
    lib.append().handle = "cap";
    EXPECT_EQ(findPart(lib, "Res"), 1);
    EXPECT_EQ(findPart(lib, "CAP"), 4);
    EXPECT_EQ(findPart(lib, "led"), 0);
    // Slot 2 has an empty handle, yet looking for one finds nothing: 0 means no part, and removed
    // parts must not match.
    EXPECT_EQ(findPart(lib, ""), 0);
}

TEST(Editor, StartValues) {
    Editor ed;
    EXPECT_EQ(ed.libraryFile, "skorvinlib.skl");
    EXPECT_EQ(ed.windowWidth, 800);
    EXPECT_EQ(ed.windowHeight, 480);
    EXPECT_EQ(ed.worksheetWidth, 1920);
    EXPECT_EQ(ed.worksheetHeight, 1200);
    EXPECT_EQ(ed.zoom, 1);
    EXPECT_EQ(ed.lineWidth, 1.0f);
    EXPECT_EQ(ed.inputMode, InputMode::Library);
    EXPECT_EQ(ed.library.upperBound(), 1);
    EXPECT_TRUE(ed.library[1].removed());
    EXPECT_EQ(ed.schematic.upperBound(), 0);
}

}  // namespace
}  // namespace skorvin

namespace skorvin {
namespace {

TEST(Orientation, HostileBoxWrapsInsteadOfOverflowing) {
    const int32_t big = INT32_MAX, small = INT32_MIN;
    for (int o = 1; o <= 8; ++o) {
        // Only has to be defined (the sanitizer build checks it) and stay
        // consistent with two's-complement arithmetic.
        (void)orientX(small, small, o, big, big);
        (void)orientY(small, small, o, big, big);
    }
    // Orientation 2 computes h - y, here INT32_MAX + 1, which wraps to INT32_MIN; in plain signed
    // arithmetic that overflow would be undefined.
    EXPECT_EQ(orientX(0, -1, 2, 0, INT32_MAX), INT32_MIN);
}

}  // namespace
}  // namespace skorvin
