#pragma once
// A 1-based growable list. It grows and shrinks only at its end; a removed
// record keeps its slot (marked empty by its own kind or handle).
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace skorvin {

template <class T>
class List {
public:
    List() = default;

    // Highest valid index; 0 when the list is empty.
    int upperBound() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    // Access by index 1..upperBound().
    T& operator[](int i) {
        assert(i >= 1 && i <= upperBound());
        return items_[static_cast<size_t>(i - 1)];
    }
    const T& operator[](int i) const {
        assert(i >= 1 && i <= upperBound());
        return items_[static_cast<size_t>(i - 1)];
    }

    // Appends one record at the end and returns it.
    T& append() { return items_.emplace_back(); }
    T& append(const T& item) { return items_.emplace_back(item); }
    T& append(T&& item) { return items_.emplace_back(std::move(item)); }
    // Drops `count` records at the end (fewer when the list is shorter).
    void dropLast(int count = 1) {
        while (count-- > 0 && !items_.empty()) items_.pop_back();
    }
    // Resizes to `upper` records, keeping the contents; new slots are all-zero
    // records.
    void resize(int upper) { items_.resize(upper > 0 ? static_cast<size_t>(upper) : 0); }
    void clear() { items_.clear(); }
    void reserve(int n) {
        if (n > 0) items_.reserve(static_cast<size_t>(n));
    }

    // Iteration in index order.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const List& other) const = default;

private:
    std::vector<T> items_;
};

}  // namespace skorvin
