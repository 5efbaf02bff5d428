// The rules of placing a part: the last matching handle, the oriented box,
// the orientation order and the placed-part element.
#include "model/part_rules.h"
#include "model/placement.h"

#include <gtest/gtest.h>

namespace skorvin {
namespace {

Library libraryOf(std::initializer_list<const char*> handles) {
    Library lib;
    for (const char* h : handles) lib.append().handle = h;
    return lib;
}

TEST(Placement, TheLastPartWithTheHandleIsFoundInAnyLetterCase) {
    EXPECT_EQ(lastPartWithHandle(libraryOf({"RES", "CAP", "res", "DIODE"}), "Res"), 3);
    EXPECT_EQ(lastPartWithHandle(libraryOf({"RES", "CAP"}), "cap"), 2);
    EXPECT_EQ(lastPartWithHandle(libraryOf({"RES", "CAP"}), "IND"), 0);
    // A removed part has the handle "" and is never found, not even by "".
    EXPECT_EQ(lastPartWithHandle(libraryOf({"RES", ""}), ""), 0);
    EXPECT_EQ(lastPartWithHandle(Library(), "RES"), 0);
}

TEST(Placement, EvenOrientationsSwapTheBoxSides) {
    LibraryPart part;
    part.width = 32;
    part.height = 16;
    for (int o = 1; o <= 8; ++o)
        EXPECT_EQ(orientedExtent(part, o), (o % 2 ? BoxExtent{32, 16} : BoxExtent{16, 32})) << o;
}

TEST(Placement, ROrderRunsOneToEightAndWraps) {
    int o = 1;
    for (int expected : {2, 3, 4, 5, 6, 7, 8, 1, 2}) {
        o = nextOrientation(o);
        EXPECT_EQ(o, expected);
    }
    EXPECT_EQ(nextOrientation(0), 1);
    EXPECT_EQ(nextOrientation(99), 1);
}

TEST(Placement, ThePlacedElementRecordsCornerOrientationAndHandle) {
    LibraryPart part;
    part.handle = "Res";
    part.width = 32;
    part.height = 16;
    Element e = placedPartElement(part, 100, 200, 2);
    EXPECT_EQ(e.kind, ElementKind::Part);
    EXPECT_EQ(e.x1, 100);
    EXPECT_EQ(e.y1, 200);
    EXPECT_EQ(e.x2, 116);
    EXPECT_EQ(e.y2, 232);
    EXPECT_EQ(e.angle1, 0.0f);
    EXPECT_EQ(e.angle2, 0.0f);
    EXPECT_EQ(e.param, 2);
    EXPECT_EQ(e.text, "Res");
    // A far corner beyond the int32 range stays at its edge.
    part.width = 2'000'000'000;
    EXPECT_EQ(placedPartElement(part, 2'000'000'000, -5, 1).x2, 2147483647);
}

}  // namespace
}  // namespace skorvin
