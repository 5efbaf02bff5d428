// The text overlay: glyph cells, wrapping, print zones, scrolling and the
// status line.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/text.h"
#include "test_support.h"

namespace skorvin {
namespace {

using testing::ShellRig;
using testing::textAt;

// Checks the text overlay, which draws 8 by 16 pixel glyph cells straight into the window's
// raster. Most tests set a text position, print, and then compare the position the shell keeps
// with the pixels or with text read back from the frame through textAt. Rows and columns count
// from 1, so the cell at row 2, column 3 starts at pixel 16, 16. The position carries over from
// one print to the next, so the order of the calls within a test matters.
TEST(TextGrid, RoundsToTheNearestCellCount) {
    struct Case {
        int32_t w, h;
        int columns, rows;
    };
    // Half a cell counts as a whole one: 488 / 16 = 30.5 gives 31 rows, but 487 gives 30. A window
    // of 1 by 1 would round to 0 and is held at one cell.
    for (const Case& c : {Case{800, 480, 100, 30}, Case{808, 488, 101, 31}, Case{803, 487, 100, 30},
                          Case{4, 8, 1, 1}, Case{1, 1, 1, 1}}) {
        const TextGrid g = textGridFor(c.w, c.h);
        EXPECT_EQ(g.columns, c.columns) << c.w;
        EXPECT_EQ(g.rows, c.rows) << c.h;
    }
}

TEST(PrintText, DrawsGlyphPixelsInInkOnBackground) {
    ShellRig rig(80, 48);
    // Colour 39 differs from both text colours, so a pixel the cell failed to overwrite, or one it
    // should not have touched, stands out.
    drawLine(rig.shell.screen, 0, 20, 79, 20, 39);  // the cell covers its part
    locateText(rig.shell, 2, 3);
    printText(rig.shell, "A");
    const Image& frame = *rig.platform.frame();
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) {
            // Bit 7 of a font row is the leftmost pixel.
            const int want = (kTextFont['A'][r] >> (7 - c)) & 1 ? 15 : 0;
            ASSERT_EQ(frame.at(16 + c, 16 + r), want) << r << "," << c;
        }
    EXPECT_EQ(textColumn(rig.shell), 4);
    EXPECT_EQ(textRow(rig.shell), 2);
    EXPECT_EQ(frame.at(40, 20), 39);  // outside the printed cell
}

struct WrapCase {
    const char* name;
    int startColumn;
    std::string text;
    TextEnding ending;
    int row, column;  // the text position afterwards
};

class PrintPosition : public ::testing::TestWithParam<WrapCase> {};

// A 20-column, 3-row window.
TEST_P(PrintPosition, AfterTheText) {
    const WrapCase& c = GetParam();
    ShellRig rig(160, 48);
    locateText(rig.shell, 1, c.startColumn);
    printText(rig.shell, c.text, c.ending);
    EXPECT_EQ(textRow(rig.shell), c.row);
    EXPECT_EQ(textColumn(rig.shell), c.column);
}

// Print zones are 14 columns wide and start at 1, 15, 29 and so on. From column 17 the next zone,
// 29, is beyond the 20 columns, so the field ends the line. After a full row the position waits at
// column 21 and the wrap happens only with the next character; a line end there moves to row 2,
// not row 3.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintPosition,
    ::testing::Values(WrapCase{"NoEnding", 1, "abc", TextEnding::None, 1, 4},
                      WrapCase{"LineEnd", 1, "abc", TextEnding::LineEnd, 2, 1},
                      WrapCase{"Wraps", 1, "abcdefghijklmnopqrstuv", TextEnding::None, 2, 3},
                      WrapCase{"FullRowThenLineEndAdvancesOnce", 1, "abcdefghijklmnopqrst", TextEnding::LineEnd, 2, 1},
                      WrapCase{"FullRowStaysPastTheLastColumn", 1, "abcdefghijklmnopqrst", TextEnding::None, 1, 21},
                      WrapCase{"EmptyZoneField", 1, "", TextEnding::Zone, 1, 15},
                      WrapCase{"ZoneAfterShortField", 1, "abc", TextEnding::Zone, 1, 15},
                      WrapCase{"ZonePastTheLastColumnIsALineEnd", 16, "x", TextEnding::Zone, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrintText, ZonesInAWideWindow) {
    ShellRig rig(800, 480);
    locateText(rig.shell, 1, 1);
    // After 14 characters the position is column 15, itself a zone start. The ending always moves
    // on to the next zone, here 29, so neighbouring fields never touch.
    printText(rig.shell, "abcdefghijklmn", TextEnding::Zone);  // exactly 14: skips one zone
    EXPECT_EQ(textColumn(rig.shell), 29);
    printText(rig.shell, "R1", TextEnding::Zone);
    EXPECT_EQ(textColumn(rig.shell), 43);
    const Image& frame = *rig.platform.frame();
    EXPECT_EQ(textAt(frame, 1, 1, 31), "abcdefghijklmn              R1 ");
}

// A line end scrolls only when the position is already on the last row, so the first two lines
// leave the counter at 0 and the third raises it to 1.
TEST(PrintText, WrapsAndScrollsTheWholeWindowOnTheLastRow) {
    ShellRig rig(80, 48);  // 10 x 3
    // Drawn across the full width so that x 60 can be checked: the printed words cover only the
    // first four cells, up to x 31.
    drawLine(rig.shell.screen, 0, 47, 79, 47, kInk);  // bottom pixel row, moves up
    locateText(rig.shell, 1, 1);
    printText(rig.shell, "row1", TextEnding::LineEnd);
    printText(rig.shell, "row2", TextEnding::LineEnd);
    EXPECT_EQ(rig.shell.text.scrolls, 0);
    printText(rig.shell, "row3", TextEnding::LineEnd);  // a line end on the last row
    EXPECT_EQ(rig.shell.text.scrolls, 1);
    EXPECT_EQ(textRow(rig.shell), 3);
    const Image& frame = *rig.platform.frame();
    EXPECT_EQ(textAt(frame, 1, 1, 4), "row2");
    EXPECT_EQ(textAt(frame, 2, 1, 4), "row3");
    EXPECT_EQ(textAt(frame, 3, 1, 4), "    ");
    EXPECT_EQ(frame.at(60, 31), kInk);  // the line moved up 16 pixels with the text
    EXPECT_EQ(frame.at(60, 47), 0);
    // A wrap on the last row scrolls as well.
    printText(rig.shell, "0123456789ab");
    // Ten characters fill row 3 and the a forces the wrap, which moves the full row up to row 2
    // and leaves ab on row 3.
    EXPECT_EQ(rig.shell.text.scrolls, 2);
    EXPECT_EQ(textAt(*rig.platform.frame(), 2, 1, 10), "0123456789");
    EXPECT_EQ(textAt(*rig.platform.frame(), 3, 1, 3), "ab ");
}

TEST(PrintText, CellsPastAPartialLastColumnAreClipped) {
    ShellRig rig(84, 40);  // 11 columns (the last half visible), 3 rows (the last half visible)
    EXPECT_EQ(rig.shell.text.columns, 11);
    EXPECT_EQ(rig.shell.text.rows, 3);
    locateText(rig.shell, 3, 1);
    printText(rig.shell, "abcdefghijk");
    // All 11 characters fit into the rounded column count, so the position waits at column 12
    // without a wrap, although the last cell starts at x 80 and only 4 of its 8 pixels exist.
    EXPECT_EQ(textColumn(rig.shell), 12);
}

TEST(DrawTextCell, CoversOnlyTheCellsPixelsInsideTheRaster) {
    struct Case {
        int32_t x, y;
    };
    // The cases cover a cell fully inside, cells cut at a corner, cells just outside an edge (x -8
    // ends at pixel -1), cells with a single pixel row or column left, and positions at the ends
    // of the 32-bit range, where adding the cell size would overflow.
    for (const Case& c : {Case{0, 0}, Case{-3, -5}, Case{77, 30}, Case{-8, 0}, Case{80, 3}, Case{10, -16},
                          Case{10, 39}, Case{-7, 38}, Case{INT32_MIN, 0}, Case{0, INT32_MAX}}) {
        ImagePtr image = createImage(80, 40);
        ASSERT_TRUE(image);
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 80; ++x) image->at(x, y) = 39;
        drawTextCell(*image, c.x, c.y, 'g');
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 80; ++x) {
                // Taken in 64 bits because x - INT32_MIN does not fit in 32.
                const int64_t col = static_cast<int64_t>(x) - c.x, row = static_cast<int64_t>(y) - c.y;
                int want = 39;
                if (col >= 0 && col < 8 && row >= 0 && row < 16)
                    want = (kTextFont['g'][row] >> (7 - col)) & 1 ? kTextForeground : kTextBackground;
                ASSERT_EQ(image->at(x, y), want) << c.x << "," << c.y << " at " << x << "," << y;
            }
    }
}

// Only the cells of the new text are drawn, so a shorter message leaves the rest of the old one
// standing. Code that needs a clean row has to clear it first.
TEST(ShowStatus, LeavesTheTailOfALongerMessage) {
    ShellRig rig;
    showStatus(rig.shell, "Drawing line... ");
    showStatus(rig.shell, "Hi");
    EXPECT_EQ(textAt(*rig.platform.frame(), 1, 1, 16), "Hiawing line... ");
    EXPECT_EQ(textColumn(rig.shell), 3);
}

// Presenting once per character would raise the count by 11 for this text.
TEST(ShowStatus, BatchesTheWholeTextIntoOnePresent) {
    ShellRig rig;
    const int before = rig.platform.presentCount();
    showStatus(rig.shell, "one message");
    EXPECT_EQ(rig.platform.presentCount(), before + 1);
}

}  // namespace
}  // namespace skorvin
