// Texts drawn from a font's glyph runs against texts drawn from the font
// image pixel by pixel: the same pixels, wherever the text lands.
#include <gtest/gtest.h>

#include <string>

#include "canvas/canvas.h"
#include "grid.h"

namespace skorvin {
namespace {

// A font for 'A' .. 'E' with widths 3, 0, 4, 1, 5, three glyph rows, whose
// glyph pixels use several values (runs must split where the value
// changes), and a header row wider than its widths.
ImagePtr makeFont() {
    ImagePtr font = createImage(20, 4);
    const char* rows[3] = {"#.#" "" "#o##" "o" "##.o#", ".#." "" "oo.#" "." "#o#o.", "###" "" "#..o" "#" ".###o"};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; rows[y][x]; ++x)
            font->at(x, y + 1) = rows[y][x] == '#' ? kInk : rows[y][x] == 'o' ? 7 : 0;
    uint8_t* header = font->row(0);
    header[0] = 0;
    header[1] = 'A';
    header[2] = 'E';
    const uint8_t widths[5] = {3, 0, 4, 1, 5};
    for (int k = 0; k < 5; ++k) header[3 + k] = widths[k];
    return font;
}

struct TextCase {
    const char* name;
    float x, y;
    std::string text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextRuns : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRuns, SetWhatThePixelLoopSets) {
    const TextCase& c = GetParam();
    ImagePtr font = makeFont();
    const FontRuns runs(*font);
    ASSERT_TRUE(runs.valid());
    ImagePtr a = createImage(12, 5), b = createImage(12, 5);
    // Over a background, so that transparent pixels must stay as they are.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 12; ++x) a->at(x, y) = b->at(x, y) = static_cast<uint8_t>((x + y) % 3 == 0 ? 30 : 0);
    drawText(Target(*a), c.x, c.y, c.text, *font);
    drawText(Target(*b), c.x, c.y, c.text, runs);
    EXPECT_EQ(test::toGrid(*b), test::toGrid(*a));
    // Drawn again from runs made before (every glyph is made once).
    ImagePtr again = createImage(12, 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 12; ++x) again->at(x, y) = static_cast<uint8_t>((x + y) % 3 == 0 ? 30 : 0);
    drawText(Target(*again), c.x, c.y, c.text, runs);
    EXPECT_EQ(test::toGrid(*again), test::toGrid(*a));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextRuns,
    ::testing::Values(TextCase{"inside", 1, 1, "ACE"}, TextCase{"every_code_twice", 0, 0, "ABCDEEDCBA"},
                      TextCase{"cut_at_the_left", -2.5f, 1, "CAE"}, TextCase{"cut_at_the_right", 8, 0, "EAC"},
                      TextCase{"cut_at_the_top", 2, -1, "ECA"}, TextCase{"cut_at_the_bottom", 2, 3, "ACE"},
                      TextCase{"bytes_outside_the_font", 0, 1, "A~C\x01" "E"},
                      TextCase{"bytes_outside_the_font_cut_at_the_top", 0, -2, "A~~C"},
                      TextCase{"wholly_above", 0, -7, "ACE"}, TextCase{"wholly_right", 12, 0, "ACE"},
                      TextCase{"wholly_left", -40, 0, "ACE"}, TextCase{"empty", 3, 1, ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(TextRuns, InvalidFontDrawsNothing) {
    ImagePtr font = makeFont();
    font->row(0)[0] = 1;  // not format 0
    const FontRuns runs(*font);
    EXPECT_FALSE(runs.valid());
    ImagePtr img = createImage(12, 5);
    drawText(Target(*img), 0, 0, "ACE", runs);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 12; ++x) ASSERT_EQ(img->at(x, y), 0);
}

TEST(TextRuns, MaxAdvanceIsTheWidestGlyphOrTheHeight) {
    ImagePtr font = makeFont();
    EXPECT_EQ(FontRuns(*font).maxAdvance(), 5);
}

}  // namespace
}  // namespace skorvin
