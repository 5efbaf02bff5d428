// Command-loop journeys: keys that do nothing, the cursor keys, clicks,
// letters without a command, quit and its failures, termination.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "app/commands.h"
#include "journey.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;
using testing::kHint;

// The same key `count` times.
ScriptItem repeated(int32_t code, int count) {
    std::vector<ScriptStep> steps;
    for (int i = 0; i < count; ++i) steps.push_back(key(code).steps.front());
    return ScriptItem(steps);
}

bool rowShowsPrefix(const std::string& row, const std::string& text) { return row.compare(0, text.size(), text) == 0; }

TEST(CommandLoop, F1HomeDeleteAndTheCloseButtonDoNothing) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key(keys::F1), key(keys::Home), key(keys::Delete), key(keys::CloseButton), idle(),
                         key('q')}),
              0);
    // No redraw happened: the hint stayed on the status line until q.
    ASSERT_FALSE(j.watch.statuses.empty());
    EXPECT_EQ(j.watch.statuses.back().compare(0, sizeof kHint - 1, kHint), 0) << j.watch.statuses.back();
    EXPECT_EQ(j.editor.cmdKey, "Q");
    EXPECT_TRUE(j.platform.scriptDone());
}

TEST(CommandLoop, LettersWithoutACommandAndEnterRedraw) {
    for (int32_t k : {int32_t{'y'}, int32_t{'Y'}, int32_t{'1'}, keys::Enter, keys::Escape}) {
        Journey j;
        j.put("testcircuit.sks", kFrameSchematic);
        EXPECT_EQ(j.run("", {key(k), idle(), key('q')}), 0);
        // The redraw cleared the hint.
        EXPECT_FALSE(j.watch.statuses.back().compare(0, sizeof kHint - 1, kHint) == 0) << k;
    }
}

TEST(CommandLoop, TheCommandKeyIsUpperCased) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    j.platform.append(key('g'));
    j.platform.append(terminate());
    EXPECT_EQ(j.run("", {}), 0);
    EXPECT_EQ(j.editor.cmdKey, "G");
}

TEST(CommandLoop, CursorKeysMoveTheSpriteAndScrollRedraws) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key(keys::Right), key(keys::Down), idle(), key(keys::CtrlRight), key(keys::CtrlRight),
                         key(keys::CtrlRight), idle(), key('q')}),
              0);
    // Right and Down moved the cursor without a redraw (the hint stayed);
    // the third Ctrl+Right scrolled, which redrew.
    EXPECT_TRUE(j.watch.sawStatus(kHint));
    EXPECT_EQ(j.editor.cursorX, 736);
    EXPECT_EQ(j.editor.cursorY, 256);
    EXPECT_EQ(j.editor.viewX, 160);
    EXPECT_FALSE(j.editor.scrolled);
    EXPECT_EQ(j.platform.framePixel(736, 236), kPreview);
}

TEST(CommandLoop, AClickSnapsTheCursorAndRedrawsLikeEnter) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {click(107, 248), idle(), key('q')}), 0);
    EXPECT_EQ(j.editor.cursorX, 112);
    EXPECT_EQ(j.editor.cursorY, 256);
    EXPECT_EQ(j.platform.framePixel(112, 236), kPreview);
    EXPECT_EQ(j.platform.framePixel(300, 2), kInk);  // the frame's top line
    EXPECT_FALSE(j.watch.statuses.back().compare(0, sizeof kHint - 1, kHint) == 0);
}

TEST(Quit, AFailedSaveIsShownAndASecondQQuitsWithoutTryingAgain) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    std::filesystem::create_directory(j.dir.path() / "skorvin.cfg");  // cannot be replaced by a file
    EXPECT_EQ(j.run("", {key('q'), idle(), key('q')}), kExitSaveFailed);
    // Only the file that failed is named; the others were written.
    EXPECT_TRUE(
        j.watch.sawStatus("Could not write skorvin.cfg (Is a directory)! The other files were saved. Press Q again to quit. "));
    EXPECT_EQ(j.file("skorvinlib.skl"), "0\r\n");
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
    EXPECT_TRUE(j.platform.scriptDone());
    // Ending unsaved, it names the file on the terminal too.
    EXPECT_EQ(j.err.str(), "skorvin: could not write skorvin.cfg (Is a directory)\n");
}

TEST(Quit, WhenNoFileCouldBeWrittenTheMessageSaysSo) {
    Journey j;
    // Directories cannot be read as files nor replaced by them; a library
    // that cannot be read is not written at all.
    for (const char* name : {"testcircuit.sks", "skorvinlib.skl", "skorvin.cfg"})
        std::filesystem::create_directory(j.dir.path() / name);
    EXPECT_EQ(j.run("", {key('q'), idle(), key('q')}), kExitSaveFailed);
    EXPECT_TRUE(
        // (the rest of the message is past the 100 columns of the window)
        j.watch.sawStatus("Could not write testcircuit.sks (Is a directory), skorvin.cfg (Is a directory)! Press Q again"))
        << ::testing::PrintToString(j.watch.statuses);
}

struct DisarmCase {
    const char* name;
    ScriptItem between;  // typed after the failed Q
    bool redraws;        // it takes the message away and disarms the next Q
};

void PrintTo(const DisarmCase& c, std::ostream* os) { *os << c.name; }

class AfterAFailedSave : public ::testing::TestWithParam<DisarmCase> {};

