// The item prompt, the line prompt and the line editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "shell/prompt.h"
#include "shell/text.h"
#include "support/watching_platform.h"
#include "test_support.h"

namespace skorvin {
namespace {

using namespace script;
using testing::ShellRig;
using testing::textAt;

// Three blanks lead the typed text, so the first read has to skip them. It then ends at the comma,
// and the second read starts after it. A read past the end of the answer gives an empty string and
// does not fail.
TEST(ItemPrompt, DropsLeadingBlanksAndEndsTheNameAtAComma) {
    ShellRig rig;
    showStatus(rig.shell, "Enter filename: ");
    rig.platform.append(text("   plan.sks,other"));
    rig.platform.append(key(keys::Enter));
    ItemReader reader = itemPrompt(rig.shell);
    EXPECT_EQ(reader.readString(), "plan.sks");
    EXPECT_EQ(reader.readString(), "other");
    EXPECT_EQ(reader.readString(), "");
    // The message takes 16 cells, "? " two, the three typed blanks and "plan.sks,other" 17, which
    // makes 35. Cell 36 is where the insertion point stood when Enter came, so it has to be blank
    // again.
    EXPECT_EQ(textAt(*rig.platform.frame(), 1, 1, 36), "Enter filename: ?    plan.sks,other ");
    // A line end follows the answer.
    EXPECT_EQ(textRow(rig.shell), 2);
    // The message and the answer share row 1, so the line end leaves the text position at the
    // start of row 2, ready for the next output.
    EXPECT_EQ(textColumn(rig.shell), 1);
}

// A comma with blanks around it counts as one separator. If the blanks in " 1000 ,  700" separated
// as well, an empty item would come between the numbers and the second read would give 0 instead
// of 700.
TEST(ItemPrompt, TwoNumbersByCommaOrBlanksAndAMissingOneIsZero) {
    for (const char* typed : {"1000,700", "1000 700", " 1000 ,  700"}) {
        ShellRig rig;
        rig.platform.append(text(typed));
        // Ctrl+Enter ends the prompt just as Enter does in the other tests.
        rig.platform.append(key(keys::CtrlEnter));
        ItemReader reader = itemPrompt(rig.shell);
        EXPECT_EQ(reader.readInt(), 1000) << typed;
        EXPECT_EQ(reader.readInt(), 700) << typed;
        EXPECT_EQ(reader.readInt(), 0) << typed;
    }
}

// Unlike the item prompt, this one does not split at commas, skips no leading blanks, leaves
// quotes in the answer and puts no "? " after the message. The 33 cells read back are 12 of
// message and 21 of typed text.
TEST(LinePrompt, KeepsTheWholeLineAsTyped) {
    ShellRig rig;
    showStatus(rig.shell, "Enter text: ");
    rig.platform.append(text("   plan.sks,other \"x\""));
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell), "   plan.sks,other \"x\"");
    EXPECT_EQ(textAt(*rig.platform.frame(), 1, 1, 33), "Enter text:    plan.sks,other \"x\"");
}

// One row of the key table: the events to feed and the line the prompt must return for them. The
// name becomes part of the test name, so it must be unique and made of letters and digits.
struct EditCase {
    const char* name;
    std::vector<ScriptItem> keys;  // Enter follows
    std::string want;
};

class LineEditor : public ::testing::TestWithParam<EditCase> {};

// In a 10-column window, so that Up and Down have rows to move over.
TEST_P(LineEditor, Keys) {
    const EditCase& c = GetParam();
    // 80 by 96 pixels at 8 by 16 per cell gives 10 columns and 6 rows. No message is printed
    // first, so the line starts at the left edge and one screen row is exactly ten characters of
    // it.
    ShellRig rig(80, 96);
    // The whole script is queued before the prompt runs, because linePrompt does not return until
    // it has read the key that ends it. Enter therefore has to come last.
    for (const ScriptItem& item : c.keys) rig.platform.append(item);
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell), c.want);
}

