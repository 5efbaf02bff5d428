/*
 * Keeps the keys in a ring: first_ is the oldest slot, and (first_ + count_) % kCapacity the next
 * one to write.
 */
#include "platform/key_queue.h"

namespace skorvin {

void KeyQueue::push(int32_t key) {
    if (count_ == kCapacity) {
        first_ = (first_ + 1) % kCapacity;
        --count_;
    }
    keys_[(first_ + count_) % kCapacity] = key;
    ++count_;
}

int32_t KeyQueue::take() {
    if (count_ == 0) return 0;
    const int32_t key = keys_[first_];
    first_ = (first_ + 1) % kCapacity;
    --count_;
    return key;
}

}  // namespace skorvin
