// Names in the configuration that lead out of the working folder: a folder
// from elsewhere (a cloned project, an archive) may name any file, so such a
// file is written only after the user says yes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/files.h"
#include "journey.h"
#include "model/file_names.h"
#include "shell/confirm.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;

// What the 100 columns of the default window show of a message.
std::string shown(const std::string& message) { return message.substr(0, 100); }

struct LeaveCase {
    const char* name;
    std::string fileName;
    bool leaves;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
class LeavesWorkingFolder : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavesWorkingFolder, TellsANameThatLeadsOutOfTheWorkingFolder) {
    EXPECT_EQ(leavesWorkingFolder(GetParam().fileName), GetParam().leaves);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeavesWorkingFolder,
    ::testing::Values(LeaveCase{"APlainName", "a.sks", false}, LeaveCase{"AFolderInside", "sub/a.sks", false},
                      LeaveCase{"InAndBackOut", "sub/../a.sks", false}, LeaveCase{"Dots", "./a.sks", false},
                      LeaveCase{"ADotsName", "..a.sks", false}, LeaveCase{"Empty", "", false},
                      LeaveCase{"TheParent", "../a.sks", true}, LeaveCase{"UpTwice", "../../.bashrc", true},
                      LeaveCase{"InThenUpTwice", "sub/../../a.sks", true},
                      LeaveCase{"Absolute", "/home/user/.bashrc", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The configuration names an outside schematic and library; each is asked
// about at Q. The answer decides, per file.
struct OutsideCase {
    const char* name;
    char libraryAnswer;
    char schematicAnswer;
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }
class OutsideNames : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideNames, AreWrittenOnlyWhenTheUserSaysYes) {
    const OutsideCase& c = GetParam();
    Journey j;
    const std::filesystem::path elsewhere = j.dir.path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    const std::string schematic = (elsewhere / "victim.sks").string();
    const std::string library = (elsewhere / "victim.skl").string();
    const std::string oldSchematic = std::string(kFrameSchematic);
    const std::string oldLibrary = "0\r\n\r\n";  // read whole; written back as "0\r\n"
    testing::writeFile(schematic, oldSchematic);
    testing::writeFile(library, oldLibrary);
    j.put("skorvin.cfg", "\"" + schematic + "\"\r\n\"" + library + "\"\r\n800,480\r\n");
    // Draw a junction so that the schematic changes.
    const bool libraryYes = c.libraryAnswer == 'y' || c.libraryAnswer == 'Y';
    const bool schematicYes = c.schematicAnswer == 'y' || c.schematicAnswer == 'Y';
    const bool allYes = libraryYes && schematicYes;
    std::vector<ScriptItem> keys = {key('j'), key(keys::Enter), key(keys::Escape), idle(), key('q'),
                                    key(c.libraryAnswer), key(c.schematicAnswer)};
    if (!allYes) keys.insert(keys.end(), {idle(), key('q')});
    const int status = j.run("", keys);
    EXPECT_EQ(status, allYes ? 0 : kExitSaveFailed);
    EXPECT_TRUE(j.watch.sawStatus(kOutsideWriteQuestion));
    EXPECT_TRUE(j.watch.sawOnRow2(shown(library)));
    EXPECT_TRUE(j.watch.sawOnRow2(shown(schematic)));
    EXPECT_EQ(testing::readFile(library) == oldLibrary, !libraryYes);
    EXPECT_EQ(testing::readFile(schematic) == oldSchematic, !schematicYes);
    // The first file not written is named first.
    if (!allYes) {
        const std::string first = !libraryYes ? library : schematic;
        EXPECT_TRUE(j.watch.sawStatus(shown("Could not write " + first + " (" + kUnconfirmedReason + ")")))
            << ::testing::PrintToString(j.watch.statuses);
    }
    // The configuration is the working folder's own file.
    EXPECT_TRUE(j.exists("skorvin.cfg"));
}

INSTANTIATE_TEST_SUITE_P(Table, OutsideNames,
                         ::testing::Values(OutsideCase{"BothYes", 'y', 'y'}, OutsideCase{"BothNo", 'n', 'n'},
                                           OutsideCase{"OnlyTheLibrary", 'Y', 'x'},
                                           OutsideCase{"OnlyTheSchematic", 'n', 'y'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ending on a termination request there is no one to ask: the outside files
// stay as they were, and the terminal says which were not written.
TEST(OutsideNames, AreNotWrittenWhenTheProgramEndsOnATerminationRequest) {
    Journey j;
    const std::string schematic = (j.dir.path() / "elsewhere.sks").string();
    testing::writeFile(schematic, kFrameSchematic);
    j.put("skorvin.cfg", "\"" + schematic + "\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
    EXPECT_EQ(j.run("", {key('j'), key(keys::Enter), key(keys::Escape), idle(), terminate()}), kExitSaveFailed);
    EXPECT_EQ(testing::readFile(schematic), kFrameSchematic);
    EXPECT_EQ(j.err.str(), "skorvin: could not write " + schematic + " (" + kUnconfirmedReason + ")\n");
    EXPECT_EQ(j.file("skorvinlib.skl"), "0\r\n");
}

// A name typed at N, C or O, or given on the command line, is the user's
// own choice and is written without a question.
TEST(OutsideNames, ATypedNameIsWrittenWithoutAQuestion) {
    Journey j;
    const std::string schematic = (j.dir.path() / "elsewhere.sks").string();
    testing::writeFile(schematic, kFrameSchematic);
    j.put("skorvin.cfg", "\"" + schematic + "\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
    EXPECT_EQ(j.run(schematic, {key('j'), key(keys::Enter), key(keys::Escape), idle(), key('q')}), 0);
    EXPECT_FALSE(j.watch.sawStatus(kOutsideWriteQuestion));
    EXPECT_NE(testing::readFile(schematic), kFrameSchematic);
}

}  // namespace
}  // namespace skorvin
