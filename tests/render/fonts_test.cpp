#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "render/fonts.h"
#include "render/test_util.h"
#include "support/fault.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;

// The build writes the font files beside the program, one folder above the
// test programs.
fs::path builtFontDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// Row 0 holds 0, the first code, the last code and then one width per code, so the width of a code
// stands at column 3 + code - 32: column 3 for the space, 36 for 'A', 226 for 255. The glyphs lie
// side by side from column 0 in the rows below, and only the widths tell where one ends.
TEST(Fonts, GeneratedFontFilesLoadWithTheirCodesAndHeights) {
    struct Case {
        const char* file;
        int32_t maxGlyphRows;  // the small and large texts' preview images
        double minAverage, maxAverage;  // mean width of 32-126, pixels
    } cases[] = {
        {"arial14.bmp", 16, 6.0, 8.0},
        {"arial28.bmp", 30, 12.0, 16.0},
        {"arial62.bmp", 90, 30.0, 40.0},
        {"arial139.bmp", 160, 60.0, 80.0},
    };
    for (const Case& c : cases) {
        const fs::path path = builtFontDir() / c.file;
        ImagePtr font = loadFontImage(path.string());
        ASSERT_TRUE(font) << path;
        EXPECT_TRUE(validFontImage(*font));
        EXPECT_EQ(font->at(0, 0), 0) << c.file;
        EXPECT_EQ(font->at(1, 0), 32) << c.file;
        EXPECT_EQ(font->at(2, 0), 255) << c.file;
        EXPECT_LE(font->height - 1, c.maxGlyphRows) << c.file;
        int sum = 0, ascii = 0;
        for (int code = 32; code <= 255; ++code) {
            const int w = font->at(3 + code - 32, 0);
            sum += w;
            if (code <= 126) ascii += w;
            // Codes from 127 up may have a width of 0, except 234, which a typed backtick is drawn
            // with.
            if (code <= 126 || code == 234) {
                EXPECT_GT(w, 0) << c.file << " code " << code;
            }
        }
        EXPECT_LE(sum, font->width) << c.file;
        const double avg = ascii / 95.0;
        EXPECT_GE(avg, c.minAverage) << c.file;
        EXPECT_LE(avg, c.maxAverage) << c.file;
        // Glyphs are ink on paper and nothing else.
        for (int32_t y = 1; y < font->height; ++y)
            for (int32_t x = 0; x < font->width; ++x)
                ASSERT_TRUE(font->at(x, y) == 0 || font->at(x, y) == kInk) << c.file << " " << x << "," << y;
        // 'A' and the omega of a typed backtick have ink; the space has none.
        auto inkOf = [&](int code) {
            // A glyph starts where the widths before it end: with widths 3 and 4 for codes 32 and
            // 33, code 34 starts at column 7.
            int start = 0;
            for (int k = 32; k < code; ++k) start += font->at(3 + k - 32, 0);
            int n = 0;
            for (int32_t y = 1; y < font->height; ++y)
                for (int x = start; x < start + font->at(3 + code - 32, 0); ++x) n += font->at(x, y) == kInk;
            return n;
        };
        EXPECT_GT(inkOf('A'), 0) << c.file;
        EXPECT_GT(inkOf(234), 0) << c.file;
        EXPECT_EQ(inkOf(' '), 0) << c.file;
    }
}

// The result is 0 on success, else the number of the font that failed, counted from 1, so failure
// 1 has its message at index 0. A directory without the files is passed over when a later one has
// them.
TEST(Fonts, FontTableLoadsFromTheSearchDirectories) {
    FontTable table;
    EXPECT_EQ(loadFontTable(table, {"/nonexistent", builtFontDir().string()}), 0);
    EXPECT_TRUE(table.complete());
    FontTable none;
    EXPECT_EQ(loadFontTable(none, {"/nonexistent"}), 1);
    EXPECT_FALSE(none.complete());
    EXPECT_STREQ(kFontLoadFailed[0], "Loading Arial14 font failed");
}

