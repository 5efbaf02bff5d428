// The pictures for documents: crop, no frame, scale, clear paper, the
// records inside the picture and out again, and the picture of changes.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/export_cli.h"
#include "app/picture_cli.h"
#include "app/vector_cli.h"
#include "files/files.h"
#include "files/picture_records.h"
#include "model/editor.h"
#include "model/frame.h"
#include "render/export.h"
#include "render/fonts.h"
#include "render/picture.h"
#include "support/elements.h"
#include "support/fault.h"
#include "support/files.h"
#include "support/png_read.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;
using testing::element;

// Each test runs in a fresh working directory holding the drawing fonts.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override { dir_.linkFiles(testing::buildDirectory(), kFontFiles); }

    // A 200 x 160 worksheet: a wire from (40, 40) to (100, 40) and part R
    // at (40, 80), with the frame when asked; the library "parts.skl" holds
    // R and a part the schematic does not use.
    void writeFiles(const std::string& schematic, bool frame, const std::vector<Element>& more = {}) {
        // The frame is put in first, so the framed and the bare drawing differ in nothing but
        // those leading elements. Tests compare their pictures byte for byte and depend on this.
        Editor ed;
        ed.schematicFile = schematic;
        ed.libraryFile = "parts.skl";
        ed.worksheetWidth = 200;
        ed.worksheetHeight = 160;
        if (frame) buildWorksheetFrame(ed);
        ed.schematic.append(element("l", 40, 40, 100, 40));
        ed.schematic.append(element("p", 40, 80, 88, 96, 1, 0, 0, "r"));
        for (const Element& e : more) ed.schematic.append(e);
        ed.library.append(testing::resistorPart());
        LibraryPart unused;
        // Gives the embedding test something to leave out: only parts the drawing places may come
        // back from a picture.
        unused.handle = "UNUSED";
        unused.width = 16;
        unused.height = 16;
        unused.elements.append(element("c", 8, 8, 0, 0, 4));
        ed.library.append(unused);
        ASSERT_TRUE(writeSchematic(ed));
        ASSERT_TRUE(writeLibrary(ed));
    }

    // skorvin --export ARGS..., parsed as the program parses them.
    int exportWith(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        std::string mode, schematic, library, error;
        PictureOptions options;
        // A parse error is answered here with status 2 before any export is called, so nothing can
        // have been written.
        if (!parseExportArguments(args, mode, schematic, library, options, error)) {
            err_ << error;
            return 2;
        }
        // Modes that are no vector format go to the picture export, so svg and pdf are the ones
        // that branch off here.
        if (isVectorFormat(mode)) return exportVectorFromCommandLine(mode, schematic, library, options, out_, err_);
        return exportPictureFromCommandLine(mode, schematic, library, options, out_, err_);
    }

    int extract(const std::string& picture, bool force = false) {
        out_.str("");
        err_.str("");
        return extractFromCommandLine(picture, force, out_, err_);
    }

    // The status follows the custom of the diff tool: 0 for no change, 1 for changes, 2 for
    // trouble.
    int diff(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return diffFromCommandLine(args, out_, err_);
    }

    // The export image the plain export draws of a schematic file.
    ImagePtr exportImage(const std::string& schematic, ExportSettings settings, bool frame = true) {
        // Builds the reference picture straight from the files with the renderer, without the
        // option handling under test. It checks with EXPECT because a fatal ASSERT cannot be used
        // in a function that returns a value.
        Editor ed;
        ed.schematicFile = schematic;
        ed.libraryFile = "parts.skl";
        readSchematic(ed);
        EXPECT_EQ(readLibrary(ed), LibraryRead::Ok);
        if (!frame) removeWorksheetFrame(ed.schematic, ed.worksheetWidth, ed.worksheetHeight);
        FontTable fonts;
        EXPECT_EQ(loadFontTable(fonts, {"."}), 0);
        // Fits the text fonts to the zoom before drawing. Zooms such as 2, 3 and 7 need this for
        // their texts to match the exported ones.
        EXPECT_TRUE(scaleTextFonts(fonts, settings.zoom));
        RenderEnv env;
        env.fonts = &fonts;
        return renderExportImage(ed.schematic, ed.library, ed.worksheetWidth, ed.worksheetHeight, settings, env);
    }

    testing::TempWorkDir dir_;
    std::ostringstream out_, err_;
};

