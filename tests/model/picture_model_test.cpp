// The records behind the pictures: the worksheet frame told apart from a
// drawing, the parts a schematic uses, and what changed between two
// drawings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/drawing_changes.h"
#include "model/frame.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using testing::element;

// Schematics are built in memory and passed to the frame, used-part and comparison functions,
// whose results are checked by element index. The frame tests start from framed, which lets the
// real builder fill elements 1 to 8, then alter single slots to see when the frame is still
// recognised. The comparison tests turn each DrawingChanges into lines of text through summary, so
// that a case can state its expected changes, including their order, as strings.
Schematic framed(int32_t w, int32_t h) {
    Schematic s;
    buildWorksheetFrame(s, w, h);
    return s;
}

TEST(WorksheetFrame, IsFoundAsBuiltAndAsAFileReadsItBack) {
    Schematic built = framed(1920, 1200);
    // A further element after the eight of the frame must not hinder recognition.
    built.append(element("l", 100, 100, 200, 100));
    EXPECT_TRUE(hasWorksheetFrame(built, 1920, 1200));
    // The file keeps six decimals: 2 pi reads back as 6.283185, not 6.2831855.
    Schematic read = built;
    read[1].angle1 = 1.570796f;
    read[1].angle2 = 3.141593f;
    read[3].angle2 = 6.283185f;
    EXPECT_TRUE(hasWorksheetFrame(read, 1920, 1200));
    // Fields the builder leaves alone are not looked at.
    read[2].text = "kept";
    read[5].param = 7;
    EXPECT_TRUE(hasWorksheetFrame(read, 1920, 1200));
}

TEST(WorksheetFrame, IsNotFoundWhereTheDrawingDiffers) {
    struct Case {
        const char* name;
        int32_t w, h;  // the sheet asked about (the frame is built for 1920 x 1200)
        // An index from 1 into the built frame. With 0 the drawing stays as built and only the
        // sheet size asked about differs.
        int index;     // the element changed (0: none)
        Element changed;
    } cases[] = {
        {"another sheet size", 992, 688, 0, {}},
        {"a side line moved", 1920, 1200, 5, element("l", 18, 3, 1902, 3)},
        {"a corner arc of another radius", 1920, 1200, 1, element("a", 18, 18, 0, 0, 15, kHalfPi, kPi)},
        {"a line in place of an arc", 1920, 1200, 2, element("l", 1902, 18)},
        {"a removed frame element", 1920, 1200, 8, Element{}},
    };
    for (const Case& c : cases) {
        Schematic s = framed(1920, 1200);
        if (c.index != 0) s[c.index] = c.changed;
        EXPECT_FALSE(hasWorksheetFrame(s, c.w, c.h)) << c.name;
        // Copied after the case's change, so the check below shows that a refused removal leaves
        // the drawing exactly as it was, with no slots cleared halfway.
        const Schematic before = s;
        EXPECT_FALSE(removeWorksheetFrame(s, c.w, c.h)) << c.name;
        EXPECT_EQ(s, before) << c.name;
    }
    // A drawing shorter than the frame.
    Schematic short_;
    // One element where the frame has eight: the check has to answer false without reading the
    // missing slots.
    short_.append(element("l", 18, 2, 1902, 2));
    EXPECT_FALSE(hasWorksheetFrame(short_, 1920, 1200));
}

TEST(WorksheetFrame, RemovingItKeepsEverythingElse) {
    Schematic s = framed(640, 480);
    s.append(element("t", 20, 20, 0, 0, 0, 0, 0, "title"));
    EXPECT_TRUE(removeWorksheetFrame(s, 640, 480));
    // Removal marks the eight slots as removed and does not close the gap, so the title is still
    // element 9 and indexes held elsewhere stay valid.
    ASSERT_EQ(s.upperBound(), 9);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(s[i].removed()) << i;
    EXPECT_EQ(s[9], element("t", 20, 20, 0, 0, 0, 0, 0, "title"));
}

