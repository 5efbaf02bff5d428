// Z, . and /: the overview and its keys, the grid dots, finding a text; and
// T at the window edge.
#include <gtest/gtest.h>

#include "render/overview.h"
#include "schematic/drawing_commands.h"
#include "schematic/command_rig.h"
#include "schematic/overview.h"
#include "schematic/schematic_sheet.h"
#include "schematic/sheet_rig.h"
#include "shell/screen.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::element;
using testing::FileCommandRig;

// The default window over the default worksheet: the overview is 743 x 464
// below the status line, 28 pixels from the left.
TEST(OverviewLayout, TheWorksheetIsCentredBelowTheStatusLine) {
    Editor e;
    const OverviewLayout l = overviewLayout(e);
    EXPECT_EQ(l.width, 743);
    EXPECT_EQ(l.height, 464);
    EXPECT_EQ(l.left, 28);
    EXPECT_EQ(l.top, 16);
}

struct OverviewCase {
    const char* name;
    std::vector<ScriptItem> keys;
    int32_t viewX, viewY;  // afterwards
};
void PrintTo(const OverviewCase& c, std::ostream* os) { *os << c.name; }

class OverviewKeys : public ::testing::TestWithParam<OverviewCase> {};

TEST_P(OverviewKeys, MoveTheViewAndLeaveTheCursorWhereItWas) {
    const OverviewCase& c = GetParam();
    FileCommandRig rig;
    rig.editor.viewX = 160;
    rig.editor.viewY = 160;
    rig.run(showOverview, c.keys);
    EXPECT_TRUE(rig.watch.sawStatus(kOverviewMessage));
    EXPECT_EQ(rig.editor.viewX, c.viewX);
    EXPECT_EQ(rig.editor.viewY, c.viewY);
    EXPECT_EQ(rig.editor.cursorX, 400);
    EXPECT_EQ(rig.editor.cursorY, 240);
    EXPECT_TRUE(rig.cursorAt(400, 240));
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
    EXPECT_TRUE(rig.platform.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(
    Overview, OverviewKeys,
    ::testing::Values(
        // Plain arrows step 160, Ctrl a window (800 wide, 480 high).
        OverviewCase{"ArrowsThenEnterKeepTheView",
                     {key(keys::Right), key(keys::Right), key(keys::Down), key(keys::Enter)}, 480, 320},
        OverviewCase{"ZKeepsItToo", {key(keys::CtrlRight), key('z')}, 960, 160},
        OverviewCase{"EscapeGoesBackToTheViewThereWas", {key(keys::CtrlRight), key(keys::CtrlDown), key(keys::Escape)},
                     160, 160},
        OverviewCase{"ARightClickIsEscape", {key(keys::Left), moveTo(300, 300), press(300, 300, 2)}, 160,
                     160},
        // Held at 0 and at 1920 - 800, 1200 - 480.
        OverviewCase{"TheViewStaysOnTheWorksheet",
                     {key(keys::CtrlLeft), key(keys::CtrlUp), key(keys::Up), key(keys::Enter)}, 0, 0},
        OverviewCase{"AndAtTheFarCorner",
                     {key(keys::CtrlRight), key(keys::CtrlRight), key(keys::CtrlDown), key(keys::CtrlDown),
                      key(keys::Right), key(keys::Enter)},
                     1120, 720},
        // Overview (371, 232) is worksheet (960, 601): the view centred there
        // on the 16-pixel grid.
        OverviewCase{"AClickCentresTheView", {click(28 + 371, 16 + 232), key(keys::Enter)}, 560, 352},
        OverviewCase{"TheWheelMovesItLikeTheArrows", {wheel(-1), wheel(-1, true), key(keys::Enter)}, 320, 320}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Overview, ShowsTheWorksheetSmallWithTheViewAsARectangle) {
    FileCommandRig rig;
    rig.editor.viewX = 464;  // overview 179 ..
    rig.editor.viewY = 240;  // .. and 92
    rig.editor.schematic.append(element("l", 960, 600, 1200, 600));
    rig.script({key(keys::Right), terminate()});
    EXPECT_THROW(showOverview(rig.shell), TerminationRequest);
    // One step right: view (624, 240), overview (241, 92) .. (550, 277).
    const OverviewScale s{464, 1200};
    EXPECT_EQ(s.toOverview(624), 241);
    EXPECT_EQ(rig.pixel(28 + 241, 16 + 92), kPreview);
    EXPECT_EQ(rig.pixel(28 + 400, 16 + 92), kPreview);
    EXPECT_EQ(rig.pixel(28 + 241, 16 + 200), kPreview);
    EXPECT_EQ(rig.pixel(28 + s.toOverview(1423), 16 + 200), kPreview);
    // The line, drawn small.
    for (int64_t x = s.toOverview(960); x <= s.toOverview(1200); ++x)
        EXPECT_EQ(rig.pixel(static_cast<int32_t>(28 + x), 16 + 232), kInk) << x;
    EXPECT_EQ(rig.pixel(28 + 300, 16 + 300), kPaper);
    // Beside the worksheet.
    EXPECT_EQ(rig.pixel(10, 100), kOffSheet);
    EXPECT_EQ(rig.pixel(790, 100), kOffSheet);
    EXPECT_EQ(rig.editor.viewX, 624);
}

TEST(GridDots, EverySixteenPixelsUnderTheDrawingAndGoneWhenHidden) {
    FileCommandRig rig;
    rig.editor.viewX = 8;
    rig.editor.schematic.append(element("l", 100, 200, 300, 200));
    rig.run(toggleGridDots);
    EXPECT_TRUE(rig.shell.gridDots);
    // Worksheet (16, 48) is window (8, 48); the frame's ink stays on top.
    EXPECT_EQ(rig.pixel(8, 48), kGridDot);
    EXPECT_EQ(rig.pixel(24, 64), kGridDot);
    EXPECT_EQ(rig.pixel(9, 48), kPaper);
    EXPECT_EQ(rig.pixel(16 * 8 - 8, 200), kInk);  // on the line
    rig.run(toggleGridDots);
    EXPECT_FALSE(rig.shell.gridDots);
    EXPECT_EQ(rig.pixel(8, 48), kPaper);
}

// The frame schematic with three texts beside its own.
struct FindRig : FileCommandRig {
    FindRig() {
        editor.schematic.append(element("t", 1500, 1000, 1521, 1013, 0, 0, 0, "R1 4k7"));
        editor.schematic.append(element("l", 0, 0, 10, 10));
        editor.schematic.append(element("tl", 100, 100, 142, 127, 0, 0, 0, "r2"));
        editor.schematic.append(element("t", 300, 200, 314, 213, 0, 0, 0, "C1"));
        first = editor.schematic.upperBound() - 3;
    }
    int first = 0;
    std::function<void(Shell&)> find = findTextCommand();
    void ask(const std::string& text) {
        script(answer(text));
        find(shell);
    }
};

TEST(FindText, TheNextMatchIgnoringCaseWrapsAround) {
    FindRig rig;
    rig.ask("r");
    EXPECT_TRUE(rig.watch.sawStatus(kFindTextQuestion));
    // R1 lies far off: the view centred on it on the 16-pixel grid, held
    // within the worksheet ((1510 - 400) / 16 x 16, (1006 - 240) / 16 x 16
    // held at 720).
    EXPECT_EQ(rig.editor.viewX, 1104);
    EXPECT_EQ(rig.editor.viewY, 720);
    EXPECT_EQ(rig.editor.cursorX, 1500 - 1104);
    EXPECT_EQ(rig.editor.cursorY, 1000 - 720);
    EXPECT_TRUE(rig.shell.markedUntilNextKey);
    rig.ask("");  // the same search finds r2, off the window: the view goes back
    EXPECT_EQ(rig.editor.viewX, 0);
    EXPECT_EQ(rig.editor.viewY, 0);
    EXPECT_EQ(rig.editor.cursorX, 100);
    EXPECT_EQ(rig.editor.cursorY, 100);
    rig.ask("");  // past the last text: R1 again
    EXPECT_EQ(rig.editor.cursorX, 1500 - 1104);
    rig.ask("c1");
    EXPECT_EQ(rig.editor.viewX, 0);
    EXPECT_EQ(rig.editor.cursorX, 300);
    EXPECT_EQ(rig.editor.cursorY, 200);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(FindText, AFoundTextIsHighlightedAndAMissSaysSo) {
    FindRig rig;
    ASSERT_TRUE(rig.loadFonts());
    rig.ask("C1");
    int highlighted = 0;
    for (int32_t y = 200; y < 216; ++y)
        for (int32_t x = 300; x < 316; ++x) highlighted += rig.pixel(x, y) == kPreview;
    EXPECT_GT(highlighted, 10);
    rig.ask("zz");
    EXPECT_TRUE(rig.statusShows(notFoundMessage("zz")));
    EXPECT_EQ(notFoundMessage("zz"), "Not found: zz ");
    EXPECT_EQ(rig.editor.cursorX, 300);  // nothing moved
    // With nothing asked before, an empty answer only redraws.
    FindRig fresh;
    fresh.ask("");
    EXPECT_EQ(fresh.editor.viewX, 0);
    EXPECT_FALSE(fresh.shell.markedUntilNextKey);
}

// T in schematic drawing mode: the cross-hair is not shown while a text is
// placed, yet the edge tests see the cursor where it is; Ctrl+Right stops at
// 800, not one step past.
TEST(TextAtTheEdge, CtrlArrowsStopAtTheWindowEdge) {
    testing::CommandRig rig;
    SchematicSheet sheet;
    std::vector<ScriptItem> keys = {text("ab"), key(keys::Enter)};
    for (int i = 0; i < 40; ++i) keys.push_back(key(keys::CtrlRight));
    for (int i = 0; i < 30; ++i) keys.push_back(key(keys::CtrlDown));
    keys.push_back(key(keys::Enter));
    keys.push_back(key(keys::Enter));  // an empty line ends T
    rig.play(keys);
    placeText(rig.shell, sheet);
    const Element& t = rig.editor.schematic[rig.editor.schematic.upperBound()];
    EXPECT_EQ(t.text, "ab");
    EXPECT_EQ(t.x1, 800);
    EXPECT_EQ(t.y1, 480);
}

}  // namespace
}  // namespace skorvin