// Turns a box into a vector, which gtest can compare and print number by number.
std::vector<int64_t> boxOf(const PixelBox& b) { return {b.x, b.y, b.width, b.height}; }

// True when the PNG shows exactly the pixels of `image` inside `box`
// (paper outside the image).
bool showsBox(const testing::PngData& png, const Image& image, const PixelBox& box) {
    // The sizes are compared first, so the loops below read no pixel outside the PNG.
    if (png.width != box.width || png.height != box.height) return false;
    for (int64_t y = 0; y < box.height; ++y)
        for (int64_t x = 0; x < box.width; ++x) {
            // The box may start left of or above the image: with a margin of 500 pixels and ink
            // starting near 200, x begins near -300. The test for containment therefore comes
            // before the pixel is read, and whatever lies outside has to be white.
            const int64_t ix = box.x + x, iy = box.y + y;
            const bool ink = image.contains(ix, iy) && image.at(static_cast<int32_t>(ix), static_cast<int32_t>(iy)) == kInk;
            if (png.black(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != ink) return false;
        }
    return true;
}

// Renders the whole sheet as a reference, finds its ink and widens that box by the margin on all
// four sides. Margins are given in worksheet units, so 4 at H is 4 x 5 = 20 pixels, and --crop
// without a number means 16 units.
TEST_F(Pictures, APngIsCutToTheInkPlusTheMargin) {
    writeFiles("a.sks", false);
    struct Case {
        const char* mode;
        std::vector<std::string> crop;
        ExportSettings settings;
        int64_t margin;  // in pixels
    } cases[] = {
        {"L", {"--crop"}, {1, 1.0f}, 16},
        {"L", {"--crop", "0"}, {1, 1.0f}, 0},
        {"H", {"--crop", "4"}, {5, 1.0f}, 20},
        {"F", {"--crop", "100"}, {5, 1.5f}, 500},  // beyond the sheet: paper
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {c.mode, "a.sks", "--library", "parts.skl"};
        args.insert(args.end(), c.crop.begin(), c.crop.end());
        ASSERT_EQ(exportWith(args), 0) << err_.str();
        EXPECT_EQ(out_.str(), "File a.png has been created.\n");
        ImagePtr full = exportImage("a.sks", c.settings);
        PixelBox ink;
        ASSERT_TRUE(inkBox(*full, ink));
        const PixelBox box{ink.x - c.margin, ink.y - c.margin, ink.width + 2 * c.margin, ink.height + 2 * c.margin};
        testing::PngData png;
        ASSERT_TRUE(testing::readPng("a.png", png));
        EXPECT_TRUE(showsBox(png, *full, box)) << c.mode << " " << c.margin;
    }
    // The ink of the low-resolution wire and part: x 40 to 100, y 40 to 96.
    ImagePtr low = exportImage("a.sks", {1, 1.0f});
    PixelBox ink;
    ASSERT_TRUE(inkBox(*low, ink));
    // The cases above find the ink with inkBox themselves, so this ties it to known coordinates.
    // Both ends count: 100 - 40 + 1 = 61 wide and 96 - 40 + 1 = 57 high.
    EXPECT_EQ(boxOf(ink), std::vector<int64_t>({40, 40, 61, 57}));
}

TEST_F(Pictures, SvgAndPdfPagesAreCutToTheHighResolutionInk) {
    writeFiles("a.sks", false);
    // At H the wire's discs of radius 2 reach from pixel 198 to 502 and the
    // part's lines from row 398 to 482: units 39.6 to 100.6, 39.6 to 96.6.
    ASSERT_EQ(exportWith({"svg", "a.sks", "--library", "parts.skl", "--crop", "10"}), 0) << err_.str();
    const std::string svg = testing::readFile("a.svg");
    // The margin of 10 moves the left and top edges to 39.6 - 10 = 29.6 and the right edge to
    // 110.6, which makes the width 81; the height is 106.6 - 29.6 = 77. A unit is 0.4 pt, so the
    // page measures 81 x 0.4 = 32.4 by 77 x 0.4 = 30.8 pt.
    EXPECT_NE(svg.find("width=\"32.4pt\" height=\"30.8pt\" viewBox=\"29.6 29.6 81 77\""), std::string::npos) << svg;
    // The white paper must start at the corner of the view box and not at 0,0, or the page would
    // not be covered exactly.
    EXPECT_NE(svg.find("<rect x=\"29.6\" y=\"29.6\" width=\"81\" height=\"77\" fill=\"#ffffff\"/>"),
              std::string::npos);
    ASSERT_EQ(exportWith({"pdf", "a.sks", "--library", "parts.skl", "--crop", "10"}), 0) << err_.str();
    const std::string pdf = testing::readFile("a.pdf");
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 32.4 30.8 ]"), std::string::npos);
    // --fat crops to the fat-line ink: one pixel more on each side.
    ASSERT_EQ(exportWith({"svg", "a.sks", "--library", "parts.skl", "--crop", "10", "--fat"}), 0);
    // One pixel at H is 0.2 units, so the corner moves from 29.6 to 29.4 and each side grows by
    // 0.4.
    EXPECT_NE(testing::readFile("a.svg").find("viewBox=\"29.4 29.4 81.4 77.4\""), std::string::npos);
}

