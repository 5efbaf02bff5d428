// The SDL backend on SDL's dummy video driver: synthetic events go through
// SDL's own queue, the window surface shows the raster through the palette.
#include "platform/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/termination.h"
#include "support/sdl_events.h"

namespace skorvin {
namespace {

using testing::button;
using testing::keyDown;
using testing::textInput;

// Gives each test a new backend with a 32 by 16 window over a screen of the same size and no keys
// waiting. The video driver hint and the termination request belong to the process, not to the
// fixture, so a test that changes one has to put it back.
class SdlPlatformTest : public ::testing::Test {
protected:
    // SDL reads this hint when its video part starts, so it is set before the first SdlPlatform is
    // made.
    static void SetUpTestSuite() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); }

    // The screen comes first because openWindow takes it as its source. A failed ASSERT here makes
    // googletest skip the test body.
    void SetUp() override {
        platform_ = std::make_unique<SdlPlatform>();
        ASSERT_EQ(platform_->initError(), "");
        ASSERT_TRUE(screen_.openScreen(32, 16));
        ASSERT_TRUE(platform_->openWindow(screen_, 32, 16));
        drain();  // whatever the window's opening produced
    }

    // takeKey gives 0 when no key waits, so reading until 0 empties the queue.
    void drain() {
        while (platform_->takeKey() != 0) {
        }
    }

    std::vector<int32_t> keys() {
        std::vector<int32_t> out;
        while (const int32_t k = platform_->takeKey()) out.push_back(k);
        return out;
    }

    // SDL_PushEvent wants a pointer to a non-const event and copies it into the queue, hence the
    // parameter by value. It returns 1 when the event was queued, 0 when a filter dropped it and a
    // negative value on error.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    std::unique_ptr<SdlPlatform> platform_;
    Screen screen_;
};

TEST_F(SdlPlatformTest, RunsOnTheDriverItWasGiven) {
    EXPECT_EQ(platform_->videoDriver(), "dummy");
}

TEST_F(SdlPlatformTest, ShowsTheRasterThroughThePaletteWhenTheLockReturnsToZero) {
    // Entries hold six bits per channel with red in the low byte: 0x3F3F3F shows as 255, 255, 255
    // and 0x3F0000 as pure blue.
    screen_.setPaletteEntry(0, 0x3F3F3F);
    screen_.setPaletteEntry(15, 0);
    EXPECT_EQ(platform_->windowPixel(0, 0), (Rgb{255, 255, 255}));

    screen_.lockScreen();
    screen_.raster()->at(3, 2) = 15;
    screen_.raster()->at(31, 15) = 39;
    EXPECT_EQ(platform_->windowPixel(3, 2), (Rgb{255, 255, 255}));  // not yet shown
    screen_.unlockScreen();
    EXPECT_EQ(platform_->windowPixel(3, 2), (Rgb{0, 0, 0}));
    EXPECT_EQ(platform_->windowPixel(31, 15), (Rgb{255, 0, 64}));
    EXPECT_EQ(platform_->windowPixel(4, 2), (Rgb{255, 255, 255}));

    screen_.setPaletteEntry(39, 0x3F0000);  // blue: every pixel of 39 changes at once
    EXPECT_EQ(platform_->windowPixel(31, 15), (Rgb{0, 0, 255}));
}

TEST_F(SdlPlatformTest, ReopeningResizesTheWindow) {
    ASSERT_TRUE(screen_.openScreen(48, 20));
    // The bottom right pixel is written before the window is reopened, so openWindow itself has to
    // show what the raster already holds.
    screen_.raster()->at(47, 19) = 15;
    ASSERT_TRUE(platform_->openWindow(screen_, 48, 20));
    // openScreen brought back the default palette: 15 white, 0 black.
    EXPECT_EQ(platform_->windowPixel(47, 19), (Rgb{255, 255, 255}));
    EXPECT_EQ(platform_->windowPixel(46, 19), (Rgb{0, 0, 0}));
    EXPECT_FALSE(platform_->openWindow(screen_, 0, 20));
    EXPECT_FALSE(platform_->openWindow(screen_, 48, platform_->largestWindow().height + 1));
}

TEST_F(SdlPlatformTest, KeyboardEventsBecomeKeyCodes) {
    // The press of L gives no key by itself; the character comes from the text event, so the pair
    // yields one 'l'.
    push(keyDown(SDL_SCANCODE_L, SDLK_l));
    push(textInput("l"));
    push(keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL | KMOD_NUM));
    // Keys without a character carry a scan code in the high byte and 0xFF in the low one: 0x73
    // for Ctrl+Left, 0x3B for F1.
    push(keyDown(SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL));
    push(keyDown(SDL_SCANCODE_F1, SDLK_F1));
    // These two UTF-8 bytes are a-umlaut, which is 0x84 in code page 437.
    push(textInput("\xC3\xA4"));
    EXPECT_TRUE(platform_->keyWaiting());
    EXPECT_EQ(keys(), (std::vector<int32_t>{'l', 10, 0x73FF, 0x3BFF, 0x84}));
    EXPECT_FALSE(platform_->keyWaiting());
}

