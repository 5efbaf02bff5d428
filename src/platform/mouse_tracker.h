#pragma once
// The mouse as the program polls it. Events may arrive faster than the
// program polls (a press and its release in one burst); the tracker keeps the
// states that follow each button change so that successive polls see every
// change, one per poll.
#include <cstddef>
#include <deque>

#include "platform/platform.h"

namespace skorvin {

class MouseTracker {
public:
    // Unseen states kept at most; older ones are dropped first.
    static constexpr std::size_t kMaxPending = 256;

    // Records the pointer state after an input event. `buttonChange` marks a
    // press or a release; such a state is kept until a poll has seen it. A
    // move that follows an unseen change is kept too, so the order of press,
    // move and release survives; consecutive such moves collapse into one.
    void record(const MouseState& after, bool buttonChange);
    // The state for one poll: the oldest unseen change, else the latest state.
    MouseState poll();
    // Called when the program starts to wait. If it did not poll the mouse
    // since its previous wait, it is in a keyboard-only loop and will not
    // look at what happened meanwhile: unseen changes are dropped, so a click
    // made during a key prompt does not act later.
    void beginWait();
    // Starts over with the given state and nothing unseen (a new window).
    void reset(const MouseState& state);

    const MouseState& latest() const { return latest_; }
    std::size_t pending() const { return pending_.size(); }

private:
    struct Entry {
        MouseState state;
        bool buttonChange;
    };
    MouseState latest_;
    std::deque<Entry> pending_;
    bool polledSinceWait_ = false;
};

}  // namespace skorvin
