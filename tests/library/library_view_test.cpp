// The library index and view: order, zones, pages, drawings, titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "library_rig.h"

namespace skorvin {
namespace {

using namespace script;
using testing::LibraryRig;
using testing::lineEl;

// "P01", "P02", ...
std::string numbered(int i) {
    // The leading zero keeps text order and number order the same up to P99, so the sorted index
    // lists P09 before P10. The page tests rely on this to know which handle lands on which row.
    char buf[8];
    std::snprintf(buf, sizeof buf, "P%02d", i);
    return buf;
}

// A part's line: group, handle and name, each padded to its 14-column zone.
std::string zones(const std::string& group, const std::string& handle, const std::string& name) {
    // A field may have at most 14 characters. The subtraction is unsigned, so a longer field would
    // wrap round to a huge count and make the string constructor throw.
    auto pad = [](std::string s) { return s + std::string(14 - s.size(), ' '); };
    return pad(group) + pad(handle) + pad(name);
}

// Shows the library and stops it (by a termination request) at the wait
// after `keys`, so the frame is that page.
void pageAfter(LibraryRig& rig, const std::string& which, std::vector<ScriptItem> keys) {
    // The request must come last: the keys before it turn the pages, and the wait that meets it is
    // the one whose page is read.
    keys.push_back(terminate());
    rig.type(keys);
    // Leaving by a key clears the window, as the leaving tests check. The exception ends the call
    // at the wait instead, so the page is still in the frame for row() and pixel().
    EXPECT_THROW(showLibrary(rig.shell, which), TerminationRequest);
}

// Groups compare without regard to case: "a" and "A" count as one group, so handle X precedes y.
// By character code "A" would come first and put y on top. The part without a group goes to the
// end, not the start.
TEST(LibraryIndex, SortedByGroupThenHandleInPrintZones) {
    LibraryRig rig;
    rig.addPart("R1", "resistor", "b");
    rig.addPart("y", "", "A");
    rig.addPart("X", "cross", "a");
    // An empty handle is what marks a part as killed; its name and group are still filled in.
    rig.addPart("", "killed", "a");
    rig.addPart("Z9", "no group", "");
    pageAfter(rig, "I", {});
    EXPECT_EQ(rig.row(1, 42), zones("a", "X", "cross"));
    EXPECT_EQ(rig.row(2, 42), zones("A", "y", ""));
    EXPECT_EQ(rig.row(3, 42), zones("b", "R1", "resistor"));
    EXPECT_EQ(rig.row(4, 42), zones("", "Z9", "no group"));
    EXPECT_EQ(rig.row(5, 42), std::string(42, ' '));  // the killed part takes no row
    EXPECT_EQ(rig.platform.title(), "SKORVIN library index");
}

// A height of 480 holds 30 text rows of 16 pixels, and one row stays free, which leaves 29 parts.
// The thirtieth part therefore needs a second page.
TEST(LibraryIndex, TwentyNinePartsAPageAtHeight480) {
    LibraryRig rig;
    for (int i = 1; i <= 30; ++i) rig.addPart(numbered(i), "", "g");
    pageAfter(rig, "I", {});
    EXPECT_EQ(rig.row(29, 17), "g             P29");
    EXPECT_EQ(rig.row(30, 17), std::string(17, ' '));
    // The termination ended the first showing, so the second page is reached from the start in a
    // fresh rig.
    LibraryRig again;
    for (int i = 1; i <= 30; ++i) again.addPart(numbered(i), "", "g");
    pageAfter(again, "I", {key(' ')});
    EXPECT_EQ(again.row(1, 17), "g             P30");
    EXPECT_EQ(again.row(2, 17), std::string(17, ' '));
}

// Thirty parts make two pages. Escape leaves from the first, while a space only turns to the
// second, which needs one more key. An empty script at the end shows that neither way out reads
// too few keys.
TEST(LibraryIndex, LeavesAfterTheLastPageOrAtEscape) {
    for (int32_t k : {int32_t{' '}, keys::Escape}) {
        LibraryRig rig;
        for (int i = 1; i <= 30; ++i) rig.addPart(numbered(i));
        rig.type({key(k)});
        if (k != keys::Escape) rig.type({key('x')});
        showLibrary(rig.shell, "I");
        EXPECT_TRUE(rig.platform.scriptDone()) << k;
        EXPECT_EQ(rig.platform.title(), "SKORVIN: plan.sks");
        EXPECT_EQ(rig.row(1, 20), std::string(20, ' '));  // cleared
        EXPECT_EQ(rig.editor.zoom, 5);                   // the index leaves zoom alone
    }
}

// With no row to print the index still waits once, so the single scripted key is used up rather
// than left over.
TEST(LibraryIndex, OnlyKilledPartsShowAnEmptyPageThatTheNextKeyLeaves) {
    LibraryRig rig;
    rig.addPart("", "gone", "g");
    rig.type({key('x')});
    showLibrary(rig.shell, "I");
    EXPECT_TRUE(rig.platform.scriptDone());
}

// At height 24 there is one whole text row, and keeping one free would leave room for no parts at
// all. The page size has to stay at least one or the index would never get past A.
TEST(LibraryIndex, AWindowLowerThanTwoRowsStillShowsOnePartAPage) {
    LibraryRig rig(800, 24);
    rig.addPart("A");
    rig.addPart("B");
    pageAfter(rig, "I", {key(' ')});
    EXPECT_EQ(rig.row(1, 15), "              B");
}

// Parts whose drawings have the heights 0, 16 and 64 once normalised.
struct ViewRig : LibraryRig {
    // Normalising shifts a drawing by whole multiples of 16: A's 100 becomes 100 - 96 = 4, while B
    // and C, which start at 0, stay where they are.
    ViewRig() {
        addPart("A", "", "g", {lineEl(100, 100, 116, 100)});
        addPart("B", "", "g", {lineEl(0, 0, 0, 16)});
        addPart("C", "", "g", {lineEl(0, 0, 0, 64)});
    }
};

TEST(LibraryView, RowsFromThePartHeightsAndSeparators) {
    ViewRig rig;
    pageAfter(rig, "V", {});
    EXPECT_EQ(rig.platform.title(), "SKORVIN library");
    // The view replaces the rig's zoom of 5 by 1, so one part unit is one pixel in the checks
    // below.
    EXPECT_EQ(rig.editor.zoom, 1);
    // Heights 0 and 16 take two rows, 64 five.
    EXPECT_EQ(rig.row(1, 15), "g             A");
    // Each entry starts where the rows of the one before it end: 1 + 2 = 3, then 3 + 2 = 5, and
    // the row after C is 5 + 5 = 10.
    EXPECT_EQ(rig.row(3, 15), "g             B");
    EXPECT_EQ(rig.row(5, 15), "g             C");
    // The separators run through the middle of the empty row above the
    // next entry: y = 16 * row - 24 for rows 3, 5 and 10.
    for (int32_t y : {24, 56, 136}) {
        EXPECT_EQ(rig.pixel(0, y), kGridLine) << y;
        EXPECT_EQ(rig.pixel(799, y), kGridLine) << y;
        EXPECT_EQ(rig.pixel(0, y + 1), kPaper) << y;
    }
    // The drawings at x = 456, their origins at the top of their rows: A's
    // line was moved to (4, 4)-(20, 4).
    EXPECT_EQ(rig.pixel(460, 4), kInk);
    EXPECT_EQ(rig.pixel(476, 4), kInk);
    // The top of row r is at y = 16 * (r - 1), which gives 32 for B in row 3 and 64 for C in row
    // 5.
    EXPECT_EQ(rig.pixel(456, 32), kInk);  // B from (456, 32)
    EXPECT_EQ(rig.pixel(456, 48), kInk);
    EXPECT_EQ(rig.pixel(456, 64), kInk);  // C from (456, 64) to (456, 128)
    EXPECT_EQ(rig.pixel(456, 128), kInk);
    EXPECT_EQ(rig.pixel(455, 100), kPaper);
}

// A field of 14 characters fills its zone completely, so the next field skips a zone: the handle
// starts in column 29 and the name in column 57. The drawing moves right by one zone too, 14 cells
// of 8 pixels, from 456 to 568.
TEST(LibraryView, LongFieldsPushTheDrawingTo568) {
    LibraryRig rig;
    rig.addPart("HHHHHHHHHHHHHH", "N", "GGGGGGGGGGGGGG", {lineEl(0, 0, 0, 16)});
    pageAfter(rig, "V", {});
    EXPECT_EQ(rig.row(1, 57), std::string(14, 'G') + std::string(14, ' ') + std::string(14, 'H') +
                                  std::string(14, ' ') + "N");
    EXPECT_EQ(rig.pixel(568, 8), kInk);
    EXPECT_EQ(rig.pixel(456, 8), kPaper);
}

// Each part takes five rows, so F starts at row 1 + 5 * 5 = 26 and reaches row 30, the last in the
// window. That counts as cut: F shows at the bottom of the first page and again at the top of the
// second.
TEST(LibraryView, APartCutAtTheBottomBeginsTheNextPage) {
    LibraryRig rig;
    for (char h = 'A'; h <= 'G'; ++h) rig.addPart(std::string(1, h), "", "g", {lineEl(0, 0, 0, 64)});
    pageAfter(rig, "V", {});
    EXPECT_EQ(rig.row(26, 15), "g             F");
    LibraryRig again;
    for (char h = 'A'; h <= 'G'; ++h) again.addPart(std::string(1, h), "", "g", {lineEl(0, 0, 0, 64)});
    pageAfter(again, "V", {key(' ')});
    EXPECT_EQ(again.row(1, 15), "g             F");
    EXPECT_EQ(again.row(6, 15), "g             G");
}

// A drawing 600 high is cut on every page of 480. If a cut part always began the next page, A
// would come back for ever, so a part that was already first on its page must be passed over.
TEST(LibraryView, APartTallerThanAPageDoesNotTrapTheUser) {
    LibraryRig rig;
    rig.addPart("A", "", "g", {lineEl(0, 0, 0, 600)});
    rig.addPart("B", "", "g", {lineEl(0, 0, 0, 16)});
    pageAfter(rig, "V", {key(' ')});
    // The tall part was shown alone on the first page; the key went on.
    EXPECT_EQ(rig.row(1, 15), "g             B");
    LibraryRig leave;
    leave.addPart("A", "", "g", {lineEl(0, 0, 0, 600)});
    leave.addPart("B", "", "g", {lineEl(0, 0, 0, 16)});
    leave.type({key(' '), key(' ')});
    showLibrary(leave.shell, "V");
    EXPECT_TRUE(leave.platform.scriptDone());
}

// All three parts fit on one page, so an ordinary key ends the view just as Escape does.
TEST(LibraryView, EscapeLeavesAndTheLastPageEndsIt) {
    for (int32_t k : {int32_t{'x'}, keys::Escape}) {
        ViewRig rig;
        rig.type({key(k)});
        showLibrary(rig.shell, "V");
        EXPECT_TRUE(rig.platform.scriptDone());
        EXPECT_EQ(rig.platform.title(), "SKORVIN: plan.sks");
        EXPECT_EQ(rig.pixel(456, 64), kPaper);  // cleared
    }
}

// The killed part would take five rows ahead of B if it were laid out, so B in row 1 shows that it
// takes none.
TEST(LibraryView, AKilledPartIsNotShown) {
    LibraryRig rig;
    rig.addPart("", "gone", "g", {lineEl(0, 0, 0, 64)});
    rig.addPart("B", "", "g", {lineEl(0, 0, 0, 16)});
    pageAfter(rig, "V", {});
    EXPECT_EQ(rig.row(1, 15), "g             B");
}

// Normalising changes the stored elements, not just the picture, and it includes the killed part
// that the view leaves out. There -50 + 64 gives 14 and 300 - 288 gives 12.
TEST(LibraryView, FromSchematicModeEveryPartIsNormalised) {
    LibraryRig rig;
    rig.editor.zoom = 1;
    rig.editor.inputMode = InputMode::Schematic;
    rig.addPart("A", "", "", {lineEl(100, 100, 116, 100)});
    rig.addPart("", "killed", "", {lineEl(-50, 300, 0, 300)});
    rig.addPart("F", "", "", {Element{ElementKind::Fill, 300, 300, 1, 1, 0, 0, 0, ""}});
    rig.type({key(keys::Escape)});
    schematicLibraryView(rig.shell);
    EXPECT_EQ(rig.editor.library[1].elements[1], lineEl(4, 4, 20, 4));
    EXPECT_EQ(rig.editor.library[2].elements[1], lineEl(14, 12, 64, 12));
    // Only fills: kept where they are, no box.
    EXPECT_EQ(rig.editor.library[3].elements[1], (Element{ElementKind::Fill, 300, 300, 0, 0, 0, 0, 0, ""}));
    EXPECT_EQ(rig.editor.library[3].width, 0);
    EXPECT_EQ(rig.editor.zoom, 1);
    EXPECT_EQ(rig.platform.title(), "SKORVIN: plan.sks");
    // The cursor is at (400, 240), so this pixel 20 above it lies on an arm of the cross-hair.
    EXPECT_EQ(rig.pixel(400, 220), kPreview);  // redrawn with the cursor
}

// The index title is gone again by the time the call returns, so it is looked for among the titles
// recorded along the way.
TEST(LibraryIndex, FromSchematicModeTheTitleAndTheRedraw) {
    LibraryRig rig;
    rig.editor.zoom = 1;
    rig.addPart("A");
    rig.type({key(' ')});
    schematicLibraryIndex(rig.shell);
    const std::vector<std::string>& titles = rig.watch.titles;
    EXPECT_NE(std::find(titles.begin(), titles.end(), "SKORVIN library index"), titles.end());
    EXPECT_EQ(rig.platform.title(), "SKORVIN: plan.sks");
    EXPECT_EQ(rig.editor.zoom, 1);
    EXPECT_EQ(rig.pixel(400, 220), kPreview);
}

}  // namespace
}  // namespace skorvin
