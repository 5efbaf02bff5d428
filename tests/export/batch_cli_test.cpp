/*
 * Checks that exporting several schematics in one call gives the same results as exporting them
 * one at a time. The fixture writes small schematics and a shared parts.skl into the working
 * directory, and the tests then compare output files, both message streams and the returned
 * status. One test takes its expected values from the single-file call, while the others spell out
 * the exact text for failures and for terminal progress. When SKORVIN_BINARY is defined, a last
 * test runs the built program as a child process and checks its exit statuses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_cli.h"
#include "files/files.h"
#include "model/editor.h"
#include "render/fonts.h"
#include "support/elements.h"
#include "support/fault.h"
#include "support/files.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh working directory that holds the drawing fonts.
class ManyExports : public ::testing::Test {
protected:
    void SetUp() override { dir_.linkFiles(testing::buildDirectory(), kFontFiles); }

    // A schematic of its own shape for each n: lines, a text, a fill, and a
    // placed part (`handle`) of parts.skl.
    static void writeSchematic(const std::string& name, int n, const std::string& handle = "amp") {
        // Sizes grow with n so that mixed-up outputs show as differing bytes: n = 0 gives width 64
        // and text T0, n = 5 gives width 104 and text T5. An ASSERT that fails in here ends only
        // this helper, not the calling test.
        Editor ed;
        ed.schematicFile = name;
        ed.libraryFile = "parts.skl";
        ed.worksheetWidth = 64 + 8 * n;
        ed.worksheetHeight = 48;
        ed.schematic.append(testing::element("l", 1, 1, 60, 10 + 3 * n));
        ed.schematic.append(testing::element("c", 20, 20, 0, 0, 6 + n));
        ed.schematic.append(testing::element("f", 20, 20, 0, 0));
        ed.schematic.append(testing::element("t", 4, 4, 0, 0, 0, 0, 0, ("T" + std::to_string(n)).c_str()));
        ed.schematic.append(testing::element("p", 30, 10, 46, 26, 2, 0, 0, handle.c_str()));
        LibraryPart part;
        // The default handle is "amp" while the library holds "AMP"; the strict test still expects
        // a.png, so the lookup has to match them.
        part.handle = "AMP";
        part.width = 16;
        part.height = 16;
        part.elements.append(testing::element("l", 0, 0, 16, 16));
        ed.library.clear();
        // Every call rewrites parts.skl with the same single part, so the order in which
        // schematics are written does not matter.
        ed.library.append(part);
        // The qualification is needed because the fixture's own writeSchematic hides the namespace
        // function.
        ASSERT_TRUE(skorvin::writeSchematic(ed));
        ASSERT_TRUE(writeLibrary(ed));
    }

    // Cuts the name at its first dot, so "s0.sks" becomes "s0.svg" for mode "svg" and "s0.png" for
    // "L".
    static std::string outputOf(const std::string& schematic, const std::string& mode) {
        const std::string stem = schematic.substr(0, schematic.find('.'));
        const std::string m = mode == "svg" || mode == "pdf" ? "." + mode : ".png";
        return stem + m;
    }

    testing::TempWorkDir dir_;
};

TEST_F(ManyExports, WriteTheBytesAndMessagesOfTheSingleCalls) {
    std::vector<std::string> names;
    for (int n = 0; n < 6; ++n) {
        names.push_back("s" + std::to_string(n) + ".sks");
        writeSchematic(names.back(), n);
    }
    struct Case {
        const char* mode;
        PictureOptions options;
    };
    PictureOptions cropped;
    cropped.crop = true;
    cropped.embed = true;
    PictureOptions fat;
    fat.fat = true;
    for (const Case& c : {Case{"L", {}}, Case{"h", {}}, Case{"F", cropped}, Case{"svg", fat}, Case{"pdf", {}},
                          Case{"svg", cropped}}) {
        SCOPED_TRACE(c.mode);
        std::string singleOut, singleErr;
        std::vector<std::string> bytes;
        // The single calls run in the order of names, since their joined messages are compared
        // whole with those of the batch.
        for (const std::string& name : names) {
            std::ostringstream out, err;
            ASSERT_EQ(exportSchematicFromCommandLine(c.mode, name, "parts.skl", c.options, out, err), 0) << err.str();
            singleOut += out.str();
            singleErr += err.str();
            bytes.push_back(testing::readFile(outputOf(name, c.mode)));
            // Without this removal, a file left by the single call could pass for one the batch
            // had written.
            fs::remove(outputOf(name, c.mode));
        }
        std::ostringstream out, err;
        // The false keeps progress counters out of err, which must equal the joined single-call
        // messages.
        ASSERT_EQ(exportManyFromCommandLine(c.mode, names, "parts.skl", c.options, out, err, false, 4), 0)
            << err.str();
        EXPECT_EQ(out.str(), singleOut);
        EXPECT_EQ(err.str(), singleErr);
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(testing::readFile(outputOf(names[i], c.mode)), bytes[i]) << names[i];
    }
}

TEST_F(ManyExports, TellEachFailureInOrderWithoutStoppingTheOthers) {
    writeSchematic("a.sks", 1);
    writeSchematic("b.sks", 2, "nopart");
    writeSchematic("c.sks", 3);
    PictureOptions strict;
    strict.strict = true;
    std::ostringstream out, err;
    // Two of the four exports succeed, yet the status is 1. The errors follow the argument order,
    // missing.sks before b.sks.
    EXPECT_EQ(exportManyFromCommandLine("L", {"a.sks", "missing.sks", "b.sks", "c.sks"}, "parts.skl", strict, out,
                                        err, false, 3),
              1);
    EXPECT_EQ(out.str(), "File a.png has been created.\nFile c.png has been created.\n");
    EXPECT_EQ(err.str(),
              "skorvin: the schematic file missing.sks could not be read\n"
              "skorvin: error: the library has no part nopart (1 placement)\n");
    EXPECT_TRUE(fs::exists("a.png"));
    EXPECT_FALSE(fs::exists("b.png"));
    EXPECT_TRUE(fs::exists("c.png"));
}

TEST_F(ManyExports, ShowHowFarTheyHaveComeOnATerminal) {
    writeSchematic("a.sks", 1);
    writeSchematic("b.sks", 2);
    std::ostringstream out, err;
    EXPECT_EQ(exportManyFromCommandLine("L", {"a.sks", "gone.sks", "b.sks"}, "parts.skl", {}, out, err, true, 2), 1);
    EXPECT_EQ(out.str(), "File a.png has been created.\nFile b.png has been created.\n");
    // A counter appears once its file is finished, failed or not, so the message about gone.sks
    // precedes [2/3]. Each counter is wiped by a carriage return and the erase-line sequence,
    // which leaves the next message a clean line.
    EXPECT_EQ(err.str(),
              "\r[1/3] a.sks\r\033[Kskorvin: the schematic file gone.sks could not be read\n"
              "\r[2/3] gone.sks\r\033[K\r[3/3] b.sks\r\033[K");
}

#ifdef SKORVIN_BINARY
TEST_F(ManyExports, TheProgramGivesTheWorstStatus) {
    writeSchematic("a.sks", 1);
    writeSchematic("b.sks", 2);
    const std::string bin = SKORVIN_BINARY;
    EXPECT_EQ(testing::runChild({bin, "--export", "svg", "a.sks", "b.sks", "--library", "parts.skl"}).exitStatus, 0);
    EXPECT_TRUE(fs::exists("a.svg"));
    EXPECT_TRUE(fs::exists("b.svg"));
    EXPECT_EQ(testing::runChild({bin, "--export", "L", "a.sks", "gone.sks", "--library", "parts.skl"}).exitStatus, 1);
    // A mode no export takes is told once, as by the single call.
    const testing::ChildResult bad = testing::runChild({bin, "--export", "Q", "a.sks", "b.sks"});
    // Status 2 marks a refused command line, as opposed to 1 for a file that failed.
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_EQ(bad.err, "skorvin: unknown export mode \"Q\": use L, H or F\n");
    // Options that the format does not take are refused before anything.
    EXPECT_EQ(testing::runChild({bin, "--export", "L", "a.sks", "b.sks", "--fat"}).exitStatus, 2);
}
#endif

}  // namespace
}  // namespace skorvin
