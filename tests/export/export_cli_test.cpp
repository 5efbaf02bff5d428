/*
 * Checks the PNG export of the command line: the pixels, the messages, the exit status and what is
 * left on disk after a failure. The fixture writes a small schematic and library into the working
 * directory, run() calls the export in this process with string streams in place of the standard
 * ones, and the tests then read the streams and the picture. Inputs and results meet through file
 * names alone, so files must be written before run(), and a later run on the same schematic
 * replaces the earlier picture. Two tests start the program itself instead, to watch which
 * libraries it loads and to make its file calls fail.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/export_cli.h"
#include "canvas/canvas.h"
#include "files/files.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/fonts.h"
#include "support/elements.h"
#include "support/fault.h"
#include "support/files.h"
#include "support/png_read.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh working directory that holds the drawing fonts
// (linked from the build directory, one folder above the test program).
class ExportCli : public ::testing::Test {
protected:
    void SetUp() override { dir_.linkFiles(testing::buildDirectory(), kFontFiles); }

    // Writes a schematic file: a line, a bus, a small text and a placed part.
    void writeFiles(const std::string& schematic, const std::string& library, int32_t w = 64, int32_t h = 48,
                    const std::string& handle = "amp") {
        // The sheet size and the handle of the placed part are the caller's to vary; the huge
        // sheets and the missing parts of later tests come from these two arguments.
        Editor ed;
        ed.schematicFile = schematic;
        ed.libraryFile = library;
        ed.worksheetWidth = w;
        ed.worksheetHeight = h;
        auto add = [](List<Element>& list, const char* kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t param = 0, const char* text = "") {
            list.append(testing::element(kind, x1, y1, x2, y2, param, 0, 0, text));
        };
        add(ed.schematic, "l", 1, 1, 60, 40);
        add(ed.schematic, "b", 2, 44, 50, 44);
        add(ed.schematic, "t", 4, 4, 0, 0, 0, "A1");
        // The default handle is "amp" while the library holds "AMP". Tests that expect no warning
        // thus also rely on the lookup ignoring case.
        add(ed.schematic, "p", 30, 10, 46, 26, 2, handle.c_str());
        LibraryPart part;
        part.handle = "AMP";
        part.width = 16;
        part.height = 16;
        add(part.elements, "l", 0, 0, 16, 16);
        add(part.elements, "c", 8, 8, 0, 0, 5);
        // Emptied first, so the library written holds AMP and nothing else.
        ed.library.clear();
        ed.library.append(part);
        ASSERT_TRUE(writeSchematic(ed));
        ASSERT_TRUE(writeLibrary(ed));
    }

    int run(const std::string& mode, const std::string& schematic, const std::string& library = "",
            bool strict = false) {
        // Emptied before the call, so the messages compared are those of the latest run.
        out_.str("");
        err_.str("");
        return exportFromCommandLine(mode, schematic, library, out_, err_, strict);
    }

    testing::TempWorkDir dir_;
    std::ostringstream out_, err_;
};

TEST_F(ExportCli, WritesThePixelsOfTheExportImage) {
    // The picture's name is cut at the first dot, not the last: my.circuit.sks gives my.png. The
    // lower case "h" in the list shows that the mode letter is taken in either case.
    writeFiles("my.circuit.sks", "parts.skl");
    for (const char* mode : {"L", "h", "F"}) {
        ASSERT_EQ(run(mode, "my.circuit.sks", "parts.skl"), 0) << err_.str();
        EXPECT_EQ(out_.str(), "File my.png has been created.\n");
        EXPECT_EQ(err_.str(), "");

        // The same pixels as the renderer's export image of the files read.
        Editor ed;
        // The files are read back from disk instead of reusing the editor that wrote them, so the
        // reference starts from the same input as the export.
        ed.schematicFile = "my.circuit.sks";
        ed.libraryFile = "parts.skl";
        readSchematic(ed);
        ASSERT_EQ(readLibrary(ed), LibraryRead::Ok);
        FontTable fonts;
        ASSERT_EQ(loadFontTable(fonts, {"."}), 0);
        RenderEnv env;
        env.fonts = &fonts;
        ExportMode m{};
        ASSERT_TRUE(exportModeForKey(mode[0], m));
        ImagePtr want = renderExportImage(ed, m, env);
        ASSERT_TRUE(want);

        testing::PngData png;
        ASSERT_TRUE(testing::readPng("my.png", png));
        const auto w = static_cast<int32_t>(png.width), h = static_cast<int32_t>(png.height);
        // L draws one pixel per unit, H and F five, so the 64 by 48 sheet becomes 320 by 240.
        const int32_t zoom = mode[0] == 'L' ? 1 : 5;
        ASSERT_EQ(w, 64 * zoom);
        ASSERT_EQ(h, 48 * zoom);
        // Counting differences alone would also pass for two blank pictures; the count of black
        // pixels rules that out.
        int64_t ink = 0, diff = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                ink += png.black(x, y);
                diff += png.black(x, y) != (want->at(x, y) == kInk);
            }
        EXPECT_EQ(diff, 0) << mode;
        EXPECT_GT(ink, 100) << mode;
    }
}

TEST_F(ExportCli, SameFilesGiveTheSameBytes) {
    writeFiles("a.sks", "parts.skl");
    ASSERT_EQ(run("H", "a.sks", "parts.skl"), 0);
    const std::string first = testing::readFile("a.png");
    ASSERT_EQ(run("H", "a.sks", "parts.skl"), 0);
    EXPECT_EQ(testing::readFile("a.png"), first);
    // Two empty reads would compare equal too, so the content is checked as well.
    EXPECT_FALSE(first.empty());
}

TEST_F(ExportCli, LibraryFromTheConfiguration) {
    writeFiles("a.sks", "configured.skl");
    Editor cfg;
    cfg.schematicFile = "a.sks";
    cfg.libraryFile = "configured.skl";
    // Names the library through the configuration, since the run below passes none.
    ASSERT_TRUE(writeConfig(cfg));
    ASSERT_EQ(run("L", "a.sks"), 0) << err_.str();
    EXPECT_EQ(err_.str(), "");
    // Without the configuration the default library is missing: the part is
    // reported and the rest is exported.
    fs::remove("skorvin.cfg");
    ASSERT_EQ(run("L", "a.sks"), 0);
    EXPECT_EQ(err_.str(), "skorvin: warning: the library has no part amp (1 placement left out of the picture)\n");
    EXPECT_EQ(out_.str(), "File a.png has been created.\n");
}

// A missing part is a warning: the status stays 0 and the rest of the drawing is still written.
TEST_F(ExportCli, MissingPartIsReportedOnStandardError) {
    writeFiles("a.sks", "parts.skl", 64, 48, "nosuch");
    ASSERT_EQ(run("L", "a.sks", "parts.skl"), 0);
    EXPECT_EQ(err_.str(), "skorvin: warning: the library has no part nosuch (1 placement left out of the picture)\n");
    EXPECT_TRUE(fs::exists("a.png"));
}

// Each missing handle is told once, with its placements counted; --strict
// makes it an error and writes no picture.
TEST_F(ExportCli, EachMissingHandleIsToldOnceAndStrictRefuses) {
    Editor ed;
    ed.schematicFile = "b.sks";
    ed.libraryFile = "parts.skl";
    ed.worksheetWidth = 64;
    ed.worksheetHeight = 48;
    // Gives X1 three placements and Y2 one. The messages come in the order of first appearance,
    // and the singular and the plural are both covered.
    for (const char* handle : {"X1", "Y2", "X1", "X1"}) ed.schematic.append(testing::element("p", 4, 4, 20, 20, 1, 0, 0, handle));
    ed.library.clear();
    ASSERT_TRUE(writeSchematic(ed));
    ASSERT_TRUE(writeLibrary(ed));
    ASSERT_EQ(run("L", "b.sks", "parts.skl"), 0);
    EXPECT_EQ(err_.str(),
              "skorvin: warning: the library has no part X1 (3 placements left out of the picture)\n"
              "skorvin: warning: the library has no part Y2 (1 placement left out of the picture)\n");
    // The picture of the lenient run has to go first, or the last expectation could not tell
    // whether the strict run wrote one.
    ASSERT_TRUE(fs::remove("b.png"));
    EXPECT_EQ(run("L", "b.sks", "parts.skl", true), 1);
    EXPECT_EQ(err_.str(),
              "skorvin: error: the library has no part X1 (3 placements)\n"
              "skorvin: error: the library has no part Y2 (1 placement)\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_FALSE(fs::exists("b.png"));
}

// A name is taken as the window takes it: ".sks" is added unless the name
// ends in it, but a file of the name as given is read as it always was.
TEST_F(ExportCli, NamesAreTakenAsTheWindowTakesThem) {
    writeFiles("invamp.sks", "parts.skl");
    // A file without an extension: this name must be read as it stands, whereas "invamp" exists
    // only with ".sks" added.
    writeFiles("plain", "parts.skl");
    const struct {
        const char* given;
        const char* png;
    } cases[] = {{"invamp", "invamp.png"}, {"invamp.sks", "invamp.png"}, {"plain", "plain.png"}};
    for (const auto& c : cases) {
        EXPECT_EQ(run("L", c.given, "parts.skl"), 0) << c.given << ": " << err_.str();
        EXPECT_EQ(out_.str(), std::string("File ") + c.png + " has been created.\n") << c.given;
    }
    EXPECT_EQ(run("L", "nothing", "parts.skl"), 1);
    // The message names the file with the extension added, not the name as given.
    EXPECT_EQ(err_.str(), "skorvin: the schematic file nothing.sks could not be read\n");
}

TEST_F(ExportCli, Failures) {
    writeFiles("a.sks", "parts.skl");
    // At five pixels a unit the width is 2,500,000,000, more than a signed 32-bit number holds
    // (2,147,483,647).
    writeFiles("huge.sks", "parts.skl", 500000000, 10);
    // Even at five pixels a unit the sides are 2,000,000,000 by 2,000,000, so each side passes a
    // range check. The area does not fit: at L it is 160,000,000,000,000 pixels, some 20 TB at one
    // bit each.
    writeFiles("vast.sks", "parts.skl", 400000000, 400000);  // fits 32 bits, not memory
    // A directory in the place of the picture makes the final write fail, although the drawing
    // itself is fine.
    fs::create_directories("blocked.png");
    writeFiles("blocked.sks", "parts.skl");
    // Status 2 stands for a mode that is not understood, 1 for an export that was understood but
    // could not be done.
    struct Case {
        const char* mode;
        const char* schematic;
        const char* library;
        int status;
        const char* needle;  // part of the message on standard error
    } cases[] = {
        {"Q", "a.sks", "parts.skl", 2, "unknown export mode"},
        {"", "a.sks", "parts.skl", 2, "unknown export mode"},
        {"LH", "a.sks", "parts.skl", 2, "unknown export mode"},
        {"L", "missing.sks", "parts.skl", 1, "missing.sks could not be read"},
        {"L", "a.sks", "missing.skl", 1, "missing.skl could not be read"},
        {"H", "huge.sks", "parts.skl", 1, "too large for memory"},
        {"L", "vast.sks", "parts.skl", 1, "too large for memory"},
        {"H", "vast.sks", "parts.skl", 1, "too large for memory"},
        {"L", "blocked.sks", "parts.skl", 1, "blocked.png could not be written"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.mode, c.schematic, c.library), c.status) << c.mode << " " << c.schematic;
        EXPECT_NE(err_.str().find(c.needle), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str(), "");
    }
    EXPECT_FALSE(fs::exists("missing.png"));
    EXPECT_FALSE(fs::exists("huge.png"));
}

TEST_F(ExportCli, MissingFontsStopTheExport) {
    writeFiles("a.sks", "parts.skl");
    for (const char* f : kFontFiles) fs::remove(f);
    // Fonts in the installed data directory would be found in place of the removed ones, and the
    // export would then succeed.
    if (fs::exists(fs::path(installedDataDir()) / kFontFiles[0])) GTEST_SKIP() << "fonts are installed";
    EXPECT_EQ(run("L", "a.sks", "parts.skl"), 1);
    EXPECT_NE(err_.str().find("Loading Arial14 font failed"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists("a.png"));
}

TEST_F(ExportCli, NeedsOnlyTheFontsOfItsZoom) {
    // H and F draw with the sizes 62 and 139 only, L with 14 and 28 only.
    writeFiles("a.sks", "parts.skl");
    // The first two names are the sizes 14 and 28, so L loses both of its fonts while H keeps what
    // it needs.
    fs::remove(kFontFiles[0]);
    fs::remove(kFontFiles[1]);
    if (fs::exists(fs::path(installedDataDir()) / kFontFiles[0])) GTEST_SKIP() << "fonts are installed";
    EXPECT_EQ(run("H", "a.sks", "parts.skl"), 0) << err_.str();
    EXPECT_EQ(run("L", "a.sks", "parts.skl"), 1);
    EXPECT_NE(err_.str().find("Loading Arial14 font failed"), std::string::npos) << err_.str();
}

#ifdef SKORVIN_BINARY
// The paths that need no window never load the window-system libraries:
// the dynamic loader's own log of the libraries it loads names no SDL.
TEST_F(ExportCli, TheHeadlessPathsNeverLoadSdl) {
    writeFiles("a.sks", "parts.skl");
    for (const std::string args : {"--version", "--help", "--export H a.sks --library parts.skl"}) {
        // The loader writes its log to standard error. The redirections work from left to right:
        // standard error goes to the pipe first, then standard output is thrown away, so the help
        // text cannot be counted. grep -c prints 0 but exits with 1 when nothing matches, which
        // "|| true" covers.
        const std::string command =
            "LD_DEBUG=libs " + std::string(SKORVIN_BINARY) + " " + args + " 2>&1 >/dev/null | grep -c 'SDL' || true";
        std::FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buffer[64] = {};
        const size_t n = std::fread(buffer, 1, sizeof buffer - 1, p);
        ::pclose(p);
        EXPECT_EQ(std::string(buffer, n), "0\n") << args;
    }
    // Shows that the export really ran; a program that never started would also have logged no
    // SDL.
    EXPECT_TRUE(fs::exists("a.png"));
}
#endif

// A failed export leaves the image that was there before: a full disk
// after the first bytes, a failing flush or a failing rename.
TEST_F(ExportCli, AFailedExportKeepsTheOldImage) {
    writeFiles("a.sks", "parts.skl");
    testing::writeFile("a.png", "the old image");
    // Each rule names a call, which of its calls fail and the error given. "2+" lets the first
    // write through and fails the second and all later ones.
    for (const char* rules : {"write::2+:ENOSPC", "fsync::1:EIO", "rename::1:EIO"}) {
        // The faults are given to a child process, so the file calls of the test itself keep
        // working.
        const testing::ChildResult r = testing::runChild(
            {SKORVIN_BINARY, "--export", "H", "a.sks", "--library", "parts.skl"}, "", rules, SKORVIN_FAIL_SHIM);
        EXPECT_EQ(r.exitStatus, 1) << rules;
        EXPECT_NE(r.err.find("a.png could not be written (error in save_png)"), std::string::npos) << r.err;
        EXPECT_EQ(testing::readFile("a.png"), "the old image") << rules;
        // The new picture is first written under a temporary name beginning with .skorvin-save-.
        // Searching backwards from position 0 matches a prefix only, so this demands that no such
        // file is left behind.
        for (const auto& e : fs::directory_iterator("."))
            EXPECT_EQ(e.path().filename().string().rfind(".skorvin-save-", 0), std::string::npos) << rules;
    }
    // Without a fault the new image replaces it.
    EXPECT_EQ(testing::runChild({SKORVIN_BINARY, "--export", "H", "a.sks", "--library", "parts.skl"}).exitStatus, 0);
    // The first byte of a PNG file is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(testing::readFile("a.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace skorvin
