// The cross-hair sprite and its exclusive-or puts.
#include <gtest/gtest.h>

#include "shell/cursor.h"
#include "test_support.h"

namespace skorvin {
namespace {

using testing::ShellRig;

TEST(CursorSprite, IsACrossOfTwo49PixelLinesInColour39) {
    ImagePtr sprite = createCursorSprite();
    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->width, 49);
    ASSERT_EQ(sprite->height, 49);
    for (int32_t y = 0; y < 49; ++y)
        for (int32_t x = 0; x < 49; ++x)
            ASSERT_EQ(sprite->at(x, y), (x == 24 || y == 24) ? kPreview : 0) << x << "," << y;
}

TEST(Cursor, IsCentredOnThePointAndClippedAtTheWindowEdge) {
    ShellRig rig(64, 48);
    rig.shell.cursorSprite = createCursorSprite();
    drawCursor(rig.shell, 3, 2);
    const std::vector<std::string> want = {
        "...+......",
        "...+......",
        "++++++++++",
        "...+......",
        "...+......",
    };
    EXPECT_EQ(rig.platform.frameRows(0, 0, 10, 5), want);
    EXPECT_EQ(rig.shell.cursorDrawnX, 3);
    EXPECT_EQ(rig.shell.cursorDrawnY, 2);
}

TEST(Cursor, DrawingTwiceRemovesItAndMoveErasesTheOldOneInOnePresent) {
    ShellRig rig(128, 128);
    rig.shell.cursorSprite = createCursorSprite();
    drawCursor(rig.shell, 40, 40);
    const int presents = rig.platform.presentCount();
    moveCursor(rig.shell, 80, 80);
    EXPECT_EQ(rig.platform.presentCount(), presents + 1);
    EXPECT_EQ(rig.platform.framePixel(40, 30), 0);
    EXPECT_EQ(rig.platform.framePixel(80, 70), kPreview);
    // Where the two crosses met, xor restored the paper.
    EXPECT_EQ(rig.platform.framePixel(64, 40), 0);
    eraseCursor(rig.shell);
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x) ASSERT_EQ(rig.platform.framePixel(x, y), 0);
}

TEST(Cursor, XorKeepsTheDrawingUnderIt) {
    ShellRig rig(64, 64);
    rig.shell.cursorSprite = createCursorSprite();
    drawLine(rig.shell.screen, 0, 30, 63, 30, kInk);
    drawCursor(rig.shell, 30, 30);
    EXPECT_EQ(rig.platform.framePixel(30, 30), kInk ^ kPreview);
    eraseCursor(rig.shell);
    EXPECT_EQ(rig.platform.framePixel(30, 30), kInk);
    EXPECT_EQ(rig.platform.framePixel(30, 20), 0);
}

}  // namespace
}  // namespace skorvin