// A named pipe called like a font in the first folder is passed over
// without waiting for a writer, and the fonts come from the next folder.
TEST(Fonts, ANamedPipeNamedLikeAFontIsPassedOver) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("skorvin-font-pipe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "arial14.bmp").c_str(), 0600), 0);
    EXPECT_TRUE(testing::endsInChild([&] {
        FontTable table;
        return loadFontTable(table, {dir.string(), builtFontDir().string()}) == 0 && table.complete();
    }));
    FontTable alone;
    EXPECT_TRUE(testing::endsInChild([&] { return loadFontTable(alone, {dir.string()}) == 1; }));
    std::filesystem::remove_all(dir);
}

TEST(Fonts, LoadFontImageFailures) {
    const fs::path dir = fs::temp_directory_path() / ("skorvin_render_fonts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EXPECT_FALSE(loadFontImage((dir / "missing.bmp").string()));
    {
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before the loader opens it.
        std::ofstream(dir / "short.bmp", std::ios::binary) << "BM";
    }
    EXPECT_FALSE(loadFontImage((dir / "short.bmp").string()));
    {
        // A header that claims 10 x 10 pixels but holds no pixel rows.
        std::string bmp(54, '\0');
        // BMP fields are little-endian, so one byte sets each in a header of zeros: header size 40
        // at 14, width at 18, height at 22, one plane at 26, 8 bits per pixel at 28.
        bmp[0] = 'B';
        bmp[1] = 'M';
        bmp[14] = 40;
        bmp[18] = 10;
        bmp[22] = 10;
        bmp[26] = 1;
        bmp[28] = 8;
        std::ofstream(dir / "truncated.bmp", std::ios::binary) << bmp;
    }
    EXPECT_FALSE(loadFontImage((dir / "truncated.bmp").string()));
    fs::remove_all(dir);
}

TEST(Fonts, RecolouredCopyKeepsTheHeaderAndPaintsTheGlyphs) {
    ImagePtr font = test::makeFont(65, 67, 3, 4);
    for (int colour : {kPreview, kMoving}) {
        ImagePtr copy = recolourFont(*font, colour);
        ASSERT_TRUE(copy);
        ASSERT_EQ(copy->width, font->width);
        ASSERT_EQ(copy->height, font->height);
        // Row 0 holds codes and widths, not pixels, so painting it would lose the glyph positions.
        for (int32_t x = 0; x < font->width; ++x) EXPECT_EQ(copy->at(x, 0), font->at(x, 0));
        for (int32_t y = 1; y < font->height; ++y)
            for (int32_t x = 0; x < font->width; ++x)
                EXPECT_EQ(copy->at(x, y), font->at(x, y) ? colour : 0) << x << "," << y;
    }
}

TEST(Fonts, AnExportLoadsOnlyTheTwoSizesOfItsZoomWithoutCopies) {
    struct Case {
        int32_t zoom;
        bool sizes[4];
    } cases[] = {{1, {true, true, false, false}}, {5, {false, false, true, true}}};
    for (const Case& c : cases) {
        FontTable table;
        ASSERT_EQ(loadFontTable(table, {builtFontDir().string()}, fontNeedsForInk(c.zoom)), 0);
        for (int size = 1; size <= 4; ++size) {
            // Sizes count from 1 and the array from 0. Runs must be present exactly where the
            // image is.
            EXPECT_EQ(table.get(size, FontTable::Loaded) != nullptr, c.sizes[size - 1]) << c.zoom << " " << size;
            EXPECT_EQ(table.runs(size, FontTable::Loaded) != nullptr, c.sizes[size - 1]) << c.zoom << " " << size;
            EXPECT_EQ(table.get(size, FontTable::Preview), nullptr);
            EXPECT_EQ(table.get(size, FontTable::Moving), nullptr);
        }
    }
    // The editor's table: all twelve, each with its runs.
    FontTable all;
    ASSERT_EQ(loadFontTable(all, {builtFontDir().string()}), 0);
    EXPECT_TRUE(all.complete());
    for (int size = 1; size <= 4; ++size)
        for (auto column : {FontTable::Loaded, FontTable::Preview, FontTable::Moving})
            EXPECT_EQ(&all.runs(size, column)->font(), all.get(size, column));
}

// The same pixels, size and header row.
bool sameImage(const Image* a, const Image* b) {
    if (!a || !b || a->width != b->width || a->height != b->height) return false;
    for (int32_t y = 0; y < a->height; ++y)
        if (std::memcmp(a->row(y), b->row(y), static_cast<size_t>(a->width)) != 0) return false;
    return true;
}

// A folder holding copies of the built fonts, removed at the end.
struct FontFolder {
    fs::path dir = fs::temp_directory_path() / ("skorvin-fonts-" + std::to_string(::getpid()));
    explicit FontFolder(const std::vector<const char*>& files) {
        fs::create_directories(dir);
        for (const char* f : files) fs::copy_file(builtFontDir() / f, dir / f, fs::copy_options::overwrite_existing);
    }
    ~FontFolder() { fs::remove_all(dir); }
};

// The window's table reads the sizes of zoom 5 and makes every coloured copy
// only when a font is first asked for, and gives exactly the images and runs
// of the table loaded whole at the start.
TEST(Fonts, TheWindowsTableMakesItsFontsAtTheirFirstUse) {
    FontTable all;
    ASSERT_EQ(loadFontTable(all, {builtFontDir().string()}), 0);
    FontFolder folder({"arial14.bmp", "arial28.bmp", "arial62.bmp", "arial139.bmp"});
    FontTable window;
    ASSERT_EQ(loadFontTable(window, {"/nonexistent", folder.dir.string()}, fontNeedsForWindow()), 0);
    EXPECT_TRUE(window.complete());
    // Nothing of zoom 5 is read yet, and no copy is made: a zoom-5 file
    // replaced now is the one drawn.
    for (int size = 1; size <= 4; ++size) {
        EXPECT_EQ(window.images[static_cast<size_t>(size - 1)][FontTable::Loaded] != nullptr, size <= 2) << size;
        EXPECT_EQ(window.images[static_cast<size_t>(size - 1)][FontTable::Preview], nullptr) << size;
    }
    fs::copy_file(builtFontDir() / "arial14.bmp", folder.dir / "arial139.bmp", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(sameImage(window.get(4, FontTable::Loaded), all.get(1, FontTable::Loaded)));
    fs::copy_file(builtFontDir() / "arial139.bmp", folder.dir / "arial139.bmp", fs::copy_options::overwrite_existing);
    FontTable fresh;
    ASSERT_EQ(loadFontTable(fresh, {folder.dir.string()}, fontNeedsForWindow()), 0);
    const FontTable copy = fresh;  // a copy shares what either makes
    for (int size = 1; size <= 4; ++size)
        for (auto column : {FontTable::Loaded, FontTable::Preview, FontTable::Moving}) {
            const Image* image = copy.get(size, column);
            EXPECT_TRUE(sameImage(image, all.get(size, column))) << size << " " << column;
            EXPECT_EQ(fresh.get(size, column), image) << size << " " << column;
            ASSERT_NE(copy.runs(size, column), nullptr) << size << " " << column;
            EXPECT_EQ(&copy.runs(size, column)->font(), image) << size << " " << column;
        }
}

// A zoom-5 font is still found at the start: a missing or damaged file fails
// the load there, with the first failing size, as a font read at once does.
TEST(Fonts, TheWindowsTableFindsItsZoom5FontsAtTheStart) {
    struct Case {
        std::vector<const char*> files;
        int failed;
    } cases[] = {{{"arial14.bmp", "arial28.bmp"}, 3},
                 {{"arial14.bmp", "arial28.bmp", "arial62.bmp"}, 4},
                 {{"arial14.bmp", "arial62.bmp", "arial139.bmp"}, 2}};
    for (const Case& c : cases) {
        FontFolder folder(c.files);
        FontTable table;
        EXPECT_EQ(loadFontTable(table, {folder.dir.string()}, fontNeedsForWindow()), c.failed);
        EXPECT_FALSE(table.complete());
    }
    // A file cut short holds fewer rows than it claims.
    FontFolder folder({"arial14.bmp", "arial28.bmp", "arial62.bmp", "arial139.bmp"});
    fs::resize_file(folder.dir / "arial62.bmp", fs::file_size(folder.dir / "arial62.bmp") - 1);
    FontTable table;
    EXPECT_EQ(loadFontTable(table, {folder.dir.string()}, fontNeedsForWindow()), 3);
}

// A zoom-5 font that went away after the start comes from the next folder
// that holds it; with none left, the table has no such font (its texts are
// left out) and asking again reads nothing.
TEST(Fonts, AZoom5FontGoneBeforeItsFirstUseIsLookedForFurtherOrLeftOut) {
    FontTable all;
    ASSERT_EQ(loadFontTable(all, {builtFontDir().string()}), 0);
    FontFolder folder({"arial14.bmp", "arial28.bmp", "arial62.bmp", "arial139.bmp"});
    FontTable further, alone;
    ASSERT_EQ(loadFontTable(further, {folder.dir.string(), builtFontDir().string()}, fontNeedsForWindow()), 0);
    ASSERT_EQ(loadFontTable(alone, {folder.dir.string()}, fontNeedsForWindow()), 0);
    fs::remove(folder.dir / "arial62.bmp");
    EXPECT_TRUE(sameImage(further.get(3, FontTable::Moving), all.get(3, FontTable::Moving)));
    EXPECT_EQ(alone.get(3, FontTable::Loaded), nullptr);
    EXPECT_EQ(alone.runs(3, FontTable::Preview), nullptr);
    EXPECT_EQ(selectFont(alone, ElementKind::Text, 5, kInk), nullptr);
    EXPECT_TRUE(sameImage(alone.get(4, FontTable::Loaded), all.get(4, FontTable::Loaded)));
}

// Whether every glyph pixel has one value: the first pixel seen sets it,
// anywhere in any row, and one other value anywhere makes it false; pixels
// right of the last glyph do not count.
TEST(Fonts, GlyphRunsTellWhetherEveryGlyphPixelHasOneValue) {
    struct Case {
        const char* name;
        int glyphs;                                  // 2 columns each
        std::vector<std::array<int32_t, 3>> pixels;  // x, y, value over an empty font
        int value;                                   // asked for
        bool only;
    } cases[] = {
        {"no glyph pixel", 3, {}, kInk, true},
        {"all ink", 3, {{0, 1, kInk}, {5, 3, kInk}}, kInk, true},
        {"all ink, asked for another", 3, {{0, 1, kInk}}, 7, false},
        {"first seen in a later row", 3, {{4, 3, 7}, {1, 4, 7}}, 7, true},
        {"a second value in the same row", 3, {{1, 2, kInk}, {5, 2, 9}}, kInk, false},
        {"a second value rows below", 3, {{1, 1, kInk}, {0, 4, 9}}, kInk, false},
        {"beyond the last glyph", 3, {{1, 1, kInk}, {7, 2, 9}}, kInk, true},
        // Rows of 40 glyph columns: 16 at a time, then the last 8.
        {"wide, all ink", 20, {{0, 1, kInk}, {17, 2, kInk}, {39, 4, kInk}}, kInk, true},
        {"wide, a second value among the first 32", 20, {{0, 1, kInk}, {20, 3, 9}}, kInk, false},
        {"wide, a second value among the last 8", 20, {{0, 1, kInk}, {37, 3, 9}}, kInk, false},
        {"wide, first seen late in a row", 20, {{35, 2, 7}, {3, 4, 7}}, 7, true},
    };
    for (const Case& c : cases) {
        // Codes 65 on, 2 columns each, then an unused column of 3.
        const int32_t width = std::max(2 * c.glyphs + 3, 3 + c.glyphs);
        ImagePtr font = createImage(width, 5);
        font->at(1, 0) = 65;
        font->at(2, 0) = static_cast<uint8_t>(64 + c.glyphs);
        for (int i = 0; i < c.glyphs; ++i) font->at(3 + i, 0) = 2;
        for (const auto& [x, y, v] : c.pixels) font->at(x, y) = static_cast<uint8_t>(v);
        const FontRuns runs(*font);
        ASSERT_TRUE(runs.valid()) << c.name;
        EXPECT_EQ(runs.onlyValue(static_cast<uint8_t>(c.value)), c.only) << c.name;
    }
}

}  // namespace
}  // namespace skorvin
