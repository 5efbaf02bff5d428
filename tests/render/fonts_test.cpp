#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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
        std::ofstream(dir / "short.bmp", std::ios::binary) << "BM";
    }
    EXPECT_FALSE(loadFontImage((dir / "short.bmp").string()));
    {
        // A header that claims 10 x 10 pixels but holds no pixel rows.
        std::string bmp(54, '\0');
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

}  // namespace
}  // namespace skorvin
