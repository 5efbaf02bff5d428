// Locks beside the open files, and the stamp that tells a save whether
// another editor wrote the file since this one read it.
#include "files/locks.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "files/files.h"
#include "support/files.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;

std::string host() {
    char name[HOST_NAME_MAX + 1] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// A process that lives until the end of the test: another editor.
struct OtherProcess {
    pid_t pid = ::fork();
    OtherProcess() {
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~OtherProcess() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

pid_t endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

TEST(Locks, TheLockNamesThisProcessAndHostAndGoesAtRelease) {
    testing::TempDir dir;
    const std::string file = dir.file("a.sks");
    EXPECT_EQ(lockFileName(file), dir.file(".a.sks.lock"));
    EXPECT_EQ(lockFileName("a.sks"), ".a.sks.lock");
    Editor editor;
    EXPECT_FALSE(takeLock(editor, file).heldElsewhere);
    EXPECT_EQ(testing::readFile(dir.file(".a.sks.lock")), std::to_string(::getpid()) + " " + host() + "\n");
    // Taking it again is no conflict with oneself.
    EXPECT_FALSE(takeLock(editor, file).heldElsewhere);
    releaseAllLocks(editor);
    EXPECT_FALSE(fs::exists(dir.file(".a.sks.lock")));
}

struct HolderCase {
    const char* name;
    bool alive;        // a running process of this host holds it
    bool otherHost;    // the lock names another host
    const char* text;  // else: these bytes are the lock (when not empty)
    bool heldElsewhere;
};
void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }
class ALockFound : public ::testing::TestWithParam<HolderCase> {};

TEST_P(ALockFound, IsBelievedOnlyWhileItsEditorCanStillRun) {
    const HolderCase& c = GetParam();
    testing::TempDir dir;
    OtherProcess other;
    const pid_t pid = c.alive ? other.pid : endedProcess();
    const std::string lock = *c.text ? std::string(c.text)
                                     : std::to_string(pid) + " " + (c.otherHost ? "far-away-host" : host()) + "\n";
    testing::writeFile(dir.file(".a.sks.lock"), lock);
    Editor editor;
    const LockResult result = takeLock(editor, dir.file("a.sks"));
    EXPECT_EQ(result.heldElsewhere, c.heldElsewhere);
    if (c.heldElsewhere) {
        EXPECT_EQ(result.holder.pid, pid);
        EXPECT_EQ(testing::readFile(dir.file(".a.sks.lock")), lock);  // left as it is
        // Releasing what this run does not hold leaves it too.
        releaseAllLocks(editor);
        EXPECT_EQ(testing::readFile(dir.file(".a.sks.lock")), lock);
    } else {
        EXPECT_EQ(testing::readFile(dir.file(".a.sks.lock")), std::to_string(::getpid()) + " " + host() + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, ALockFound,
                         ::testing::Values(HolderCase{"OfARunningEditor", true, false, "", true},
                                           HolderCase{"OfAnEndedEditor", false, false, "", false},
                                           HolderCase{"OfAnotherHost", false, true, "", true},
                                           HolderCase{"ThatIsNoLock", false, false, "garbage", false},
                                           HolderCase{"ThatIsEmpty", false, false, "\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Locks, TheMessageNamesTheOtherEditor) {
    EXPECT_EQ(lockedElsewhereMessage("a.sks", LockHolder{42, "box"}),
              "a.sks is open in another editor (process 42 on box)! Saves ask first. ");
}

// Another editor writes the file after this one read it: the save refuses
// to write over it until the stamp is taken anew (the user said yes).
TEST(Stamps, ASaveDoesNotWriteOverAFileWrittenSinceItWasRead) {
    testing::TempDir dir;
    Editor first, second;
    first.libraryFile = second.libraryFile = dir.file("parts.skl");
    testing::writeFile(first.libraryFile, "0\r\n");
    readLibrary(first);
    readLibrary(second);
    first.library.append().handle = "R";
    ASSERT_TRUE(saveLibraryFile(first));
    EXPECT_FALSE(changedOnDisk(first, first.libraryFile));
    EXPECT_TRUE(changedOnDisk(second, second.libraryFile));
    SaveReport report;
    EXPECT_FALSE(saveLibraryFile(second, nullptr, &report));
    EXPECT_TRUE(report.changed);
    EXPECT_EQ(saveFailureReason(report), kChangedOnDiskReason);
    EXPECT_EQ(testing::readFile(first.libraryFile), encodeLibrary(first.library));
    // Told to write over it, it does.
    noteStamp(second, second.libraryFile);
    EXPECT_TRUE(saveLibraryFile(second));
    EXPECT_EQ(testing::readFile(first.libraryFile), encodeLibrary(second.library));
}

TEST(Stamps, AFileMadeByAnotherEditorSinceItWasFoundMissingCounts) {
    testing::TempDir dir;
    Editor editor;
    editor.schematicFile = dir.file("new.sks");
    readSchematic(editor);
    EXPECT_FALSE(changedOnDisk(editor, editor.schematicFile));
    testing::writeFile(editor.schematicFile, "1920,1200,0\r\n");
    EXPECT_TRUE(changedOnDisk(editor, editor.schematicFile));
    EXPECT_FALSE(saveSchematicFile(editor));
    // A name never read or written is not checked.
    EXPECT_FALSE(changedOnDisk(editor, dir.file("other.sks")));
}

}  // namespace
}  // namespace skorvin
