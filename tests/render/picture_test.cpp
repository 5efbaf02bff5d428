// Pictures cut from export images, the PNG writer's options, the palette
// PNG of the diff, and the text chunk read back from bad files.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "render/export.h"
#include "render/picture.h"
#include "storage/atomic_file.h"
#include "support/files.h"
#include "support/png_read.h"

namespace skorvin {
namespace {

using testing::TempDir;

// Needs at least one row, and none shorter than the first, whose length sets the width for all.
// Only '#' becomes ink; any other character is paper.
ImagePtr imageOf(const std::vector<std::string>& rows) {
    ImagePtr image = createImage(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x)
            image->at(x, y) = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? kInk : 0;
    return image;
}

// Goes back the way of imageOf, so a cut image can be compared as drawn text. Any value but kInk
// shows as '.', so a colour and paper look alike here.
std::vector<std::string> rowsOf(const Image& image) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < image.width; ++x) row.push_back(image.at(x, y) == kInk ? '#' : '.');
        rows.push_back(row);
    }
    return rows;
}

TEST(InkBox, HoldsEveryInkPixelAndNothingMore) {
    PixelBox box;
    // An image without ink has no box, which the return value has to tell.
    EXPECT_FALSE(inkBox(*imageOf({"....", "...."}), box));
    // Ink at (2,1), (4,2) and (1,3): columns 1 to 4 and rows 1 to 3, so the box starts at (1,1)
    // and is 4 wide and 3 high. No single pixel touches both the left and the right edge, so each
    // side must be found on its own.
    ASSERT_TRUE(inkBox(*imageOf({"......", "..#...", "....#.", ".#....", "......"}), box));
    EXPECT_EQ(std::vector<int64_t>({box.x, box.y, box.width, box.height}), std::vector<int64_t>({1, 1, 4, 3}));
    ASSERT_TRUE(inkBox(*imageOf({"#"}), box));
    EXPECT_EQ(std::vector<int64_t>({box.x, box.y, box.width, box.height}), std::vector<int64_t>({0, 0, 1, 1}));
    // Colours other than ink are paper to the box, as to the PNG.
    ImagePtr coloured = imageOf({"...", ".#."});
    coloured->at(0, 0) = 39;
    ASSERT_TRUE(inkBox(*coloured, box));
    EXPECT_EQ(std::vector<int64_t>({box.x, box.y, box.width, box.height}), std::vector<int64_t>({1, 1, 1, 1}));
}

TEST(CutImage, ShowsTheBoxWithPaperBeyondTheImage) {
    ImagePtr image = imageOf({"#..", ".#.", "..#"});
    EXPECT_EQ(rowsOf(*cutImage(*image, {1, 1, 2, 2})), std::vector<std::string>({"#.", ".#"}));
    // The box starts one pixel above and left of the image, so image pixel (0,0) lands on (1,1) of
    // the cut and a border of paper runs all round.
    EXPECT_EQ(rowsOf(*cutImage(*image, {-1, -1, 5, 5})),
              std::vector<std::string>({".....", ".#...", "..#..", "...#.", "....."}));
    // A box wholly to the right of the 3 pixel wide image is still a picture, all paper; only an
    // impossible size gives null.
    EXPECT_EQ(rowsOf(*cutImage(*image, {5, 0, 2, 1})), std::vector<std::string>({".."}));
    EXPECT_EQ(cutImage(*image, {0, 0, 0, 3}), nullptr);
    // 2^32 narrowed to 32 bits would be 0, so the size has to be judged while it is still 64 bits
    // wide.
    EXPECT_EQ(cutImage(*image, {0, 0, int64_t{1} << 32, 1}), nullptr);
}

// A font image: the header (version 0, codes first..last, one width each),
// then the glyph rows side by side ('#' the ink 15).
ImagePtr fontOf(char first, const std::vector<uint8_t>& widths, const std::vector<std::string>& rows) {
    // Row 0 holds three header bytes and then one width per glyph, which can be longer than the
    // glyph rows: widths {2, 1} need 5 columns though the glyphs fill only 3. The columns left
    // over stay blank.
    const auto width = static_cast<int32_t>(std::max(rows[0].size(), widths.size() + 3));
    ImagePtr font = createImage(width, static_cast<int32_t>(rows.size()) + 1);
    font->at(1, 0) = static_cast<uint8_t>(first);
    // The last code is inclusive: 'A' with two widths ends at 'B'.
    font->at(2, 0) = static_cast<uint8_t>(first + static_cast<int>(widths.size()) - 1);
    for (size_t k = 0; k < widths.size(); ++k) font->at(static_cast<int32_t>(3 + k), 0) = widths[k];
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            font->at(static_cast<int32_t>(x), static_cast<int32_t>(y + 1)) = rows[y][x] == '#' ? kInk : 0;
    return font;
}

