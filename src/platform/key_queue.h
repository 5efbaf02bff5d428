#pragma once
// The keyboard buffer shared by the backends: key codes wait here until the
// program reads them.
#include <array>
#include <cstddef>
#include <cstdint>

namespace skorvin {

// A first-in first-out queue of at most kCapacity key codes. A key pushed
// into a full queue drops the oldest one, as a PC keyboard buffer does.
class KeyQueue {
public:
    static constexpr std::size_t kCapacity = 15;

    // Appends a key code; when the queue is full its oldest key is dropped.
    void push(int32_t key);
    // Removes and returns the oldest key; 0 when the queue is empty.
    int32_t take();
    // The oldest key without removing it; 0 when the queue is empty.
    int32_t peek() const { return count_ ? keys_[first_] : 0; }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void clear() { first_ = count_ = 0; }

private:
    std::array<int32_t, kCapacity> keys_{};
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace skorvin