TEST_F(Pictures, NoFrameLeavesOutTheFrameAndNothingElse) {
    writeFiles("framed.sks", true);
    writeFiles("bare.sks", false);
    // Cut to the ink, the framed drawing without its frame is the bare one.
    for (const char* mode : {"L", "H"}) {
        ASSERT_EQ(exportWith({mode, "framed.sks", "--library", "parts.skl", "--no-frame", "--crop"}), 0) << err_.str();
        ASSERT_EQ(exportWith({mode, "bare.sks", "--library", "parts.skl", "--crop"}), 0) << err_.str();
        // The two schematics have different names, so equal bytes also mean that the file name
        // does not get into the picture.
        EXPECT_EQ(testing::readFile("framed.png"), testing::readFile("bare.png")) << mode;
    }
    ASSERT_EQ(exportWith({"svg", "framed.sks", "--library", "parts.skl", "--no-frame"}), 0);
    ASSERT_EQ(exportWith({"svg", "bare.sks", "--library", "parts.skl"}), 0);
    EXPECT_EQ(testing::readFile("framed.svg"), testing::readFile("bare.svg"));
    // A drawing without the frame keeps its bytes.
    ASSERT_EQ(exportFromCommandLine("H", "bare.sks", "parts.skl", out_, err_), 0);
    // Kept in memory because the next export writes to the same bare.png.
    const std::string plain = testing::readFile("bare.png");
    ASSERT_EQ(exportWith({"H", "bare.sks", "--library", "parts.skl", "--no-frame"}), 0);
    EXPECT_EQ(testing::readFile("bare.png"), plain);
    // The framed one without --no-frame shows its frame: side lines at x 2
    // and 198.
    ASSERT_EQ(exportWith({"L", "framed.sks", "--library", "parts.skl", "--crop", "0"}), 0);
    testing::PngData png;
    ASSERT_TRUE(testing::readPng("framed.png", png));
    // Both side lines count: 198 - 2 + 1 = 197.
    EXPECT_EQ(png.width, 197u);
}

// The mode gives the line width and --scale the zoom, each without touching the other: F at 7
// keeps its width factor of 1.5, while L and H keep 1.0.
TEST_F(Pictures, ScalesAreZoomsWithTheModesLineWidths) {
    writeFiles("a.sks", true);
    struct Case {
        const char* mode;
        const char* scale;
        ExportSettings settings;
    } cases[] = {{"L", "2", {2, 1.0f}}, {"H", "3", {3, 1.0f}}, {"F", "7", {7, 1.5f}}, {"H", "5", {5, 1.0f}}};
    for (const Case& c : cases) {
        ASSERT_EQ(exportWith({c.mode, "a.sks", "--scale", c.scale, "--library", "parts.skl"}), 0) << err_.str();
        ImagePtr want = exportImage("a.sks", c.settings);
        testing::PngData png;
        ASSERT_TRUE(testing::readPng("a.png", png));
        // Without --crop the picture is the whole sheet, so at scale 3 it must measure 600 by 480
        // pixels.
        EXPECT_TRUE(showsBox(png, *want, {0, 0, 200 * c.settings.zoom, 160 * c.settings.zoom})) << c.scale;
    }
    // --scale 5 of H is the plain H export, byte for byte.
    const std::string scaled = testing::readFile("a.png");
    ASSERT_EQ(exportFromCommandLine("H", "a.sks", "parts.skl", out_, err_), 0);
    EXPECT_EQ(testing::readFile("a.png"), scaled);
}

