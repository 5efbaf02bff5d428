// The shared number rules: saturation to int32 and snapping to a grid.
#include "model/numbers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace skorvin {
namespace {

TEST(Numbers, SaturationKeepsTheNearestEnd) {
    EXPECT_EQ(saturateToInt32(0), 0);
    EXPECT_EQ(saturateToInt32(-5), -5);
    EXPECT_EQ(saturateToInt32(int64_t{INT32_MAX} + 1), INT32_MAX);
    EXPECT_EQ(saturateToInt32(int64_t{INT32_MIN} - 1), INT32_MIN);
    EXPECT_EQ(saturateToInt32(INT64_MAX), INT32_MAX);
    EXPECT_EQ(saturateToInt32(INT64_MIN), INT32_MIN);
}

struct SnapCase {
    int32_t c, grid, snapped;
};

TEST(Numbers, SnappingGoesToTheNearestGridPointHalvesUp) {
    const SnapCase cases[] = {
        {7, 16, 0},     {8, 16, 16},    {-8, 16, 0},       {-9, 16, -16},  {24, 16, 32},
        // An odd grid halves exactly: 2.5 is below 3 and above 2.
        {2, 5, 0},      {3, 5, 5},      {-2, 5, 0},        {-3, 5, -5},    {12, 5, 10},
        {13, 5, 15},    {5, 1, 5},      {5, 0, 5},         {5, -4, 5},     {INT32_MAX, 16, INT32_MAX},
        {INT32_MIN, 16, INT32_MIN},
    };
    for (const SnapCase& s : cases) EXPECT_EQ(snapToGrid(s.c, s.grid), s.snapped) << s.c << " on " << s.grid;
}

}  // namespace
}  // namespace skorvin