// Up and Down move by ten characters, or not at all when that would leave the line. From the end
// of 13 characters Up goes to 3, so X lands after "abc"; from 3 it would reach -7 and stays. Down
// from 0 goes to 10, but from 4 it would reach 14 and stays at 4 instead of going to the end. Tab
// inserts blanks up to the next multiple of eight: six after "ab", and a full eight when the line
// is already at 8.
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

// The line goes from "abcd" to "bcd" by Delete at the start and to "bc" by Backspace at the end.
// The echo once reached column 7 and the mark column 8, so columns 6 to 8 must have been blanked,
// not just the text before them rewritten.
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
    // The prompt starts on the last row, so the first wrap already has to scroll, and the editor
    // must then find the start of its line one row higher.
    locateText(rig.shell, 2, 1);
    printText(rig.shell, "> ");
    rig.platform.append(text("abcdefghijklmnop"));  // 18 cells with the mark
    rig.platform.append(key(keys::Home));
    // Inserting at the front shifts the whole line by one cell, across the row boundary: the rows
    // become "> Xabcdefg" and "hijklmnop".
    rig.platform.append(text("X"));
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell), "Xabcdefghijklmnop");
    // The echo scrolled up once while typing and once for the line end.
    const Image& frame = *rig.platform.frame();
    // The line end moves the second of those rows up to row 1 and leaves an empty row below. An
    // "h" missing here would mean that the insertion did not carry over into the wrapped row.
    EXPECT_EQ(textAt(frame, 1, 1, 10), "hijklmnop ");
    EXPECT_EQ(textAt(frame, 2, 1, 10), "          ");
}

// The whole raster of the last frame, row after row.
std::vector<uint8_t> framePixels(const ScriptedPlatform& platform) {
    // A frame must have been shown before this is called, since the pointer is used without a
    // check.
    const Image& f = *platform.frame();
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < f.height; ++y) out.insert(out.end(), f.row(y), f.row(y) + f.width);
    return out;
}

// The cell (row, column) of a recorded frame, as ink '#' and paper '.'.
std::vector<std::string> cellOf(const Image& frame, int row, int column) {
    std::vector<std::string> rows;
    for (int y = 0; y < 16; ++y) {
        std::string r;
        for (int x = 0; x < 8; ++x) {
            // Rows and columns count from 1 and pixels from 0, so column 4 of row 1 covers x 24 to
            // 31 and y 0 to 15.
            const uint8_t v = frame.at((column - 1) * 8 + x, (row - 1) * 16 + y);
            // A pixel in neither text colour becomes '?', so a drawing showing through makes a
            // comparison fail instead of passing as paper.
            r += v == kTextForeground ? '#' : v == kTextBackground ? '.' : '?';
        }
        rows.push_back(r);
    }
    return rows;
}

// The same cell with ink and paper swapped.
std::vector<std::string> inverted(std::vector<std::string> cell) {
    // The cell comes in by value, so the caller's copy stays as it was. A '?' is kept, because it
    // has no opposite.
    for (std::string& r : cell)
        for (char& c : r) c = c == '#' ? '.' : c == '.' ? '#' : c;
    return cell;
}