// Takes the row length from the sum of the width bytes, not from the image, so padding columns to
// the right of the glyphs don't show in the comparison. Row 0 is the header and is skipped.
std::vector<std::string> glyphRows(const Image& font) {
    std::vector<std::string> rows;
    int64_t width = 0;
    for (int k = 0; k <= font.at(2, 0) - font.at(1, 0); ++k) width += font.at(3 + k, 0);
    for (int32_t y = 1; y < font.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < width; ++x) row.push_back(font.at(x, y) == kInk ? '#' : '.');
        rows.push_back(row);
    }
    return rows;
}

TEST(ScaleFontImage, ScalesEachGlyphAndItsWidth) {
    ImagePtr font = fontOf('A', {2, 1}, {"#.#", ".#."});
    // The factor is given as a fraction, here 2 / 1. Widths 2 and 1 become 4 and 2, and the two
    // glyph rows become four.
    ImagePtr twice = scaleFontImage(*font, 2, 1);
    ASSERT_TRUE(twice);
    EXPECT_TRUE(validFontImage(*twice));
    EXPECT_EQ(std::vector<int>({twice->at(1, 0), twice->at(2, 0), twice->at(3, 0), twice->at(4, 0)}),
              std::vector<int>({'A', 'B', 4, 2}));
    EXPECT_EQ(glyphRows(*twice), std::vector<std::string>({"##..##", "##..##", "..##..", "..##.."}));
    // Made smaller, a pixel is ink where half of what it covers is.
    ImagePtr back = scaleFontImage(*twice, 1, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(glyphRows(*back), std::vector<std::string>({"#.#", ".#."}));
    // At half size each result pixel covers 2 x 2 pixels. The top left block has 2 of 4 in ink and
    // becomes ink, the top right has none, the bottom left has 3 and the bottom right 2, so
    // exactly half is enough.
    ImagePtr thin = fontOf('A', {4}, {"#...", "#...", "#...", "####"});
    EXPECT_EQ(glyphRows(*scaleFontImage(*thin, 1, 2)), std::vector<std::string>({"#.", "##"}));

    EXPECT_EQ(scaleFontImage(*font, 0, 1), nullptr);
    // A width is stored in one byte, and 200 x 2 = 400 doesn't fit.
    EXPECT_EQ(scaleFontImage(*fontOf('A', {200}, {std::string(200, '#')}), 2, 1), nullptr);  // wider than 255
    // One row has room for a header but leaves none for glyphs.
    ImagePtr notAFont = createImage(4, 1);
    EXPECT_EQ(scaleFontImage(*notAFont, 2, 1), nullptr);
}

// The chunk types of a PNG file in order.
std::vector<std::string> chunkTypes(const std::string& png) {
    std::vector<std::string> types;
    // The 8 bytes of the PNG signature come first. Each chunk is then a 4 byte length, a 4 byte
    // type, the data and a 4 byte check sum, hence the step of 12 + length.
    for (size_t at = 8; at + 8 <= png.size();) {
        // The length is stored high byte first. The bytes go through unsigned char because a
        // negative char would fill the upper bits when widened.
        const uint32_t length = (uint32_t{static_cast<unsigned char>(png[at])} << 24) |
                                (uint32_t{static_cast<unsigned char>(png[at + 1])} << 16) |
                                (uint32_t{static_cast<unsigned char>(png[at + 2])} << 8) |
                                uint32_t{static_cast<unsigned char>(png[at + 3])};
        types.push_back(png.substr(at + 4, 4));
        at += 12 + length;
    }
    return types;
}

// Callers read the file as soon as this returns, so a true answer has to mean that it is in place
// under its name.
bool writePng(const Image& image, const std::string& file, const PngOptions& options) {
    AtomicFile out(file);
    return savePng(image, out, options);
}

TEST(PngOptions, NoneGiveThePlainBytesAndEachAddsItsChunk) {
    TempDir dir;
    ImagePtr image = imageOf({"#....", ".#...", "..###"});
    ASSERT_TRUE(savePng(*image, dir.file("plain.png")));
    ASSERT_TRUE(writePng(*image, dir.file("default.png"), {}));
    // Compared byte for byte, so empty options may add no chunk and change no setting of the
    // writer.
    EXPECT_EQ(testing::readFile(dir.file("default.png")), testing::readFile(dir.file("plain.png")));

    PngOptions clear;
    clear.transparentPaper = true;
    ASSERT_TRUE(writePng(*image, dir.file("clear.png"), clear));
    EXPECT_EQ(chunkTypes(testing::readFile(dir.file("clear.png"))),
              std::vector<std::string>({"IHDR", "tRNS", "IDAT", "IEND"}));
    PngOptions text;
    text.textKeyword = "SKORVIN records";
    text.text = std::string(5000, 'r');
    ASSERT_TRUE(writePng(*image, dir.file("text.png"), text));
    EXPECT_EQ(chunkTypes(testing::readFile(dir.file("text.png"))),
              std::vector<std::string>({"IHDR", "zTXt", "IDAT", "IEND"}));
    std::string got;
    ASSERT_EQ(readPngText(dir.file("text.png"), "SKORVIN records", 1 << 20, got), PngTextRead::Found);
    EXPECT_EQ(got, text.text);

    // The pixels are the plain export's; the paper is the transparent grey.
    for (const char* name : {"clear.png", "text.png"}) {
        testing::PngData png;
        ASSERT_TRUE(testing::readPng(dir.file(name), png));
        EXPECT_EQ(png.bitDepth, 1);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 5; ++x) EXPECT_EQ(png.black(x, y), image->at(x, y) == kInk) << name;
    }
    // Reads the header with libpng itself to get at the transparent grey. png_read_info stops at
    // the image data, and tRNS comes before that, so the value is known by then.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::FILE* f = std::fopen(dir.file("clear.png").c_str(), "rb");
    png_init_io(png, f);
    png_read_info(png, info);
    png_color_16p paper = nullptr;
    // Gives 0 when the file has no tRNS chunk. The pointer leads into info's own data, so it must
    // be read before the structs are destroyed.
    ASSERT_TRUE(png_get_tRNS(png, info, nullptr, nullptr, &paper));
    // In a 1 bit grey image 1 is white, so it is the paper that turns transparent and the ink
    // stays.
    EXPECT_EQ(paper->gray, 1);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
}

