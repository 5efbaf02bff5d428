// The autosave and the recovery: unsaved work is kept beside the files
// within 30 seconds of a change, never over them, offered back at the next
// start when the run did not end cleanly, and removed at a clean end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "app/autosave.h"
#include "files/autosave.h"
#include "files/files.h"
#include "journey.h"
#include "support/fault.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;

// A junction placed at the cursor: one change.
std::vector<ScriptItem> aJunction() { return {key('j'), key(keys::Enter), key(keys::Escape)}; }

// The idle waits of the given number of seconds (each wait is 100 ms).
ScriptItem seconds(int n) { return idle(n * 10); }

// The schematic of the frame with `junctions` junctions after it.
std::string withJunctions(int junctions) {
    Editor editor;
    decodeSchematic(kFrameSchematic, editor);
    for (int i = 0; i < junctions; ++i) {
        Element& e = editor.schematic.append();
        e.kind = ElementKind::Junction;
        e.x1 = e.y1 = 16 * (i + 1);
    }
    return encodeSchematic(editor);
}

// Makes the file older than anything written after it.
void age(const std::string& path) {
    const struct timespec old[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), old, 0);
}

TEST(Autosave, UnsavedWorkIsKeptBesideTheFileWithinThirtySecondsAndGoesAtACleanEnd) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    bool keptInTime = false;
    std::vector<ScriptItem> keys = aJunction();
    keys.push_back(seconds(29));
    keys.push_back(together({idle(), key('s')}));  // looked at just before the S
    keys.push_back(idle());
    keys.push_back(key('q'));
    j.watch.onWait = [&](const Image&) {
        if (!keptInTime && j.exists("testcircuit.sks.autosave") && j.platform.elapsedMilliseconds() <= 30000 + 500)
            keptInTime = j.file("testcircuit.sks.autosave") != kFrameSchematic &&
                         j.file("testcircuit.sks") == kFrameSchematic;
    };
    EXPECT_EQ(j.run("", keys), 0);
    EXPECT_TRUE(keptInTime);  // never over the real file
    EXPECT_FALSE(j.exists("testcircuit.sks.autosave"));
    EXPECT_FALSE(j.exists("skorvinlib.skl.autosave"));
}

TEST(Autosave, AnIdleRunWithNothingChangedWritesNone) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    bool any = false;
    j.watch.onWait = [&](const Image&) { any = any || j.exists("testcircuit.sks.autosave"); };
    EXPECT_EQ(j.run("", {key(keys::Right), seconds(40), key('q')}), 0);
    EXPECT_FALSE(any);
}

// A run that ends without saving (the second Q after a save it was told not
// to make) leaves its work in the autosave, and the next start offers it.
TEST(Autosave, AnEndWithoutSavingKeepsTheWorkAndTheNextStartOffersIt) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    // Another editor saves the schematic while this one draws; this one's Q
    // is told not to write over it, and the second Q quits.
    bool written = false;
    j.watch.onStatus = [&](const std::string& status) {
        if (written || status.rfind("Add junctions", 0) != 0) return;
        written = true;
        j.put("testcircuit.sks", withJunctions(5));
    };
    std::vector<ScriptItem> keys = aJunction();
    keys.insert(keys.end(), {idle(), key('q'), key('n'), idle(), key('q')});
    EXPECT_EQ(j.run("", keys), kExitSaveFailed);
    EXPECT_EQ(j.file("testcircuit.sks"), withJunctions(5));
    ASSERT_TRUE(j.exists("testcircuit.sks.autosave"));
    const std::string unsaved = j.file("testcircuit.sks.autosave");
    EXPECT_NE(unsaved, withJunctions(5));
    EXPECT_NE(unsaved, kFrameSchematic);

    Journey next;
    next.put("testcircuit.sks", withJunctions(5));
    age((next.dir.path() / "testcircuit.sks").string());
    next.put("testcircuit.sks.autosave", unsaved);
    EXPECT_EQ(next.run("", {key('y'), idle(), key('q')}), 0);
    EXPECT_TRUE(next.watch.sawStatus(kRecoverQuestion));
    EXPECT_EQ(next.file("testcircuit.sks"), unsaved);
}

