// The headless backend: scripts play in order as the program waits, the
// presented frame is readable, and a script that runs dry fails the test.
#include "platform/scripted_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skorvin {
namespace {

using namespace script;

// What one round of the input loop saw. The defaulted comparison lets whole runs be checked as
// vectors.
struct Poll {
    int32_t key;
    MouseState mouse;
    bool operator==(const Poll&) const = default;
};

// Lets GoogleTest print readable polls when two runs differ.
std::ostream& operator<<(std::ostream& os, const Poll& p) {
    return os << "{key " << p.key << ", mouse " << p.mouse.x << "," << p.mouse.y << ","
              << p.mouse.buttons << "}";
}

// Polls as position input does (a key, then the mouse, then a wait) until the
// whole script has played, and returns what each poll saw.
std::vector<Poll> pollUntilDone(ScriptedPlatform& p) {
    std::vector<Poll> seen;
    while (true) {
        const int32_t key = p.takeKey();
        seen.push_back({key, p.mouse()});
        // The check comes before the wait because waiting on a script with nothing left to play
        // throws ScriptExhausted.
        if (p.scriptDone() && p.keysQueued() == 0) return seen;
        p.waitForEvent(1);
    }
}

TEST(ScriptedPlatform, PlaysKeysAndMouseInOrderOnePerWait) {
    ScriptedPlatform p({key('l'), click(107, 248), key(keys::Escape)});
    const MouseState out{};
    // The first poll happens before any wait, so it sees no key and a pointer outside the window.
    // A click then takes three waits, for the move, the press and the release, which makes 1 + 1 +
    // 3 + 1 = 6 polls.
    const std::vector<Poll> expected = {
        {0, out},
        {'l', out},
        {0, {107, 248, 0}},
        {0, {107, 248, 1}},
        {0, {107, 248, 0}},
        {keys::Escape, {107, 248, 0}},
    };
    EXPECT_EQ(pollUntilDone(p), expected);
}

TEST(ScriptedPlatform, StepsGivenTogetherArriveInOneWait) {
    ScriptedPlatform p({moveTo(50, 60), together({key('x'), press(50, 60)}), release(50, 60)});
    // Three waits follow the first poll, although four things happen: the key and the press share
    // one.
    const std::vector<Poll> expected = {
        {0, {}},
        {0, {50, 60, 0}},
        {'x', {50, 60, 1}},
        {0, {50, 60, 0}},
    };
    EXPECT_EQ(pollUntilDone(p), expected);
}

TEST(ScriptedPlatform, DragAndRightClickHelpers) {
    ScriptedPlatform p({drag(100, 10, 131, 12), rightClick(5, 5)});
    // The drag moves to its start, presses, moves with the button held and releases at its end.
    // Button value 1 is the left button and 2 the right.
    const std::vector<Poll> expected = {
        {0, {}},
        {0, {100, 10, 0}},
        {0, {100, 10, 1}},
        {0, {131, 12, 1}},
        {0, {131, 12, 0}},
        {0, {5, 5, 0}},
        {0, {5, 5, 2}},
        {0, {5, 5, 0}},
    };
    EXPECT_EQ(pollUntilDone(p), expected);
}

TEST(ScriptedPlatform, KeysNobodyReadsFillTheQueueAndDropTheOldest) {
    ScriptedPlatform p({text("abcdefghijklmnopq")});
    // One letter arrives per wait. The queue holds 15 keys, so by the 17th letter "a" and "b" have
    // been pushed out.
    for (int i = 0; i < 17; ++i) p.waitForEvent(50);
    EXPECT_TRUE(p.keyWaiting());
    std::string read;
    while (const int32_t k = p.takeKey()) read += static_cast<char>(k);
    EXPECT_EQ(read, "cdefghijklmnopq");
    EXPECT_EQ(p.waitedMilliseconds(), 17 * 50);
}

TEST(ScriptedPlatform, ClickDuringAKeyOnlyWaitDoesNotActLater) {
    // "Read a key, waiting" looks at keys only; the click made meanwhile must
    // not reach the next position input.
    ScriptedPlatform p({click(10, 10), key('x')});
    int32_t k = 0;
    while ((k = p.takeKey()) == 0) p.waitForEvent(20);
    EXPECT_EQ(k, 'x');
    // The loop waited several times without reading the mouse, which drops the queued press and
    // release. What remains is the current state: the pointer's place with no button down.
    EXPECT_EQ(p.mouse(), (MouseState{10, 10, 0}));
}

TEST(ScriptedPlatform, WaitingAfterTheScriptRanDryThrows) {
    ScriptedPlatform p({key('a'), idle(3)});
    // The loop has no exit of its own, so the exception is the only way out of it.
    auto readInputForever = [&p] {
        while (true) {
            p.takeKey();
            p.mouse();
            p.waitForEvent(1);
        }
    };
    EXPECT_THROW(readInputForever(), ScriptExhausted);
    EXPECT_TRUE(p.scriptDone());
}

TEST(ScriptedPlatform, PollingWithoutEverWaitingThrows) {
    ScriptedPlatform p({key('a')});
    auto busyLoop = [&p] {
        // The scripted key is delivered only by a wait, so takeKey keeps returning 0 here and the
        // loop would hang the test run if nothing were thrown.
        while (p.takeKey() == 0) {
        }
    };
    EXPECT_THROW(busyLoop(), PolledWithoutWaiting);
}

TEST(ScriptedPlatform, TerminateStepRequestsTheEnd) {
    ScriptedPlatform p({key('a'), terminate()});
    p.waitForEvent(1);
    // The request belongs to the second step, so the wait that delivers the key must not raise it
    // yet.
    EXPECT_FALSE(p.terminationRequested());
    p.waitForEvent(1);
    EXPECT_TRUE(p.terminationRequested());
}

TEST(ScriptedPlatform, ShowsTheRasterEachTimeTheLockReturnsToZero) {
    ScriptedPlatform p;
    Screen screen;
    ASSERT_TRUE(screen.openScreen(5, 3));
    ASSERT_TRUE(p.openWindow(screen, 5, 3));
    EXPECT_EQ(p.openCount(), 1);
    // Opening the window already presents the screen once, before any lock.
    EXPECT_EQ(p.presentCount(), 1);
    EXPECT_EQ(p.windowWidth(), 5);
    EXPECT_EQ(p.windowHeight(), 3);

    screen.lockScreen();
    screen.lockScreen();
    // Colour 15 shows as "#" in the rows below, 39 as "+", and 0 as ".".
    screen.raster()->at(1, 1) = 15;
    screen.unlockScreen();
    screen.raster()->at(3, 2) = 39;
    EXPECT_EQ(p.presentCount(), 1);  // still inside the outer lock
    // framePixel reads the last presented frame, not the raster, so the pixel written under the
    // lock still reads 0.
    EXPECT_EQ(p.framePixel(1, 1), 0);
    screen.unlockScreen();
    EXPECT_EQ(p.presentCount(), 2);
    const std::vector<std::string> expected = {
        ".....",
        ".#...",
        "...+.",
    };
    EXPECT_EQ(p.frameRows(0, 0, 5, 3), expected);
    // The arguments are x, y, width and height. Column 5 lies outside the window and comes back as
    // a space, whereas framePixel throws for it.
    EXPECT_EQ(p.frameRows(4, 2, 2, 1), std::vector<std::string>{". "});
    EXPECT_THROW(p.framePixel(5, 0), std::out_of_range);
}

TEST(ScriptedPlatform, RejectsWindowSizesItCannotOpen) {
    ScriptedPlatform p;
    p.setLargestWindow({640, 480});
    Screen screen;
    ASSERT_TRUE(screen.openScreen(16, 16));
    EXPECT_FALSE(p.openWindow(screen, 0, 16));
    EXPECT_FALSE(p.openWindow(screen, 16, -16));
    EXPECT_FALSE(p.openWindow(screen, 641, 16));
    // Refused sizes are not counted as openings. The largest size itself is allowed, as the next
    // call shows.
    EXPECT_EQ(p.openCount(), 0);
    EXPECT_TRUE(p.openWindow(screen, 640, 480));
    EXPECT_EQ(p.largestWindow(), (WindowSize{640, 480}));
}

TEST(ScriptedPlatform, KeepsTheTitle) {
    ScriptedPlatform p;
    p.setTitle("SKORVIN: testcircuit.sks");
    EXPECT_EQ(p.title(), "SKORVIN: testcircuit.sks");
}

TEST(ScriptedPlatform, ScreenOutlivingThePlatformPresentsNowhere) {
    Screen screen;
    ASSERT_TRUE(screen.openScreen(2, 2));
    {
        // The inner block destroys the platform while the screen, which was presenting to it,
        // lives on.
        ScriptedPlatform p;
        ASSERT_TRUE(p.openWindow(screen, 2, 2));
    }
    screen.lockScreen();
    screen.unlockScreen();  // must not reach the destroyed platform
}

}  // namespace
}  // namespace skorvin
