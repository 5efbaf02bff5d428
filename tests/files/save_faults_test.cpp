// Saves under real faults: failing system calls (the preloaded shim), a
// folder where no temporary file can be made, symbolic links that lead
// nowhere or in a circle, temporary files left by a killed save, and files
// that were not read successfully.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/files.h"
#include "storage/atomic_file.h"
#include "support/fault.h"
#include "support/files.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;

class SaveFaults : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return temp.file(name); }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Saves `bytes` to `name` in a process of its own with the shim's rules,
    // as the program saves its own files or (`how` "export") as an export.
    testing::ChildResult saveReporting(const std::string& name, const std::string& bytes, const std::string& rules,
                                       const std::string& how = "") const {
        std::vector<std::string> argv = {SKORVIN_SAVE_TOOL, path(name), bytes};
        if (!how.empty()) argv.push_back(how);
        return testing::runChild(argv, "", rules.empty() ? "none::0:EIO" : rules, SKORVIN_FAIL_SHIM);
    }
    int saveWithFaults(const std::string& name, const std::string& bytes, const std::string& rules) const {
        return saveReporting(name, bytes, rules).exitStatus;
    }
    testing::TempDir temp;
    const fs::path& dir = temp.path();
};

// --- failing system calls ------------------------------------------------------

struct CallFault {
    const char* name;
    const char* rules;    // the shim's SKORVIN_FAIL
    bool saved;           // the save reports success
    const char* content;  // what the file holds afterwards
    const char* told;     // what the save says: the reason of a failure, or "in place"
};
void PrintTo(const CallFault& c, std::ostream* os) { *os << c.name; }

class SaveUnderCallFaults : public SaveFaults, public ::testing::WithParamInterface<CallFault> {};

TEST_P(SaveUnderCallFaults, KeepTheOldFileOrWriteTheNewOneWhole) {
    const CallFault& c = GetParam();
    put("a.sks", "old bytes");
    const testing::ChildResult result = saveReporting("a.sks", "the new bytes", c.rules);
    EXPECT_EQ(result.exitStatus, c.saved ? 0 : 1);
    EXPECT_EQ(result.err, c.told);
    EXPECT_EQ(contents("a.sks"), c.content);
    EXPECT_EQ(names(), std::vector<std::string>{"a.sks"});  // no temporary file is left
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveUnderCallFaults,
    ::testing::Values(
        CallFault{"NoFault", "", true, "the new bytes", ""},
        CallFault{"DiskFullAtTheFirstWrite", "write::1+:ENOSPC", false, "old bytes", "No space left on device"},
        CallFault{"FsyncFails", "fsync::1:EIO", false, "old bytes", "Input/output error"},
        CallFault{"CloseOfTheTemporaryFileFails", "close:.skorvin-save-:1:EIO", false, "old bytes",
                  "Input/output error"},
        CallFault{"RenameFails", "rename::1:EXDEV", false, "old bytes", "Invalid cross-device link"},
        // A folder the user may not write to, holding a file the user may:
        // the file is written in place, the one way to save it there.
        CallFault{"NoTemporaryFileInTheFolder", "open:.skorvin-save-:1+:EACCES", true, "the new bytes", "in place"},
        CallFault{"NoTemporaryFileInTheFolderByItsRules", "open:.skorvin-save-:1+:EPERM", true, "the new bytes",
                  "in place"},
        // Any other reason would fail the write in place too, and tear it:
        // the save fails and the old file stays whole.
        CallFault{"NoTemporaryFileOnAFullDisk", "open:.skorvin-save-:1+:ENOSPC", false, "old bytes",
                  "No space left on device"},
        CallFault{"NoTemporaryFileOnAReadOnlyFileSystem", "open:.skorvin-save-:1+:EROFS", false, "old bytes",
                  "Read-only file system"},
        CallFault{"NoTemporaryFileOnAFailingDisk", "open:.skorvin-save-:1+:EIO", false, "old bytes",
                  "Input/output error"},
        // Written in place, then the flush fails: the old bytes are put back.
        CallFault{"InPlaceFlushFails", "open:.skorvin-save-:1+:EACCES;fsync::1:EIO", false, "old bytes",
                  "Input/output error"},
        CallFault{"InPlaceAndTheFileCannotBeOpenedEither", "open::1+:EACCES", false, "old bytes",
                  "Permission denied"}),
    [](const ::testing::TestParamInfo<CallFault>& info) { return std::string(info.param.name); });

