#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "canvas/canvas.h"
#include "grid.h"

namespace skorvin {
namespace {

using test::Grid;
using test::toGrid;

// The walk exactly as described, pixel by pixel from the first point.
void plainLine(Image& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour,
               uint16_t style) {
    // 64-bit arithmetic keeps the differences, and the doubled values below, from overflowing for
    // any pair of int32 end points.
    int64_t dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    int64_t sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    bool xMajor = dx >= dy;
    int64_t D = xMajor ? dx : dy, d = xMajor ? dy : dx;
    // The sign of e decides when the minor axis moves. A horizontal or vertical line has d = 0, so
    // e stays negative and the minor axis never moves; an exact diagonal has d = D, so e returns
    // to D and both axes move at every step. A single point has D = 0 and is visited once.
    int64_t e = 2 * d - D, x = x1, y = y1;
    for (int64_t k = 0; k <= D; ++k) {
        // Bit 15 of the style belongs to the first point and the pattern repeats every 16 steps. k
        // also advances for points outside the image, so the part that is visible keeps its phase.
        if (((style >> (15 - k % 16)) & 1) && image.contains(x, y))
            image.at(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
        if (e >= 0) {
            if (xMajor) y += sy; else x += sx;
            e -= 2 * D;
        }
        e += 2 * d;
        if (xMajor) x += sx; else y += sy;
    }
}

// Traced through plainLine, 0,0 to 4,2 has D = 4, d = 2 and e = 0, so y moves at once and the
// points are 0,0 1,1 2,1 3,2 4,2. The tie at e = 0 moves along the direction of travel, so the
// reversed line passes through 3,1 and 1,0 instead, and the two pictures differ.
TEST(DrawLine, ShallowLineBothDirections) {
    ImagePtr image = createImage(5, 3);
    drawLine(*image, 0, 0, 4, 2, kInk);
    EXPECT_EQ(toGrid(*image), (Grid{
        "#....",
        ".##..",
        "...##",
    }));
    image = createImage(5, 3);
    drawLine(*image, 4, 2, 0, 0, kInk);
    EXPECT_EQ(toGrid(*image), (Grid{
        "##...",
        "..##.",
        "....#",
    }));
}

TEST(DrawLine, DashedPatternStartsAtTheFirstPoint) {
    ImagePtr image = createImage(40, 2);
    drawLine(*image, 0, 0, 39, 0, kInk, kDashed);
    drawLine(*image, 39, 1, 0, 1, kInk, kDashed);  // counted from its own first point
    EXPECT_EQ(toGrid(*image), (Grid{
        "####........########........########....",
        "....########........########........####",
    }));
}

TEST(DrawLine, VerticalDiagonalAndSinglePoint) {
    ImagePtr image = createImage(6, 5);
    drawLine(*image, 0, 4, 0, 0, kInk);
    drawLine(*image, 1, 0, 5, 4, 9);
    drawLine(*image, 4.9f, 0.2f, 4.1f, 0.7f, 2);  // real positions truncate to one pixel
    EXPECT_EQ(toGrid(*image), (Grid{
        "#9..2.",
        "#.9...",
        "#..9..",
        "#...9.",
        "#....9",
    }));
}

TEST(DrawLine, ClippingKeepsThePixelsAndThePattern) {
    // The same lines drawn into a big image and into a window onto it.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-40, 80);
    std::uniform_int_distribution<int> styleBits(0, 0xFFFF);
    for (int n = 0; n < 500; ++n) {
        int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
        uint16_t style = static_cast<uint16_t>(styleBits(rng));
        // Shifted by 60, the coordinates lie between 20 and 140, so this line is never clipped and
        // can serve as the reference for the 37 by 23 window whose corner is at 60,60.
        ImagePtr big = createImage(200, 200);
        drawLine(*big, x1 + 60.0f, y1 + 60.0f, x2 + 60.0f, y2 + 60.0f, kInk, style);
        ImagePtr small = createImage(37, 23);
        drawLine(*small, x1, y1, x2, y2, kInk, style);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                ASSERT_EQ(small->at(x, y), big->at(x + 60, y + 60))
                    << x1 << "," << y1 << " - " << x2 << "," << y2 << " at " << x << "," << y;
    }
}

// Pixel k of the whole walk from (x1, y1) to (x2, y2): k steps along the
// major axis and floor((2 d k + D) / 2 D) along the minor one (the number of
// times the decision value has crossed zero before step k).
struct WalkPixel {
    int64_t x, y;
};
WalkPixel walkPixel(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t k) {
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const __int128 D = std::llabs(xMajor ? dx : dy), d = std::llabs(xMajor ? dy : dx);
    const int64_t m = D == 0 ? 0 : static_cast<int64_t>((2 * d * k + D) / (2 * D));
    const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    return xMajor ? WalkPixel{x1 + sx * k, y1 + sy * m} : WalkPixel{x1 + sx * m, y1 + sy * k};
}

TEST(DrawLine, ClippedWalksMatchTheWholeWalk) {
    // Every octant, steep and shallow, from inside, across each edge, with
    // end points far outside on each side, along and exactly on the target's
    // edges, and with coordinates near the ends of the int32 range. Lines
    // that fit are compared with a large image holding them, cropped; the
    // rest with the whole walk's pixels that land in the target.
    constexpr int W = 37, H = 23;
    struct Case { int64_t x1, y1, x2, y2; };
    std::vector<Case> cases = {
        {18, 11, 30, 14},   {18, 11, 21, 20},   {18, 11, 15, 20},   {18, 11, 6, 14},
        {18, 11, 6, 8},     {18, 11, 15, 2},    {18, 11, 21, 2},    {18, 11, 30, 8},
        {-50, 3, 90, 19},   {90, 19, -50, 3},   {5, -60, 31, 80},   {31, 80, 5, -60},
        {-300, 40, 340, -17}, {40, -700, -3, 720}, {-1000, -1000, 1000, 1000}, {1000, -1000, -1000, 1000},
        {0, 0, 36, 0},      {0, 22, 36, 22},    {0, 0, 0, 22},      {36, 0, 36, 22},
        {0, 0, 36, 22},     {36, 0, 0, 22},     {-1, 0, -1, 22},    {37, 5, 37, 9},
        {0, -1, 36, -1},    {0, 23, 36, 23},    {-5, -3, 41, 25},   {-9, 30, 45, -8},
        {-40, 0, 0, 0},     {36, 22, 90, 60},   {-20, 11, 0, 11},   {36, 11, 100, 12},
        {-2000, 21, 2000, 22}, {17, -2000, 18, 2000}, {-2000, 0, 2000, 23}, {0, -2000, 37, 2000},
        {-100000, 7, 100000, 15}, {3, -100000, 33, 100000}, {-100000, -60000, 100000, 60000},
        {2147483647, 2147483647, -2147483648, -2147483648},
        {-2147483648, 5, 2147483647, 17}, {20, -2147483648, 9, 2147483647},
        {-2147483648, -2147483648, 36, 22}, {2147483647, -2147483648, 0, 22},
        {-2147483648, 2147483647, 2147483647, -2147483648}, {2147483000, 5, 2147483647, 9},
    };
    std::mt19937 rng(23);
    std::uniform_int_distribution<int> near(-400, 440);
    for (int n = 0; n < 200; ++n) cases.push_back({near(rng), near(rng) / 2, near(rng), near(rng) / 2});
    for (const Case& c : cases) {
        for (uint16_t style : {kSolid, kDashed, uint16_t{0x8421}}) {
            ImagePtr small = createImage(W, H);
            drawLine(*small, static_cast<float>(c.x1), static_cast<float>(c.y1), static_cast<float>(c.x2),
                     static_cast<float>(c.y2), kInk, style);
            ImagePtr expected = createImage(W, H);
            const int64_t lo = std::min({c.x1, c.y1, c.x2, c.y2}), hi = std::max({c.x1, c.y1, c.x2, c.y2});
            if (lo >= -2000 && hi <= 2000) {
                ImagePtr big = createImage(4100, 4100);
                drawLine(*big, c.x1 + 2000.0f, c.y1 + 2000.0f, c.x2 + 2000.0f, c.y2 + 2000.0f, kInk, style);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) expected->at(x, y) = big->at(x + 2000, y + 2000);
            } else {
                // The coordinates are whole numbers of single precision as
                // given; the steps that land in the target are found from
                // the major axis.
                const int64_t x1 = toInt(static_cast<float>(c.x1)), y1 = toInt(static_cast<float>(c.y1));
                const int64_t x2 = toInt(static_cast<float>(c.x2)), y2 = toInt(static_cast<float>(c.y2));
                const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
                const int64_t p1 = xMajor ? x1 : y1, steps = std::llabs(xMajor ? x2 - x1 : y2 - y1);
                const int64_t extent = xMajor ? W : H, sp = (xMajor ? x2 - x1 : y2 - y1) < 0 ? -1 : 1;
                for (int64_t p = 0; p < extent; ++p) {
                    const int64_t k = (p - p1) * sp;
                    if (k < 0 || k > steps || !((style >> (15 - (k & 15))) & 1)) continue;
                    const WalkPixel px = walkPixel(x1, y1, x2, y2, k);
                    if (px.x >= 0 && px.x < W && px.y >= 0 && px.y < H)
                        expected->at(static_cast<int32_t>(px.x), static_cast<int32_t>(px.y)) = kInk;
                }
            }
            ASSERT_EQ(toGrid(*small), toGrid(*expected))
                << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " style " << style;
        }
    }
}

// End points reach up to 300 pixels from the origin while the target is only 31 by 17, so many
// lines start outside it and enter partway through a dash.
TEST(DrawLine, MatchesThePlainWalkOnRandomLines) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-300, 300);
    for (int n = 0; n < 2000; ++n) {
        int x1 = coord(rng), y1 = coord(rng), x2 = coord(rng), y2 = coord(rng);
        ImagePtr fast = createImage(31, 17), plain = createImage(31, 17);
        drawLine(*fast, x1, y1, x2, y2, kInk, kDashed);
        plainLine(*plain, x1, y1, x2, y2, kInk, kDashed);
        ASSERT_TRUE(test::sameRaster(*fast, *plain)) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

TEST(DrawLine, SolidRowsAndColumnsMatchThePlainWalk) {
    // Rows and columns in both directions, inside, across each edge, along
    // the edges, beside the target and far away, and single points.
    struct Case { int x1, y1, x2, y2; } cases[] = {
        {3, 4, 20, 4},     {20, 4, 3, 4},      {-50, 0, 80, 0},   {80, 16, -50, 16}, {30, 5, 31, 5},
        {-9, 7, -1, 7},    {31, 7, 90, 7},     {2, -3, 40, -3},   {2, 17, 40, 17},   {5, 2, 5, 12},
        {5, 12, 5, 2},     {0, -40, 0, 90},    {30, 90, 30, -40}, {-1, 0, -1, 16},   {31, 0, 31, 16},
        {7, 7, 7, 7},      {-3, -3, -3, -3},   {-100000, 9, 100000, 9}, {11, 100000, 11, -100000},
    };
    // The longest case takes 200,001 steps, which the plain walk can still afford.
    for (const Case& c : cases) {
        ImagePtr fast = createImage(31, 17), plain = createImage(31, 17);
        drawLine(*fast, c.x1, c.y1, c.x2, c.y2, kInk, kSolid);
        plainLine(*plain, c.x1, c.y1, c.x2, c.y2, kInk, kSolid);
        EXPECT_TRUE(test::sameRaster(*fast, *plain)) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(DrawLine, HostileCoordinatesAreBoundedAndExact) {
    const float lo = -2147483648.0f, hi = 2147483648.0f;
    struct Case { float x1, y1, x2, y2; };
    for (Case c : {Case{lo, lo, hi, hi}, Case{hi, hi, lo, lo}, Case{lo, 3, hi, 5},
                   Case{lo, lo, 10, 10}, Case{-1e30f, 0, 1e30f, 7}, Case{2, lo, 3, hi},
                   Case{lo, hi, hi, lo}, Case{1e9f, 1e9f, 1e9f + 128, 1e9f}}) {
        ImagePtr image = createImage(64, 48);
        drawLine(*image, c.x1, c.y1, c.x2, c.y2, kInk, 0xF0F0);
        // The same walk in 64-bit steps, shifted so that the part inside the
        // target is reached: compare only where the plain walk is affordable.
        int64_t x1 = toInt(c.x1), y1 = toInt(c.y1), x2 = toInt(c.x2), y2 = toInt(c.y2);
        // Only the last case, 128 pixels long, is short enough to compare. The others would need
        // more than two billion steps, so for them the test only requires drawLine to return.
        if (std::llabs(x2 - x1) < 10'000'000 && std::llabs(y2 - y1) < 10'000'000) {
            ImagePtr plain = createImage(64, 48);
            plainLine(*plain, x1, y1, x2, y2, kInk, 0xF0F0);
            EXPECT_TRUE(test::sameRaster(*image, *plain));
        }
    }
    // A diagonal across the whole int32 plane passes through the target's
    // diagonal with a pattern counted from -2^31.
    ImagePtr image = createImage(16, 16);
    // Both coordinates of each end convert to the same integer, so dx equals dy and the line meets
    // every i,i even though its length does not fit in 32 bits.
    drawLine(*image, lo, lo, hi, hi, kInk);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(image->at(i, i), kInk) << i;
}

}  // namespace
}  // namespace skorvin
