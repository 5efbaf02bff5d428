// The wheel, the grid dots and the marks of / through the whole program.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/export_cli.h"
#include "journey.h"
#include "render/fonts.h"
#include "schematic/overview.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;
using testing::typed;

struct WheelCase {
    const char* name;
    std::vector<ScriptItem> turns;
    int32_t viewX, viewY;
};
void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class Wheel : public ::testing::TestWithParam<WheelCase> {};

// 800 x 480 over 1920 x 1200: the view goes 160 at a time and stops at 1120
// and 720, as Ctrl with the arrow keys at the window edge does.
TEST_P(Wheel, ScrollsTheViewByTheCtrlArrowStepWithinItsBounds) {
    const WheelCase& c = GetParam();
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    std::vector<ScriptItem> script = c.turns;
    script.push_back(idle());
    script.push_back(key('q'));
    EXPECT_EQ(j.run("", script), 0);
    EXPECT_EQ(j.editor.viewX, c.viewX);
    EXPECT_EQ(j.editor.viewY, c.viewY);
    // The cursor keeps its window place, and is drawn there.
    EXPECT_EQ(j.editor.cursorX, 400);
    EXPECT_EQ(j.editor.cursorY, 240);
    EXPECT_FALSE(j.editor.scrolled);
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, Wheel,
    ::testing::Values(WheelCase{"DownTwice", {wheel(-2)}, 0, 320},
                      WheelCase{"DownToTheBottom", {wheel(-4), wheel(-2)}, 0, 720},
                      WheelCase{"DownThenUpPastTheTop", {wheel(-1), wheel(3)}, 0, 0},
                      WheelCase{"UpAtTheTopDoesNothing", {wheel(2)}, 0, 0},
                      WheelCase{"ShiftTurnsItSideways", {wheel(-3, true)}, 480, 0},
                      WheelCase{"SidewaysToTheRightEdge", {wheel(-4, true), wheel(-4, true)}, 1120, 0},
                      WheelCase{"SidewaysBackPastTheLeftEdge", {wheel(-1, true), wheel(2, true)}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Wheel, DoesNothingInLibraryEditMode) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {wheel(-1), idle(), key('e'), idle(), key('x'), wheel(-3), wheel(-2, true), idle(),
                         key('q'), idle(), key('q')}),
              0);
    EXPECT_EQ(j.editor.viewX, 0);
    EXPECT_EQ(j.editor.viewY, 160);
    // The wheel did not count as a key of the mode.
    EXPECT_EQ(j.editor.cmdKey, "Q");
}

// The dots are drawn under the window's drawing only: the PNG of X is the
// one the headless export writes, byte for byte, with the dots shown.
TEST(GridDots, AreNeverExported) {
    for (const char* mode : {"L", "H", "F"}) {
        Journey j;
        for (const char* f : kFontFiles)
            std::filesystem::create_symlink(std::filesystem::path(SKORVIN_TEST_FONT_DIR) / f, j.dir.path() / f);
        j.put("circuit.sks", kFrameSchematic);
        EXPECT_EQ(j.run("circuit", {key('.'), idle(), key('x'), key(mode[0]), idle(), key('q')}), 0);
        EXPECT_TRUE(j.watch.sawStatus("File circuit.png has been created.")) << mode;
        const std::string fromX = j.file("circuit.png");
        ASSERT_FALSE(fromX.empty()) << mode;
        std::filesystem::remove(j.dir.path() / "circuit.png");
        std::ostringstream out, err;
        ASSERT_EQ(exportFromCommandLine(mode, "circuit.sks", "", out, err), 0) << err.str();
        EXPECT_EQ(j.file("circuit.png"), fromX) << mode;
    }
}

TEST(GridDots, StayShownForTheSessionAcrossCommands) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('.'), idle(), key('z'), key(keys::Enter), idle(), wheel(-1), idle(), key('y'),
                         idle(), key('q')}),
              0);
    EXPECT_EQ(j.editor.viewY, 160);
    // Worksheet (32, 160) is window (32, 0); (48, 176) is (48, 16).
    EXPECT_EQ(j.platform.framePixel(48, 32), kGridDot);
    EXPECT_EQ(j.platform.framePixel(49, 32), kPaper);
}

// The highlight of a found text lasts until the next key, a cursor key too.
TEST(FindText, TheHighlightGoesWithTheNextKey) {
    Journey j;
    std::string schematic = kFrameSchematic;
    schematic.replace(10, 1, "9");
    schematic += "\"tl\",200,40,0,0,0,0,0,\"Hello\"\r\n";
    j.put("testcircuit.sks", schematic);
    // Highlighted pixels of the text's box, leaving out the cross-hair's
    // lines through the cursor.
    auto highlighted = [](const Journey& j) {
        int n = 0;
        for (int32_t y = 40; y < 70; ++y)
            for (int32_t x = 200; x < 280; ++x)
                n += x != j.editor.cursorX && y != j.editor.cursorY && j.platform.framePixel(x, y) == kPreview;
        return n;
    };
    EXPECT_EQ(j.run("", {key('/'), typed("hello"), idle(), terminate()}), 0);
    EXPECT_GT(highlighted(j), 20);
    EXPECT_EQ(j.editor.cursorX, 200);
    EXPECT_EQ(j.editor.cursorY, 40);

    Journey k;
    k.put("testcircuit.sks", schematic);
    EXPECT_EQ(k.run("", {key('/'), typed("hello"), idle(), key(keys::Down), idle(), terminate()}), 0);
    EXPECT_EQ(highlighted(k), 0);
    EXPECT_EQ(k.editor.cursorY, 48);  // Down from 40: the next grid line
}

}  // namespace
}  // namespace skorvin
