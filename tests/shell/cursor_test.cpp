// The cross-hair sprite and its exclusive-or puts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/cursor.h"
#include "shell/prompt.h"
#include "shell/text.h"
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

namespace skorvin {
namespace {

using testing::ShellRig;

// The window's pixels, row by row.
std::vector<uint8_t> pixelsOf(const Image& frame) {
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) out.push_back(frame.at(x, y));
    return out;
}

// The pixels with one whole cross-hair put over them by exclusive-or at
// (cx, cy).
std::vector<uint8_t> withCrossHair(std::vector<uint8_t> pixels, int32_t width, int32_t height, int32_t cx,
                                   int32_t cy) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const bool onArm = (x == cx && y >= cy - 24 && y <= cy + 24) || (y == cy && x >= cx - 24 && x <= cx + 24);
            if (onArm) pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] ^= kPreview;
        }
    return pixels;
}

// Rows of the window where two pixel lists differ (empty when they agree).
std::string differingRows(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, int32_t width) {
    std::string rows;
    for (size_t i = 0; i < got.size() && i < want.size(); i += static_cast<size_t>(width))
        if (!std::equal(got.begin() + static_cast<std::ptrdiff_t>(i),
                        got.begin() + static_cast<std::ptrdiff_t>(i) + width,
                        want.begin() + static_cast<std::ptrdiff_t>(i)))
            rows += std::to_string(i / static_cast<size_t>(width)) + " ";
    return rows;
}

// Something under the cross-hair and the text: a line across the window.
void drawBackground(ShellRig& rig, int32_t width) {
    drawLine(rig.shell.screen, 0, 30, static_cast<float>(width - 1), 30, kInk);
}

struct TextOverCrossHair {
    const char* name;
    int32_t width, height;  // the window
    int32_t x, y;           // the cross-hair while the text is printed
    int32_t nextX, nextY;   // where the next cursor step puts it
    std::function<void(ShellRig&)> print;
};

void PrintTo(const TextOverCrossHair& c, std::ostream* os) { *os << c.name; }

std::vector<TextOverCrossHair> textsOverCrossHair() {
    return {
        {"AMessageAtRow1OverTheUpperArm", 320, 96, 128, 16, 128, 32,
         [](ShellRig& r) { showStatus(r.shell, "First corner of area to select? "); }},
        {"AMessageAtRow1OverTheWholeCrossArm", 320, 96, 100, 8, 116, 24,
         [](ShellRig& r) { showStatus(r.shell, "Library saved. Select more elements"); }},
        {"AMessageAtRow2OverTheCentre", 320, 96, 40, 24, 56, 24,
         [](ShellRig& r) {
             locateText(r.shell, 2, 1);
             printText(r.shell, "The part QX is missing.", TextEnding::LineEnd);
         }},
        {"TextThatWrapsOverTheLowerArm", 160, 96, 100, 50, 100, 66,
         [](ShellRig& r) {
             locateText(r.shell, 3, 15);
             printText(r.shell, "a longer line that wraps");
         }},
        {"TextThatMovesTheWindowUp", 160, 48, 40, 40, 56, 40,
         [](ShellRig& r) {
             locateText(r.shell, 3, 1);
             printText(r.shell, "abc", TextEnding::LineEnd);
         }},
        {"APromptAnsweredOverTheCrossHair", 320, 96, 60, 10, 60, 26,
         [](ShellRig& r) {
             r.platform.append(script::text("ab"));
             r.platform.append(script::key(keys::Left));
             r.platform.append(script::text("x"));
             r.platform.append(script::key(keys::Enter));
             showStatus(r.shell, "Name");
             itemPrompt(r.shell);
         }},
        {"TextBesideTheCrossHair", 320, 96, 200, 70, 216, 70,
         [](ShellRig& r) { showStatus(r.shell, "Select more elements"); }},
    };
}

class CrossHairUnderText : public ::testing::TestWithParam<TextOverCrossHair> {};

