/*
 * Queues mouse states between polls: a run of moves collapses into its last state, a button change
 * gets its own entry, and poll() returns entries oldest first, then latest_ once none are left.
 */
#include "platform/mouse_tracker.h"

namespace skorvin {

void MouseTracker::record(const MouseState& after, bool buttonChange) {
    latest_ = after;
    if (!buttonChange && pending_.empty()) return;  // polls read latest_
    if (!buttonChange && !pending_.back().buttonChange) {
        pending_.back().state = after;  // only the last of a run of moves matters
        return;
    }
    if (pending_.size() == kMaxPending) pending_.pop_front();
    pending_.push_back({after, buttonChange});
}

MouseState MouseTracker::poll() {
    polledSinceWait_ = true;
    if (pending_.empty()) return latest_;
    const MouseState state = pending_.front().state;
    pending_.pop_front();
    return state;
}

void MouseTracker::reset(const MouseState& state) {
    latest_ = state;
    pending_.clear();
}

void MouseTracker::beginWait() {
    // With no poll since the previous wait, the queued states are dropped and the next poll starts
    // from newer ones.
    if (!polledSinceWait_) pending_.clear();
    polledSinceWait_ = false;
}

}  // namespace skorvin
