/*
 * Checks the PNG export from the packing of single rows up to whole drawings. Small images go
 * through savePng and are read back with libpng, down to the bits of each row and the chunks of
 * the file. Whole drawings are checked in two steps: the image from renderExportImage must equal
 * one built from canvas primitives, and the file that renderAndSavePng writes while drawing must
 * equal the one savePng makes from the finished image. These comparisons are exact, so the
 * expected pictures repeat the renderer's rounding and step sizes, and a change to either side
 * shows up as a difference.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/render.h"
#include "render/test_util.h"
#include "support/elements.h"
#include "support/files.h"
#include "support/png_read.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;

using testing::TempDir;
using testing::PngData;
using testing::readPng;

using testing::readFile;

// The chunk types of a PNG file, in order.
std::vector<std::string> chunkTypes(const std::string& bytes) {
    std::vector<std::string> types;
    // The chunks start after the 8 bytes of the PNG signature.
    size_t p = 8;
    // A chunk is listed as soon as its length and type are there, so a file cut off after its
    // header still gives IHDR.
    while (p + 8 <= bytes.size()) {
        // The length is stored with its highest byte first. Each char goes through uint8_t because
        // a signed char of 0x80 or more would otherwise fill the upper bits with ones.
        const uint32_t len = static_cast<uint32_t>(static_cast<uint8_t>(bytes[p])) << 24 |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 1])) << 16 |
                             static_cast<uint32_t>(static_cast<uint8_t>(bytes[p + 2])) << 8 |
                             static_cast<uint8_t>(bytes[p + 3]);
        types.push_back(bytes.substr(p + 4, 4));
        // Besides its data a chunk has 12 bytes: length, type and checksum, 4 each. The checksum
        // is not verified here.
        p += 12 + len;
    }
    return types;
}

TEST(SavePng, RowsOf1001PixelsPackInto126Bytes) {
    TempDir dir;
    ImagePtr img = createImage(1001, 3);
    // Row 0: all ink; row 1: only the last pixel ink; row 2: paper and the
    // colours that are never black in the export, then ink at 8 and 1000.
    for (int x = 0; x < 1001; ++x) img->at(x, 0) = kInk;
    // 1000 = 125 * 8, so this pixel is alone in byte 125, at the top bit.
    img->at(1000, 1) = kInk;
    const uint8_t others[] = {0, kGridLine, kGridRing, kPlacing, kPreview, kMoving, 1, 255};
    // None of these eight values is ink, so the first byte of row 2 must come out as 0xFF.
    for (int i = 0; i < 8; ++i) img->at(i, 2) = others[i];
    // Pixel 8 is the top bit of byte 1; cleared, it leaves 0x7F.
    img->at(8, 2) = kInk;
    img->at(1000, 2) = kInk;
    const std::string file = dir.file("rows.png");
    std::vector<std::string> messages;
    ASSERT_TRUE(savePng(*img, file, [&](const std::string& m) { messages.push_back(m); }));
    EXPECT_TRUE(messages.empty());

    PngData d;
    ASSERT_TRUE(readPng(file, d));
    EXPECT_EQ(d.width, 1001u);
    EXPECT_EQ(d.height, 3u);
    EXPECT_EQ(d.bitDepth, 1);
    EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(d.interlace, PNG_INTERLACE_NONE);
    ASSERT_EQ(d.rowBytes, 126u);
    // Black is sample 0; the last byte carries one pixel in its top bit and
    // seven 0 bits.
    EXPECT_EQ(std::vector<uint8_t>(d.rows[0].begin(), d.rows[0].end()), std::vector<uint8_t>(126, 0x00));
    EXPECT_EQ(d.rows[1][0], 0xFF);
    EXPECT_EQ(d.rows[1][124], 0xFF);
    EXPECT_EQ(d.rows[1][125], 0x00);
    EXPECT_EQ(d.rows[2][0], 0xFF);
    EXPECT_EQ(d.rows[2][1], 0x7F);
    EXPECT_EQ(d.rows[2][2], 0xFF);
    EXPECT_EQ(d.rows[2][125], 0x00);
    for (int b = 0; b < 125; ++b) EXPECT_EQ(d.rows[1][b], 0xFF) << b;
    // A single IDAT and no text or time chunk: the file holds nothing but the picture.
    EXPECT_EQ(chunkTypes(readFile(file)), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST(SavePng, EveryWidthPacksLikeThePlainLoop) {
    // The row packer works in blocks; widths around the block sizes.
    TempDir dir;
    for (int w : {1, 7, 8, 9, 15, 16, 17, 31, 33, 100}) {
        ImagePtr img = createImage(w, 2);
        // The other pixels store their own x, so the packer meets many values that are not ink.
        // Should an x equal kInk, the expected row still fits, because it is computed from the
        // image and not from this formula.
        for (int x = 0; x < w; ++x) img->at(x, 0) = (x * 7 % 3 == 0) ? kInk : static_cast<uint8_t>(x);
        for (int x = 0; x < w; ++x) img->at(x, 1) = (x % 5 == 1) ? kInk : 0;
        const std::string file = dir.file("w.png");
        ASSERT_TRUE(savePng(*img, file));
        PngData d;
        ASSERT_TRUE(readPng(file, d));
        // Rounded up to whole bytes: width 9 gives 16 / 8 = 2.
        ASSERT_EQ(d.rowBytes, static_cast<size_t>((w + 7) / 8));
        for (int y = 0; y < 2; ++y) {
            // Starting from 0 makes the padding bits of the last byte expected zeros. Each pixel
            // that is not ink then sets its bit, leftmost pixel highest: x = 9 sets 0x40 in byte
            // 1.
            std::vector<uint8_t> want((w + 7) / 8, 0);
            for (int x = 0; x < w; ++x)
                if (img->at(x, y) != kInk) want[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            EXPECT_EQ(d.rows[y], want) << "width " << w << " row " << y;
        }
    }
}

TEST(SavePng, FailuresAreReported) {
    TempDir dir;
    ImagePtr img = createImage(4, 4);
    std::vector<std::string> messages;
    auto report = [&](const std::string& m) { messages.push_back(m); };
    EXPECT_FALSE(savePng(*img, dir.file("no/such/dir/x.png"), report));
    // A directory already holds the target's name, so the file cannot be opened for writing.
    fs::create_directories(dir.path() / "adir.png");
    EXPECT_FALSE(savePng(*img, dir.file("adir.png"), report));
    // Each failure reports exactly one message.
    EXPECT_EQ(messages, (std::vector<std::string>{"error in save_png", "error in save_png"}));

    // An image of another depth: the file holds the signature and header.
    Image deep;
    // The test stores no pixels in this image, so the depth has to be refused before any row is
    // read.
    deep.bytesPerPixel = 2;
    deep.width = 4;
    deep.height = 4;
    deep.pitch = 16;
    messages.clear();
    const std::string file = dir.file("deep.png");
    EXPECT_FALSE(savePng(deep, file, report));
    EXPECT_EQ(messages, (std::vector<std::string>{"error: only 1bypp images supported"}));
    EXPECT_EQ(chunkTypes(readFile(file)), (std::vector<std::string>{"IHDR"}));
}

// Equal files for equal images mean that nothing such as the time of writing gets into them.
TEST(SavePng, SameImageSameBytes) {
    TempDir dir;
    ImagePtr img = createImage(300, 200);
    drawLine(Target(*img), 0, 0, 299, 199, kInk);
    ASSERT_TRUE(savePng(*img, dir.file("a.png")));
    ASSERT_TRUE(savePng(*img, dir.file("b.png")));
    EXPECT_EQ(readFile(dir.file("a.png")), readFile(dir.file("b.png")));
}

TEST(Export, PngFileName) {
    // The name is cut at the first dot after the last slash, so "c.d.sks" becomes "c.png" while
    // the dots in "./a.b/" stay. Without a dot the extension is simply added.
    const std::pair<std::string, std::string> cases[] = {
        {"testcircuit.sks", "testcircuit.png"},
        {"my.circuit.sks", "my.png"},
        {"plain", "plain.png"},
        {"", ".png"},
        {"../work/amp.sks", "../work/amp.png"},
        {"./a.b/c.d.sks", "./a.b/c.png"},
        {"dir.x/noext", "dir.x/noext.png"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(pngFileName(in), want) << in;
}

TEST(Export, ModesAndKeys) {
    struct Case {
        int key;
        bool ok;
        int32_t zoom;
        float lineWidth;
    } cases[] = {{'L', true, 1, 1.0f}, {'l', true, 1, 1.0f}, {'H', true, 5, 1.0f}, {'h', true, 5, 1.0f},
                 {'F', true, 5, 1.5f}, {'f', true, 5, 1.5f}, {27, false, 0, 0}, {'x', false, 0, 0}};
    for (const Case& c : cases) {
        ExportMode m{};
        ASSERT_EQ(exportModeForKey(c.key, m), c.ok) << c.key;
        // A refused key leaves no mode to look at; the zeros in its table row are fillers.
        if (!c.ok) continue;
        EXPECT_EQ(exportSettings(m).zoom, c.zoom);
        EXPECT_EQ(exportSettings(m).lineWidth, c.lineWidth);
    }
}

TEST(Export, ImageSizesOfTheDefaultWorksheet) {
    Editor editor;
    RenderEnv env;
    ImagePtr low = renderExportImage(editor, ExportMode::Low, env);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->width, 1920);
    EXPECT_EQ(low->height, 1200);
    for (ExportMode m : {ExportMode::High, ExportMode::Fat}) {
        ImagePtr high = renderExportImage(editor, m, env);
        ASSERT_TRUE(high);
        EXPECT_EQ(high->width, 9600);
        EXPECT_EQ(high->height, 6000);
    }
    // A width of 0 gives a null image, not an empty one.
    editor.worksheetWidth = 0;
    EXPECT_FALSE(renderExportImage(editor, ExportMode::Low, env));
    editor.worksheetWidth = 500000000;  // 5 x this does not fit 32 bits
    EXPECT_FALSE(renderExportImage(editor, ExportMode::High, env));
}

// The whole export at H against the same picture drawn straight with the
// canvas primitives, disc by disc.
TEST(Export, HighResolutionMatchesTheCanvasDrawnDirectly) {
    Editor editor;
    editor.worksheetWidth = 48;
    editor.worksheetHeight = 32;
    editor.viewX = 320;  // the export always draws from (0, 0)
    editor.viewY = 160;
    const FontTable fonts = test::makeFontTable();
    auto add = [&](const char* kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t param = 0,
                   const char* text = "") {
        editor.schematic.append(testing::element(kind, x1, y1, x2, y2, param, 0, 0, text));
    };
    // At zoom 5 each coordinate below is multiplied by 5, so (2,2)-(30,9) becomes (10,10)-(150,45)
    // and the 48 by 32 sheet becomes 240 by 160 pixels.
    add("l", 2, 2, 30, 9);
    add("b", 4, 20, 4, 28);
    add("j", 30, 9, 0, 0);
    add("c", 38, 20, 0, 0, 6);
    add("t", 10, 14, 0, 0, 0, "Ok");
    add("d", 20, 30, 46, 30);
    RenderEnv env;
    env.fonts = &fonts;
    ImagePtr got = renderExportImage(editor, ExportMode::High, env);
    ASSERT_TRUE(got);

    ImagePtr want = createImage(240, 160);
    const Target t(*want);
    {  // line (10,10)-(150,45): |dx| > |dy|, slope 35/140
        const float slope = 35.0f / 140.0f;
        for (int x = 10; x <= 150; ++x)
            test::disc(t, x, static_cast<float>(10.0 + (x - 10) * static_cast<double>(slope)), 2, kInk);
    }
    for (int y = 100; y <= 140; ++y) test::disc(t, 20, y, 7, kInk);
    test::disc(t, 150, 45, 15, kInk);
    {
        // The angle grows by 1/150 radian, which at radius 30 moves the disc 0.2 pixels. The sum
        // is kept in single precision because its rounding decides which pixels the discs land on.
        const float step = static_cast<float>(1.0 / 30.0 / 5.0);
        for (float a = 0.0f; a <= kTwoPi; a = a + step)
            test::disc(t, 190 + std::floor(30 * std::cos(static_cast<double>(a)) + 0.5),
                       100 - std::floor(30 * std::sin(static_cast<double>(a)) + 0.5), 2, kInk);
    }
    // The text stands at (10,14), which scales to (50,70); the glyphs begin 10 pixels further
    // right and down.
    drawText(t, 60, 80, "Ok", *fonts.get(3, FontTable::Loaded));
    // The dashes repeat every 80 pixels with a gap from 21 to 59. Over these 130 pixels the disc
    // centres run from x = 100 to 120 and from 160 to 200.
    for (int k = 0; k <= 130; ++k)
        if (k % 80 <= 20 || k % 80 >= 60) test::disc(t, 100 + k, 150, 2, kInk);

    EXPECT_EQ(test::differences(*got, *want), 0);

    TempDir dir;
    ASSERT_TRUE(savePng(*got, dir.file("h.png")));
    PngData d;
    ASSERT_TRUE(readPng(dir.file("h.png"), d));
    ASSERT_EQ(d.width, 240u);
    ASSERT_EQ(d.height, 160u);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_EQ(d.black(x, y), want->at(x, y) == kInk) << x << "," << y;
}

// The export written while it is drawn, rows by the top of their elements,
// against the image drawn in index order and written afterwards: the same
// bytes and the same reports, for drawings whose fills must see the ink
// before them, whose parts hold fills, whose fonts are not plain ink, and
// whose elements lie beyond any known extent.
struct StreamCase {
    const char* name;
    // In drawing order, which matters because a fill depends on the ink drawn before it.
    std::vector<Element> elements;
    bool colouredFont;  // a glyph pixel of another value than ink
};
// googletest calls this to print the parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class ExportWhileDrawing : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ExportWhileDrawing, WritesTheBytesOfTheImageDrawnInOrder) {
    const StreamCase& c = GetParam();
    FontTable fonts = test::makeFontTable();
    if (c.colouredFont) {
        // The font images are indexed by size minus one. Only set pixels of row 1 change, so the
        // glyphs keep their shape.
        for (int size : {3, 4}) {
            Image& f = *fonts.images[static_cast<size_t>(size - 1)][FontTable::Loaded];
            for (int32_t x = 0; x < f.width; ++x)
                if (f.at(x, 1)) f.at(x, 1) = 7;
        }
        // Glyph runs made before the change would still describe plain ink, so they are made again
        // from the new pixels.
        fonts.makeRuns();
    }
    Editor editor;
    editor.worksheetWidth = 120;
    editor.worksheetHeight = 90;
    for (const Element& e : c.elements) editor.schematic.append(e);
    LibraryPart part;
    part.handle = "BOX";
    part.width = 20;
    part.height = 10;
    // A closed 20 by 10 frame with a fill inside it and a text after the fill, so the part's own
    // order matters too.
    for (const Element& e : {testing::element("l", 0, 0, 20, 0), testing::element("l", 20, 0, 20, 10),
                             testing::element("l", 20, 10, 0, 10), testing::element("l", 0, 10, 0, 0),
                             testing::element("f", 5, 5), testing::element("t", 1, 1, 0, 0, 0, 0, 0, "x")})
        part.elements.append(e);
    editor.library.append(part);
    for (ExportMode mode : {ExportMode::Low, ExportMode::High, ExportMode::Fat}) {
        std::vector<std::string> inOrder, streamed;
        // Each way of exporting gets its own report list, so both the messages and their order can
        // be compared.
        RenderEnv a, b;
        a.fonts = b.fonts = &fonts;
        a.report = [&](const std::string& m) { inOrder.push_back(m); };
        b.report = [&](const std::string& m) { streamed.push_back(m); };
        TempDir dir;
        ImagePtr image = renderExportImage(editor, mode, a);
        ASSERT_TRUE(image);
        ASSERT_TRUE(savePng(*image, dir.file("order.png")));
        AtomicFile rows(dir.file("rows.png"));
        ASSERT_EQ(renderAndSavePng(editor.schematic, editor.library, editor.worksheetWidth, editor.worksheetHeight, mode, b,
                                   rows),
                  PngWrite::Written);
        // The AtomicFile is still alive here, so the finished file must be in place once Written
        // is returned, not only when the object is destroyed.
        EXPECT_EQ(readFile(dir.file("rows.png")), readFile(dir.file("order.png"))) << static_cast<int>(mode);
        EXPECT_EQ(streamed, inOrder);
    }
}

Element placedPart(const char* handle, int32_t x, int32_t y, int orientation) {
    Element e = testing::element("p", x, y, 0, 0, orientation);
    e.text = handle;
    return e;
}

// Makes 120 elements, the same on every run, scattered so that their tops do not follow their
// index. For i = 1 they are a line (37,53)-(71,29), a circle of radius 3 at (13,7) and a text at
// (17,11).
std::vector<Element> crowd() {
    std::vector<Element> v;
    for (int i = 0; i < 40; ++i) {
        v.push_back(testing::element(i % 3 ? "l" : "b", (i * 37) % 120, (i * 53) % 90, (i * 71) % 120, (i * 29) % 90));
        v.push_back(testing::element("c", (i * 13) % 120, (i * 7) % 90, 0, 0, 2 + i % 9));
        v.push_back(testing::element(i % 2 ? "t" : "tl", (i * 17) % 110, (i * 11) % 85, 0, 0, 0, 0, 0, "Ab"));
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExportWhileDrawing,
    ::testing::Values(
        StreamCase{"without_fills", crowd(), false},
        StreamCase{"fill_first", [] { auto v = crowd(); v.insert(v.begin(), testing::element("f", 60, 45)); return v; }(), false},
        StreamCase{"fill_in_the_middle", [] {
                       auto v = crowd();
                       // Index 50 lies between the circle and the text of i = 16, so the fill must
                       // see the 50 elements before it and none of the 70 after it.
                       v.insert(v.begin() + 50, testing::element("f", 3, 88));
                       return v;
                   }(), false},
        StreamCase{"fill_last_inside_a_frame", [] {
                       auto v = crowd();
                       // The fill starts at the centre of the frame (10,10)-(50,40) and comes
                       // last, so it has to wait for all the ink.
                       for (const Element& e : {testing::element("l", 10, 10, 50, 10), testing::element("l", 50, 10, 50, 40),
                                                testing::element("l", 50, 40, 10, 40), testing::element("l", 10, 40, 10, 10),
                                                testing::element("f", 30, 25)})
                           v.push_back(e);
                       return v;
                   }(), false},
        StreamCase{"parts_holding_fills", [] {
                       auto v = crowd();
                       // One part in each orientation from 1 to 8, placed from (17,65) to
                       // (101,30), and then a line drawn after their fills.
                       for (int o = 1; o <= 8; ++o) v.push_back(placedPart("box", 5 + 12 * o, 70 - 5 * o, o));
                       v.push_back(testing::element("l", 0, 60, 119, 75));
                       return v;
                   }(), false},
        StreamCase{"missing_parts_reported_in_order", [] {
                       auto v = crowd();
                       // Both missing parts are placed at (5,5), so their position cannot tell
                       // which is reported first; only the index puts "nothing" before "other".
                       v.insert(v.begin() + 3, placedPart("nothing", 5, 5, 1));
                       v.push_back(placedPart("BOX", 40, 40, 3));
                       v.push_back(placedPart("other", 5, 5, 1));
                       return v;
                   }(), false},
        StreamCase{"coloured_font_keeps_index_order", [] {
                       // A line drawn over the first glyph row of a text
                       // drawn before it: in index order the line's ink wins.
                       auto v = crowd();
                       // Between strokes of plain ink the order leaves no trace, since both write
                       // the same value. The glyph pixels of value 7 make it visible.
                       v.push_back(testing::element("t", 20, 20, 0, 0, 0, 0, 0, "Ab"));
                       v.push_back(testing::element("l", 0, 22, 119, 22));
                       return v;
                   }(), true},
        StreamCase{"fill_of_a_part_after_everything", [] {
                       auto v = crowd();
                       v.push_back(placedPart("box", 50, 50, 1));
                       return v;
                   }(), false},
        StreamCase{"beyond_any_known_extent", [] {
                       auto v = crowd();
                       // Times 5 these ends reach 10,000,000,000, far past 32 bits, yet the line
                       // still crosses the sheet near y = 42.5 and has to be drawn.
                       v.insert(v.begin() + 10, testing::element("l", -2000000000, 5, 2000000000, 80));
                       v.push_back(testing::element("c", 60, 45, 0, 0, 2000000000));
                       return v;
                   }(), false}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skorvin
