/*
 * Builds a tiny font image in memory, draws short strings from it with drawText and compares the
 * pixels as character grids. Row 0 of the font holds a format byte, the first and last code and
 * then one width per code; the rows below hold the glyphs packed side by side, so a glyph's column
 * is the sum of the widths before it. Tests that need another font change the header bytes or
 * image fields of a fresh copy.
 */
#include <gtest/gtest.h>

#include "canvas/canvas.h"
#include "grid.h"

namespace skorvin {
namespace {

using test::Grid;
using test::fromGrid;
using test::toGrid;

// A font for the codes 'A' .. 'C' (widths 2, 0 and 3), two glyph rows tall.
ImagePtr makeFont() {
    // 'A' takes columns 0 and 1, 'B' none and 'C' columns 2 to 4; the '#' in column 5 belongs to
    // no glyph.
    ImagePtr font = fromGrid({
        "................",
        "#.###...........",
        "##.#.#..........",
    });
    uint8_t* header = font->row(0);
    header[0] = 0;
    header[1] = 'A';
    header[2] = 'C';
    header[3] = 2;
    header[4] = 0;
    header[5] = 3;
    return font;
}

TEST(DrawText, GlyphsSideBySideWithTransparentZeros) {
    ImagePtr font = makeFont();
    ImagePtr image = fromGrid({
        "3333333333",
        "3333333333",
        "3333333333",
    });
    drawText(*image, 1, 1, "ABCA", *font);
    EXPECT_EQ(toGrid(*image), (Grid{
        "3333333333",
        "3#3####333",
        "3##3#3##33",
    }));
}

TEST(DrawText, ByteOutsideTheRangeAdvancesByTheGlyphHeight) {
    ImagePtr font = makeFont();
    ImagePtr image = createImage(10, 2);
    drawText(*image, 0, 0, "AzA", *font);  // 'z' moves the pen by 2 rows' worth
    EXPECT_EQ(toGrid(*image), (Grid{
        "#...#.....",
        "##..##....",
    }));
    // Cut at the bottom: only one glyph row is inside, so 'z' advances by 1.
    image = createImage(10, 2);
    drawText(*image, 0, 1, "AzA", *font);
    EXPECT_EQ(toGrid(*image), (Grid{
        "..........",
        "#..#......",
    }));
}

TEST(DrawText, ClippedAtTheEdgesAndSwappedRange) {
    ImagePtr font = makeFont();
    font->row(0)[1] = 'C';  // first > last: swapped
    font->row(0)[2] = 'A';
    ImagePtr image = createImage(4, 2);
    // The swap affects only the two codes, so the first width still belongs to 'A'. Starting at
    // -1, 'A' loses its left column and 'C' begins at x 1.
    drawText(*image, -1, 0, "AC", *font);
    EXPECT_EQ(toGrid(*image), (Grid{
        ".###",
        "#.#.",
    }));
    image = createImage(4, 2);
    drawText(*image, 3, 0, "CCCCCCCCCCCCCCCCCCCC", *font);  // stops at the right edge
    EXPECT_EQ(toGrid(*image), (Grid{
        "...#",
        "....",
    }));
    drawText(*image, -2147483648.0f, 2147483648.0f, "ABC", *font);
    drawText(*image, 2147483648.0f, -2147483648.0f, "ABC", *font);
}

TEST(DrawText, InvalidFontImagesDrawNothing) {
    struct Case { const char* name; void (*spoil)(Image&); };
    // The row is 16 bytes: a last width of 15 makes 2 + 0 + 15 = 17, and a last code of 'A' + 20
    // needs 21 widths from column 3 on.
    const Case cases[] = {
        {"version not 0", [](Image& f) { f.row(0)[0] = 1; }},
        {"widths beyond the row", [](Image& f) { f.row(0)[5] = 15; }},
        {"width table beyond the row", [](Image& f) { f.row(0)[2] = 'A' + 20; }},
        {"other bytes per pixel", [](Image& f) { f.bytesPerPixel = 2; }},
        {"one row only", [](Image& f) { f.height = 1; }},
        {"pitch of 3", [](Image& f) { f.pitch = 3; }},
    };
    for (const Case& c : cases) {
        ImagePtr font = makeFont();
        // Checked before spoiling, so that a rejection afterwards can only come from the one
        // change.
        EXPECT_TRUE(validFontImage(*font));
        c.spoil(*font);
        EXPECT_FALSE(validFontImage(*font)) << c.name;
        ImagePtr image = createImage(8, 2);
        drawText(*image, 0, 0, "ABC", *font);
        EXPECT_EQ(toGrid(*image), toGrid(*createImage(8, 2))) << c.name;
    }
    ImagePtr font = makeFont();
    font->row(0)[5] = 14;  // widths adding up to the pitch exactly are fine
    EXPECT_TRUE(validFontImage(*font));
}

}  // namespace
}  // namespace skorvin