// The shell is put together by hand because the recorder has to sit between it and the scripted
// platform; ShellRig connects the two directly. The recorder keeps the frames shown during the
// prompt, while the platform gives the final one after it.
TEST(LineEditor, ShowsTheInsertionPointAsAnInvertedCell) {
    Editor editor;
    editor.windowWidth = 800;
    editor.windowHeight = 480;
    ScriptedPlatform platform;
    testing::WatchingPlatform recorder(platform);
    // Frames must be kept from before the prompt starts, or the pictures of the mark along the way
    // would be gone.
    recorder.keepFrames();
    Shell shell(editor, recorder);
    openWorkingWindow(shell);
    shell.screen.clearScreen();
    showStatus(shell, "Q: ");
    // Before typing, after "ab", after Left: the mark is at columns 4, 6, 5.
    platform.append(idle());
    platform.append(text("ab"));
    platform.append(key(keys::Left));
    platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(shell), "ab");
    // This has to stop the test on failure: the lines below index the list, and size() - 2 would
    // wrap around to a huge number with fewer than two frames.
    ASSERT_GE(recorder.frames.size(), 4u);
    const Image& start = *recorder.frames[0];
    // Counting from the end makes the index independent of how many frames come before the last
    // typed character. The last frame shows the state after Left, the one before it the state
    // after "ab".
    const Image& typed = *recorder.frames[recorder.frames.size() - 2];
    const Image& left = *recorder.frames.back();
    const std::vector<std::string> blank(16, "........");
    EXPECT_EQ(cellOf(start, 1, 4), inverted(blank));
    EXPECT_EQ(cellOf(typed, 1, 6), inverted(blank));
    // The plain picture of "b" comes from the earlier frame, where the mark stood one cell further
    // right, so no glyph has to be known here.
    EXPECT_EQ(cellOf(left, 1, 5), inverted(cellOf(typed, 1, 5)));  // "b" inverted
    // Moving left must also restore the cell that the mark has left.
    EXPECT_EQ(cellOf(left, 1, 6), blank);
    // Gone once the prompt ended.
    EXPECT_EQ(testing::textAt(*platform.frame(), 1, 1, 8), "Q: ab   ");
}

struct MarkCase {
    const char* name;
    int32_t width, height;         // of the window
    std::vector<ScriptItem> keys;  // Enter follows
    // Needed when the line was longer at some point than at the end. The default of 0 means that
    // the answer itself is the longest state.
    std::size_t covered = 0;       // cells the line covered at its longest, when more than the answer
};

// GoogleTest finds this overload by the argument type and prints the case by its name; without it
// a failure would dump the bytes of the struct.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class InsertionPoint : public ::testing::TestWithParam<MarkCase> {};

// After the prompt every pixel is what printing the answer would have left:
// the mark leaves nothing behind, over text, over blank cells, over a
// drawing, and across wrapped and scrolled rows.
TEST_P(InsertionPoint, LeavesNoPixelBehind) {
    const MarkCase& c = GetParam();
    // Both rigs get the same drawing and message, so a differing pixel can only come from the
    // editing. The flat line crosses text row 1, the slanted one starts in row 2 and ends in row
    // 3.
    auto prepare = [&](ShellRig& rig) {
        drawLine(rig.shell.screen, 0, 5, static_cast<float>(c.width - 1), 5, kInk);  // under the status line
        drawLine(rig.shell.screen, 0, 20, static_cast<float>(c.width - 1), 40, 39);
        showStatus(rig.shell, "Name: ");
    };
    ShellRig edited(c.width, c.height);
    prepare(edited);
    for (const ScriptItem& item : c.keys) edited.platform.append(item);
    edited.platform.append(key(keys::Enter));
    // The reference rig prints whatever came back here, so this test compares pixels and leaves
    // the correctness of the answer to the key table.
    const std::string answer = linePrompt(edited.shell);

    // The editor blanks the cells a shorter line no longer covers.
    ShellRig printed(c.width, c.height);
    prepare(printed);
    // "abc", Escape, "d" covers 3 cells and returns 1, so two blanks are added. Taking the larger
    // of the two sizes first keeps the unsigned subtraction from going below zero when covered is
    // 0. The line end is printed too, since the prompt ends with one and may scroll by it.
    printText(printed.shell, answer + std::string(std::max(c.covered, answer.size()) - answer.size(), ' '),
              TextEnding::LineEnd);
    EXPECT_EQ(framePixels(edited.platform), framePixels(printed.platform));
    EXPECT_EQ(textRow(edited.shell), textRow(printed.shell));
}

