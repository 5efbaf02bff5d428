// The vector export: the drawing it builds, the SVG and PDF files, and their
// agreement with the high-resolution PNG export.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/export_cli.h"
#include "app/vector_cli.h"
#include "files/files.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/fill_mask.h"
#include "render/fonts.h"
#include "render/picture.h"
#include "support/elements.h"
#include "support/fault.h"
#include "support/files.h"
#include "support/png_read.h"
#include "vector/vector.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;
using testing::element;

using testing::readFile;

bool haveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// ---- the drawing -----------------------------------------------------------

struct WidthCase {
    const char* name;
    const char* kind;
    float lineWidth;
    double width;  // of the stroke, in units
};
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class StrokeWidth : public ::testing::TestWithParam<WidthCase> {};

// A stroke is as wide as the row of discs the raster stamps at zoom 5:
// 2r + 1 pixels of a fifth of a unit.
TEST_P(StrokeWidth, MatchesTheRastersDiscs) {
    const WidthCase& c = GetParam();
    Schematic s;
    s.append(element(c.kind, 0, 0, 40, 0));
    const VectorDrawing d = buildVectorDrawing(s, Library(), 100, 100, c.lineWidth);
    ASSERT_FALSE(d.lines.empty());
    EXPECT_DOUBLE_EQ(d.lines.front().width, c.width);
}
INSTANTIATE_TEST_SUITE_P(Vector, StrokeWidth,
                         ::testing::Values(WidthCase{"line", "l", 1.0f, 1.0}, WidthCase{"bus", "b", 1.0f, 3.0},
                                           WidthCase{"dashed", "d", 1.0f, 1.0},
                                           WidthCase{"fat_line", "l", 1.5f, 1.4},
                                           WidthCase{"fat_bus", "b", 1.5f, 4.6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VectorDrawing, DashesAreCutWhereTheRasterLeavesOutItsDiscs) {
    Schematic s;
    s.append(element("d", 0, 0, 40, 0));
    const VectorDrawing d = buildVectorDrawing(s, Library(), 100, 100, 1.0f);
    ASSERT_EQ(d.lines.size(), 3u);
    const double expected[3][2] = {{0, 4}, {12, 20}, {28, 36}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(d.lines[i].x1, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(d.lines[i].x2, expected[i][1]) << i;
    }
}

TEST(VectorDrawing, DashesOfASlantedLineFollowItsLongerAxis) {
    Schematic s;
    s.append(element("d", 0, 0, 10, 40));  // y is the longer axis
    const VectorDrawing d = buildVectorDrawing(s, Library(), 100, 100, 1.0f);
    ASSERT_EQ(d.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(d.lines[1].y1, 12);
    EXPECT_DOUBLE_EQ(d.lines[1].x1, 3);
    EXPECT_DOUBLE_EQ(d.lines[2].y2, 36);
}

// Dashed lines with far-away ends: only the dashes that can show on the
// page are made, in the places the whole line gives them, so the work is
// bounded by the page, not by the line's length.
struct FarDashCase {
    const char* name;
    int32_t x1, y1, x2, y2;
};
void PrintTo(const FarDashCase& c, std::ostream* os) { *os << c.name; }
class FarAwayDashes : public ::testing::TestWithParam<FarDashCase> {};

// The dashes of the whole line, by the raster's rule, that meet the page
// widened by a margin: what the drawing must hold.
std::vector<VectorLine> visibleDashes(const FarDashCase& c, double width, double pageW, double pageH) {
    std::vector<VectorLine> out;
    const double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    const double length = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
    const double margin = width + 8;
    // Dashes are 8 units long: one meets the widened page when a point of it
    // does, which a few samples along it tell for these straight cases.
    auto inPage = [&](double x, double y) {
        return x >= -margin && x <= pageW + margin && y >= -margin && y <= pageH + margin;
    };
    for (double n = 0; 16.0 * n - 4 <= length; ++n) {
        const double a = std::max(0.0, 16.0 * n - 4), b = std::min(length, 16.0 * n + 4);
        bool meets = false;
        for (int k = 0; k <= 64 && !meets; ++k) {
            const double t = (a + (b - a) * k / 64) / length;
            meets = inPage(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        if (meets)
            out.push_back({x1 + (x2 - x1) * (a / length), y1 + (y2 - y1) * (a / length),
                           x1 + (x2 - x1) * (b / length), y1 + (y2 - y1) * (b / length), width});
    }
    return out;
}

TEST_P(FarAwayDashes, AreMadeOnlyWhereTheyCanShow) {
    const FarDashCase& c = GetParam();
    Schematic s;
    s.append(element("d", c.x1, c.y1, c.x2, c.y2));
    const VectorDrawing d = buildVectorDrawing(s, Library(), 100, 60, 1.0f);
    const std::vector<VectorLine> expected = visibleDashes(c, 1.0, 100, 60);
    ASSERT_EQ(d.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(d.lines[i].x1, expected[i].x1, 1e-6 * std::fabs(expected[i].x1) + 1e-9) << i;
        EXPECT_NEAR(d.lines[i].y1, expected[i].y1, 1e-6 * std::fabs(expected[i].y1) + 1e-9) << i;
        EXPECT_NEAR(d.lines[i].x2, expected[i].x2, 1e-6 * std::fabs(expected[i].x2) + 1e-9) << i;
        EXPECT_NEAR(d.lines[i].y2, expected[i].y2, 1e-6 * std::fabs(expected[i].y2) + 1e-9) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vector, FarAwayDashes,
    ::testing::Values(FarDashCase{"StartingFarLeft", -5000, 30, 50, 30}, FarDashCase{"EndingFarRight", 10, 20, 7000, 20},
                      FarDashCase{"CrossingTheWholePage", -3001, 10, 4003, 50},
                      FarDashCase{"Steep", 40, -6000, 60, 6000}, FarDashCase{"PassingBesideThePage", -5000, -100, 5000, -100},
                      FarDashCase{"Inside", 0, 0, 90, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// One dashed line of 45 bytes whose ends are at the ends of the number
// range: the SVG and the PDF are made within a memory bound (without the
// clipping the dashes of the whole line took all memory) and stay small.
TEST(VectorDrawing, AFarAwayDashedLineIsExportedWithinAMemoryBound) {
    testing::TempWorkDir dir;
    dir.linkFiles(testing::buildDirectory(), kFontFiles);
    const std::string file = "1920,1200,1\r\n\"d\",-2147483648,5,2147483647,9,0,0,0,\"\"\r\n";
    testing::writeFile("far.sks", file);
    for (const char* format : {"svg", "pdf"}) {
        EXPECT_TRUE(testing::endsInChild(
            [&] {
#if !defined(__SANITIZE_ADDRESS__)
                // 1 GiB of address space, far below what the unclipped dashes
                // take (the sanitizers reserve more than that themselves).
                const rlimit bound{rlim_t{1} << 30, rlim_t{1} << 30};
                if (::setrlimit(RLIMIT_AS, &bound) != 0) return false;
#endif
                std::ostringstream out, err;
                if (exportVectorFromCommandLine(format, "far.sks", "", false, out, err) != 0) return false;
                return fs::file_size(std::string("far.") + format) < 200000;
            },
            120))
            << format;
    }
}

TEST(VectorDrawing, ArcsRunCounterClockwiseThroughZero) {
    Schematic s;
    s.append(element("a", 50, 50, 0, 0, 20, 4.712389f, 0.0f));  // the lower right quarter
    s.append(element("c", 50, 50, 0, 0, 10));
    s.append(element("a", 50, 50, 0, 0, 0, 1.0f, 2.0f));   // radius 0: one disc
    s.append(element("a", 50, 50, 0, 0, -3, 1.0f, 2.0f));  // negative: nothing
    const VectorDrawing d = buildVectorDrawing(s, Library(), 100, 100, 1.0f);
    ASSERT_EQ(d.arcs.size(), 2u);
    EXPECT_NEAR(d.arcs[0].start, 4.712389, 1e-6);
    EXPECT_NEAR(d.arcs[0].end, 6.2831855, 1e-6);
    EXPECT_NEAR(d.arcs[1].end - d.arcs[1].start, 6.2831853, 1e-6);
    ASSERT_EQ(d.dots.size(), 1u);
    EXPECT_DOUBLE_EQ(d.dots[0].radius, 0.5);
}

// A part of width 40, height 20 with a line (0, 10)-(40, 10), placed at
// (100, 100): orientation 1 keeps it level, orientation 2 stands it up
// from (110, 100) to (110, 140). Its text moves but still reads forward.
TEST(VectorDrawing, PlacedPartsAreExpandedInTheirOrientation) {
    LibraryPart part;
    part.handle = "R";
    part.width = 40;
    part.height = 20;
    part.elements.append(element("l", 0, 10, 40, 10));
    part.elements.append(element("t", 4, 2, 0, 0, 0, 0, 0, "R1"));
    Library lib;
    lib.append(part);
    Schematic s;
    s.append(element("p", 100, 100, 140, 120, 1, 0, 0, "r"));
    s.append(element("p", 100, 100, 120, 140, 2, 0, 0, "R"));
    s.append(element("p", 100, 100, 120, 140, 1, 0, 0, "missing"));
    const VectorDrawing d = buildVectorDrawing(s, lib, 400, 400, 1.0f);
    ASSERT_EQ(d.lines.size(), 2u);
    EXPECT_EQ((std::vector<double>{d.lines[0].x1, d.lines[0].y1, d.lines[0].x2, d.lines[0].y2}),
              (std::vector<double>{100, 110, 140, 110}));
    EXPECT_EQ((std::vector<double>{d.lines[1].x1, d.lines[1].y1, d.lines[1].x2, d.lines[1].y2}),
              (std::vector<double>{110, 100, 110, 140}));
    ASSERT_EQ(d.texts.size(), 2u);
    EXPECT_EQ(d.texts[0].text, "R1");
    EXPECT_DOUBLE_EQ(d.texts[0].x, 106);      // anchor (104, 102) plus the inset of 2
    EXPECT_DOUBLE_EQ(d.texts[1].x, 100 + 18 + 2);  // orientation 2: x' = h - y
}

TEST(VectorDrawing, TextsAreCodePage437AsTheFontsShowThem) {
    Schematic s;
    s.append(element("t", 0, 0, 0, 0, 0, 0, 0, std::string("5k\xEA")));  // a typed backtick: omega
    s.append(element("tl", 0, 40, 0, 0, 0, 0, 0, "Big"));
    const VectorDrawing d = buildVectorDrawing(s, Library(), 100, 100, 1.0f);
    ASSERT_EQ(d.texts.size(), 2u);
    EXPECT_EQ(d.texts[0].text, "5k\xCE\xA9");
    EXPECT_DOUBLE_EQ(d.texts[0].size, 14);
    EXPECT_DOUBLE_EQ(d.texts[0].baseline, 2 + 13);
    EXPECT_DOUBLE_EQ(d.texts[1].size, 26);
    EXPECT_DOUBLE_EQ(d.texts[1].baseline, 40 + 24.4);
}

// A fill traced from the raster: a 10 x 10 pixel block at (20, 30) of a
// zoom-5 raster is the square (4, 6)-(6, 8) in units.
TEST(VectorDrawing, FillsAreTracedFromTheRasterIntoOutlines) {
    ImagePtr with = createImage(100, 100), without = createImage(100, 100);
    for (int y = 30; y < 40; ++y)
        for (int x = 20; x < 30; ++x) with->row(y)[x] = 15;
    with->row(5)[5] = 15;  // ink of another element: drawn in both
    without->row(5)[5] = 15;
    VectorDrawing d;
    traceFills(d, *with, *without, 5);
    ASSERT_FALSE(d.fills.empty());
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const VectorPathStep& p : d.fills) {
        const int n = p.kind == VectorPathStep::Curve ? 3 : (p.kind == VectorPathStep::Close ? 0 : 1);
        for (int i = 0; i < n; ++i) {
            minX = std::min(minX, p.x[i]), maxX = std::max(maxX, p.x[i]);
            minY = std::min(minY, p.y[i]), maxY = std::max(maxY, p.y[i]);
        }
    }
    EXPECT_NEAR(minX, 4, 0.05);
    EXPECT_NEAR(maxX, 6, 0.05);
    EXPECT_NEAR(minY, 6, 0.05);
    EXPECT_NEAR(maxY, 8, 0.05);
    EXPECT_EQ(d.fills.front().kind, VectorPathStep::Move);
    EXPECT_EQ(d.fills.back().kind, VectorPathStep::Close);
}

TEST(VectorFiles, NamesFollowThePngRule) {
    EXPECT_EQ(vectorFileName("my.circuit.sks", ".svg"), "my.svg");
    EXPECT_EQ(vectorFileName("../work/a.sks", ".pdf"), "../work/a.pdf");
    EXPECT_EQ(vectorFileName("plain", ".svg"), "plain.svg");
}

// ---- the files, through the command line -------------------------------------

class VectorExport : public ::testing::Test {
protected:
    void SetUp() override { dir_.linkFiles(testing::buildDirectory(), kFontFiles); }

    // Every kind once, and a part placed in two orientations.
    void writeFiles() {
        Editor ed;
        ed.schematicFile = "demo.sks";
        ed.libraryFile = "demo.skl";
        ed.worksheetWidth = 320;
        ed.worksheetHeight = 192;
        auto& s = ed.schematic;
        s.append(element("l", 16, 16, 160, 16));
        s.append(element("b", 16, 40, 160, 40));
        s.append(element("d", 16, 64, 160, 100));
        s.append(element("a", 220, 60, 0, 0, 30, 1.5707964f, 3.1415927f));
        s.append(element("c", 270, 60, 0, 0, 24));
        s.append(element("j", 270, 60));
        s.append(element("c", 40, 150, 0, 0, 20));
        s.append(element("f", 40, 150));
        s.append(element("t", 80, 120, 0, 0, 0, 0, 0, "Q1 & <R2>"));
        s.append(element("tl", 80, 140, 0, 0, 0, 0, 0, "5V"));
        s.append(element("p", 200, 120, 248, 136, 1, 0, 0, "R"));
        s.append(element("p", 270, 110, 286, 158, 2, 0, 0, "r"));
        LibraryPart part = testing::resistorPart();
        ed.library.clear();
        ed.library.append(part);
        ASSERT_TRUE(writeSchematic(ed));
        ASSERT_TRUE(writeLibrary(ed));
    }

    int run(const std::string& format, const std::string& schematic = "demo.sks",
            const std::string& library = "demo.skl") {
        out_.str("");
        err_.str("");
        return exportVectorFromCommandLine(format, schematic, library, false, out_, err_);
    }

    testing::TempWorkDir dir_;
    std::ostringstream out_, err_;
};

TEST_F(VectorExport, SvgParsesAndHoldsEveryKind) {
    writeFiles();
    ASSERT_EQ(run("svg"), 0) << err_.str();
    EXPECT_EQ(out_.str(), "File demo.svg has been created.\n");
    const std::string svg = readFile("demo.svg");
    if (haveTool("xmllint")) {
        EXPECT_EQ(std::system("xmllint --noout demo.svg"), 0);
    }
    EXPECT_NE(svg.find("width=\"128pt\" height=\"76.8pt\" viewBox=\"0 0 320 192\""), std::string::npos);
    EXPECT_NE(svg.find("<line x1=\"16\" y1=\"16\" x2=\"160\" y2=\"16\" stroke-width=\"1\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<line x1=\"16\" y1=\"40\" x2=\"160\" y2=\"40\" stroke-width=\"3\"/>"), std::string::npos);
    // The quarter arc from the top of the circle to its left, counter-clockwise.
    EXPECT_NE(svg.find("<path d=\"M220 30A30 30 0 0 0 190 60\""), std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"270\" cy=\"60\" r=\"24\" stroke-width=\"1\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<circle cx=\"270\" cy=\"60\" r=\"3.1\"/>"), std::string::npos);
    EXPECT_NE(svg.find(">Q1 &amp; &lt;R2&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find("font-size=\"26\" xml:space=\"preserve\">5V</text>"), std::string::npos);
    EXPECT_NE(svg.find("fill-rule=\"evenodd\" d=\"M"), std::string::npos);
    // The part's top edge, level in orientation 1 and standing in 2.
    EXPECT_NE(svg.find("<line x1=\"208\" y1=\"120\" x2=\"240\" y2=\"120\""), std::string::npos);
    EXPECT_NE(svg.find("<line x1=\"286\" y1=\"118\" x2=\"286\" y2=\"150\""), std::string::npos);
}

TEST_F(VectorExport, FilesAreTheSameBytesOnEveryRun) {
    writeFiles();
    for (const char* format : {"svg", "pdf"}) {
        ASSERT_EQ(run(format), 0) << err_.str();
        const std::string file = std::string("demo.") + format;
        const std::string first = readFile(file);
        ASSERT_EQ(run(format), 0);
        EXPECT_EQ(readFile(file), first) << format;
    }
}

// Rasterised at the scale of the high-resolution export, the SVG agrees
// with the PNG up to the edges: anti-aliased curves, strokes that the raster
// builds from rounded disc positions and the fonts' fractional advances
// shift an edge by a pixel or so, never more. So every pixel of one image
// must find its colour within two pixels in the other, with a handful of
// exceptions at the text ends.
TEST_F(VectorExport, SvgRasterisedAtTheHighScaleAgreesWithThePng) {
    if (!haveTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed";
    writeFiles();
    ASSERT_EQ(run("svg"), 0) << err_.str();
    ASSERT_EQ(exportFromCommandLine("H", "demo.sks", "demo.skl", out_, err_), 0) << err_.str();
    ASSERT_EQ(std::system("rsvg-convert -w 1600 -h 960 -b white demo.svg -o svg.png"), 0);

    testing::PngData png;
    ASSERT_TRUE(testing::readPng("demo.png", png));
    ASSERT_EQ(png.width, 1600u);
    ASSERT_EQ(png.height, 960u);
    // The rasterised SVG as 8-bit grey, dark below the middle.
    std::vector<std::vector<bool>> svgInk;
    {
        std::FILE* f = std::fopen("svg.png", "rb");
        ASSERT_NE(f, nullptr);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_stdio(&image, f));
        image.format = PNG_FORMAT_GRAY;
        std::vector<png_byte> buf(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr));
        std::fclose(f);
        ASSERT_EQ(image.width, 1600u);
        svgInk.assign(image.height, std::vector<bool>(image.width));
        for (png_uint_32 y = 0; y < image.height; ++y)
            for (png_uint_32 x = 0; x < image.width; ++x) svgInk[y][x] = buf[y * image.width + x] < 128;
    }
    auto near = [](auto&& ink, int x, int y, bool want, int w, int h) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx >= 0 && yy >= 0 && xx < w && yy < h && ink(xx, yy) == want) return true;
            }
        return false;
    };
    auto pngInk = [&](int x, int y) { return png.black(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); };
    auto svgAt = [&](int x, int y) { return static_cast<bool>(svgInk[static_cast<size_t>(y)][static_cast<size_t>(x)]); };
    int64_t inkPixels = 0, far = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1600; ++x) {
            const bool p = pngInk(x, y), s = svgAt(x, y);
            inkPixels += p;
            if (p != s && (!near(svgAt, x, y, p, 1600, 960) || !near(pngInk, x, y, s, 1600, 960))) ++far;
        }
    ASSERT_GT(inkPixels, 10000);
    EXPECT_LT(far, inkPixels / 200) << far << " of " << inkPixels << " ink pixels differ by more than 2 pixels";
}

TEST_F(VectorExport, PdfHasOnePageOfTheWorksheetsSize) {
    writeFiles();
    ASSERT_EQ(run("PDF"), 0) << err_.str();
    EXPECT_EQ(out_.str(), "File demo.pdf has been created.\n");
    EXPECT_EQ(readFile("demo.pdf").compare(0, 5, "%PDF-"), 0);
    if (!haveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
    // 320 x 192 units are 128 x 76.8 pt: at 72 dpi one pixel per point.
    ASSERT_EQ(std::system("pdftoppm -r 72 -png demo.pdf page"), 0);
    testing::PngData page;
    ASSERT_TRUE(testing::readPng("page-1.png", page));
    EXPECT_EQ(page.width, 128u);
    EXPECT_EQ(page.height, 77u);
    EXPECT_FALSE(fs::exists("page-2.png"));
    if (haveTool("pdftotext")) {
        ASSERT_EQ(std::system("pdftotext demo.pdf text.txt"), 0);
        EXPECT_NE(readFile("text.txt").find("Q1 & <R2>"), std::string::npos);
    }
}

// ---- fills from bounded pieces, byte for byte as from the whole rasters ------

// A schematic with fills on a 640 x 400 worksheet (3200 x 2000 pixels at H).
struct FillCase {
    const char* name;
    void (*build)(Editor& ed);
    bool fat = false;
    bool crop = false;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// A box of four lines from (x1, y1) to (x2, y2).
void appendBox(List<Element>& list, int x1, int y1, int x2, int y2) {
    list.append(element("l", x1, y1, x2, y1));
    list.append(element("l", x2, y1, x2, y2));
    list.append(element("l", x2, y2, x1, y2));
    list.append(element("l", x1, y2, x1, y1));
}

void closedFill(Editor& ed) {
    ed.schematic.append(element("c", 100, 100, 0, 0, 20));
    ed.schematic.append(element("f", 100, 100));
    ed.schematic.append(element("l", 20, 300, 200, 340));
}

// The fill floods everything around the strokes and the texts, so its box
// grows to the worksheet, which is then drawn in pieces of fewer rows; the
// small text holds bytes outside the font (each moves the pen by the rows
// of the text that the target shows) and crosses the pieces' edge.
void wholeSheetFill(Editor& ed) {
    ed.schematic.append(element("l", 50, 50, 600, 350));
    ed.schematic.append(element("c", 500, 100, 0, 0, 30));
    ed.schematic.append(element("t", 300, 255, 0, 0, 0, 0, 0, "\x01" "AB\x02" " C"));
    ed.schematic.append(element("tl", 100, 200, 0, 0, 0, 0, 0, "5V\x03" "O"));
    ed.schematic.append(element("f", 20, 380));
    ed.schematic.append(element("b", 10, 10, 630, 390));  // drawn after the fill, over it
}

void seedOnInk(Editor& ed) {
    ed.schematic.append(element("l", 100, 100, 300, 100));
    ed.schematic.append(element("f", 200, 100));
    ed.schematic.append(element("c", 400, 200, 0, 0, 12));
    ed.schematic.append(element("f", 400, 200));
}

// A part of two unequal rooms, each filled, placed in all eight
// orientations.
void partsInEveryOrientation(Editor& ed) {
    LibraryPart part;
    part.handle = "ROOMS";
    part.width = 32;
    part.height = 16;
    appendBox(part.elements, 0, 0, 32, 16);
    part.elements.append(element("l", 10, 0, 10, 16));
    part.elements.append(element("f", 4, 8));
    part.elements.append(element("f", 20, 4));
    ed.library.append(part);
    for (int o = 1; o <= 8; ++o)
        ed.schematic.append(element("p", 40 + 70 * (o - 1), 100 + 20 * (o % 2), 0, 0, o, 0, 0, "rooms"));
}

// Circles cut by the worksheet's edges, and seeds outside it.
void fillsAtTheEdge(Editor& ed) {
    ed.schematic.append(element("c", 5, 200, 0, 0, 20));
    ed.schematic.append(element("f", 3, 200));
    ed.schematic.append(element("c", 636, 396, 0, 0, 10));
    ed.schematic.append(element("f", 638, 398));
    ed.schematic.append(element("c", 320, 0, 0, 0, 16));
    ed.schematic.append(element("f", 320, 1));
    ed.schematic.append(element("f", -10, 10));
    ed.schematic.append(element("f", 700, 10));
}

// Two halves of a circle and two rooms sharing a wall, each filled; a seed
// on what a fill painted; a line drawn across a filled half afterwards.
void touchingFills(Editor& ed) {
    ed.schematic.append(element("c", 300, 200, 0, 0, 40));
    ed.schematic.append(element("l", 260, 200, 340, 200));
    ed.schematic.append(element("f", 300, 190));
    ed.schematic.append(element("f", 300, 210));
    ed.schematic.append(element("f", 300, 195));
    ed.schematic.append(element("l", 280, 170, 320, 230));
    appendBox(ed.schematic, 40, 40, 100, 80);
    ed.schematic.append(element("l", 70, 40, 70, 80));
    ed.schematic.append(element("f", 50, 60));
    ed.schematic.append(element("f", 90, 60));
}

// Texts inside a box, flooded around; and a circle too large for the first
// box a fill is flooded in.
void fillOverText(Editor& ed) {
    appendBox(ed.schematic, 200, 240, 460, 320);
    ed.schematic.append(element("t", 210, 255, 0, 0, 0, 0, 0, "Q1 \x01" "R8"));
    ed.schematic.append(element("tl", 300, 280, 0, 0, 0, 0, 0, "GND"));
    ed.schematic.append(element("f", 205, 300));
    ed.schematic.append(element("c", 320, 200, 0, 0, 190));
    ed.schematic.append(element("f", 320, 60));
    ed.schematic.append(element("t", 330, 100, 0, 0, 0, 0, 0, "over the fill"));
}

// Strokes of every kind, slanted ones among them, texts with bytes outside
// the fonts, placed parts with fills in every orientation and fills between
// them, all at random places (the same every run).
template <unsigned Seed>
void randomFills(Editor& ed) {
    std::mt19937 rng(Seed);
    auto at = [&](int most) { return static_cast<int>(rng() % static_cast<unsigned>(most + 40)) - 20; };
    LibraryPart part;
    part.handle = "CELL";
    part.width = 24;
    part.height = 12;
    appendBox(part.elements, 0, 0, 24, 12);
    part.elements.append(element("l", 0, 0, 24, 12));
    part.elements.append(element("f", 18, 3));
    part.elements.append(element("f", 1, 11));
    ed.library.append(part);
    const char* kinds[] = {"l", "l", "b", "d", "c", "a", "j", "t", "tl", "p", "f"};
    for (int i = 0; i < 400; ++i) {
        const char* kind = kinds[rng() % 11];
        const int x = at(640), y = at(400);
        if (kind[0] == 'l' || kind[0] == 'b' || kind[0] == 'd') {
            const int length = 4 + static_cast<int>(rng() % 200);
            ed.schematic.append(element(kind, x, y, x + at(2 * length) - length, y + at(2 * length) - length));
        } else if (kind[0] == 'c' || kind[0] == 'a') {
            ed.schematic.append(element(kind, x, y, 0, 0, 2 + static_cast<int>(rng() % 60), 0.3f, 4.0f));
        } else if (kind[0] == 't') {
            ed.schematic.append(element(kind, x, y, 0, 0, 0, 0, 0, i % 3 ? "U\x01" "7 \x1f" "b" : "GND 5V"));
        } else if (kind[0] == 'p') {
            ed.schematic.append(element(kind, x, y, 0, 0, 1 + static_cast<int>(rng() % 8), 0, 0, "cell"));
        } else {
            ed.schematic.append(element(kind, x, y));
        }
    }
}

class FillsInPieces : public VectorExport, public ::testing::WithParamInterface<FillCase> {
protected:
    // The vector file as made from the two whole rasters: the pixels that
    // the drawing with its fills inks and the drawing without them does not.
    std::string fromWholeRasters(const Editor& ed, bool pdf, BitRaster& expected) {
        const FillCase& c = GetParam();
        const ExportMode mode = c.fat ? ExportMode::Fat : ExportMode::High;
        FontTable fonts;
        EXPECT_EQ(loadFontTable(fonts, fontSearchDirs()), 0);
        RenderEnv env;
        env.fonts = &fonts;
        VectorDrawing drawing = buildVectorDrawing(ed.schematic, ed.library, ed.worksheetWidth,
                                                   ed.worksheetHeight, exportSettings(mode).lineWidth);
        ImagePtr with = renderExportImage(ed, mode, env);
        Editor bare = ed;
        for (int i = 1; i <= bare.schematic.upperBound(); ++i)
            if (bare.schematic[i].kind == ElementKind::Fill) bare.schematic[i].kind = ElementKind::Removed;
        for (int p = 1; p <= bare.library.upperBound(); ++p)
            for (int i = 1; i <= bare.library[p].elements.upperBound(); ++i)
                if (bare.library[p].elements[i].kind == ElementKind::Fill)
                    bare.library[p].elements[i].kind = ElementKind::Removed;
        ImagePtr without = renderExportImage(bare, mode, env);
        traceFills(drawing, *with, *without, 5);
        expected.allocate(with->width, with->height);
        for (int32_t y = 0; y < with->height; ++y)
            for (int32_t x = 0; x < with->width; ++x)
                if (with->at(x, y) == kInk && without->at(x, y) != kInk) expected.set(x, y);
        VectorPage page;
        if (c.crop) {
            PixelBox box;
            EXPECT_TRUE(inkBox(*with, box));
            page.x = static_cast<double>(box.x) / 5 - 16;
            page.y = static_cast<double>(box.y) / 5 - 16;
            page.width = static_cast<double>(box.width) / 5 + 32;
            page.height = static_cast<double>(box.height) / 5 + 32;
        }
        if (!pdf) return svgDocument(drawing, page);
        std::string bytes, error;
        EXPECT_TRUE(pdfDocument(drawing, vectorFontFile(), bytes, error, page)) << error;
        return bytes;
    }
};

TEST_P(FillsInPieces, GiveTheWholeRastersBytes) {
    const FillCase& c = GetParam();
    Editor ed;
    ed.schematicFile = "fills.sks";
    ed.libraryFile = "fills.skl";
    ed.worksheetWidth = 640;
    ed.worksheetHeight = 400;
    ed.library.clear();
    c.build(ed);
    ASSERT_TRUE(writeSchematic(ed));
    ASSERT_TRUE(writeLibrary(ed));

    // The pixels themselves first: they are what the files are traced from.
    FontTable fonts;
    ASSERT_EQ(loadFontTable(fonts, fontSearchDirs(), fontNeedsForInk(5)), 0);
    RenderEnv env;
    env.fonts = &fonts;
    const ExportSettings settings = exportSettings(c.fat ? ExportMode::Fat : ExportMode::High);
    BitRaster pieces, whole;
    ASSERT_TRUE(exportFillPixels(ed.schematic, ed.library, ed.worksheetWidth, ed.worksheetHeight, settings, env,
                                 pieces));
    const std::string svg = fromWholeRasters(ed, false, whole);
    ASSERT_EQ(pieces.width, whole.width);
    ASSERT_EQ(pieces.height, whole.height);
    int64_t differ = 0, filled = 0;
    for (int32_t y = 0; y < whole.height; ++y)
        for (int32_t x = 0; x < whole.width; ++x) {
            differ += pieces.get(x, y) != whole.get(x, y);
            filled += whole.get(x, y);
        }
    EXPECT_EQ(differ, 0) << "of " << filled << " filled pixels";
    EXPECT_GT(filled, 0);

    PictureOptions options;
    options.fat = c.fat;
    options.crop = c.crop;
    for (const char* format : {"svg", "pdf"}) {
        out_.str("");
        err_.str("");
        ASSERT_EQ(exportVectorFromCommandLine(format, "fills.sks", "fills.skl", options, out_, err_), 0) << err_.str();
        const std::string expected = std::string(format) == "svg" ? svg : fromWholeRasters(ed, true, whole);
        EXPECT_TRUE(readFile(std::string("fills.") + format) == expected) << format << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vector, FillsInPieces,
    ::testing::Values(FillCase{"closed", closedFill}, FillCase{"closed_cropped", closedFill, false, true},
                      FillCase{"whole_sheet", wholeSheetFill}, FillCase{"whole_sheet_fat", wholeSheetFill, true},
                      FillCase{"whole_sheet_cropped", wholeSheetFill, false, true},
                      FillCase{"seed_on_ink", seedOnInk},
                      FillCase{"parts_in_every_orientation", partsInEveryOrientation},
                      FillCase{"at_the_edge", fillsAtTheEdge}, FillCase{"touching", touchingFills},
                      FillCase{"over_text", fillOverText}, FillCase{"random", randomFills<1>},
                      FillCase{"random_fat", randomFills<2>, true}, FillCase{"random_cropped", randomFills<3>, false, true}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(VectorExport, ABadSchematicGetsThePngExportsError) {
    std::ostringstream pngOut, pngErr;
    const int pngStatus = exportFromCommandLine("H", "nothing.sks", "", pngOut, pngErr);
    EXPECT_EQ(run("svg", "nothing.sks", ""), pngStatus);
    EXPECT_EQ(err_.str(), pngErr.str());
    EXPECT_FALSE(fs::exists("nothing.svg"));
    EXPECT_EQ(run("png", "nothing.sks", ""), 2);
}

}  // namespace
}  // namespace skorvin