TEST(ColourPng, WritesEachIndexAsItsPaletteEntry) {
    TempDir dir;
    ImagePtr image = createImage(6, 2);
    // The four palette indexes, one value beyond them, and a repeat. They go into row 1 only, so
    // row 0 shows what untouched paper gives.
    const uint8_t values[] = {0, 1, 2, 3, 9, 1};
    for (int32_t x = 0; x < 6; ++x) image->at(x, 1) = values[x];
    const std::array<Rgb, 4> palette = {Rgb{255, 255, 255}, Rgb{160, 160, 160}, Rgb{204, 0, 0}, Rgb{0, 85, 204}};
    std::string detail;
    ASSERT_TRUE(saveColourPng(*image, palette, dir.file("d.png"), detail)) << detail;
    testing::PngData png;
    ASSERT_TRUE(testing::readPng(dir.file("d.png"), png));
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);
    // Four palette entries need just two bits.
    EXPECT_EQ(png.bitDepth, 2);
    // Two bits a pixel, leftmost in the top bits; 9 is taken as paper.
    EXPECT_EQ(png.rows[1][0], 0b00011011);
    // The fifth and sixth pixels, 9 and 1, give 00 and 01; the four bits left in the byte are
    // zero.
    EXPECT_EQ(png.rows[1][1], 0b00010000);
    EXPECT_EQ(png.rows[0][0], 0);
    EXPECT_FALSE(saveColourPng(*image, palette, dir.file("no/such/dir/d.png"), detail));
}

// A PNG with the records chunk, its bytes, and where the chunk starts.
struct TextPng {
    std::string bytes;
    size_t chunk = 0;
};
TextPng textPng(const TempDir& dir, const std::string& text) {
    PngOptions options;
    options.textKeyword = "SKORVIN records";
    options.text = text;
    ImagePtr image = imageOf({"#."});
    EXPECT_TRUE(writePng(*image, dir.file("base.png"), options));
    TextPng png{testing::readFile(dir.file("base.png")), 0};
    // The search finds the chunk's type, and the length field stands 4 bytes before it. So from
    // chunk on, the length is at +0, the type at +4 and the data, which opens with the keyword, at
    // +8.
    png.chunk = png.bytes.find("zTXt") - 4;
    return png;
}