TEST_F(SaveFaults, AnExportIsNeverWrittenInPlace) {
    put("a.png", "old image");
    const testing::ChildResult result = saveReporting("a.png", "new image", "open:.skorvin-save-:1+:EACCES", "export");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "Permission denied");
    EXPECT_EQ(contents("a.png"), "old image");
}

// After the rename the folder is flushed, so that the new name survives a
// power cut: the file first, then the rename, then its folder.
TEST_F(SaveFaults, TheFolderIsFlushedAfterTheRename) {
    put("a.sks", "old bytes");
    const std::string log = temp.file("calls.log");
    ::setenv("SKORVIN_CALL_LOG", log.c_str(), 1);
    const int status = saveWithFaults("a.sks", "new bytes", "");
    ::unsetenv("SKORVIN_CALL_LOG");
    ASSERT_EQ(status, 0);
    std::ifstream in(log);
    std::vector<std::string> calls;
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(dir.string());
        calls.push_back(line.substr(0, line.find(' ')) + " " +
                        (at == std::string::npos ? line : fs::path(line.substr(at)).lexically_relative(dir).string()));
    }
    ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0].rfind("fsync .skorvin-save-", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1], "rename a.sks");
    EXPECT_EQ(calls[2], "fsync .");
}

TEST_F(SaveFaults, InPlaceSaveOfANewFileThatFailsLeavesNoFile) {
    EXPECT_EQ(saveWithFaults("new.sks", "bytes", "open:.skorvin-save-:1+:EACCES;fsync::1+:EIO"), 1);
    EXPECT_TRUE(names().empty());
}

// --- symbolic links ----------------------------------------------------------

