// Opening the working window, the title, the redraw, centring the cursor and
// the window-size step.
#include <gtest/gtest.h>

#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "shell/text.h"
#include "test_support.h"

namespace skorvin {
namespace {

using namespace script;
using testing::ShellRig;

// Checks the window around the drawing: how its size is limited when it is opened or resized, what
// a redraw paints and in which order, and where the cursor and the messages go. Most tests use a
// ShellRig, whose window is already open. Where the size or the desktop limit must be set before
// opening, or no window is needed, the editor, platform and shell are built by hand. The editor's
// window size is both the request and the result, so the tests compare it with the size the
// platform really opened.
TEST(OpenWorkingWindow, PaperWhiteInkBlackAndTheTextGrid) {
    ShellRig rig(808, 488);
    EXPECT_EQ(rig.platform.windowWidth(), 808);
    EXPECT_EQ(rig.platform.windowHeight(), 488);
    EXPECT_EQ(rig.platform.framePalette()[0], (Rgb{255, 255, 255}));
    EXPECT_EQ(rig.platform.framePalette()[15], (Rgb{0, 0, 0}));
    EXPECT_EQ(rig.shell.text.columns, 101);
    EXPECT_EQ(rig.shell.text.rows, 31);
}

struct SizeCase {
    int32_t width, height;
    WindowSize largest;
    WindowSize want;
};

class WindowSizes : public ::testing::TestWithParam<SizeCase> {};

// The size that was really opened must be written back to the editor and match the raster too;
// otherwise later code would work with a width or height the window does not have.
TEST_P(WindowSizes, ThatCannotBeOpenedAreClampedToTheNearestThatCan) {
    const SizeCase& c = GetParam();
    Editor editor;
    ScriptedPlatform platform;
    // The limit has to be known before the window opens, which rules out ShellRig here, as its
    // constructor opens one.
    platform.setLargestWindow(c.largest);
    Shell shell(editor, platform);
    editor.windowWidth = c.width;
    editor.windowHeight = c.height;
    openWorkingWindow(shell);
    EXPECT_EQ(platform.windowWidth(), c.want.width);
    EXPECT_EQ(platform.windowHeight(), c.want.height);
    EXPECT_EQ(editor.windowWidth, c.want.width);
    EXPECT_EQ(editor.windowHeight, c.want.height);
    EXPECT_EQ(shell.screen.width(), c.want.width);
}

// Each side is clamped on its own to the range from 1 to the largest window, so 0 by 480 becomes 1
// by 480. The smallest usable size of the resize step plays no part here.
INSTANTIATE_TEST_SUITE_P(Table, WindowSizes,
                         ::testing::Values(SizeCase{800, 480, {8192, 8192}, {800, 480}},
                                           SizeCase{0, 480, {8192, 8192}, {1, 480}},
                                           SizeCase{-160, -16, {8192, 8192}, {1, 1}},
                                           SizeCase{INT32_MIN, INT32_MAX, {8192, 8192}, {1, 8192}},
                                           SizeCase{3000, 2000, {1920, 1080}, {1920, 1080}}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) {
                             // A minus sign is not allowed in a test name, so it is spelled out.
                             // The value is widened before it is negated because -INT32_MIN does
                             // not fit in 32 bits.
                             auto num = [](int32_t v) { return (v < 0 ? "minus" : "") + std::to_string(v < 0 ? -static_cast<int64_t>(v) : v); };
                             const SizeCase& c = info.param;
                             return "size_" + num(c.width) + "_by_" + num(c.height) + "_on_" + num(c.largest.width) +
                                    "_by_" + num(c.largest.height);
                         });

TEST(SetTitle, IsTheProgramNameAndTheSchematicFile) {
    ShellRig rig;
    rig.editor.schematicFile = "plan.sks";
    setTitle(rig.shell);
    EXPECT_EQ(rig.platform.title(), "SKORVIN: plan.sks");
}

// Only the editor's size is read, so no window has to be open.
TEST(CentreCursor, RoundsTheCentreDownToTheGrid) {
    struct Case {
        int32_t w, h, x, y;
    };
    // 848 / 2 = 424 lies exactly between 416 and 432 and must go down, unlike a mouse click, which
    // rounds halves up. A window of 1 by 1 gives 0, 0.
    for (const Case& c : {Case{800, 480, 400, 240}, Case{808, 488, 400, 240}, Case{1, 1, 0, 0},
                          Case{848, 512, 416, 256}}) {
        Editor editor;
        ScriptedPlatform platform;
        Shell shell(editor, platform);
        editor.windowWidth = c.w;
        editor.windowHeight = c.h;
        centreCursor(shell);
        EXPECT_EQ(editor.cursorX, c.x) << c.w;
        EXPECT_EQ(editor.cursorY, c.y) << c.h;
    }
}

// The message is put up first so that there is something to clear, and the line at y 40 lies below
// the text row so that clearing it cannot touch the line.
TEST(Redraw, ClearsTheStatusLineAndDrawsTheSchematicThenTheCursor) {
    ShellRig rig(64, 48);
    rig.shell.cursorSprite = createCursorSprite();
    Element line;
    line.kind = ElementKind::Line;
    line.x1 = 0;
    line.y1 = 40;
    line.x2 = 63;
    line.y2 = 40;
    rig.editor.schematic.append(line);
    rig.editor.viewY = 0;
    showStatus(rig.shell, "message");
    rig.editor.cursorX = 32;
    rig.editor.cursorY = 16;
    redraw(rig.shell);
    EXPECT_EQ(rig.platform.framePixel(1, 1), 0);  // the status line is gone
    EXPECT_EQ(rig.platform.framePixel(5, 40), kInk);
    // The cursor is combined with what lies under it by exclusive or. The mixed colour therefore
    // shows that the line was already there when the cursor was drawn.
    EXPECT_EQ(rig.platform.framePixel(32, 40), kInk ^ kPreview);
    // This part of the cursor lies inside the status row, so the row must be cleared before the
    // cursor is drawn, not after.
    EXPECT_EQ(rig.platform.framePixel(32, 0), kPreview);
    EXPECT_EQ(rig.shell.cursorDrawnX, 32);
    EXPECT_EQ(textRow(rig.shell), 1);
}

// The part refers to a name that no library supplies. Drawing has to go on and leave a message
// rather than fail.
TEST(Redraw, AMissingPartIsReportedOnRowTwo) {
    ShellRig rig;
    Element part;
    part.kind = ElementKind::Part;
    part.param = 1;
    part.text = "R9";
    rig.editor.schematic.append(part);
    drawWholeSchematic(rig.shell);
    EXPECT_TRUE(testing::rowShows(rig.platform.frame(), 2, "Library part R9 was not found! "));
}

struct ResizeCase {
    const char* name;
    int32_t key;
    // The pressed key when it changed the size, Escape for any other key. A caller can repeat the
    // step until it gets Escape.
    int32_t wantKey;
    int32_t width, height;
};

class ResizeStep : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeStep, ChangesTheSizeAndReopensTheWindow) {
    const ResizeCase& c = GetParam();
    ShellRig rig(800, 480);
    const int opens = rig.platform.openCount();
    rig.platform.append(key(c.key));
    EXPECT_EQ(resizeStep(rig.shell), c.wantKey);
    EXPECT_EQ(rig.editor.windowWidth, c.width);
    EXPECT_EQ(rig.editor.windowHeight, c.height);
    EXPECT_EQ(rig.platform.windowWidth(), c.width);
    EXPECT_EQ(rig.platform.windowHeight(), c.height);
    // The window is opened again exactly once, even for a key that leaves the size as it was.
    EXPECT_EQ(rig.platform.openCount(), opens + 1);
    EXPECT_EQ(rig.platform.framePixel(0, 0), 0);  // cleared after the step
}

// A plain arrow changes one side by 16 and Ctrl by 160: 800 becomes 784 or 816, and 640 or 960.
// Enter counts as any other key here and ends the resizing.
INSTANTIATE_TEST_SUITE_P(
    Table, ResizeStep,
    ::testing::Values(ResizeCase{"Left", keys::Left, keys::Left, 784, 480},
                      ResizeCase{"Right", keys::Right, keys::Right, 816, 480},
                      ResizeCase{"Up", keys::Up, keys::Up, 800, 464},
                      ResizeCase{"Down", keys::Down, keys::Down, 800, 496},
                      ResizeCase{"CtrlLeft", keys::CtrlLeft, keys::CtrlLeft, 640, 480},
                      ResizeCase{"CtrlRight", keys::CtrlRight, keys::CtrlRight, 960, 480},
                      ResizeCase{"CtrlUp", keys::CtrlUp, keys::CtrlUp, 800, 320},
                      ResizeCase{"CtrlDown", keys::CtrlDown, keys::CtrlDown, 800, 640},
                      ResizeCase{"AnyOtherKeyEnds", 'x', keys::Escape, 800, 480},
                      ResizeCase{"EnterEnds", keys::Enter, keys::Escape, 800, 480}),
    [](const auto& info) { return std::string(info.param.name); });

// The click comes first in the script, yet the step must wait for the key: the width grows once,
// from 800 to 816.
TEST(ResizeStep, ShowsItsMessageAndIgnoresTheMouse) {
    ShellRig rig(800, 480);
    rig.platform.append(click(10, 10));
    rig.platform.append(key(keys::Right));
    EXPECT_EQ(resizeStep(rig.shell), keys::Right);
    EXPECT_EQ(rig.editor.windowWidth, 816);
}

// 400 - 160 = 240 is raised to 320 and 208 - 16 = 192 to 200. The key is still returned as a size
// key when the limit cuts its step short. The next Right starts from the clamped width, 320 + 16 =
// 336, not from 240.
TEST(ResizeStep, ShrinkingStopsAtTheSmallestUsableWindow) {
    ShellRig rig(400, 208);
    rig.platform.append(key(keys::CtrlLeft));
    rig.platform.append(key(keys::Up));
    rig.platform.append(key(keys::Right));
    EXPECT_EQ(resizeStep(rig.shell), keys::CtrlLeft);
    EXPECT_EQ(rig.editor.windowWidth, 320);
    EXPECT_EQ(resizeStep(rig.shell), keys::Up);
    EXPECT_EQ(rig.editor.windowHeight, 200);
    EXPECT_EQ(resizeStep(rig.shell), keys::Right);
    EXPECT_EQ(rig.editor.windowWidth, 336);
    EXPECT_EQ(rig.platform.windowWidth(), 336);
}

TEST(ResizeStep, GrowingStopsAtTheDesktop) {
    ShellRig rig(800, 480);
    // Set after the rig has opened its window, so only the resize steps meet this limit: 800 + 160
    // is cut to 900, and the second Down, 496 + 16 = 512, to 500.
    rig.platform.setLargestWindow({900, 500});
    rig.platform.append(key(keys::CtrlRight));
    rig.platform.append(key(keys::Down));
    rig.platform.append(key(keys::Down));
    EXPECT_EQ(resizeStep(rig.shell), keys::CtrlRight);
    EXPECT_EQ(rig.editor.windowWidth, 900);
    EXPECT_EQ(resizeStep(rig.shell), keys::Down);
    EXPECT_EQ(rig.editor.windowHeight, 496);
    EXPECT_EQ(resizeStep(rig.shell), keys::Down);
    EXPECT_EQ(rig.editor.windowHeight, 500);
    EXPECT_EQ(rig.platform.windowHeight(), 500);
}

TEST(UsableWindowSize, KeepsEverySizeBetweenTheSmallestAndTheDesktop) {
    struct Case {
        int32_t w, h;
        WindowSize desktop, want;
    };
    // Sizes inside the range are kept even off the grid of 16, such as 803 by 487. A desktop
    // smaller than 320 by 200 wins over the minimum, so 300 by 150 is returned whole, whereas a
    // desktop of 0 by 0 gives the minimum.
    for (const Case& c : {Case{320, 200, {1920, 1080}, {320, 200}}, Case{1920, 1080, {1920, 1080}, {1920, 1080}},
                          Case{803, 487, {1920, 1080}, {803, 487}}, Case{0, 0, {1920, 1080}, {320, 200}},
                          Case{INT32_MIN, INT32_MAX, {1920, 1080}, {320, 1080}},
                          Case{5000, 100, {1920, 1080}, {1920, 200}},
                          Case{800, 480, {300, 150}, {300, 150}}, Case{800, 480, {0, 0}, {320, 200}}}) {
        EXPECT_EQ(usableWindowSize(c.w, c.h, c.desktop), c.want) << c.w << "x" << c.h;
    }
}

TEST(LoadSchematic, AMissingFileClearsTheWindowAndSaysSo) {
    // Work in a temporary directory, so that a file of this name lying around cannot turn the test
    // into a successful load.
    testing::TempWorkDir dir;
    ShellRig rig;
    // Something must be on the window beforehand, or the later check for an empty pixel would
    // prove nothing.
    drawLine(rig.shell.screen, 0, 100, 700, 100, kInk);
    rig.editor.schematicFile = "nothere.sks";
    rig.editor.worksheetWidth = 640;
    EXPECT_EQ(loadSchematic(rig.shell), 0);
    EXPECT_TRUE(testing::rowShows(rig.platform.frame(), 1, "Schematic file could not be found! "));
    EXPECT_EQ(rig.platform.framePixel(10, 100), 0);
    // A failed load must not reset the worksheet size that was set before it.
    EXPECT_EQ(rig.editor.worksheetWidth, 640);
}

}  // namespace
}  // namespace skorvin