TEST(ReadPngText, BadFilesGetTheirOwnAnswer) {
    TempDir dir;
    const TextPng good = textPng(dir, "SKORVIN records 1\n");
    std::string otherKeyword = good.bytes;
    otherKeyword.replace(good.chunk + 8, 7, "OTHERKW");  // the same length; its check sum now fails, unread
    std::string badSum = good.bytes;
    // The keyword takes 15 bytes, then come a zero byte and the compression method, so +17 is the
    // first byte of the compressed stream.
    badSum[good.chunk + 8 + 17] ^= 1;  // a byte of the compressed text
    std::string huge = good.bytes;
    // The size is given because the bytes contain a zero, which would end a plain C string early.
    // 0x7fffff00 is still within the 2^31 - 1 that PNG allows, so the answer is TooLarge and not
    // Damaged.
    huge.replace(good.chunk, 4, std::string("\x7f\xff\xff\x00", 4));  // 2 GiB, not in the file
    std::string beyond = good.bytes;
    beyond.replace(good.chunk, 4, std::string("\xff\xff\xff\xff", 4));
    // The end chunk is exactly 12 bytes, so cutting those leaves every other chunk whole. Without
    // the keyword such a file is Damaged rather than Absent, as it breaks off before its end is
    // seen.
    struct Case {
        const char* name;
        std::string bytes;
        int64_t limit;
        PngTextRead want;
    } cases[] = {
        {"the chunk", good.bytes, 1 << 20, PngTextRead::Found},
        {"not a PNG", "<svg/>", 1 << 20, PngTextRead::NotPng},
        {"no chunk of the keyword", otherKeyword, 1 << 20, PngTextRead::Absent},
        {"a wrong check sum", badSum, 1 << 20, PngTextRead::Damaged},
        {"cut inside the chunk", good.bytes.substr(0, good.chunk + 20), 1 << 20, PngTextRead::Damaged},
        // A file cut after the chunk still holds it whole.
        {"cut after the chunk", good.bytes.substr(0, good.bytes.size() - 12), 1 << 20, PngTextRead::Found},
        {"cut, without the chunk", otherKeyword.substr(0, otherKeyword.size() - 12), 1 << 20, PngTextRead::Damaged},
        {"a huge chunk", huge, 1 << 20, PngTextRead::TooLarge},
        {"a length beyond PNG's", beyond, 1 << 20, PngTextRead::Damaged},
        {"a text longer than the bound", good.bytes, 10, PngTextRead::TooLarge},
    };
    for (const Case& c : cases) {
        testing::writeFile(dir.file("t.png"), c.bytes);
        // Starts filled, so each failing case also shows that the old text is cleared.
        std::string text = "old";
        EXPECT_EQ(readPngText(dir.file("t.png"), "SKORVIN records", c.limit, text), c.want) << c.name;
        EXPECT_EQ(text, c.want == PngTextRead::Found ? "SKORVIN records 1\n" : "") << c.name;
    }
    std::string text;
    EXPECT_EQ(readPngText(dir.file("missing.png"), "SKORVIN records", 100, text), PngTextRead::Unreadable);
}

TEST(ReadPngText, ACompressedTextIsInflatedOnlyUpToTheBound) {
    // 8 MB of one letter compress to a few kilobytes; the bound stops the
    // inflation, whatever the stream would give.
    TempDir dir;
    const TextPng bomb = textPng(dir, std::string(8 << 20, 'x'));
    // The file itself is far below the 1 MB bound, so TooLarge can only come from the inflated
    // size.
    EXPECT_LT(bomb.bytes.size(), 100000u);
    testing::writeFile(dir.file("bomb.png"), bomb.bytes);
    std::string text;
    EXPECT_EQ(readPngText(dir.file("bomb.png"), "SKORVIN records", 1 << 20, text), PngTextRead::TooLarge);
    EXPECT_TRUE(text.empty());
    // The bound is inclusive: a text of exactly 8 << 20 bytes is still given in full.
    EXPECT_EQ(readPngText(dir.file("bomb.png"), "SKORVIN records", 8 << 20, text), PngTextRead::Found);
    EXPECT_EQ(text.size(), size_t{8} << 20);
}

}  // namespace
}  // namespace skorvin