TEST_F(SaveFaults, ADanglingLinkIsFollowedAndItsTargetCreated) {
    fs::create_directory(dir / "work");
    fs::create_directory(dir / "store");
    fs::create_symlink("../store/amp.sks", dir / "work" / "amp.sks");  // relative, to a file not made yet
    ASSERT_TRUE(writeFileAtomically(path("work/amp.sks"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "work" / "amp.sks"));
    EXPECT_EQ(contents("store/amp.sks"), "new");
    // And through a chain of links to it, now that it exists.
    fs::create_symlink("work/amp.sks", dir / "chain.sks");
    ASSERT_TRUE(writeFileAtomically(path("chain.sks"), "newer"));
    EXPECT_TRUE(fs::is_symlink(dir / "chain.sks"));
    EXPECT_EQ(contents("store/amp.sks"), "newer");
}

TEST_F(SaveFaults, ALoopOfLinksIsRefusedAndKept) {
    fs::create_symlink("b.sks", dir / "a.sks");
    fs::create_symlink("a.sks", dir / "b.sks");
    EXPECT_FALSE(writeFileAtomically(path("a.sks"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "a.sks"));
    EXPECT_TRUE(fs::is_symlink(dir / "b.sks"));
    EXPECT_EQ(names(), (std::vector<std::string>{"a.sks", "b.sks"}));
}

// --- temporary files of saves that were cut short ----------------------------

pid_t deadPid() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST_F(SaveFaults, StaleTemporaryFilesOfEndedSavesAreRemovedAndOnlyThose) {
    const std::string dead = std::to_string(deadPid());
    const std::string running = std::to_string(::getppid());
    const std::string stale = ".skorvin-save-" + dead + "-0.tmp";
    const std::vector<std::string> kept = {
        ".skorvin-save-" + running + "-0.tmp",  // its process still runs
        ".skorvin-save-" + dead + "-1.tmp",     // too young: may be another machine's
        ".skorvin-save-" + dead + "-x.tmp",     // not our naming
        "x.skorvin-save-" + dead + "-0.tmp",
        ".skorvin-save-" + dead + "-0.tmp~",
    };
    put(stale, "cut short");
    for (const std::string& k : kept) put(k, "keep");
    fs::create_directory(dir / (".skorvin-save-" + dead + "-2.tmp"));  // not a file
    const struct timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    for (const std::string& n : {stale, kept[0], kept[2], kept[3], kept[4], ".skorvin-save-" + dead + "-2.tmp"})
        ASSERT_EQ(::utimensat(AT_FDCWD, path(n).c_str(), old, 0), 0) << n;

    ASSERT_TRUE(writeFileAtomically(path("a.sks"), "saved"));
    std::vector<std::string> expected = kept;
    expected.push_back(".skorvin-save-" + dead + "-2.tmp");
    expected.push_back("a.sks");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

// --- files that were not read successfully -------------------------------------

TEST_F(SaveFaults, AnUnreadFileIsKeptBesideItBeforeItCanBeOverwritten) {
    const std::string nul(512, '\0');  // declares no element: start-up does not take it
    put("damaged.sks", nul);
    const KeptCopy first = keepUnreadFile(path("damaged.sks"));
    EXPECT_EQ(first.result, KeptCopy::Kept);
    EXPECT_EQ(first.name, path("damaged.sks~"));
    EXPECT_EQ(contents("damaged.sks~"), nul);
    EXPECT_EQ(keptCopyMessage("damaged.sks", KeptCopy{KeptCopy::Kept, "damaged.sks~"}),
              "Could not read damaged.sks! Its old contents are kept in damaged.sks~. ");

    // The next run finds the same bytes: the copy is not made twice.
    EXPECT_EQ(keepUnreadFile(path("damaged.sks")).name, path("damaged.sks~"));
    // Other bytes never overwrite an earlier copy.
    put("damaged.sks", "1920,1200,0\r\n");
    const KeptCopy second = keepUnreadFile(path("damaged.sks"));
    EXPECT_EQ(second.name, path("damaged.sks~2"));
    EXPECT_EQ(contents("damaged.sks~"), nul);
    EXPECT_EQ(contents("damaged.sks~2"), "1920,1200,0\r\n");
}

TEST_F(SaveFaults, AFileNamedAsLongAsTheFolderAllowsIsKeptUnderAShortenedName) {
    const std::size_t longest = static_cast<std::size_t>(::pathconf(dir.c_str(), _PC_NAME_MAX));
    ASSERT_GT(longest, 8u);
    struct Case {
        std::string name;  // as long as the folder allows
        std::string copy;  // where its bytes are kept
    };
    const std::string stem(longest - 4, 's');
    const std::string tilde(longest - 1, 't');
    for (const Case& c : {Case{stem + ".sks", stem + ".sk~"},
                          // cut short for "~", the name would be the file's own
                          Case{tilde + "~", tilde.substr(0, longest - 2) + "~2"}}) {
        put(c.name, "1920,1200,0\r\n");
        const KeptCopy copy = keepUnreadFile(path(c.name));
        EXPECT_EQ(copy.result, KeptCopy::Kept) << c.name.size();
        EXPECT_EQ(copy.name, path(c.copy));
        EXPECT_EQ(contents(c.name), "1920,1200,0\r\n");
        EXPECT_EQ(contents(c.copy), "1920,1200,0\r\n");
        // Found again by the next save, not made twice.
        EXPECT_EQ(keepUnreadFile(path(c.name)).name, path(c.copy));
    }
    EXPECT_EQ(names().size(), 4u);
}

TEST_F(SaveFaults, NothingIsKeptOfAMissingOrEmptyFile) {
    EXPECT_EQ(keepUnreadFile(path("missing.sks")).result, KeptCopy::NothingToKeep);
    put("empty.sks", "");
    EXPECT_EQ(keepUnreadFile(path("empty.sks")).result, KeptCopy::NothingToKeep);
    EXPECT_EQ(names(), std::vector<std::string>{"empty.sks"});
    EXPECT_EQ(keptCopyMessage("empty.sks", KeptCopy{}), "");
}

TEST_F(SaveFaults, AFileThatCannotBeCopiedMustNotBeOverwritten) {
    fs::create_directory(dir / "folder.sks");  // exists, cannot be read as a file
    const KeptCopy copy = keepUnreadFile(path("folder.sks"));
    EXPECT_EQ(copy.result, KeptCopy::Failed);
    EXPECT_EQ(keptCopyMessage("folder.sks", copy), "Could not read folder.sks! It will not be overwritten. ");
}

// What a read leaves behind decides whether the next save keeps a copy:
// a schematic that declares fewer than the frame's 8 elements and does not
// read back as written, or a damaged library, is copied aside once, before
// the first write over it; a file read whole (a short one the program wrote
// itself too), an empty one and a missing one are written as they are.
struct UnreadCase {
    const char* name;
    bool library;
    bool exists;
    std::string bytes;
    bool kept;
};
void PrintTo(const UnreadCase& c, std::ostream* os) { *os << c.name; }

class UnreadSave : public SaveFaults, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(UnreadSave, KeepsTheOldBytesOnlyOfAFileNotReadWhole) {
    const UnreadCase& c = GetParam();
    const std::string file = c.library ? "parts.skl" : "a.sks";
    if (c.exists) put(file, c.bytes);
    Editor editor;
    editor.schematicFile = path("a.sks");
    editor.libraryFile = path("parts.skl");
    if (c.library) readLibrary(editor);
    else readSchematic(editor);

    std::string notice;
    ASSERT_TRUE(c.library ? saveLibraryFile(editor, &notice) : saveSchematicFile(editor, &notice));
    if (c.kept) {
        EXPECT_EQ(contents(file + "~"), c.bytes);
        EXPECT_EQ(notice, "Could not read " + path(file) + "! Its old contents are kept in " + path(file) + "~. ");
    } else {
        EXPECT_FALSE(fs::exists(path(file + "~")));
        EXPECT_EQ(notice, "");
    }
    // The file now holds what the program wrote: the next save is plain.
    notice.clear();
    ASSERT_TRUE(c.library ? saveLibraryFile(editor, &notice) : saveSchematicFile(editor, &notice));
    EXPECT_EQ(notice, "");
    EXPECT_TRUE(editor.unreadFiles.empty());
}

// A schematic file of `records` line records whose header declares
// `declared`, as the program writes it; `damage` (if given) changes the
// record of that index (0 first) into its own bytes.
std::string schematicOf(int declared, int records, int damaged = -1, const std::string& damage = "") {
    std::string bytes = "1920,1200," + std::to_string(declared) + "\r\n";
    for (int i = 0; i < records; ++i)
        bytes += i == damaged ? damage
                              : "\"l\"," + std::to_string(i * 16) + ",0," + std::to_string(i * 16) + ",64,0,0,0,\"\"\r\n";
    return bytes;
}

const UnreadCase kUnreadCases[] = {
    // Damaged files of every size, the frame's and above included.
    {"TenDeclaredOverEightyThree", false, true, schematicOf(10, 83), true},
    {"EightDeclaredOverNine", false, true, schematicOf(8, 9), true},
    {"AThousandDeclaredOverAThousandAndOne", false, true, schematicOf(1000, 1001), true},
    {"AStrayCommaInARecord", false, true, schematicOf(83, 83, 55, "\"l\",16,0,,16,64,0,0,0,\"\"\r\n"), true},
    {"ARecordAnItemShort", false, true, schematicOf(83, 83, 20, "\"l\",16,0,16,64,0,0,\"\"\r\n"), true},
    {"ANumberThatIsText", false, true, schematicOf(12, 12, 9, "\"l\",16,zero,16,64,0,0,0,\"\"\r\n"), true},
    {"ATextLongerThanAnItemHolds", false, true,
     schematicOf(9, 9, 8, "\"t\",16,0,16,64,0,0,0,\"" + std::string(5000, 'x') + "\"\r\n"), true},
    {"BytesAfterTheEndOfDataByte", false, true, schematicOf(8, 8) + "\x1a\"l\",1,2,3,4,0,0,0,\"\"\r\n", true},
    {"AHeaderThatIsText", false, true, "drawing\r\n" + schematicOf(8, 8).substr(13), true},
    {"AWholeFileOfAThousand", false, true, schematicOf(1000, 1000), false},
    {"AWholeFileEndingWithoutALineEnd", false, true, schematicOf(9, 9).substr(0, schematicOf(9, 9).size() - 2), false},
    {"ALibraryWithARecordPastItsCount", true, true,
     "1\r\n\"R\",\"resistor\",\"Passive\",32,16,1\r\n\"l\",0,0,8,8,0,0,0,\"\"\r\n\"l\",0,8,8,8,0,0,0,\"\"\r\n",
     true},
    {"ALibraryWithAStrayComma", true, true, "1\r\n\"R\",\"resistor\",,\"Passive\",32,16,0\r\n", true},
    {"NulBytes", false, true, std::string(512, '\0'), true},
    {"FewerThanTheFrame", false, true, "1920,1200,2\r\n\"l\",0,0,8,8,0,0,0,\"\"\r\n", true},
    // the header hides a record: writing what was read would lose it
    {"MoreRecordsThanDeclared", false, true,
     "1920,1200,1\r\n\"l\",0,0,8,8,0,0,0,\"\"\r\n\"j\",8,8,0,0,0,0,0,\"\"\r\n", true},
    // what a quit with nothing drawn writes, and a small drawing without its frame
    {"NoElementsAsWritten", false, true, "1920,1200,0\r\n", false},
    {"ADrawingShorterThanTheFrameAsWritten", false, true,
     "640,480,2\r\n\"l\",0,0,8,8,0,0,0,\"\"\r\n\"a\",8,8,0,0,0,1.570796,16,\"\"\r\n", false},
    {"AWholeFrame", false, true, "1920,1200,8\r\n" + [] {
         std::string lines;
         for (int i = 0; i < 8; ++i) lines += "\"l\",0,0,8,8,0,0,0,\"\"\r\n";
         return lines;
     }(), false},
    {"AnEmptySchematic", false, true, "", false},
    {"AMissingSchematic", false, false, "", false},
    {"ADamagedLibrary", true, true, "3\r\n\"R\",\"resistor\",\"Passive\",32,16,1\r\n", true},
    {"AWholeLibrary", true, true, "1\r\n\"R\",\"resistor\",\"Passive\",32,16,0\r\n", false},
};
INSTANTIATE_TEST_SUITE_P(Reads, UnreadSave, ::testing::ValuesIn(kUnreadCases),
                         [](const ::testing::TestParamInfo<UnreadCase>& info) { return std::string(info.param.name); });

TEST_F(SaveFaults, AnUnreadFileWhoseBytesCannotBeKeptIsNotWrittenOver) {
    put("a.sks", std::string(64, '\0'));
    Editor editor;
    editor.schematicFile = path("a.sks");
    readSchematic(editor);
    // Every name a copy could take is held by other bytes already.
    for (int n = 1; n <= 9; ++n) put("a.sks~" + (n == 1 ? std::string() : std::to_string(n)), "other");
    std::string notice;
    EXPECT_FALSE(saveSchematicFile(editor, &notice));
    EXPECT_EQ(notice, "Could not read " + path("a.sks") + "! It will not be overwritten. ");
    EXPECT_EQ(contents("a.sks"), std::string(64, '\0'));
}

// --- the previous version ---------------------------------------------------

// The first write over a file in a run keeps its bytes in NAME.bak; later
// writes of the same run leave that copy, and the next run replaces it.
TEST_F(SaveFaults, TheFirstWriteOfARunKeepsThePreviousVersion) {
    put("a.sks", "version 1");
    Editor run;
    std::string notice;
    ASSERT_TRUE(saveFile(run, path("a.sks"), "version 2", &notice));
    EXPECT_EQ(notice, "");
    EXPECT_EQ(contents("a.sks.bak"), "version 1");
    ASSERT_TRUE(saveFile(run, path("a.sks"), "version 3", &notice));
    EXPECT_EQ(contents("a.sks.bak"), "version 1");
    Editor next;
    ASSERT_TRUE(saveFile(next, path("a.sks"), "version 4", &notice));
    EXPECT_EQ(contents("a.sks.bak"), "version 3");
    EXPECT_EQ(contents("a.sks"), "version 4");
    EXPECT_EQ(names(), (std::vector<std::string>{"a.sks", "a.sks.bak"}));
}

TEST_F(SaveFaults, NoPreviousVersionIsKeptOfAMissingOrEmptyFile) {
    put("empty.sks", "");
    Editor run;
    ASSERT_TRUE(saveFile(run, path("new.sks"), "bytes"));
    ASSERT_TRUE(saveFile(run, path("empty.sks"), "bytes"));
    EXPECT_EQ(names(), (std::vector<std::string>{"empty.sks", "new.sks"}));
}

// A file not read whole keeps its copy under NAME~ (never overwritten) and
// its previous version under NAME.bak: both survive, earlier copies too.
TEST_F(SaveFaults, TheCopyOfAnUnreadFileAndThePreviousVersionBothSurvive) {
    put("a.sks", std::string(64, '\0'));
    put("a.sks~", "an earlier copy");
    Editor editor;
    editor.schematicFile = path("a.sks");
    readSchematic(editor);
    std::string notice;
    ASSERT_TRUE(saveSchematicFile(editor, &notice));
    EXPECT_EQ(contents("a.sks~"), "an earlier copy");
    EXPECT_EQ(contents("a.sks~2"), std::string(64, '\0'));
    EXPECT_EQ(contents("a.sks.bak"), std::string(64, '\0'));
    // The next run's previous version replaces only NAME.bak.
    Editor next;
    next.schematicFile = path("a.sks");
    readSchematic(next);
    ASSERT_TRUE(saveSchematicFile(next, &notice));
    EXPECT_EQ(contents("a.sks.bak"), encodeSchematic(editor));
    EXPECT_EQ(contents("a.sks~"), "an earlier copy");
    EXPECT_EQ(contents("a.sks~2"), std::string(64, '\0'));
}

// A previous version that cannot be kept is reported, and the file is not
// written: a link where the copy goes (it could lead anywhere), a copy that
// the disk refuses.
TEST_F(SaveFaults, APreviousVersionThatCannotBeKeptStopsTheSave) {
    put("a.sks", "old");
    put("elsewhere", "not ours");
    fs::create_symlink("elsewhere", dir / "a.sks.bak");
    Editor run;
    std::string notice;
    SaveReport report;
    EXPECT_FALSE(saveFile(run, path("a.sks"), "new", &notice, &report));
    EXPECT_EQ(notice, previousVersionFailedMessage(path("a.sks"), saveFailureReason(report)));
    EXPECT_EQ(notice.rfind("The previous version of " + path("a.sks") + " could not be kept in " +
                               path("a.sks.bak") + " (",
                           0),
              0u)
        << notice;
    EXPECT_EQ(contents("a.sks"), "old");
    EXPECT_EQ(contents("elsewhere"), "not ours");
    EXPECT_TRUE(fs::is_symlink(dir / "a.sks.bak"));
}

TEST_F(SaveFaults, APreviousVersionTheDiskRefusesStopsTheSaveWithTheReason) {
    put("a.sks", "old bytes");
    const testing::ChildResult result = saveReporting("a.sks", "new bytes", "rename:.bak:1:ENOSPC", "first");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "No space left on device");
    EXPECT_EQ(contents("a.sks"), "old bytes");
    EXPECT_EQ(names(), std::vector<std::string>{"a.sks"});
    // Without the fault the same first save keeps it and writes.
    EXPECT_EQ(saveReporting("a.sks", "new bytes", "", "first").exitStatus, 0);
    EXPECT_EQ(contents("a.sks.bak"), "old bytes");
    EXPECT_EQ(contents("a.sks"), "new bytes");
}

TEST_F(SaveFaults, APreviousVersionOfANameAsLongAsTheFolderAllowsIsCutShort) {
    const std::size_t longest = static_cast<std::size_t>(::pathconf(dir.c_str(), _PC_NAME_MAX));
    const std::string name(longest, 'n');
    put(name, "old");
    Editor run;
    ASSERT_TRUE(saveFile(run, path(name), "new"));
    EXPECT_EQ(contents(name.substr(0, longest - 4) + ".bak"), "old");
}

TEST(UnsavedFilesReport, NamesEveryFileThatCouldNotBeWritten) {
    EXPECT_EQ(unsavedFilesReport({}), "");
    EXPECT_EQ(unsavedFilesReport({"skorvinlib.skl", "amp.sks"}), "skorvin: could not write skorvinlib.skl, amp.sks\n");
}

}  // namespace
}  // namespace skorvin
