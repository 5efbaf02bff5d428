// S, N, C and O: the journeys through their prompts, the files they write,
// and what happens when the first save fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "files/files.h"
#include "files/locks.h"
#include "model/file_names.h"
#include "schematic/command_rig.h"
#include "schematic/file_commands.h"
#include "support/elements.h"
#include "support/fault.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::FileCommandRig;
using testing::configNaming;
using testing::kFrame1920x1200;
using testing::kFrame992x688;
using testing::steps;

// The frame schematic of circuit.sks with one line after the frame.
const std::string kCircuitWithLine = std::string(kFrame1920x1200).replace(10, 1, "9") +
                                     "\"l\",32,32,64,32,0,0,0,\"\"\r\n";

void addLine(FileCommandRig& rig) { rig.editor.schematic.append(testing::element("l", 32, 32, 64, 32)); }

struct NameCase {
    const char* name;
    const char* typed;
    const char* completed;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRule, SksOnlyWhenTheNameHasNoDot) {
    EXPECT_EQ(completeSchematicName(GetParam().typed), GetParam().completed);
}

const NameCase kNameCases[] = {
    {"PlainNameGetsSks", "plan", "plan.sks"},
    {"OwnExtensionKept", "plan.txt", "plan.txt"},
    {"DotInADirectoryCounts", "my.plans/x", "my.plans/x"},
    {"UpperCaseSksKept", "plan.SKS", "plan.SKS"},
    {"DotFirstKept", ".sks", ".sks"},
    {"BlankInsideGetsSks", "a b", "a b.sks"},
    {"DirectoryWithoutDotGetsSks", "dir/plan", "dir/plan.sks"},
    {"EmptyStaysEmpty", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Names, NameRule, ::testing::ValuesIn(kNameCases),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(Save, WritesTheFileAndSaysSoOverTheRedrawnWorksheet) {
    FileCommandRig rig;
    addLine(rig);
    rig.run(saveSchematic);
    EXPECT_EQ(rig.file("circuit.sks"), kCircuitWithLine);
    EXPECT_TRUE(rig.statusShows("The schematic diagram has been saved to circuit.sks."));
    EXPECT_TRUE(rig.cursorAt(400, 240));
    EXPECT_EQ(rig.pixel(2, 100), kInk);  // the frame's left side
}

TEST(Save, AFailedSaveSaysSoAndLeavesWhatWasThere) {
    FileCommandRig rig;
    std::filesystem::create_directory(rig.dir.path() / "circuit.sks");  // cannot be replaced by a file
    rig.run(saveSchematic);
    EXPECT_TRUE(rig.statusShows(saveFailedMessage("circuit.sks", "Is a directory")));
    EXPECT_FALSE(rig.watch.sawStatus("The schematic diagram has been saved"));
    EXPECT_TRUE(std::filesystem::is_directory(rig.dir.path() / "circuit.sks"));
    EXPECT_EQ(rig.names(), std::vector<std::string>{"circuit.sks"});  // no temporary file left
}

// O of a damaged schematic (its header declares no element, yet records
// follow) keeps the drawing; the S after it copies the file's bytes aside
// before writing the drawing over them, and says where on the second row.
TEST(Save, AFileOpenedButNotReadWholeIsCopiedAsideFirst) {
    FileCommandRig rig;
    const std::string damaged = "1920,1200,0\r\n\"l\",0,0,8,8,0,0,0,\"\"\r\n";
    rig.put("notes.sks", damaged);
    rig.run(openSchematic, answer("notes"));
    ASSERT_EQ(rig.editor.schematicFile, "notes.sks");
    rig.run(saveSchematic);
    EXPECT_EQ(rig.file("notes.sks~"), damaged);
    EXPECT_EQ(rig.file("notes.sks"), encodeSchematic(rig.editor));
    EXPECT_TRUE(rig.statusShows("The schematic diagram has been saved to notes.sks."));
    EXPECT_TRUE(testing::rowShows(rig.platform.frame(), 2, "Could not read notes.sks! Its old contents are kept in notes.sks~."))
        << testing::textAt(*rig.platform.frame(), 2, 1, 80);
    // Once written it is the program's own file: no second copy. Its
    // previous version is kept too, under its own name.
    rig.run(saveSchematic);
    EXPECT_EQ(rig.file("notes.sks.bak"), damaged);
    EXPECT_EQ(rig.names(), (std::vector<std::string>{".notes.sks.lock", "circuit.sks", "notes.sks", "notes.sks.bak",
                                                      "notes.sks~", "skorvin.cfg"}));
}

// O of a file that is no schematic at all is refused as one that cannot be
// read: the drawing and its name stay, and nothing is written over it.
struct NotASchematicCase {
    const char* name;
    std::string bytes;
};
void PrintTo(const NotASchematicCase& c, std::ostream* os) { *os << c.name; }
class OpenOfAFileThatIsNoSchematic : public ::testing::TestWithParam<NotASchematicCase> {};

TEST_P(OpenOfAFileThatIsNoSchematic, IsRefusedKeepingTheDrawingAndItsName) {
    FileCommandRig rig;
    addLine(rig);
    rig.put("notes.txt", GetParam().bytes);
    rig.run(openSchematic, answer("notes.txt"));
    EXPECT_TRUE(rig.statusShows(fileUnreadableMessage("notes.txt")));
    EXPECT_EQ(rig.editor.schematicFile, "circuit.sks");
    EXPECT_EQ(rig.platform.title(), "SKORVIN: circuit.sks");
    EXPECT_EQ(rig.editor.schematic.upperBound(), 9);
    EXPECT_FALSE(rig.exists("skorvin.cfg"));
    rig.run(saveSchematic);
    EXPECT_EQ(rig.file("notes.txt"), GetParam().bytes);
    EXPECT_EQ(rig.file("circuit.sks"), kCircuitWithLine);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenOfAFileThatIsNoSchematic,
    ::testing::Values(NotASchematicCase{"Text", "Dear diary,\nno circuit today.\n"},
                      NotASchematicCase{"ASystemFileOfNames", "root:x:0:0:root:/root:/bin/bash\n"},
                      NotASchematicCase{"NulBytes", std::string(300, '\0')},
                      NotASchematicCase{"TwoNumbersOnly", "1920,1200\r\n"},
                      NotASchematicCase{"Empty", ""}),
    [](const ::testing::TestParamInfo<NotASchematicCase>& info) { return std::string(info.param.name); });

TEST(New, ANewNameGetsTheFrameOfTheCurrentSizeAndTheConfigurationNamesIt) {
    FileCommandRig rig;
    addLine(rig);
    rig.run(newSchematic, answer("tst"));
    EXPECT_TRUE(rig.watch.sawStatus(kNewFileQuestion));
    // The open schematic was saved first, with its line.
    EXPECT_EQ(rig.file("circuit.sks"), kCircuitWithLine);
    EXPECT_EQ(rig.editor.schematicFile, "tst.sks");
    EXPECT_EQ(rig.platform.title(), "SKORVIN: tst.sks");
    EXPECT_EQ(rig.file("skorvin.cfg"), configNaming("tst.sks"));
    // The new schematic is written only at the next save.
    EXPECT_FALSE(rig.exists("tst.sks"));
    EXPECT_EQ(encodeSchematic(rig.editor), kFrame1920x1200);
    EXPECT_TRUE(rig.cursorAt(400, 240));
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(New, KeepsTheWorksheetSizeAndBuildsItsFrame) {
    FileCommandRig rig;
    rig.editor.worksheetWidth = 992;
    rig.editor.worksheetHeight = 688;
    addLine(rig);
    rig.run(newSchematic, answer("small"));
    EXPECT_EQ(encodeSchematic(rig.editor), kFrame992x688);
}

TEST(New, ExistingNamesAreAskedAgainUntilAnEmptyAnswer) {
    FileCommandRig rig;
    addLine(rig);
    rig.put("a.sks", "x");
    rig.put("b.txt", "y");
    std::filesystem::create_symlink("nowhere", rig.dir.path() / "dangling.sks");
    rig.run(newSchematic, steps({answer("a"), answer("b.txt"), answer("dangling"), answer("")}));
    EXPECT_TRUE(rig.watch.sawStatus(fileExistsMessage("a.sks")));
    EXPECT_TRUE(rig.watch.sawStatus(fileExistsMessage("b.txt")));
    EXPECT_TRUE(rig.watch.sawStatus(fileExistsMessage("dangling.sks")));
    // Nothing changed but the configuration, which is written anyway.
    EXPECT_EQ(rig.editor.schematicFile, "circuit.sks");
    EXPECT_EQ(rig.editor.schematic.upperBound(), 9);
    EXPECT_EQ(rig.file("a.sks"), "x");
    EXPECT_EQ(rig.file("b.txt"), "y");
    EXPECT_EQ(rig.file("skorvin.cfg"), configNaming("circuit.sks"));
    EXPECT_EQ(rig.platform.title(), "SKORVIN: circuit.sks");
    EXPECT_TRUE(rig.cursorAt(400, 240));  // redrawn
    EXPECT_TRUE(rig.platform.scriptDone());
}

// A name under which no file can be made would make every later save fail:
// N and C ask again, saying why, and nothing is made under it.
TEST(New, NamesUnderWhichNoFileCanBeMadeAreAskedAgain) {
    const std::string tooLong(300, 'a');
    for (void (*command)(Shell&) : {newSchematic, copySchematic}) {
        FileCommandRig rig;
        addLine(rig);
        rig.put("plain", "a file, not a folder");
        rig.run(command, steps({answer(tooLong), answer("nowhere/x"), answer("plain/x"), answer("good")}));
        // The long name's message runs past the status line; its reason:
        EXPECT_EQ(newFileProblem(tooLong + ".sks"), "File name too long");
        EXPECT_TRUE(rig.watch.sawStatus("The file " + tooLong.substr(0, 60)));
        EXPECT_TRUE(rig.watch.sawStatus(fileCannotBeMadeMessage("nowhere/x.sks", "No such file or directory")));
        EXPECT_TRUE(rig.watch.sawStatus(fileCannotBeMadeMessage("plain/x.sks", "Not a directory")));
        EXPECT_EQ(rig.editor.schematicFile, "good.sks");
        // The lock of the schematic now open is held beside it.
        EXPECT_EQ(rig.names(), (std::vector<std::string>{".good.sks.lock", "circuit.sks", "plain", "skorvin.cfg"}));
        EXPECT_TRUE(rig.platform.scriptDone());
    }
}

TEST(New, AnExistingNameThenAFreeOne) {
    FileCommandRig rig;
    rig.put("a.sks", "x");
    rig.run(newSchematic, steps({answer("a"), answer("  fresh")}));
    EXPECT_EQ(rig.editor.schematicFile, "fresh.sks");
    EXPECT_EQ(rig.file("skorvin.cfg"), configNaming("fresh.sks"));
}

// The configuration could not keep a name with a double quote: the next
// start would open another file. Such a name is asked again.
TEST(New, ANameWithADoubleQuoteIsRefusedAndAskedAgain) {
    FileCommandRig rig;
    rig.run(newSchematic, steps({answer("my\"plan"), answer("plan")}));
    EXPECT_TRUE(rig.watch.sawStatus(kUnstorableFileNameMessage));
    EXPECT_EQ(rig.editor.schematicFile, "plan.sks");
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(Copy, KeepsEveryElementUnderTheNewName) {
    FileCommandRig rig;
    addLine(rig);
    const Schematic before = rig.editor.schematic;
    rig.run(copySchematic, answer("copy"));
    EXPECT_TRUE(rig.watch.sawStatus(kCopyFileQuestion));
    EXPECT_EQ(rig.file("circuit.sks"), kCircuitWithLine);
    EXPECT_EQ(rig.editor.schematicFile, "copy.sks");
    EXPECT_EQ(rig.editor.schematic, before);
    EXPECT_EQ(rig.file("skorvin.cfg"), configNaming("copy.sks"));
    EXPECT_EQ(rig.platform.title(), "SKORVIN: copy.sks");
    EXPECT_FALSE(rig.exists("copy.sks"));
    // The next save writes the same drawing under the new name.
    rig.run(saveSchematic);
    EXPECT_EQ(rig.file("copy.sks"), kCircuitWithLine);
}

TEST(Copy, ExistingNamesAreAskedAgainUntilAnEmptyAnswer) {
    FileCommandRig rig;
    rig.put("taken.sks", "x");
    rig.run(copySchematic, steps({answer("taken"), answer("taken.sks"), answer("")}));
    EXPECT_TRUE(rig.watch.sawStatus(fileExistsMessage("taken.sks")));
    EXPECT_EQ(rig.editor.schematicFile, "circuit.sks");
    EXPECT_EQ(rig.file("taken.sks"), "x");
    EXPECT_EQ(rig.file("skorvin.cfg"), configNaming("circuit.sks"));
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(Copy, AfterAFailedSaveTheDrawingCanBeSavedElsewhere) {
    FileCommandRig rig;
    addLine(rig);
    std::filesystem::create_directory(rig.dir.path() / "circuit.sks");
    rig.run(copySchematic, answer("rescue"));
    EXPECT_TRUE(rig.watch.sawStatus(saveFailedMessage("circuit.sks", "Is a directory")));
    EXPECT_EQ(rig.editor.schematicFile, "rescue.sks");
    rig.run(saveSchematic);
    EXPECT_EQ(rig.file("rescue.sks"), kCircuitWithLine);
}

TEST(Open, ANameWithItsOwnExtensionIsOpenedAsTyped) {
    FileCommandRig rig;
    addLine(rig);
    rig.editor.viewX = 32;
    rig.editor.viewY = 16;
    rig.put("plan.old", std::string(kFrame992x688).replace(8, 1, "9") + "\"j\",100,100,0,0,0,0,0,\"\"\r\n");
    rig.put("plan.old.sks", kFrame1920x1200);
    rig.run(openSchematic, answer("plan.old"));
    EXPECT_TRUE(rig.watch.sawStatus(kOpenFileQuestion));
    EXPECT_EQ(rig.file("circuit.sks"), kCircuitWithLine);  // saved first
    EXPECT_EQ(rig.editor.schematicFile, "plan.old");
    EXPECT_EQ(rig.editor.worksheetWidth, 992);
    EXPECT_EQ(rig.editor.worksheetHeight, 688);
    ASSERT_EQ(rig.editor.schematic.upperBound(), 9);
    EXPECT_EQ(rig.editor.schematic[9].kind, ElementKind::Junction);
    EXPECT_EQ(rig.platform.title(), "SKORVIN: plan.old");
    EXPECT_EQ(rig.file("skorvin.cfg"), configNaming("plan.old"));
    // The view origin is kept.
    EXPECT_EQ(rig.editor.viewX, 32);
    EXPECT_EQ(rig.editor.viewY, 16);
    EXPECT_TRUE(rig.cursorAt(400, 240));
}

TEST(Open, AMissingNameIsReportedOnAClearedWindowAndAskedOnce) {
    FileCommandRig rig;
    addLine(rig);
    rig.run(openSchematic, answer("nosuch"));
    EXPECT_TRUE(rig.statusShows("The file nosuch.sks could not be found."));
    EXPECT_EQ(rig.pixel(2, 100), kPaper);  // cleared, not redrawn
    EXPECT_EQ(rig.editor.schematicFile, "circuit.sks");
    EXPECT_EQ(rig.editor.schematic.upperBound(), 9);
    EXPECT_EQ(rig.file("circuit.sks"), kCircuitWithLine);
    EXPECT_FALSE(rig.exists("skorvin.cfg"));
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(Open, AnEmptyAnswerLeavesTheQuestionOnTheClearedWindow) {
    FileCommandRig rig;
    rig.run(openSchematic, answer(""));
    EXPECT_TRUE(rig.statusShows(kOpenFileQuestion));
    EXPECT_EQ(rig.pixel(2, 100), kPaper);
    EXPECT_EQ(rig.editor.schematicFile, "circuit.sks");
    EXPECT_FALSE(rig.exists("skorvin.cfg"));
}

TEST(Open, ANameThatOpensButCannotBeReadKeepsTheOpenSchematicAndItsName) {
    FileCommandRig rig;
    addLine(rig);
    std::filesystem::create_directory(rig.dir.path() / "folder.sks");
    rig.run(openSchematic, answer("folder"));
    EXPECT_TRUE(rig.statusShows(fileUnreadableMessage("folder.sks")));
    EXPECT_EQ(rig.editor.schematicFile, "circuit.sks");
    EXPECT_EQ(rig.platform.title(), "SKORVIN: circuit.sks");
    EXPECT_EQ(rig.editor.schematic.upperBound(), 9);
    EXPECT_FALSE(rig.exists("skorvin.cfg"));
}

// N and O go no further than the failed save: no question, the drawing and
// its name stay, nothing else is written.
TEST(SaveFirst, NewAndOpenStopWhenTheSaveFails) {
    for (void (*command)(Shell&) : {newSchematic, openSchematic}) {
        FileCommandRig rig;
        addLine(rig);
        rig.put("other.sks", kFrame1920x1200);
        std::filesystem::create_directory(rig.dir.path() / "circuit.sks");
        rig.run(command, answer("other"));
        EXPECT_TRUE(rig.statusShows(saveFailedMessage("circuit.sks", "Is a directory")));
        EXPECT_FALSE(rig.watch.sawStatus(kNewFileQuestion));
        EXPECT_FALSE(rig.watch.sawStatus(kOpenFileQuestion));
        EXPECT_EQ(rig.editor.schematicFile, "circuit.sks");
        EXPECT_EQ(rig.editor.schematic.upperBound(), 9);
        EXPECT_FALSE(rig.exists("skorvin.cfg"));
        EXPECT_TRUE(rig.cursorAt(400, 240));
        // The answer was never read.
        EXPECT_FALSE(rig.platform.scriptDone());
    }
}

// A named pipe is no file to open or to write over: O refuses it as a file
// that cannot be read, N and C take its name as taken, and none of them
// waits for a writer on the pipe.
struct PipeCase {
    const char* name;
    void (*command)(Shell&);
    std::vector<ScriptItem> answers;
    std::string message;
};
void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }
class ANamedPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(ANamedPipe, IsRefusedWithoutWaitingForIt) {
    const PipeCase& c = GetParam();
    FileCommandRig rig;
    addLine(rig);
    ASSERT_EQ(::mkfifo((rig.dir.path() / "pipe.sks").c_str(), 0600), 0);
    EXPECT_TRUE(testing::endsInChild([&] {
        rig.run(c.command, c.answers);
        return rig.watch.sawStatus(c.message) && rig.editor.schematicFile == "circuit.sks" &&
               rig.editor.schematic.upperBound() == 9;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ANamedPipe,
    ::testing::Values(PipeCase{"Open", openSchematic, answer("pipe"), fileUnreadableMessage("pipe.sks")},
                      PipeCase{"New", newSchematic, steps({answer("pipe"), answer("")}), fileExistsMessage("pipe.sks")},
                      PipeCase{"Copy", copySchematic, steps({answer("pipe"), answer("")}),
                               fileExistsMessage("pipe.sks")}),
    [](const ::testing::TestParamInfo<PipeCase>& info) { return std::string(info.param.name); });

// O of a schematic that another editor holds open tells so over the opened
// drawing; the lock of the schematic left goes, the other's stays.
TEST(Open, ASchematicOpenInAnotherEditorIsTold) {
    FileCommandRig rig;
    const pid_t other = ::fork();
    if (other == 0) {
        ::pause();
        ::_exit(0);
    }
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    rig.put("theirs.sks", kFrame1920x1200);
    rig.put(".theirs.sks.lock", std::to_string(other) + " " + host + "\n");
    takeLock(rig.editor, "circuit.sks");
    rig.run(openSchematic, answer("theirs"));
    EXPECT_TRUE(rig.statusShows(lockedElsewhereMessage("theirs.sks", LockHolder{other, host}).substr(0, 100)));
    EXPECT_EQ(rig.editor.schematicFile, "theirs.sks");
    EXPECT_FALSE(rig.exists(".circuit.sks.lock"));
    EXPECT_EQ(rig.file(".theirs.sks.lock"), std::to_string(other) + " " + host + "\n");
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
}

// N, C and O write the configuration, which names the schematic the next
// start opens: a configuration that cannot be written is told, with the
// reason, over what the command left.
struct ConfigFailCase {
    const char* name;
    void (*command)(Shell&);
    std::vector<ScriptItem> answers;
};
void PrintTo(const ConfigFailCase& c, std::ostream* os) { *os << c.name; }
class AConfigurationThatCannotBeWritten : public ::testing::TestWithParam<ConfigFailCase> {};

TEST_P(AConfigurationThatCannotBeWritten, IsToldWithTheReason) {
    FileCommandRig rig;
    rig.put("other.sks", kFrame1920x1200);
    std::filesystem::create_directory(rig.dir.path() / "skorvin.cfg");
    rig.run(GetParam().command, GetParam().answers);
    EXPECT_TRUE(rig.statusShows("The configuration could not be written to skorvin.cfg (Is a directory)! "))
        << testing::textAt(*rig.platform.frame(), 1, 1, 100);
}

INSTANTIATE_TEST_SUITE_P(Files, AConfigurationThatCannotBeWritten,
                         ::testing::Values(ConfigFailCase{"New", newSchematic, answer("fresh")},
                                           ConfigFailCase{"Copy", copySchematic, answer("fresh")},
                                           ConfigFailCase{"Open", openSchematic, answer("other")}),
                         [](const ::testing::TestParamInfo<ConfigFailCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace skorvin
