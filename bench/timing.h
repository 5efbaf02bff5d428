#pragma once
// Wall-clock timing for the benchmarks that print their own figures.
#include <algorithm>
#include <chrono>

namespace skorvin::bench {

inline double millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The shortest of `runs` runs of fn, in milliseconds.
template <class Fn>
double bestOf(int runs, Fn fn) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        best = std::min(best, millis(std::chrono::steady_clock::now() - t0));
    }
    return best;
}

}  // namespace skorvin::bench
