// X: the question, the three renderings, the file name, the view reset, and
// every way the export can fail.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>

#include "schematic/command_rig.h"
#include "schematic/export_command.h"
#include "support/elements.h"
#include "support/png_read.h"

namespace skorvin {
namespace {

using namespace script;
using testing::FileCommandRig;

// Runs X with one key as the answer and checks what must hold however it
// ended: zoom 1, line width 1.0, the key used up.
void runExport(FileCommandRig& rig, int32_t answerKey) {
    rig.run(exportToPng, {key(answerKey)});
    // The high-resolution renderings draw at zoom 5, so these two checks show that the temporary
    // values do not outlast the export, whether it succeeds, fails or is cancelled.
    EXPECT_EQ(rig.editor.zoom, 1);
    EXPECT_EQ(rig.editor.lineWidth, 1.0f);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(Export, LowResolutionWritesTheWorksheetAndShowsItFromTheTopLeft) {
    FileCommandRig rig;
    ASSERT_TRUE(rig.loadFonts());
    rig.editor.schematic.append(testing::element("t", 40, 40, 0, 0, 0, 0, 0, "R1"));
    // Away from the origin, so that the return to (0, 0) checked below is a real change.
    rig.editor.viewX = 320;
    rig.editor.viewY = 160;
    // Starts as true so that the test also fails if the status hook never sees the working
    // message. The hook looks for the file at the moment the message appears, and the rfind at
    // position 0 is a prefix test.
    bool pngBeforeWorking = true;
    rig.watch.onStatus = [&](const std::string& s) {
        if (s.rfind(kExportWorking, 0) == 0) pngBeforeWorking = rig.exists("circuit.png");
    };
    runExport(rig, 'l');
    EXPECT_TRUE(rig.watch.sawStatus(kExportQuestion));
    // "Working..." was up before the file was written.
    EXPECT_TRUE(rig.watch.sawStatus(kExportWorking));
    EXPECT_FALSE(pngBeforeWorking);
    EXPECT_TRUE(rig.statusShows("File circuit.png has been created."));
    EXPECT_EQ(rig.editor.viewX, 0);
    EXPECT_EQ(rig.editor.viewY, 0);
    EXPECT_TRUE(rig.cursorAt(400, 240));  // the same window position
    EXPECT_EQ(rig.pixel(2, 100), kInk);   // the worksheet from (0, 0)

    testing::PngData png;
    ASSERT_TRUE(testing::readPng("circuit.png", png));
    EXPECT_EQ(png.width, 1920u);
    EXPECT_EQ(png.height, 1200u);
    EXPECT_EQ(png.bitDepth, 1);
    EXPECT_TRUE(png.black(2, 100));
    EXPECT_FALSE(png.black(100, 100));
    int ink = 0;  // the text's glyphs, drawn at (42, 42) onward
    for (uint32_t y = 42; y < 56; ++y)
        for (uint32_t x = 42; x < 60; ++x) ink += png.black(x, y);
    // The window searched has 14 x 18 = 252 pixels; asking for more than 10 shows that text was
    // drawn without tying the test to the exact glyph shapes.
    EXPECT_GT(ink, 10);
    EXPECT_EQ(rig.names(), (std::vector<std::string>{"circuit.png"}));
}

struct ModeCase {
    const char* name;
    int32_t key;
    uint32_t zoom;
    // Rows of the bus's cross-section at x = 20 that are ink, in the image
    // (the bus runs along worksheet y = 100).
    int32_t busTop, busBottom;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ExportModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ExportModes, TheImageSizeAndTheLineWidthOfEachRendering) {
    const ModeCase& c = GetParam();
    FileCommandRig rig;
    rig.editor.worksheetWidth = 64;
    rig.editor.worksheetHeight = 128;
    // Leaves the bus as the only element, so that the ink found in the column at x = 20 can be
    // measured as its thickness.
    rig.editor.schematic.clear();
    rig.editor.schematic.append(testing::element("b", 8, 100, 56, 100));
    // The name has two dots, and the expected "my.png" shows that everything from the first one on
    // is replaced.
    rig.editor.schematicFile = "my.circuit.sks";
    runExport(rig, c.key);
    EXPECT_TRUE(rig.statusShows("File my.png has been created."));
    testing::PngData png;
    ASSERT_TRUE(testing::readPng("my.png", png));
    EXPECT_EQ(png.width, 64 * c.zoom);
    EXPECT_EQ(png.height, 128 * c.zoom);
    const uint32_t x = 20 * c.zoom;
    // These take the first and last ink rows of the whole column; -1 means none was found. At zoom
    // 5 the bus centre is at row 100 x 5 = 500, so radius 7 gives 493 to 507. With line width 1.5,
    // 7.5 x 1.5 = 11.25 is cut to 11, which gives 489 to 511.
    int32_t top = -1, bottom = -1;
    for (uint32_t y = 0; y < png.height; ++y)
        if (png.black(x, y)) {
            if (top < 0) top = static_cast<int32_t>(y);
            bottom = static_cast<int32_t>(y);
        }
    EXPECT_EQ(top, c.busTop);
    EXPECT_EQ(bottom, c.busBottom);
    // The window is drawn again at zoom 1 with the plain line width, also
    // after fat lines: the bus there is 3 pixels thick.
    EXPECT_EQ(rig.pixel(20, 98), kPaper);
    EXPECT_EQ(rig.pixel(20, 99), kInk);
    EXPECT_EQ(rig.pixel(20, 101), kInk);
    EXPECT_EQ(rig.pixel(20, 102), kPaper);
}

// Bus disc radius: L 1, H 7, F 11 (floor(3 x zoom / 2 x line width)).
const ModeCase kModes[] = {
    {"LowResolution", 'L', 1, 99, 101},
    {"HighResolution", 'h', 5, 493, 507},
    {"HighResolutionWithFatLines", 'F', 5, 489, 511},
};
// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ExportModes, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(Export, TheDefaultWorksheetAtHighResolution) {
    FileCommandRig rig;
    rig.editor.schematicFile = "testcircuit.sks";
    runExport(rig, 'H');
    EXPECT_TRUE(rig.statusShows("File testcircuit.png has been created."));
    testing::PngData png;
    ASSERT_TRUE(testing::readPng("testcircuit.png", png));
    // Five times the 1920 x 1200 of the low-resolution image.
    EXPECT_EQ(png.width, 9600u);
    EXPECT_EQ(png.height, 6000u);
}

TEST(Export, AnyOtherKeyCancelsWithTheViewUnchanged) {
    // The int32_t casts give the braced list a single element type; with mixed types the range-for
    // could not deduce one.
    for (int32_t k : {int32_t{keys::Escape}, int32_t{'q'}, int32_t{keys::Up}, int32_t{keys::Enter}}) {
        FileCommandRig rig;
        rig.editor.viewX = 320;
        rig.editor.viewY = 160;
        runExport(rig, k);
        // Cancelling keeps the scrolled position, whereas both a finished and a failed export move
        // the view to the origin.
        EXPECT_EQ(rig.editor.viewX, 320) << k;
        EXPECT_EQ(rig.editor.viewY, 160) << k;
        EXPECT_FALSE(rig.watch.sawStatus(kExportWorking)) << k;
        EXPECT_FALSE(rig.statusShows(kExportQuestion)) << k;  // redrawn
        EXPECT_TRUE(rig.cursorAt(400, 240)) << k;
        EXPECT_TRUE(rig.names().empty()) << k;
    }
}

TEST(Export, AMissingPartIsReportedAndTheRestExported) {
    FileCommandRig rig;
    rig.editor.schematic.append(testing::element("p", 100, 100, 132, 132, 1, 0, 0, "nosuch"));
    runExport(rig, 'L');
    EXPECT_TRUE(rig.statusShows("File circuit.png has been created."));
    // The complaint about the part stands in row 2, so it does not displace the success message.
    EXPECT_TRUE(testing::rowShows(rig.platform.frame(), 2, "Library part nosuch was not found! "));
    EXPECT_TRUE(rig.exists("circuit.png"));
}

struct FailureCase {
    const char* name;
    int32_t key;
    int32_t worksheetWidth, worksheetHeight;
    const char* schematicFile;
    // Empty when the case needs no obstacle.
    const char* blocker;  // a directory made where the image would go
    const char* message;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ExportFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ExportFailures, SayWhyLeaveNoFileAndRestoreZoomAndLineWidth) {
    const FailureCase& c = GetParam();
    FileCommandRig rig;
    rig.editor.worksheetWidth = c.worksheetWidth;
    rig.editor.worksheetHeight = c.worksheetHeight;
    rig.editor.schematicFile = c.schematicFile;
    if (*c.blocker) std::filesystem::create_directory(rig.dir.path() / c.blocker);
    // Not zero, so that the check for 0 below proves that a failed export resets the view too.
    rig.editor.viewX = 32;
    runExport(rig, c.key);
    EXPECT_TRUE(rig.statusShows(c.message)) << testing::textAt(*rig.platform.frame(), 1, 1, 100);
    // Success messages begin with "File " while the write errors say "The file" in lower case, so
    // this matches only a false report of success.
    EXPECT_FALSE(rig.watch.sawStatus("File "));
    EXPECT_TRUE(rig.cursorAt(400, 240));
    EXPECT_EQ(rig.editor.viewX, 0);
    // Nothing but the blocker is left in the directory.
    std::vector<std::string> left;
    if (*c.blocker) left.push_back(c.blocker);
    EXPECT_EQ(rig.names(), left);
}

// The large sizes test the arithmetic as well as the memory. At high resolution 429496720 x 5 =
// 2147483600 still fits an int32_t, by 47, but times 80 rows it makes 171798688000 pixels, more
// than 32 bits can count. The low-resolution case asks for 1.6 x 10^14 pixels. The last two cases
// expect the system's own error text in the message.
const FailureCase kFailures[] = {
    {"AnEmptyWorksheet", 'F', 0, 0, "a.sks", "",
     "The export image of 0*0 pixels cannot be made (too large for memory, or empty)! "},
    {"ANegativeWorksheet", 'L', -32, 32, "a.sks", "",
     "The export image of -32*32 pixels cannot be made (too large for memory, or empty)! "},
    {"SidesBeyond32BitsAtHighResolution", 'H', 429496720, 16, "a.sks", "",
     "The export image of 2147483600*80 pixels cannot be made"},
    {"MoreThanTheMemory", 'L', 400000000, 400000, "a.sks", "",
     "The export image of 400000000*400000 pixels cannot be made"},
    {"ADirectoryWhereThePngGoes", 'L', 64, 48, "a.sks", "a.png",
     "The file a.png could not be written (Is a directory)! "},
    {"AMissingDirectory", 'F', 64, 48, "nowhere/a.sks", "",
     "The file nowhere/a.png could not be written (No such file or directory)! "},
};
INSTANTIATE_TEST_SUITE_P(Failures, ExportFailures, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(Export, AWriteThatFailsHalfWayKeepsThePngThatWasThere) {
    FileCommandRig rig;
    rig.put("circuit.png", "old");
    // Files may grow to 100 bytes only while X runs, so the PNG writer fails
    // part way through (root too is bound by this limit).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered; the hard limit stays as it was, so that an unprivileged
    // process may raise the soft one again afterwards.
    struct rlimit small = saved;
    small.rlim_cur = 100;
    // Must come before the limit is set: the default action of SIGXFSZ ends the process, while
    // with the signal ignored the write just returns an error that the export can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Called directly instead of through runExport, so that no check runs and prints while the
    // file size limit is in force.
    rig.run(exportToPng, {key('L')});
    // Restored before the first check, because the limit holds for the whole process and would
    // also cut short a test report written to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(rig.statusShows("The file circuit.png could not be written (error in save_png)! "))
        << testing::textAt(*rig.platform.frame(), 1, 1, 100);
    // The earlier contents must survive whole, and the name list below shows that no partial
    // second file stays behind.
    EXPECT_EQ(rig.file("circuit.png"), "old");
    EXPECT_EQ(rig.names(), std::vector<std::string>{"circuit.png"});
    EXPECT_EQ(rig.editor.zoom, 1);
    EXPECT_EQ(rig.editor.lineWidth, 1.0f);
}

TEST(ExportState, TheGuardRestoresZoomAndLineWidthWhenTheScopeIsLeftByAnException) {
    Editor editor;
    try {
        // Lives inside the try block, so its destructor runs during unwinding, before the handler;
        // the editor is declared outside so that it can still be read afterwards.
        ExportStateGuard guard(editor);
        editor.zoom = 5;
        editor.lineWidth = 1.5f;
        throw std::runtime_error("cut short");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(editor.zoom, 1);
    EXPECT_EQ(editor.lineWidth, 1.0f);
}

}  // namespace
}  // namespace skorvin