TEST_F(Pictures, TextsKeepTheirSizeOnTheWorksheetAtEveryScale) {
    Editor ed;
    ed.schematicFile = "t.sks";
    ed.worksheetWidth = 160;
    ed.worksheetHeight = 64;
    ed.schematic.append(element("tl", 8, 8, 120, 35, 0, 0, 0, "Amp 12"));
    ASSERT_TRUE(writeSchematic(ed));
    // The ink of the text at H, in worksheet units.
    ASSERT_EQ(exportWith({"H", "t.sks", "--crop", "0"}), 0) << err_.str();
    testing::PngData png;
    ASSERT_TRUE(testing::readPng("t.png", png));
    // Worked out before the loop, because png is filled anew for each scale. H has five pixels a
    // unit.
    const double width5 = png.width / 5.0, height5 = png.height / 5.0;
    for (int scale = 1; scale <= kMaxPictureScale; ++scale) {
        ASSERT_EQ(exportWith({"L", "t.sks", "--crop", "0", "--scale", std::to_string(scale)}), 0) << err_.str();
        ASSERT_TRUE(testing::readPng("t.png", png));
        // Within a pixel a letter of the scaled glyphs' rounding; the
        // low-resolution font at 1 is a face of its own size.
        const double slack = scale == 1 ? 0.12 : 0.04;
        // Sizes are compared in worksheet units. If the text were 50 units wide at H, scale 4
        // could give 192 to 208 pixels, which is 48 to 52 units.
        EXPECT_NEAR(png.width / static_cast<double>(scale), width5, width5 * slack) << scale;
        EXPECT_NEAR(png.height / static_cast<double>(scale), height5, height5 * slack) << scale;
    }
}