struct RecoveryCase {
    const char* name;
    char answer;
};
void PrintTo(const RecoveryCase& c, std::ostream* os) { *os << c.name; }
class Recovery : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(Recovery, IsOfferedWhenAnAutosaveIsNewerThanItsFile) {
    const bool yes = GetParam().answer == 'y';
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    j.put("skorvinlib.skl", "0\r\n");
    age((j.dir.path() / "testcircuit.sks").string());
    age((j.dir.path() / "skorvinlib.skl").string());
    j.put("testcircuit.sks.autosave", withJunctions(2));
    j.put("skorvinlib.skl.autosave", "1\r\n\"X\",\"unsaved part\",\"\",0,0,0\r\n");
    EXPECT_EQ(j.run("", {key(GetParam().answer), idle(), key('q')}), 0);
    EXPECT_TRUE(j.watch.sawStatus(kRecoverQuestion));
    EXPECT_TRUE(j.watch.sawOnRow2(recoveryListMessage("testcircuit.sks.autosave, skorvinlib.skl.autosave")));
    EXPECT_EQ(j.file("testcircuit.sks"), yes ? withJunctions(2) : std::string(kFrameSchematic));
    EXPECT_EQ(j.file("skorvinlib.skl"), yes ? "1\r\n\"X\",\"unsaved part\",\"\",0,0,0\r\n" : "0\r\n");
    // A clean end: no autosave is left.
    EXPECT_FALSE(j.exists("testcircuit.sks.autosave"));
    EXPECT_FALSE(j.exists("skorvinlib.skl.autosave"));
}

INSTANTIATE_TEST_SUITE_P(Journeys, Recovery,
                         ::testing::Values(RecoveryCase{"Yes", 'y'}, RecoveryCase{"No", 'n'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recovery, AnAutosaveOlderThanItsFileIsNotOffered) {
    Journey j;
    j.put("testcircuit.sks.autosave", withJunctions(1));
    age((j.dir.path() / "testcircuit.sks.autosave").string());
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {idle(), key('q')}), 0);
    EXPECT_FALSE(j.watch.sawStatus(kRecoverQuestion));
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
}

TEST(Recovery, UnansweredAtATerminationRequestTheAutosaveIsLeftForTheNextStart) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    age((j.dir.path() / "testcircuit.sks").string());
    j.put("testcircuit.sks.autosave", withJunctions(3));
    EXPECT_EQ(j.run("", {idle(), terminate()}), 0);
    EXPECT_EQ(j.file("testcircuit.sks.autosave"), withJunctions(3));
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
}

// A kill at every call of an autosave leaves the file untouched and an
// autosave that is whole, the one before or the new one; the next start
// recovers it.
struct KillCase {
    const char* name;
    const char* rules;
    bool newOne;  // the new autosave is in place
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }
class AKilledAutosave : public ::testing::TestWithParam<KillCase> {};

TEST_P(AKilledAutosave, LeavesAWholeOneThatTheNextStartRecovers) {
    const KillCase& c = GetParam();
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    age((j.dir.path() / "testcircuit.sks").string());
    j.put("testcircuit.sks.autosave", withJunctions(1));
    const testing::ChildResult killed = testing::runChild(
        {SKORVIN_SAVE_TOOL, "testcircuit.sks", withJunctions(2), "autosave"}, j.dir.path().string(), c.rules,
        SKORVIN_FAIL_SHIM);
    EXPECT_EQ(killed.exitStatus, c.rules[0] ? -1 : 0);  // killed, or not at all
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
    const std::string expected = withJunctions(c.newOne ? 2 : 1);
    EXPECT_EQ(j.file("testcircuit.sks.autosave"), expected);
    EXPECT_EQ(j.run("", {key('y'), idle(), key('q')}), 0);
    EXPECT_TRUE(j.watch.sawStatus(kRecoverQuestion));
    EXPECT_EQ(j.file("testcircuit.sks"), expected);
    EXPECT_FALSE(j.exists("testcircuit.sks.autosave"));
}

INSTANTIATE_TEST_SUITE_P(
    Kills, AKilledAutosave,
    ::testing::Values(KillCase{"BeforeTheTemporaryFileIsMade", "open:.skorvin-save-:1:KILL", false},
                      KillCase{"AtTheFirstWrite", "write:.skorvin-save-:1:KILL", false},
                      KillCase{"AtTheFlush", "fsync:.skorvin-save-:1:KILL", false},
                      KillCase{"AtTheClose", "close:.skorvin-save-:1:KILL", false},
                      KillCase{"AtTheRename", "rename::1:KILL", false},
                      KillCase{"AtTheFlushOfTheFolder", "fsync::2:KILL", true},
                      KillCase{"NotAtAll", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skorvin
