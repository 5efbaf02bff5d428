// The export's memory check: what the system can give now, not what the
// machine has.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/memory.h"

namespace skorvin {
namespace {

const char* const kMeminfo =
    "MemTotal:       16384000 kB\n"
    "MemFree:          200000 kB\n"
    "MemAvailable:    1000000 kB\n"
    "Buffers:           10000 kB\n";

TEST(ExportMemory, AvailableMemoryIsMemAvailable) {
    EXPECT_EQ(availableMemory(kMeminfo), int64_t{1000000} * 1024);
    // Older systems tell only what is free.
    EXPECT_EQ(availableMemory("MemTotal: 4000 kB\nMemFree: 300 kB\n"), int64_t{300} * 1024);
    EXPECT_GT(availableMemory(), 0);  // this machine
}

TEST(ExportMemory, AnImageBeyondWhatIsAvailableIsRefusedThoughTheMachineHasMore) {
    const int64_t available = availableMemory(kMeminfo);  // about 1 GB of 16
    // A 1920 x 1200 worksheet at H: 57.6 MB.
    EXPECT_TRUE(imageFitsInMemory(9600, 6000, available));
    // 2 GB: less than the machine's 16 GB, more than the 1 GB it can give now.
    EXPECT_FALSE(imageFitsInMemory(40000, 50000, available));
    // Rows are padded to 16 bytes: 1,000,001 x 1000 needs 1,000,016,000 bytes.
    EXPECT_FALSE(imageFitsInMemory(1000001, 1000, 1000010000));
    EXPECT_TRUE(imageFitsInMemory(1000001, 1000, 1000020000));
    // Sizes that are no image at all.
    EXPECT_FALSE(imageFitsInMemory(0, 10, available));
    EXPECT_FALSE(imageFitsInMemory(10, -1, available));
    EXPECT_FALSE(imageFitsInMemory(int64_t{1} << 31, 1, -1));
    EXPECT_TRUE(imageFitsInMemory(100, 100, -1));  // nothing tells: only the 32-bit bound
}

}  // namespace
}  // namespace skorvin
