#pragma once
// Whether an image of a given size can be had now: the system grants a
// large allocation at once and fails only while it is filled, so the export
// asks before it draws.
#include <cstdint>
#include <string>

namespace skorvin {

// The memory the system can give without swapping: "MemAvailable" of
// `meminfo` (the text of /proc/meminfo), else its "MemFree", else the free
// pages sysconf reports; -1 when nothing tells.
int64_t availableMemory(const std::string& meminfo);
// The same from the running system's /proc/meminfo.
int64_t availableMemory();

// True when an 8-bit image of width x height pixels (rows padded as images
// are) fits in `available` bytes (unknown, -1: only sizes that fit 32 bits
// are asked for). False for a size of 0 or less or beyond 32 bits.
bool imageFitsInMemory(int64_t width, int64_t height, int64_t available);

}  // namespace skorvin
