// Two editors on one folder: the first holds the locks of the schematic and
// the library and saves while the second is open. The second is told at
// start, and its Q asks before writing over what the first saved.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "files/files.h"
#include "files/locks.h"
#include "journey.h"
#include "shell/confirm.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;

std::string host() {
    char name[HOST_NAME_MAX + 1] = {};
    ::gethostname(name, sizeof name - 1);
    return name;
}

// The first editor's process: it runs until the test ends.
struct FirstEditor {
    pid_t pid = ::fork();
    FirstEditor() {
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~FirstEditor() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

struct AnswerCase {
    const char* name;
    char answer;  // to the question about the library the first editor saved
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
class TwoEditorsOnOneFolder : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TwoEditorsOnOneFolder, TheSecondIsWarnedAndAsksBeforeWritingOverTheFirstsSave) {
    const bool overwrite = GetParam().answer == 'y';
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    j.put("skorvinlib.skl", "0\r\n");
    FirstEditor first;
    const std::string holder = std::to_string(first.pid) + " " + host() + "\n";
    j.put(".testcircuit.sks.lock", holder);
    j.put(".skorvinlib.skl.lock", holder);

    // While the second editor draws, the first saves its library with a new
    // part in it.
    Editor firstEditor;
    std::string firstLibrary;
    bool saved = false;
    std::string row3AtStart;
    j.watch.onStatus = [&](const std::string& status) {
        if (status.rfind("If you have no idea", 0) == 0 && row3AtStart.empty())
            row3AtStart = testing::textAt(*j.platform.frame(), 3, 1, 100);
        if (saved || status.rfind("Add junctions", 0) != 0) return;
        saved = true;
        readLibrary(firstEditor);
        LibraryPart& part = firstEditor.library.append();
        part.handle = "NEW";
        part.name = "made by the first editor";
        firstEditor.previousVersionsKept.push_back(firstEditor.libraryFile);
        ASSERT_TRUE(saveLibraryFile(firstEditor));
        firstLibrary = j.file("skorvinlib.skl");
    };
    std::vector<ScriptItem> keys = {key('j'), key(keys::Enter), key(keys::Escape), idle(), key('q'),
                                    key(GetParam().answer)};
    if (!overwrite) keys.insert(keys.end(), {idle(), key('q')});
    EXPECT_EQ(j.run("", keys), overwrite ? 0 : kExitSaveFailed);
    ASSERT_TRUE(saved);

    // Told at start, below the hint, one file a row (as far as the 100
    // columns of the window go).
    EXPECT_TRUE(j.watch.sawOnRow2(lockedElsewhereMessage("skorvinlib.skl", LockHolder{first.pid, host()}).substr(0, 100)))
        << ::testing::PrintToString(j.watch.secondRows);
    EXPECT_EQ(row3AtStart.rfind(lockedElsewhereMessage("testcircuit.sks", LockHolder{first.pid, host()}).substr(0, 60),
                                0),
              0u)
        << row3AtStart;
    // Asked at Q about the library only: the schematic is as it was read.
    EXPECT_TRUE(j.watch.sawStatus(kChangedOnDiskQuestion));
    EXPECT_TRUE(j.watch.sawOnRow2("skorvinlib.skl "));
    EXPECT_FALSE(j.watch.sawOnRow2("testcircuit.sks "));
    if (overwrite) {
        EXPECT_EQ(j.file("skorvinlib.skl"), "0\r\n");
    } else {
        EXPECT_EQ(j.file("skorvinlib.skl"), firstLibrary);
        EXPECT_TRUE(j.watch.sawStatus(std::string("Could not write skorvinlib.skl (") + kChangedOnDiskReason + ")"));
    }
    EXPECT_NE(j.file("testcircuit.sks"), kFrameSchematic);  // the junction was saved
    // The first editor's locks are its own: the second leaves them.
    EXPECT_EQ(j.file(".testcircuit.sks.lock"), holder);
    EXPECT_EQ(j.file(".skorvinlib.skl.lock"), holder);
}

INSTANTIATE_TEST_SUITE_P(Journeys, TwoEditorsOnOneFolder,
                         ::testing::Values(AnswerCase{"KeepTheFirstsSave", 'n'}, AnswerCase{"WriteOverIt", 'y'}),
                         [](const auto& info) { return std::string(info.param.name); });

// Alone, the editor takes both locks at start and removes them at its end.
TEST(Locks, ARunHoldsTheLocksOfItsFilesAndRemovesThemAtItsEnd) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    bool seen = false;
    j.watch.onStatus = [&](const std::string&) {
        seen = seen || (j.exists(".testcircuit.sks.lock") && j.exists(".skorvinlib.skl.lock"));
    };
    EXPECT_EQ(j.run("", {idle(), key('q')}), 0);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(j.exists(".testcircuit.sks.lock"));
    EXPECT_FALSE(j.exists(".skorvinlib.skl.lock"));
}

}  // namespace
}  // namespace skorvin
