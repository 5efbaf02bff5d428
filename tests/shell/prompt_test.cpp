// The item prompt, the line prompt and the line editor.
#include <gtest/gtest.h>

#include "shell/prompt.h"
#include "shell/text.h"
#include "test_support.h"

namespace skorvin {
namespace {

using namespace script;
using testing::ShellRig;
using testing::textAt;

TEST(ItemPrompt, DropsLeadingBlanksAndEndsTheNameAtAComma) {
    ShellRig rig;
    showStatus(rig.shell, "Enter filename: ");
    rig.platform.append(text("   plan.sks,other"));
    rig.platform.append(key(keys::Enter));
    ItemReader reader = itemPrompt(rig.shell);
    EXPECT_EQ(reader.readString(), "plan.sks");
    EXPECT_EQ(reader.readString(), "other");
    EXPECT_EQ(reader.readString(), "");
    EXPECT_EQ(textAt(*rig.platform.frame(), 1, 1, 36), "Enter filename: ?    plan.sks,other ");
    // A line end follows the answer.
    EXPECT_EQ(textRow(rig.shell), 2);
    EXPECT_EQ(textColumn(rig.shell), 1);
}

TEST(ItemPrompt, TwoNumbersByCommaOrBlanksAndAMissingOneIsZero) {
    for (const char* typed : {"1000,700", "1000 700", " 1000 ,  700"}) {
        ShellRig rig;
        rig.platform.append(text(typed));
        rig.platform.append(key(keys::CtrlEnter));
        ItemReader reader = itemPrompt(rig.shell);
        EXPECT_EQ(reader.readInt(), 1000) << typed;
        EXPECT_EQ(reader.readInt(), 700) << typed;
        EXPECT_EQ(reader.readInt(), 0) << typed;
    }
}

TEST(LinePrompt, KeepsTheWholeLineAsTyped) {
    ShellRig rig;
    showStatus(rig.shell, "Enter text: ");
    rig.platform.append(text("   plan.sks,other \"x\""));
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell), "   plan.sks,other \"x\"");
    EXPECT_EQ(textAt(*rig.platform.frame(), 1, 1, 33), "Enter text:    plan.sks,other \"x\"");
}

struct EditCase {
    const char* name;
    std::vector<ScriptItem> keys;  // Enter follows
    std::string want;
};

class LineEditor : public ::testing::TestWithParam<EditCase> {};

// In a 10-column window, so that Up and Down have rows to move over.
TEST_P(LineEditor, Keys) {
    const EditCase& c = GetParam();
    ShellRig rig(80, 96);
    for (const ScriptItem& item : c.keys) rig.platform.append(item);
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineEditor,
    ::testing::Values(
        EditCase{"Typed", {text("abc")}, "abc"},
        EditCase{"Empty", {}, ""},
        EditCase{"InsertAtTheInsertionPoint", {text("ac"), key(keys::Left), text("b")}, "abc"},
        EditCase{"Backspace", {text("abc"), key(keys::Backspace)}, "ab"},
        EditCase{"BackspaceAtTheStart", {text("abc"), key(keys::Home), key(keys::Backspace)}, "abc"},
        EditCase{"DeleteAtTheInsertionPoint", {text("abc"), key(keys::Home), key(keys::Delete)}, "bc"},
        EditCase{"DeleteAtTheEnd", {text("abc"), key(keys::Delete)}, "abc"},
        EditCase{"LeftStopsAtTheStart", {text("ab"), key(keys::Left), key(keys::Left), key(keys::Left), text("x")},
                 "xab"},
        EditCase{"RightStopsAtTheEnd", {text("ab"), key(keys::Home), key(keys::Right), key(keys::Right),
                                        key(keys::Right), text("x")},
                 "abx"},
        EditCase{"HomeAndEnd", {text("bc"), key(keys::Home), text("a"), key(keys::End), text("d")}, "abcd"},
        EditCase{"TabToTheNextMultipleOfEight", {text("ab"), key(keys::Tab), text("c")}, "ab      c"},
        EditCase{"TabOnAStop", {text("abcdefgh"), key(keys::Tab), text("i")}, "abcdefgh        i"},
        EditCase{"EscapeClearsTheLine", {text("abc"), key(keys::Escape), text("d")}, "d"},
        EditCase{"UpOneScreenRow", {text("abcdefghijklm"), key(keys::Up), text("X")}, "abcXdefghijklm"},
        EditCase{"UpNotBeforeTheStart", {text("abc"), key(keys::Up), text("X")}, "abcX"},
        EditCase{"DownOneScreenRow", {text("abcdefghijklm"), key(keys::Home), key(keys::Down), text("X")},
                 "abcdefghijXklm"},
        EditCase{"DownNotPastTheEnd", {text("abcdefghijklm"), key(keys::Home), key(keys::Right),
                                       key(keys::Right), key(keys::Right), key(keys::Right), key(keys::Down),
                                       text("X")},
                 "abcdXefghijklm"},
        EditCase{"HighBytesAreCharacters", {key(234), key(255)}, "\xEA\xFF"},
        EditCase{"OtherKeysAreIgnored", {text("a"), key(keys::F1), key(7), key(keys::CloseButton), text("b")}, "ab"},
        EditCase{"TheMouseHasNoEffect", {text("a"), click(40, 40), rightClick(40, 40), text("b")}, "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditor, EchoErasesRemovedCharacters) {
    ShellRig rig;
    showStatus(rig.shell, "Q: ");
    rig.platform.append(text("abcd"));
    rig.platform.append(key(keys::Home));
    rig.platform.append(key(keys::Delete));
    rig.platform.append(key(keys::Backspace));  // nothing before the start
    rig.platform.append(key(keys::End));
    rig.platform.append(key(keys::Backspace));
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell), "bc");
    EXPECT_EQ(textAt(*rig.platform.frame(), 1, 1, 8), "Q: bc   ");
}

TEST(LineEditor, ALongLineWrapsOverRowsAndScrollsOnTheLastRow) {
    ShellRig rig(80, 32);  // 10 columns, 2 rows
    locateText(rig.shell, 2, 1);
    printText(rig.shell, "> ");
    rig.platform.append(text("abcdefghijklmnop"));  // 18 cells with the mark
    rig.platform.append(key(keys::Home));
    rig.platform.append(text("X"));
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell), "Xabcdefghijklmnop");
    // The echo scrolled up once while typing and once for the line end.
    const Image& frame = *rig.platform.frame();
    EXPECT_EQ(textAt(frame, 1, 1, 10), "hijklmnop ");
    EXPECT_EQ(textAt(frame, 2, 1, 10), "          ");
}

TEST(LineEditor, TheLineIsCutAtTheLongestStoredText) {
    ShellRig rig;
    std::string typed(kMaxPromptLine + 3, 'x');
    rig.platform.append(text(typed));
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell).size(), kMaxPromptLine);
}

TEST(LineEditor, ATerminationRequestEndsThePrompt) {
    ShellRig rig;
    rig.platform.append(text("ab"));
    rig.platform.append(terminate());
    EXPECT_THROW(itemPrompt(rig.shell), TerminationRequest);
}

}  // namespace
}  // namespace skorvin
