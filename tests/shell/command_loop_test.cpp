// The one command loop of both modes, on a mode of its own: what each kind of
// key does, when the mode hears of a redraw, and how a command leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/command_loop.h"
#include "test_support.h"

namespace skorvin {
namespace {

using namespace script;
using testing::ShellRig;

// A mode whose commands write down what ran: A stays, Q leaves, Z leaves
// only the second time; every other key is unknown.
struct LoopRig : ShellRig {
    std::vector<std::string> ran;
    int redraws = 0;
    int zPresses = 0;
    Mode mode;

    explicit LoopRig(CursorKeys keys = CursorKeys::GridOrScroll) {
        mode.idleInputMode = InputMode::Schematic;
        mode.cursorKeys = keys;
        mode.commands.add('A', [this](Shell& s) { ran.push_back("A:" + s.editor.cmdKey); });
        mode.commands.addLeaving('Q', [this](Shell&) {
            ran.push_back("Q");
            return AfterCommand::Leave;
        });
        mode.commands.addLeaving('Z', [this](Shell&) {
            ran.push_back("Z");
            return ++zPresses == 2 ? AfterCommand::Leave : AfterCommand::Stay;
        });
        mode.unknownKey = [this](Shell& s) { ran.push_back("unknown:" + s.editor.cmdKey); };
        mode.beforeRedraw = [this] { ++redraws; };
    }
    void run(std::initializer_list<ScriptItem> items) {
        for (const ScriptItem& i : items) platform.append(i);
        runCommandLoop(shell, mode);
    }
};

TEST(CommandLoop, LettersAreUpperCasedAndALeavingCommandEndsTheLoop) {
    LoopRig rig;
    rig.editor.inputMode = InputMode::Library;
    rig.run({key('a'), key('x'), key('1'), key('q'), key('A')});
    EXPECT_EQ(rig.ran, (std::vector<std::string>{"A:A", "unknown:X", "unknown:1", "Q"}));
    EXPECT_EQ(rig.editor.cmdKey, "Q");
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
    // The key after Q was not read.
    EXPECT_EQ(rig.platform.stepsLeft(), 1u);
}

TEST(CommandLoop, ACommandThatStaysKeepsTheLoopGoing) {
    LoopRig rig;
    rig.run({key('z'), key('a'), key('z')});
    EXPECT_EQ(rig.ran, (std::vector<std::string>{"Z", "A:A", "Z"}));
}

TEST(CommandLoop, ExtendedKeysOtherThanTheCursorKeysDoNothingAndKeepTheCommandKey) {
    LoopRig rig;
    rig.run({key('a'), key(keys::F1), key(keys::Home), key(keys::Delete), key(keys::CloseButton), key('q')});
    EXPECT_EQ(rig.ran, (std::vector<std::string>{"A:A", "Q"}));
    EXPECT_EQ(rig.redraws, 2);
}

TEST(CommandLoop, TheModeHearsOfARedrawBeforeEveryCommandKeyAndAtAScroll) {
    LoopRig rig;
    rig.editor.cursorX = 400;
    rig.editor.cursorY = 240;
    // A step inside the window moves the cursor only; three Ctrl+Right steps
    // reach the edge and scroll.
    rig.run({key(keys::Right), key(keys::CtrlRight), key(keys::CtrlRight), key(keys::CtrlRight), key('q')});
    EXPECT_EQ(rig.editor.viewX, 160);
    EXPECT_FALSE(rig.editor.scrolled);
    EXPECT_EQ(rig.redraws, 2);  // the scroll and the Q
}

TEST(CommandLoop, FineCursorKeysStepOnTheZoomGridAndNeverScroll) {
    LoopRig rig(CursorKeys::Fine);
    rig.editor.zoom = 5;
    rig.editor.cursorX = 80;
    rig.editor.cursorY = 80;
    rig.run({key(keys::Right), key(keys::CtrlDown), key('q')});
    EXPECT_EQ(rig.editor.cursorX, 85);
    EXPECT_EQ(rig.editor.cursorY, 160);
    EXPECT_EQ(rig.editor.viewX, 0);
    EXPECT_EQ(rig.redraws, 1);
}

}  // namespace
}  // namespace skorvin
