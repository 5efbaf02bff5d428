// The key queue and the mouse tracker that both backends share.
#include <gtest/gtest.h>

#include <vector>

#include "platform/key_queue.h"
#include "platform/mouse_tracker.h"

namespace skorvin {
namespace {

std::vector<int32_t> drain(KeyQueue& q) {
    std::vector<int32_t> out;
    while (!q.empty()) out.push_back(q.take());
    return out;
}

TEST(KeyQueue, KeepsOrderAndReportsEmptyAsZero) {
    KeyQueue q;
    EXPECT_EQ(q.take(), 0);
    q.push('a');
    q.push(0x48FF);
    EXPECT_EQ(q.peek(), 'a');
    EXPECT_EQ(drain(q), (std::vector<int32_t>{'a', 0x48FF}));
    EXPECT_EQ(q.take(), 0);
}

TEST(KeyQueue, FullQueueDropsTheOldestKey) {
    KeyQueue q;
    for (int32_t k = 1; k <= 17; ++k) q.push(k);
    EXPECT_EQ(q.size(), 15u);
    std::vector<int32_t> expected;
    for (int32_t k = 3; k <= 17; ++k) expected.push_back(k);
    EXPECT_EQ(drain(q), expected);
}

TEST(KeyQueue, WrapsAroundAfterPartialReads) {
    KeyQueue q;
    for (int32_t round = 0; round < 40; ++round) {
        q.push(round);
        if (round % 3 == 0) q.take();
    }
    // Full from round 22 on; round 39 pushes 39 (dropping 24), then takes 25.
    std::vector<int32_t> expected;
    for (int32_t k = 26; k < 40; ++k) expected.push_back(k);
    EXPECT_EQ(drain(q), expected);
}

const MouseState kOutside{};

TEST(MouseTracker, PressAndReleaseBetweenTwoPollsAreSeenOnePollEach) {
    MouseTracker m;
    m.record({100, 50, 0}, false);
    EXPECT_EQ(m.poll(), (MouseState{100, 50, 0}));
    m.beginWait();
    m.record({100, 50, 1}, true);
    m.record({100, 50, 0}, true);
    EXPECT_EQ(m.poll(), (MouseState{100, 50, 1}));
    EXPECT_EQ(m.poll(), (MouseState{100, 50, 0}));
    EXPECT_EQ(m.poll(), (MouseState{100, 50, 0}));
}

TEST(MouseTracker, MovesAfterAnUnseenPressKeepTheirPlaceAndCollapse) {
    MouseTracker m;
    m.poll();
    m.record({100, 10, 1}, true);
    m.record({110, 10, 1}, false);
    m.record({131, 10, 1}, false);
    m.record({131, 10, 0}, true);
    m.record({140, 12, 0}, false);
    EXPECT_EQ(m.poll(), (MouseState{100, 10, 1}));
    EXPECT_EQ(m.poll(), (MouseState{131, 10, 1}));
    EXPECT_EQ(m.poll(), (MouseState{131, 10, 0}));
    EXPECT_EQ(m.poll(), (MouseState{140, 12, 0}));
    EXPECT_EQ(m.pending(), 0u);
}

TEST(MouseTracker, PlainMovesAreNotQueued) {
    MouseTracker m;
    EXPECT_EQ(m.poll(), kOutside);
    m.record({1, 1, 0}, false);
    m.record({5, 7, 0}, false);
    EXPECT_EQ(m.pending(), 0u);
    EXPECT_EQ(m.poll(), (MouseState{5, 7, 0}));
}

TEST(MouseTracker, ClicksWhileNobodyPollsTheMouseAreDropped) {
    // A keyboard-only loop (a prompt) waits twice without reading the mouse.
    MouseTracker m;
    m.poll();
    m.beginWait();  // the last wait of the position input loop
    m.beginWait();  // the prompt's first wait: the mouse was polled before it
    m.record({20, 20, 1}, true);
    m.record({20, 20, 0}, true);
    m.beginWait();  // the prompt waits again without reading the mouse
    EXPECT_EQ(m.pending(), 0u);
    EXPECT_EQ(m.poll(), (MouseState{20, 20, 0}));
}

TEST(MouseTracker, ClicksSurviveWhileTheMouseIsPolledBetweenWaits) {
    MouseTracker m;
    m.poll();
    m.beginWait();
    m.record({20, 20, 1}, true);
    m.record({20, 20, 0}, true);
    m.poll();
    m.beginWait();
    EXPECT_EQ(m.poll(), (MouseState{20, 20, 0}));
}

}  // namespace
}  // namespace skorvin
