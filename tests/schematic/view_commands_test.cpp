// R, W and H: the window-size dialogue, the worksheet size with its frame,
// and the help screen.
#include <gtest/gtest.h>

#include "files/files.h"
#include "model/worksheet_size.h"
#include "schematic/command_rig.h"
#include "schematic/view_commands.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::FileCommandRig;
using testing::kFrame992x688;

// Runs the window-size, worksheet-size and help commands with scripted keys or a typed answer,
// then checks the editor, the platform window and the text on the screen. A message that a later
// redraw wipes is looked for with sawStatus, one that must still stand at the end with
// statusShows. Sizes and cursor positions follow the 16-pixel grid, and the later tests check the
// rounding and the size limits directly. The help tests compare printed rows with
// kSchematicHelpLines, so their row numbers follow the length of that table.
TEST(Resize, ArrowKeysWidenTheWindowUntilEscape) {
    FileCommandRig rig;
    rig.editor.viewX = 32;
    rig.editor.viewY = 16;
    rig.run(resizeWindow, {key(keys::Right), key(keys::Right), key(keys::Right), key(keys::Escape)});
    EXPECT_TRUE(rig.watch.sawStatus("Resize window."));
    // Three steps of 16 widen the window from 800 to 848.
    EXPECT_EQ(rig.editor.windowWidth, 848);
    EXPECT_EQ(rig.editor.windowHeight, 480);
    EXPECT_EQ(rig.platform.windowWidth(), 848);
    EXPECT_EQ(rig.editor.viewX, 0);
    EXPECT_EQ(rig.editor.viewY, 0);
    // Centred in the new window: floor(848 / 32) x 16 = 416.
    EXPECT_EQ(rig.editor.cursorX, 416);
    EXPECT_EQ(rig.editor.cursorY, 240);
    EXPECT_TRUE(rig.cursorAt(416, 240));
    // Ink at x = 2 is the frame's left line, which shows there because the view went back to 0 and
    // the worksheet was redrawn.
    EXPECT_EQ(rig.pixel(2, 100), kInk);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(Resize, CtrlArrowsStepBy160AndAnyOtherKeyEnds) {
    FileCommandRig rig;
    rig.run(resizeWindow, {key(keys::CtrlDown), key(keys::CtrlRight), key(keys::Left), key(keys::CtrlUp),
                           key(keys::Up), key(keys::CtrlDown), key('a')});
    // The keys add up in order: the width gains 160 and loses 16, giving 944; the height goes 640,
    // 480, 464, 624.
    EXPECT_EQ(rig.editor.windowWidth, 800 + 160 - 16);
    EXPECT_EQ(rig.editor.windowHeight, 480 + 160 - 160 - 16 + 160);
    EXPECT_EQ(rig.platform.windowHeight(), 624);
    // Dividing before multiplying keeps the cursor on the grid: 944 / 32 = 29 gives 464, not the
    // true middle 472, and 624 / 32 = 19 gives 304.
    EXPECT_EQ(rig.editor.cursorX, 944 / 32 * 16);
    EXPECT_EQ(rig.editor.cursorY, 624 / 32 * 16);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(Resize, TheWindowIsReopenedAfterTheKeyThatEndsIt) {
    FileCommandRig rig;
    // The rig has opened the window already, so the test compares against this count. Even an
    // Escape that leaves the size alone must open it once more.
    const int before = rig.platform.openCount();
    rig.run(resizeWindow, {key(keys::Escape)});
    EXPECT_EQ(rig.platform.openCount(), before + 1);
    EXPECT_EQ(rig.editor.windowWidth, 800);
}

TEST(WorksheetSize, TwoNumbersAreRoundedDownAndTheFrameIsRebuilt) {
    // A comma, a blank, or a comma with blanks around it separates the numbers. 1000 and 1007 both
    // round down to 992 = 62 x 16, and 700 and 703 to 688 = 43 x 16.
    for (const char* typed : {"1000,700", "1000 700", " 1007 , 703"}) {
        FileCommandRig rig;
        rig.run(setWorksheetSize, answer(typed));
        EXPECT_TRUE(rig.watch.sawStatus("Current worksheet size: 1920*1200 pixels. Enter new size (x,y): ")) << typed;
        EXPECT_TRUE(rig.statusShows("Worksheet size has been set to 992*688 pixels. ")) << typed;
        EXPECT_EQ(encodeSchematic(rig.editor), kFrame992x688) << typed;
        EXPECT_TRUE(rig.cursorAt(400, 240));
    }
}

TEST(WorksheetSize, OnlyTheFrameIsRewrittenAndTheViewStays) {
    FileCommandRig rig;
    rig.editor.viewX = 160;
    // This line lies outside the new 992 x 688 worksheet and must survive all the same; shrinking
    // does not drop elements.
    rig.editor.schematic.append(testing::element("l", 1500, 1100, 1900, 1100));
    // A text on a frame element shows that the frame's coordinates are rewritten in place, without
    // replacing the elements.
    rig.editor.schematic[5].text = "kept";
    rig.run(setWorksheetSize, answer("1000,700"));
    EXPECT_EQ(rig.editor.schematic.upperBound(), 9);
    EXPECT_EQ(rig.editor.schematic[9], testing::element("l", 1500, 1100, 1900, 1100));
    EXPECT_EQ(rig.editor.schematic[5].text, "kept");
    // The right frame line stands 2 pixels inside the edge, 992 - 2 = 990, and runs from 18 to 688
    // - 18 = 670.
    EXPECT_EQ(rig.editor.schematic[8], testing::element("l", 990, 18, 990, 670));
    EXPECT_EQ(rig.editor.viewX, 160);
}

TEST(WorksheetSize, AZeroAmongTheNumbersChangesNothing) {
    // A number that is absent or unreadable counts as 0, and one 0 is enough to leave the
    // worksheet alone.
    for (const char* typed : {"1000", "", "0,700", "abc,def", ",700"}) {
        FileCommandRig rig;
        const std::string before = encodeSchematic(rig.editor);
        rig.run(setWorksheetSize, answer(typed));
        EXPECT_EQ(encodeSchematic(rig.editor), before) << typed;
        EXPECT_FALSE(rig.watch.sawStatus("Worksheet size has been set")) << typed;
        // Redrawn: the question has gone.
        EXPECT_FALSE(rig.statusShows("Current worksheet size")) << typed;
        EXPECT_TRUE(rig.cursorAt(400, 240));
    }
}

TEST(WorksheetSize, TinyNumbersGiveAnEmptyWorksheetWithTheFrameOutside) {
    FileCommandRig rig;
    // The test for 0 looks at the numbers as typed: 10 passes it and is rounded down to 0 only
    // afterwards.
    rig.run(setWorksheetSize, answer("10,10"));
    EXPECT_TRUE(rig.statusShows("Worksheet size has been set to 0*0 pixels. "));
    EXPECT_EQ(rig.editor.worksheetWidth, 0);
    EXPECT_EQ(rig.editor.worksheetHeight, 0);
    const Schematic& s = rig.editor.schematic;
    // The frame is still placed from the far edges, so with a size of 0 its offsets turn negative:
    // 0 - 18 = -18 and 0 - 2 = -2.
    EXPECT_EQ(s[2].x1, -18);
    EXPECT_EQ(s[3].y1, -18);
    EXPECT_EQ(s[6].y1, -2);
    EXPECT_EQ(s[8], testing::element("l", -2, 18, -2, -18));
}

// One typed answer with the worksheet size expected after it; refused selects which message must
// appear.
struct SizeCase {
    const char* name;
    const char* typed;
    int32_t width;   // the worksheet afterwards (1920 x 1200 when refused)
    int32_t height;
    bool refused;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class WorksheetBounds : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WorksheetBounds, OnlySizesNoExportCouldEverBeMadeOfAreRefused) {
    const SizeCase& c = GetParam();
    FileCommandRig rig;
    rig.run(setWorksheetSize, answer(c.typed));
    EXPECT_EQ(rig.editor.worksheetWidth, c.width);
    EXPECT_EQ(rig.editor.worksheetHeight, c.height);
    if (c.refused) {
        EXPECT_FALSE(rig.watch.sawStatus("Worksheet size has been set"));
        EXPECT_TRUE(rig.statusShows("A worksheet of "));
        EXPECT_TRUE(rig.cursorAt(400, 240));
    } else {
        // The message is built from the rounded size, so it must report what was stored and not
        // what was typed.
        EXPECT_TRUE(rig.statusShows(worksheetSizeSetMessage(c.width, c.height)));
    }
}

// The longest-side pair sits on either side of the limit: 429496735 rounds down to 429496720 and
// is kept, while 429496736 is already a multiple of 16 and one step too long. In the area case
// each side is within the limit, but 25 x 10^16 bytes are not.
const SizeCase kSizeCases[] = {
    {"NegativeNumbersGiveNegativeSizes", "-20,40", -32, 32, false},
    {"APosterIsKept", "100000,100000", 100000, 100000, false},
    {"TheLongestSideIsKept", "429496735,16", 429496720, 16, false},
    {"ALongerSideIsRefused", "429496736,16", 1920, 1200, true},
    {"TheMostNegativeNumberIsRefused", "-2147483648,16", 1920, 1200, true},
    {"ANumberBeyond32BitsIsRefused", "99999999999,16", 1920, 1200, true},
    {"AnAreaBeyondTheAddressSpaceIsRefused", "100000000,100000000", 1920, 1200, true},
};
INSTANTIATE_TEST_SUITE_P(Sizes, WorksheetBounds, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(WorksheetRules, RoundingDownToTheGrid) {
    // Rounding goes towards minus infinity, so -1 gives -16 and -17 gives -32, where a plain
    // integer division would cut towards zero. INT32_MIN is a multiple of 16 already and stays.
    const std::pair<int32_t, int32_t> cases[] = {{1000, 992}, {16, 16}, {15, 0}, {-1, -16}, {-16, -16},
                                                 {-17, -32}, {INT32_MAX, 2147483632}, {INT32_MIN, INT32_MIN}};
    for (const auto& [in, out] : cases) EXPECT_EQ(roundDownToGrid(in), out) << in;
}

TEST(WorksheetRules, TheBoundsOfTheHighResolutionImage) {
    // Five times this side is 2147483600, which still fits in int32_t; the next multiple of 16
    // would give 2147483680, which does not.
    EXPECT_EQ(kMaxWorksheetSide, 429496720);
    EXPECT_TRUE(worksheetSizeAllowed(0, 0));
    // The limit applies to the length without its sign, as negative sizes are allowed.
    EXPECT_TRUE(worksheetSizeAllowed(-kMaxWorksheetSide, 16));
    EXPECT_FALSE(worksheetSizeAllowed(kMaxWorksheetSide + 16, 16));
    // 25 x w x h bytes against 2^47: 75000000 x 75000000 is about 1.4e17.
    EXPECT_TRUE(worksheetSizeAllowed(2000000, 2000000));
    EXPECT_FALSE(worksheetSizeAllowed(75000000, 75000000));
}

// The help lines as printed rows: each padded with blanks to the row width.
std::string helpRow(std::size_t line) {
    // Help lines are counted from 1 here, like the text rows, hence the - 1.
    std::string s = kSchematicHelpLines[line - 1];
    s.resize(100, ' ');
    return s;
}

TEST(Help, InAThirtyRowWindowTheFirstLinesScrollOffTheTop) {
    FileCommandRig rig;  // 800 x 480: 30 text rows for the lines and their line ends
    rig.run(showHelp);
    const Image& frame = *rig.platform.frame();
    // The last line's line end leaves the last row blank.
    const int off = static_cast<int>(kSchematicHelpLines.size()) + 1 - 30;
    for (int row = 1; row <= 29; ++row)
        EXPECT_EQ(testing::textAt(frame, row, 1, 100), helpRow(static_cast<std::size_t>(row + off))) << row;
    EXPECT_EQ(testing::textAt(frame, 30, 1, 100), std::string(100, ' '));
    EXPECT_EQ(rig.shell.text.scrolls, off);
}

// In the default window only the title lines may scroll away: every line
// that names a key is still on the screen.
TEST(Help, InTheDefaultWindowEveryKeyLineStaysOnTheScreen) {
    FileCommandRig rig;
    rig.run(showHelp);
    const int off = static_cast<int>(kSchematicHelpLines.size()) + 1 - 30;
    // Checks just the lines that scroll away. Help text that grows until a line naming a key
    // leaves the screen makes this fail.
    for (int line = 1; line <= off; ++line)
        EXPECT_TRUE(helpLetters(&kSchematicHelpLines[static_cast<std::size_t>(line - 1)], 1).empty())
            << "line " << line << " scrolls off: " << kSchematicHelpLines[static_cast<std::size_t>(line - 1)];
}

TEST(Help, ATallWindowShowsEveryLineFromTheTop) {
    // A text row is 16 pixels high; the one extra row takes the last line end, so nothing has to
    // scroll.
    FileCommandRig rig(800, 16 * (kSchematicHelpLines.size() + 1));
    rig.run(showHelp);
    const Image& frame = *rig.platform.frame();
    for (int row = 1; row <= static_cast<int>(kSchematicHelpLines.size()); ++row)
        EXPECT_EQ(testing::textAt(frame, row, 1, 100), helpRow(static_cast<std::size_t>(row))) << row;
    EXPECT_EQ(rig.shell.text.scrolls, 0);
}

TEST(Help, TheLinesNameEveryLetterOfTheMode) {
    // The comparison is exact, so a key added to or taken from the help lines needs the same
    // change here. The two escapes are the control codes 26 and 25.
    EXPECT_EQ(helpLetters(kSchematicHelpLines.data(), kSchematicHelpLines.size()),
              "ABCDEFGHIJLNOPQRSTUVWXZ./!\x1a\x19");  // and Ctrl+Z, Ctrl+Y
}

}  // namespace
}  // namespace skorvin