// The message and the armed Q go together: a key that leaves the message on
// the screen leaves the next Q armed; a key that redraws takes both away, so
// the next Q tries to save again.
TEST_P(AfterAFailedSave, TheSecondQIsArmedExactlyWhileTheMessageIsShown) {
    const DisarmCase& c = GetParam();
    const std::string message = "Could not write skorvin.cfg (Is a directory)! The other files were saved. Press Q again to quit. ";
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    std::filesystem::create_directory(j.dir.path() / "skorvin.cfg");
    EXPECT_EQ(j.run("", {key('q'), idle(), c.between, idle(), key('q'), idle(), key('Q')}), kExitSaveFailed);
    // How often the message appeared on the status line: once more after
    // every redraw that had taken it away.
    const auto shown = std::count_if(j.watch.statuses.begin(), j.watch.statuses.end(),
                                     [&](const std::string& r) { return rowShowsPrefix(r, message); });
    if (c.redraws) {
        // The second q tried again (and failed again): only the Q after it ended.
        EXPECT_EQ(shown, 2);
        EXPECT_TRUE(j.platform.scriptDone());
    } else {
        // The message stayed until the second q, which ended the program;
        // the last Q was never read.
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(rowShowsPrefix(j.watch.statuses.back(), message)) << j.watch.statuses.back();
        EXPECT_FALSE(j.platform.scriptDone());
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, AfterAFailedSave,
                         ::testing::Values(DisarmCase{"ACursorMoveKeepsBoth", key(keys::Right), false},
                                           DisarmCase{"AFunctionKeyKeepsBoth", key(keys::F1), false},
                                           DisarmCase{"ALetterRedrawsAndDisarms", key('y'), true},
                                           DisarmCase{"EnterRedrawsAndDisarms", key(keys::Enter), true},
                                           DisarmCase{"AScrollRedrawsAndDisarms", repeated(keys::CtrlRight, 3), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Termination, SavesAsQDoesAndEnds) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    j.put("skorvin.cfg", "\"testcircuit.sks\"\r\n\"skorvinlib.skl\"\r\n816,480\r\n");
    EXPECT_EQ(j.run("", {key(keys::Right), idle(), terminate()}), 0);
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
    EXPECT_EQ(j.file("skorvinlib.skl"), "0\r\n");
    EXPECT_EQ(j.file("skorvin.cfg"), "\"testcircuit.sks\"\r\n\"skorvinlib.skl\"\r\n816,480\r\n");
}

TEST(Termination, AFailedSaveIsToldOnTheTerminal) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    std::filesystem::create_directory(j.dir.path() / "skorvin.cfg");
    EXPECT_EQ(j.run("", {key(keys::Right), idle(), terminate()}), kExitSaveFailed);
    EXPECT_EQ(j.err.str(), "skorvin: could not write skorvin.cfg (Is a directory)\n");
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
}

// A library that reads only in part is kept beside itself before the quit
// writes what was read over it, and the terminal says where.
TEST(Quit, ADamagedLibraryIsCopiedAsideBeforeItIsWritten) {
    // It declares three parts and ends after the first.
    const std::string damaged = "3\r\n\"R\",\"resistor\",\"Passive\",32,16,0\r\n";
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    j.put("skorvinlib.skl", damaged);
    EXPECT_EQ(j.run("", {key('q')}), 0);
    EXPECT_EQ(j.file("skorvinlib.skl~"), damaged);
    EXPECT_EQ(j.file("skorvinlib.skl").compare(0, 3, "1\r\n"), 0) << j.file("skorvinlib.skl");
    EXPECT_EQ(j.err.str(), "skorvin: Could not read skorvinlib.skl! Its old contents are kept in skorvinlib.skl~.\n");
}

TEST(Termination, DuringTheFallbackMessageFinishesStartUpThenSaves) {
    Journey j;
    j.put("skorvin.cfg", "\"prev.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
    j.put("prev.sks", kFrameSchematic);
    EXPECT_EQ(j.run("gone", {terminate()}), 0);
    EXPECT_EQ(j.editor.schematicFile, "prev.sks");
    EXPECT_FALSE(j.exists("gone.sks"));
    EXPECT_EQ(j.file("prev.sks"), kFrameSchematic);
    EXPECT_EQ(j.file("skorvin.cfg"), "\"prev.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
}

TEST(Termination, WhileAFontMessageWaitsEndsWithoutWriting) {
    Journey j;
    j.fontDirs = {j.dir.path().string()};
    EXPECT_EQ(j.run("", {terminate()}), 0);
    EXPECT_FALSE(j.exists("skorvin.cfg"));
    EXPECT_FALSE(j.exists("testcircuit.sks"));
}

TEST(CommandTable, FindsWhatWasAddedAndNothingElse) {
    CommandTable table;
    int ran = 0;
    table.add('L', [&ran](Shell&) { ++ran; });
    ASSERT_NE(table.find('L'), nullptr);
    EXPECT_EQ(table.find('l'), nullptr);  // the loop upper-cases before it looks
    EXPECT_EQ(table.find('Q'), nullptr);
    Editor editor;
    ScriptedPlatform platform;
    Shell shell(editor, platform);
    (*table.find('L'))(shell);
    EXPECT_EQ(ran, 1);
}

TEST(CommandTable, TheSchematicTableBuildsWithoutAClash) {
    EXPECT_NO_THROW(schematicCommands());
}

}  // namespace
}  // namespace skorvin