TEST(PartsUsedBy, EachPartOnceInLibraryOrderAndUnknownHandlesLeftOut) {
    Library lib;
    // R and r are the same handle to the lookup. The first of them is the one taken here, unlike
    // lastPartWithHandle, which returns the last.
    for (const char* handle : {"R", "C", "Q", "r"}) {
        LibraryPart p;
        p.handle = handle;
        lib.append(p);
    }
    Schematic s;
    s.append(element("p", 0, 0, 16, 16, 1, 0, 0, "q"));
    s.append(element("p", 0, 0, 16, 16, 1, 0, 0, "r"));  // the first R in any case
    s.append(element("p", 0, 0, 16, 16, 1, 0, 0, "R"));
    s.append(element("p", 0, 0, 16, 16, 1, 0, 0, "nosuch"));
    s.append(element("t", 0, 0, 0, 0, 0, 0, 0, "C"));  // a text, not a part
    const Library used = partsUsedBy(s, lib);
    // The drawing uses q before r, yet R comes first because the library's order decides. Both
    // spellings of R lead to part 1, which is listed once; the unknown handle adds nothing, and C
    // is left out because only a text carries it.
    ASSERT_EQ(used.upperBound(), 2);
    EXPECT_EQ(used[1].handle, "R");
    EXPECT_EQ(used[2].handle, "Q");
}

std::vector<std::string> summary(const DrawingChanges& c) {
    std::vector<std::string> lines;
    for (const ElementChange& e : c.changes) {
        // A kind other than Added or Removed is printed as moved.
        const char* what = e.kind == ElementChange::Added ? "added" : e.kind == ElementChange::Removed ? "removed" : "moved";
        // For a move the position is the one after it, and dx and dy lead there from the old one:
        // a text going from (20, 20) to (36, 4) reads "moved t 36,4 by 16,-16".
        lines.push_back(std::string(what) + " " + kindCode(e.element.kind) + " " + std::to_string(e.element.x1) +
                        "," + std::to_string(e.element.y1) + " by " + std::to_string(e.dx) + "," +
                        std::to_string(e.dy));
    }
    return lines;
}

TEST(CompareDrawings, TellsAddedRemovedAndMovedElements) {
    const Element wire = element("l", 10, 10, 50, 10);
    const Element bus = element("b", 0, 40, 80, 40);
    const Element label = element("t", 20, 20, 34, 33, 0, 0, 0, "R1");
    const Element part = element("p", 100, 100, 148, 116, 3, 0, 0, "R");
    struct Case {
        const char* name;
        Schematic before, after;
        std::vector<std::string> want;
    };
    auto list = [](std::initializer_list<Element> es) {
        Schematic s;
        for (const Element& e : es) s.append(e);
        return s;
    };
    // Keeps the wire's coordinates and changes only the kind, so a comparison that overlooked the
    // kind would report an extra wire.
    Element removedSlot = wire;
    removedSlot.kind = ElementKind::Removed;
    // A move needs both points shifted equally and the other fields unchanged. The stretched line
    // shifts by 10 at one end and 20 at the other, and the turned part shifts evenly by 32 but has
    // 4 in place of 3 as its param, so both come out as a removal and an addition. Equal elements
    // are paired one to one: two equal wires against one leave a single removal.
    const Case cases[] = {
        {"identical", list({wire, bus, label}), list({wire, bus, label}), {}},
        {"reordered, with a removed slot", list({wire, bus, label}), list({label, removedSlot, bus, wire}), {}},
        {"added", list({wire}), list({wire, bus}), {"added b 0,40 by 0,0"}},
        {"removed", list({wire, bus}), list({bus}), {"removed l 10,10 by 0,0"}},
        {"a text moved", list({wire, label}), list({wire, element("t", 36, 4, 50, 17, 0, 0, 0, "R1")}),
         {"moved t 36,4 by 16,-16"}},
        {"a part moved", list({part}), list({element("p", 132, 100, 180, 116, 3, 0, 0, "R")}),
         {"moved p 132,100 by 32,0"}},
        // A line of another length, or a part turned, is not a move.
        {"a circle moved", list({element("c", 50, 50, 0, 0, 8)}), list({element("c", 66, 50, 16, 0, 8)}),
         {"moved c 66,50 by 16,0"}},
        {"a line stretched", list({wire}), list({element("l", 20, 10, 70, 10)}),
         {"removed l 10,10 by 0,0", "added l 20,10 by 0,0"}},
        {"a part turned", list({part}), list({element("p", 132, 100, 180, 116, 4, 0, 0, "R")}),
         {"removed p 100,100 by 0,0", "added p 132,100 by 0,0"}},
        {"one of two equal lines removed", list({wire, wire}), list({wire}), {"removed l 10,10 by 0,0"}},
    };
    for (const Case& c : cases) {
        const DrawingChanges got = compareDrawings(c.before, c.after);
        EXPECT_EQ(summary(got), c.want) << c.name;
        EXPECT_EQ(got.empty(), c.want.empty()) << c.name;
        // The three counters must add up to the number of listed changes, so each change is
        // counted exactly once.
        EXPECT_EQ(got.added + got.removed + got.moved, static_cast<int>(c.want.size())) << c.name;
    }
}

}  // namespace
}  // namespace skorvin