// "Name: " takes 6 cells, which sets the edge cases in the 10-column windows. "abcd" fills the
// first row, so the mark belongs to the next one. 14 letters fill both rows of the small window,
// leaving no cell after the text. 26 letters need four rows where two fit, so Home goes to a place
// that has scrolled out of view.
INSTANTIATE_TEST_SUITE_P(
    Table, InsertionPoint,
    ::testing::Values(MarkCase{"NothingTyped", 800, 480, {}},
                      MarkCase{"TypedAtTheEnd", 800, 480, {text("plan.sks")}},
                      MarkCase{"MovedIntoTheLine", 800, 480, {text("plan.sks"), key(keys::Home), key(keys::Right)}},
                      MarkCase{"EditedInTheMiddle",
                               800,
                               480,
                               {text("plan.sks"), key(keys::Left), key(keys::Left), key(keys::Backspace),
                                key(keys::Delete), text("X")},
                               8},
                      MarkCase{"EscapeThenRetyped", 800, 480, {text("abc"), key(keys::Escape), text("d")}, 3},
                      MarkCase{"WrappedOverRows", 80, 96, {text("abcdefghijklmnop"), key(keys::Up)}},
                      MarkCase{"FillingTheRowExactly", 80, 32, {text("abcd")}},
                      MarkCase{"ScrolledOnTheLastRow", 80, 32, {text("abcdefghijklmnopqrstuvwxyz"), key(keys::Home)}},
                      MarkCase{"FillingTheLastRowExactly", 80, 32, {text("abcdefghijklmn"), key(keys::Left)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The request leaves linePrompt as an exception, so the mark has to be removed on that path as
// well. The typed "ab" stays on the screen, and column 6, where the mark stood, is blank.
TEST(LineEditor, APromptCutShortTakesItsInsertionPointAway) {
    ShellRig rig;
    showStatus(rig.shell, "Q: ");
    rig.platform.append(text("ab"));
    rig.platform.append(terminate());
    EXPECT_THROW(linePrompt(rig.shell), TerminationRequest);
    EXPECT_EQ(testing::textAt(*rig.platform.frame(), 1, 1, 8), "Q: ab   ");
}

TEST(LineEditor, ALineTypedPastTheLastRowScrollsIntoView) {
    ShellRig rig(80, 32);  // 10 columns, 2 rows
    showStatus(rig.shell, "Name: ");
    rig.platform.append(text("abcdefghijklmnop"));  // rows "Name: abcd", "efghijklmn", "op"
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell), "abcdefghijklmnop");
    // Typing "o" moved the content up once, the line end once more.
    const Image& frame = *rig.platform.frame();
    EXPECT_EQ(testing::textAt(frame, 1, 1, 10), "op        ");
    EXPECT_EQ(testing::textAt(frame, 2, 1, 10), "          ");
    // Exactly two: "p" fits on the row that "o" opened, so redrawing the line for it must not
    // scroll again.
    EXPECT_EQ(rig.shell.text.scrolls, 2);
}

// The three surplus characters are dropped without ending the prompt, and Enter is still accepted
// on a full line.
TEST(LineEditor, TheLineIsCutAtTheLongestStoredText) {
    ShellRig rig;
    std::string typed(kMaxPromptLine + 3, 'x');
    rig.platform.append(text(typed));
    rig.platform.append(key(keys::Enter));
    EXPECT_EQ(linePrompt(rig.shell).size(), kMaxPromptLine);
}

// The request passes through itemPrompt to the caller; the half-typed "ab" is not handed out as an
// answer.
TEST(LineEditor, ATerminationRequestEndsThePrompt) {
    ShellRig rig;
    rig.platform.append(text("ab"));
    rig.platform.append(terminate());
    EXPECT_THROW(itemPrompt(rig.shell), TerminationRequest);
}

}  // namespace
}  // namespace skorvin