// Text printed over the cross-hair covers it as it covers any drawing; the
// next cursor step then leaves the text exactly as printed, with one whole
// cross-hair at the new place and nothing of the old one.
TEST_P(CrossHairUnderText, TheNextStepLeavesTheTextAsPrintedAndOneWholeCrossHair) {
    const TextOverCrossHair& c = GetParam();
    ShellRig plain(c.width, c.height);
    drawBackground(plain, c.width);
    c.print(plain);
    const std::vector<uint8_t> printed = pixelsOf(*plain.platform.frame());

    // The same with the sprite put by hand under the text: what the window
    // shows once the text is printed.
    ShellRig byHand(c.width, c.height);
    drawBackground(byHand, c.width);
    ImagePtr sprite = createCursorSprite();
    putImage(byHand.shell.screen, static_cast<float>(c.x - 24), static_cast<float>(c.y - 24), *sprite, nullptr,
             PutOp::Xor);
    c.print(byHand);

    ShellRig rig(c.width, c.height);
    rig.shell.cursorSprite = createCursorSprite();
    drawBackground(rig, c.width);
    drawCursor(rig.shell, c.x, c.y);
    c.print(rig);
    EXPECT_EQ(differingRows(pixelsOf(*rig.platform.frame()), pixelsOf(*byHand.platform.frame()), c.width), "");
    moveCursor(rig.shell, c.nextX, c.nextY);
    EXPECT_EQ(differingRows(pixelsOf(*rig.platform.frame()),
                            withCrossHair(printed, c.width, c.height, c.nextX, c.nextY), c.width),
              "");
    eraseCursor(rig.shell);
    EXPECT_EQ(differingRows(pixelsOf(*rig.platform.frame()), printed, c.width), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, CrossHairUnderText, ::testing::ValuesIn(textsOverCrossHair()),
                         [](const ::testing::TestParamInfo<TextOverCrossHair>& info) { return info.param.name; });

// Drawn again at its place after a message covered part of it, the sprite
// takes away what was left and puts the covered pieces onto the message;
// the erase after that takes exactly those pieces away.
TEST(CrossHairUnderText, ASecondDrawAtThePlaceIsTakenAwayByTheNextErase) {
    ShellRig plain(320, 96);
    showStatus(plain.shell, "First corner of area to select? ");
    const std::vector<uint8_t> printed = pixelsOf(*plain.platform.frame());

    ShellRig rig(320, 96);
    rig.shell.cursorSprite = createCursorSprite();
    drawCursor(rig.shell, 128, 16);
    showStatus(rig.shell, "First corner of area to select? ");
    const std::vector<uint8_t> covered = pixelsOf(*rig.platform.frame());
    drawCursor(rig.shell, 128, 16);
    EXPECT_EQ(differingRows(pixelsOf(*rig.platform.frame()), withCrossHair(covered, 320, 96, 128, 16), 320), "");
    EXPECT_TRUE(crossHairShown(rig.shell));
    eraseCursor(rig.shell);
    EXPECT_EQ(differingRows(pixelsOf(*rig.platform.frame()), printed, 320), "");
    EXPECT_FALSE(crossHairShown(rig.shell));
}

struct GoneCrossHair {
    const char* name;
    std::function<void(ShellRig&)> takeAway;
};

void PrintTo(const GoneCrossHair& c, std::ostream* os) { *os << c.name; }

class CrossHairGone : public ::testing::TestWithParam<GoneCrossHair> {};

// Once the cross-hair is off the window, an erase has nothing to take away
// and the next move shows exactly one cross-hair.
TEST_P(CrossHairGone, TheNextMoveShowsOneCrossHair) {
    ShellRig rig(128, 128);
    rig.shell.cursorSprite = createCursorSprite();
    drawCursor(rig.shell, 40, 40);
    GetParam().takeAway(rig);
    EXPECT_FALSE(crossHairShown(rig.shell));
    moveCursor(rig.shell, 80, 80);
    const std::vector<uint8_t> blank(128 * 128, 0);
    EXPECT_EQ(differingRows(pixelsOf(*rig.platform.frame()), withCrossHair(blank, 128, 128, 80, 80), 128), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CrossHairGone,
    ::testing::Values(GoneCrossHair{"AClearedWindow", [](ShellRig& r) { r.shell.screen.clearScreen(); }},
                      GoneCrossHair{"AReopenedWindow", [](ShellRig& r) { openWorkingWindow(r.shell); }},
                      GoneCrossHair{"ASecondDrawAtThePlace", [](ShellRig& r) { drawCursor(r.shell, 40, 40); }},
                      GoneCrossHair{"AnErase", [](ShellRig& r) { eraseCursor(r.shell); }},
                      GoneCrossHair{"TextOverAllOfIt",
                                    [](ShellRig& r) {
                                        for (int row = 1; row <= 5; ++row) {
                                            locateText(r.shell, row, 1);
                                            printText(r.shell, std::string(9, ' '));
                                        }
                                    }}),
    [](const ::testing::TestParamInfo<GoneCrossHair>& info) { return info.param.name; });

}  // namespace
}  // namespace skorvin