TEST_F(SdlPlatformTest, CloseButtonIsOneKey) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL follows the close of the last window with a quit event, so one click on the button can
    // deliver both.
    push(close);
    push(quit);
    // Lookup before :: ignores functions, so keys::CloseButton is found although the fixture has a
    // member keys().
    EXPECT_EQ(keys(), (std::vector<int32_t>{keys::CloseButton}));
}

TEST_F(SdlPlatformTest, SixteenKeysBeforeAReadLoseTheFirst) {
    // Nothing is read between the sixteen events. Fifteen keys are kept, and the oldest one, "a",
    // makes room for "p".
    for (const char* k : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",
                          "o", "p"})
        push(textInput(k));
    std::string read;
    for (const int32_t k : keys()) read += static_cast<char>(k);
    EXPECT_EQ(read, "bcdefghijklmnop");
}

TEST_F(SdlPlatformTest, QuickClickBetweenTwoPollsIsSeenInTwoPolls) {
    platform_->mouse();
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 107;
    move.motion.y = 248 - 240;
    push(move);
    push(button(true, SDL_BUTTON_LEFT, 107, 8));
    push(button(false, SDL_BUTTON_LEFT, 107, 8));
    platform_->waitForEvent(20);
    EXPECT_EQ(platform_->mouse(), (MouseState{-1, -1, -1}));  // x 107 is outside 32 columns
    ASSERT_TRUE(screen_.openScreen(200, 16));
    ASSERT_TRUE(platform_->openWindow(screen_, 200, 16));
    // This poll takes whatever the click outside the old window left over, so the two polls below
    // see the new click alone.
    platform_->mouse();
    push(move);
    push(button(true, SDL_BUTTON_LEFT, 107, 8));
    push(button(false, SDL_BUTTON_LEFT, 107, 8));
    platform_->waitForEvent(20);
    // The release is already queued, yet the first poll still reports the button down and the
    // second reports it up.
    EXPECT_EQ(platform_->mouse(), (MouseState{107, 8, 1}));
    EXPECT_EQ(platform_->mouse(), (MouseState{107, 8, 0}));
}

TEST_F(SdlPlatformTest, WaitEndsAtAnEventAndAfterATerminationSignal) {
    push(textInput("x"));
    platform_->waitForEvent(60'000);  // returns at the event, not after a minute
    EXPECT_EQ(platform_->takeKey(), 'x');

    EXPECT_FALSE(platform_->terminationRequested());
    // The default action of SIGTERM would end the test program, so a handler has to be in place by
    // now.
    std::raise(SIGTERM);
    EXPECT_TRUE(platform_->terminationRequested());
    platform_->waitForEvent(60'000);  // returns at once
    // Without this the next check would pass on the request left by SIGTERM.
    clearTerminationSignal();
    std::raise(SIGHUP);
    EXPECT_TRUE(platform_->terminationRequested());
    clearTerminationSignal();
}

TEST_F(SdlPlatformTest, TitleAcceptsCodePage437Bytes) {
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // the b and e of "ber" would join \x81.
    platform_->setTitle("SKORVIN: \x81" "ber.sks");  // 0x81 is u-umlaut
    EXPECT_EQ(platform_->windowTitle(), "SKORVIN: \xC3\xBC" "ber.sks");
}

// Without a display SDL falls back to a driver that shows nothing; the
// program would then wait for keys nobody can press. Unless such a driver is
// asked for by name, the backend refuses to start instead.
TEST(SdlPlatformWithoutADisplay, RefusesTheDriversThatShowNothing) {
    // The values are copied into strings because unsetenv may invalidate what getenv returned.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string asked = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // Comes after unsetenv, because resetting a hint brings back the value of its environment
    // variable.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    {
        SdlPlatform platform;
        if (platform.initError().empty()) {
            // A driver that reaches a screen without a display server (a
            // console's) is fine; the fallbacks are not.
            EXPECT_NE(platform.videoDriver(), "offscreen");
            EXPECT_NE(platform.videoDriver(), "dummy");
        } else {
            EXPECT_EQ(platform.initError(), "no display (DISPLAY is not set)");
            Screen screen;
            ASSERT_TRUE(screen.openScreen(32, 16));
            EXPECT_FALSE(platform.openWindow(screen, 32, 16));
        }
    }
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!asked.empty()) setenv("SDL_VIDEODRIVER", asked.c_str(), 1);
    // SetUpTestSuite sets the hint once per suite run, so it is put back here for fixture tests
    // that may follow.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
}

TEST_F(SdlPlatformTest, TheLargestWindowIsTheDesktop) {
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    EXPECT_EQ(platform_->largestWindow(), (WindowSize{mode.w, mode.h}));
    EXPECT_TRUE(screen_.openScreen(mode.w, mode.h));
    EXPECT_TRUE(platform_->openWindow(screen_, mode.w, mode.h));
    EXPECT_FALSE(platform_->openWindow(screen_, mode.w + 1, mode.h));
}

TEST_F(SdlPlatformTest, CtrlCInTheTerminalRequestsTermination) {
    // A second SIGINT with no clear in between ends the program, so this one must count as the
    // first.
    clearTerminationSignal();
    std::raise(SIGINT);
    EXPECT_TRUE(platform_->terminationRequested());
    platform_->waitForEvent(60'000);  // returns at once
    clearTerminationSignal();
}

}  // namespace
}  // namespace skorvin