TEST_F(Pictures, BadArgumentsAreRefused) {
    writeFiles("a.sks", false);
    Editor wide;
    wide.schematicFile = "wide.sks";
    // At scale 8 the sheet would be 800,000,000 by 128 pixels. Each side fits a 32-bit number but
    // the picture would have over 100,000,000,000 pixels, and it is refused as a bad argument.
    wide.worksheetWidth = 100000000;
    wide.worksheetHeight = 16;
    ASSERT_TRUE(writeSchematic(wide));
    struct Case {
        std::vector<std::string> args;
        const char* needle;
    } cases[] = {
        {{"L", "a.sks", "--scale", "0"}, "--scale needs a whole number of pixels per unit from 1 to 8"},
        {{"L", "a.sks", "--scale", "-2"}, "--scale needs"},
        {{"L", "a.sks", "--scale", "x"}, "--scale needs"},
        {{"L", "a.sks", "--scale", "9"}, "--scale needs"},
        {{"L", "a.sks", "--scale"}, "--scale needs"},
        {{"svg", "a.sks", "--scale", "2"}, "--scale is for PNG pictures"},
        {{"pdf", "a.sks", "--embed"}, "--embed is for PNG and SVG pictures"},
        {{"H", "a.sks", "--fat"}, "--fat is for svg and pdf"},
        {{"L", "a.sks", "--background", "black"}, "--background takes none or white"},
        {{"L", "a.sks", "--crop", "99999999"}, "--crop takes a margin"},
        {{"L", "a.sks", "--frame"}, "unknown option --frame of --export"},
        {{"L", "a.sks", "b.sks"}, "--export needs MODE SCHEMATIC"},
        {{"L", "a.sks", "--library"}, "--export needs MODE SCHEMATIC"},
        {{"L", "wide.sks", "--scale", "8"}, "pixels cannot be made"},
    };
    for (const Case& c : cases) {
        // Each case has at least three arguments, so args[2] exists; a shorter one added to the
        // table would read past the end here.
        EXPECT_EQ(exportWith(c.args), 2) << c.args[2];
        EXPECT_NE(err_.str().find(c.needle), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
    EXPECT_FALSE(fs::exists("a.png"));
    EXPECT_FALSE(fs::exists("wide.png"));
    // Nothing to crop to.
    Editor empty;
    empty.schematicFile = "empty.sks";
    empty.worksheetWidth = 64;
    empty.worksheetHeight = 64;
    ASSERT_TRUE(writeSchematic(empty));
    // Status 1, not 2: the arguments are fine, but the drawing has no ink to cut to.
    EXPECT_EQ(exportWith({"L", "empty.sks", "--crop"}), 1);
    EXPECT_EQ(err_.str(), "skorvin: empty.sks draws nothing to crop to\n");
    // A margin that asks for more than memory holds.
    EXPECT_EQ(exportWith({"L", "a.sks", "--crop", "1048576", "--scale", "8"}), 1);
    EXPECT_NE(err_.str().find("the cropped picture of 16777"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists("a.png"));
}

TEST_F(Pictures, BackgroundNoneMakesThePaperClear) {
    writeFiles("a.sks", false);
    ASSERT_EQ(exportWith({"L", "a.sks", "--library", "parts.skl", "--background", "none"}), 0) << err_.str();
    const std::string clear = testing::readFile("a.png");
    // tRNS is the PNG chunk that holds transparency, so its presence tells clear paper from white
    // without decoding the picture.
    EXPECT_NE(clear.find("tRNS"), std::string::npos);
    ASSERT_EQ(exportWith({"L", "a.sks", "--library", "parts.skl", "--background", "white"}), 0);
    EXPECT_EQ(testing::readFile("a.png").find("tRNS"), std::string::npos);
    ASSERT_EQ(exportWith({"svg", "a.sks", "--library", "parts.skl", "--background", "none"}), 0);
    // The paper is the only rectangle in the SVG of this drawing, so finding none means that it
    // was left out.
    EXPECT_EQ(testing::readFile("a.svg").find("<rect"), std::string::npos);
    ASSERT_EQ(exportWith({"svg", "a.sks", "--library", "parts.skl"}), 0);
    EXPECT_NE(testing::readFile("a.svg").find("<rect"), std::string::npos);
}

TEST_F(Pictures, EmbeddedRecordsComeBackByteForByte) {
    // The quotes, angle brackets and ampersand have a meaning in SVG, so they must be escaped on
    // the way in and restored on the way out.
    writeFiles("a.sks", true, {element("t", 120, 120, 0, 0, 0, 0, 0, "a \"quoted\" <text> & more")});
    const std::string schematic = testing::readFile("a.sks");
    for (const char* format : {"L", "svg"}) {
        // --crop and --no-frame change what is drawn but not what is embedded: the schematic that
        // comes back must still hold its frame.
        ASSERT_EQ(exportWith({format, "a.sks", "--library", "parts.skl", "--embed", "--crop", "--no-frame"}), 0)
            << err_.str();
        const std::string picture = std::string("a.") + (format[0] == 'L' ? "png" : "svg");
        // The extracted files are written beside the picture under its base name. In the working
        // directory they would collide with the source a.sks.
        fs::create_directory("out");
        fs::rename(picture, "out/" + picture);
        ASSERT_EQ(extract("out/" + picture), 0) << err_.str();
        EXPECT_EQ(out_.str(), "File out/a.sks has been created.\nFile out/a.skl has been created.\n");
        EXPECT_EQ(testing::readFile("out/a.sks"), schematic) << format;
        // The library holds the parts the schematic uses, as the library
        // file writes them.
        Library used;
        // R alone is expected, without UNUSED, since the drawing places no other part.
        used.append(testing::resistorPart());
        EXPECT_EQ(testing::readFile("out/a.skl"), encodeLibrary(used)) << format;
        // The files extracted export to the same picture.
        fs::rename("out/" + picture, "out/first." + picture.substr(2));
        ASSERT_EQ(exportWith({format, "out/a.sks", "--library", "out/a.skl", "--embed", "--crop", "--no-frame"}), 0);
        EXPECT_EQ(testing::readFile("out/" + picture), testing::readFile("out/first." + picture.substr(2)));
        // The second format starts from an empty directory; extraction would otherwise refuse to
        // overwrite the files of the first.
        fs::remove_all("out");
    }
}

TEST_F(Pictures, ExtractRefusesBadPicturesAndKeepsExistingFiles) {
    writeFiles("a.sks", false);
    ASSERT_EQ(exportWith({"L", "a.sks", "--library", "parts.skl", "--embed"}), 0);
    fs::rename("a.png", "good.png");
    ASSERT_EQ(exportWith({"L", "a.sks", "--library", "parts.skl"}), 0);
    fs::rename("a.png", "plain.png");
    ASSERT_EQ(exportWith({"svg", "a.sks", "--library", "parts.skl", "--embed"}), 0);
    fs::rename("a.svg", "good.svg");
    const std::string png = testing::readFile("good.png");
    // A PNG chunk starts with a length of four bytes and then its type, so the chunk begins four
    // bytes before its name.
    const size_t chunk = png.find("zTXt") - 4;
    std::string damaged = png;
    // The length and the type take 8 bytes, so offset 30 lies 22 bytes into the chunk's data.
    // Flipping one bit there leaves the chunk in place, but its content no longer matches its
    // checksum.
    damaged[chunk + 30] ^= 0x40;
    testing::writeFile("damaged.png", damaged);
    std::string huge = png;
    // Claims a length of 0x7f000000, about 2 GiB, which must be turned down from the number
    // itself. The count of 4 is needed because the string would otherwise end at the first zero
    // byte.
    huge.replace(chunk, 4, std::string("\x7f\x00\x00\x00", 4));
    testing::writeFile("huge.png", huge);
    std::string svg = testing::readFile("good.svg");
    // "schematic " is 10 characters long, so this changes the first character after it and leaves
    // the markup whole.
    svg.replace(svg.find("schematic ") + 10, 1, "9");
    testing::writeFile("damaged.svg", svg);
    testing::writeFile("text.txt", "not a picture");
    // A directory has the right name but no content to read, so it must be reported like a missing
    // picture.
    fs::create_directory("folder.png");
    struct Case {
        const char* picture;
        const char* message;
    } cases[] = {
        {"plain.png", "skorvin: plain.png holds no drawing to extract (only pictures exported with --embed do)\n"},
        {"text.txt", "skorvin: text.txt holds no drawing to extract (only pictures exported with --embed do)\n"},
        {"damaged.png", "skorvin: the drawing in damaged.png is damaged and cannot be extracted\n"},
        {"damaged.svg", "skorvin: the drawing in damaged.svg is damaged and cannot be extracted\n"},
        {"huge.png", "skorvin: the drawing in huge.png is larger than 64 MiB and is not read\n"},
        {"missing.png", "skorvin: the picture missing.png could not be read\n"},
        {"folder.png", "skorvin: the picture folder.png could not be read\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extract(c.picture), 1) << c.picture;
        EXPECT_EQ(err_.str(), c.message);
        EXPECT_EQ(out_.str(), "");
    }
    // A refused picture must leave neither of its two output files behind.
    for (const char* made : {"plain.sks", "damaged.sks", "huge.sks", "text.sks", "missing.sks", "damaged.skl"})
        EXPECT_FALSE(fs::exists(made)) << made;

    // An existing file is kept unless --force; then both are written.
    testing::writeFile("good.skl", "mine");
    EXPECT_EQ(extract("good.png"), 1);
    EXPECT_EQ(err_.str(), "skorvin: good.skl already exists; use --force to overwrite it\n");
    EXPECT_EQ(testing::readFile("good.skl"), "mine");
    // One existing file stops the whole extraction before anything is written; a new schematic
    // beside an old library would not belong together.
    EXPECT_FALSE(fs::exists("good.sks"));
    EXPECT_EQ(extract("good.png", true), 0) << err_.str();
    EXPECT_EQ(testing::readFile("good.sks"), testing::readFile("a.sks"));
    EXPECT_NE(testing::readFile("good.skl"), "mine");
}

#ifdef SKORVIN_BINARY
TEST_F(Pictures, TheProgramTakesTheOptionsAndTellsBadOnes) {
    writeFiles("a.sks", true);
    const std::string bin = SKORVIN_BINARY;
    EXPECT_EQ(testing::runChild({bin, "--export", "L", "a.sks", "--library", "parts.skl", "--crop", "--no-frame",
                                 "--scale", "2", "--background", "none", "--embed"})
                  .exitStatus,
              0);
    // The refused run leaves a.png alone, so the picture made above is still there to be renamed.
    const testing::ChildResult bad = testing::runChild({bin, "--export", "L", "a.sks", "--scale", "0"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("skorvin: --scale needs"), std::string::npos) << bad.err;
    fs::rename("a.png", "pic.png");
    EXPECT_EQ(testing::runChild({bin, "--extract", "pic.png"}).exitStatus, 0);
    EXPECT_EQ(testing::readFile("pic.sks"), testing::readFile("a.sks"));
    // The files of the first extraction now exist, so the same command fails until --force is
    // given.
    EXPECT_EQ(testing::runChild({bin, "--extract", "pic.png"}).exitStatus, 1);
    EXPECT_EQ(testing::runChild({bin, "--extract", "pic.png", "--force"}).exitStatus, 0);
    EXPECT_EQ(testing::runChild({bin, "--extract"}).exitStatus, 2);
    // The extracted schematic equals its source, so the status is 0. The changed drawings of the
    // next test give 1, and the missing second schematic below gives 2.
    EXPECT_EQ(testing::runChild({bin, "--diff", "a.sks", "pic.sks", "-o", "d.png"}).exitStatus, 0);
    EXPECT_EQ(testing::runChild({bin, "--diff", "a.sks", "-o", "d.png"}).exitStatus, 2);
}
#endif

TEST_F(Pictures, DiffTellsWhatChangedInWordsAndColours) {
    writeFiles("old.sks", true);
    writeFiles("same.sks", true);
    // The wire moved 16 down, a junction added, the part taken away.
    Editor ed;
    ed.schematicFile = "new.sks";
    ed.worksheetWidth = 200;
    ed.worksheetHeight = 160;
    buildWorksheetFrame(ed);
    // The same wire 16 units lower. It has to be recognised as one moved element, not as one
    // removed and one added.
    ed.schematic.append(element("l", 40, 56, 100, 56));
    ed.schematic.append(element("j", 120, 120));
    ASSERT_TRUE(writeSchematic(ed));

    // The picture is written even if nothing has changed, so a caller can count on the output
    // file.
    EXPECT_EQ(diff({"old.sks", "same.sks", "-o", "same.png", "--library", "parts.skl"}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "Nothing has changed.\n");
    testing::PngData png;
    ASSERT_TRUE(testing::readPng("same.png", png));
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE);

    ASSERT_EQ(diff({"old.sks", "new.sks", "-o", "changes.png", "--library", "parts.skl", "--mode", "H"}), 1)
        << err_.str();
    EXPECT_EQ(out_.str(),
              "1 added, 1 removed, 1 moved\n"
              "moved by 0,16: line from 40,56 to 100,56\n"
              "removed: part \"r\" at 40,80\n"
              "added: junction at 120,120\n");
    ASSERT_TRUE(testing::readPng("changes.png", png));
    // Mode H has five pixels a unit: 200 x 5 = 1000. The sample points below are worksheet units
    // times 5 for the same reason.
    ASSERT_EQ(png.width, 1000u);
    // Reads a palette index of two bits. A byte holds four pixels with the leftmost in the highest
    // bits: x = 350 is in byte 87 as pixel 2, so the byte is shifted right by 2.
    auto index = [&](uint32_t x, uint32_t y) { return (png.rows[y][x / 4] >> (6 - 2 * (x % 4))) & 3; };
    EXPECT_EQ(index(2 * 5, 100 * 5), 1);   // the frame, in both: grey
    EXPECT_EQ(index(70 * 5, 40 * 5), 2);   // the old wire: red
    EXPECT_EQ(index(70 * 5, 56 * 5), 3);   // the new wire: blue
    EXPECT_EQ(index(120 * 5, 120 * 5), 3); // the junction: blue
    EXPECT_EQ(index(150 * 5, 20 * 5), 0);  // paper

    // The other way round the wire moves back and the part comes in.
    ASSERT_EQ(diff({"new.sks", "old.sks", "-o", "back.png", "--library", "parts.skl"}), 1);
    EXPECT_EQ(out_.str(),
              "1 added, 1 removed, 1 moved\n"
              "moved by 0,-16: line from 40,40 to 100,40\n"
              "removed: junction at 120,120\n"
              "added: part \"r\" at 40,80\n");
    // In turn: no output file, one schematic, a mode that --diff does not take, a schematic that
    // does not exist, and a directory that does not exist. The last compares drawings that do
    // differ, so a failed write must win over the status 1 for changes.
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"old.sks", "new.sks"},
             {"old.sks", "-o", "x.png"},
             {"old.sks", "new.sks", "-o", "x.png", "--mode", "F"},
             {"old.sks", "missing.sks", "-o", "x.png"},
             {"old.sks", "new.sks", "-o", "no/such/x.png", "--library", "parts.skl"},
         }) {
        EXPECT_EQ(diff(bad), 2) << bad.back();
        EXPECT_NE(err_.str(), "");
    }
    EXPECT_FALSE(fs::exists("x.png"));
}

}  // namespace
}  // namespace skorvin
