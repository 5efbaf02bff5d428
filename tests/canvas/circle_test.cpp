#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "canvas/canvas.h"
#include "grid.h"

namespace skorvin {
namespace {

using test::Grid;
using test::toGrid;

constexpr float kFull = kFullCircleEnd;

// The full-circle walk exactly as described, emitting rows into the image
// with the first-span-per-row rule for discs.
void plainCircle(Image& image, int64_t cx, int64_t cy, float radius, uint8_t colour, bool fill) {
    std::vector<bool> marked(static_cast<size_t>(image.height), false);
    auto emit = [&](int64_t y, int64_t x1, int64_t x2) {
        if (y < 0 || y >= image.height) return;
        if (fill) {
            if (marked[static_cast<size_t>(y)] || x2 < 0 || x1 >= image.width) return;
            marked[static_cast<size_t>(y)] = true;
            for (int64_t x = std::max<int64_t>(x1, 0); x <= std::min<int64_t>(x2, image.width - 1); ++x)
                image.at(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
        } else {
            for (int64_t x : {x1, x2})
                if (image.contains(x, y)) image.at(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
        }
    };
    const double a = radius;
    int64_t x1 = static_cast<int64_t>(cx - a), x2 = static_cast<int64_t>(cx + a), yLow = cy, yHigh = cy;
    emit(cy, x1, x2);
    int64_t aq = static_cast<int64_t>(a * a), bq = aq;
    int64_t r = static_cast<int64_t>(static_cast<double>(bq) * a), rx = 2 * r, ry = 0;
    int64_t x = static_cast<int64_t>(a);
    while (x > 0) {
        if (r > 0) {
            ++yLow;
            --yHigh;
            ry += 2 * aq;
            r -= ry;
        }
        if (r <= 0) {
            --x;
            ++x1;
            --x2;
            rx -= 2 * bq;
            r += rx;
        }
        emit(yLow, x1, x2);
        emit(yHigh, x1, x2);
    }
}

// The arc walk exactly as described, for angles that need no adjustment
// beyond adding 2 pi.
void plainArc(Image& image, int64_t cx, int64_t cy, float a, uint8_t colour, float start, float end) {
    while (end < start) end = static_cast<float>(end + 6.283185307179586);
    while (end - start > 6.283185307179586) start = static_cast<float>(start + 6.283185307179586);
    float inc = static_cast<float>(1.0 / (std::sqrt(double(a)) * std::sqrt(double(a)) * 1.5));
    float limit = end + inc / 2;
    auto P = [](float v) { return static_cast<int64_t>(std::trunc(v > 0 ? double(v) : double(v) - 0.5)); };
    for (float t = start; t < limit; t += inc) {
        int64_t x = cx + P(static_cast<float>(std::cos(double(t)) * a));
        int64_t y = cy - P(static_cast<float>(std::sin(double(t)) * a));
        if (image.contains(x, y)) image.at(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
        if (t + inc == t) break;
    }
}

Grid drawn(int size, float radius, bool fill) {
    ImagePtr image = createImage(size, size);
    drawCircle(*image, size / 2, size / 2, radius, kInk, 0.0f, kFull, fill);
    return toGrid(*image);
}

TEST(DrawCircle, SmallDiscsAndOutlines) {
    EXPECT_EQ(drawn(3, 1, true), (Grid{
        ".#.",
        "###",
        ".#.",
    }));
    EXPECT_EQ(drawn(3, 1, false), (Grid{
        ".#.",
        "#.#",
        ".#.",
    }));
    EXPECT_EQ(drawn(5, 2, true), (Grid{
        "..#..",
        ".###.",
        "#####",
        ".###.",
        "..#..",
    }));
    EXPECT_EQ(drawn(5, 2, false), (Grid{
        "..#..",
        ".#.#.",
        "#...#",
        ".#.#.",
        "..#..",
    }));
    EXPECT_EQ(drawn(7, 3, true), (Grid{
        "..###..",
        ".#####.",
        "#######",
        "#######",
        "#######",
        ".#####.",
        "..###..",
    }));
    EXPECT_EQ(drawn(7, 3, false), (Grid{
        "..###..",
        ".#...#.",
        "#.....#",
        "#.....#",
        "#.....#",
        ".#...#.",
        "..###..",
    }));
}

TEST(DrawCircle, NothingForRadiusZeroNegativeOrNotANumber) {
    for (float r : {0.0f, -1.0f, -1e30f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        ImagePtr image = createImage(9, 9);
        drawCircle(*image, 4, 4, r, kInk, 0.0f, kFull, true);
        drawCircle(*image, 4, 4, r, kInk, 1.0f, 2.0f, false);
        EXPECT_EQ(toGrid(*image), toGrid(*createImage(9, 9))) << r;
    }
}

TEST(DrawCircle, FractionalRadiusAndCentre) {
    // cx - a and cx + a truncate toward zero on their own: a radius below 1
    // gives a span of up to two pixels (5 - 0.3 -> 4, 1 - 0.5 -> 0).
    ImagePtr image = createImage(8, 3);
    drawCircle(*image, 5, 1, 0.3f, kInk, 0.0f, kFull, true);
    drawCircle(*image, 1.9f, 1.2f, 0.5f, 9, 0.0f, kFull, true);
    EXPECT_EQ(toGrid(*image), (Grid{
        "........",
        "99..##..",
        "........",
    }));
}

TEST(DrawCircle, ClippedCirclesMatchThePlainWalk) {
    // Radii on both sides of the switch from the plain walk to row-by-row
    // drawing, centres inside, beside and far outside the target.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> radius(1, 3000), offset(-3200, 3200);
    std::vector<float> radii = {1, 2, 7, 15, 1000, 1024, 1025, 1026, 2047, 40000, 99999,
                                0.75f, 2.5f, 7.25f, 1500.5f, 3000.75f, 50000.5f};
    for (int n = 0; n < 60; ++n) radii.push_back(static_cast<float>(radius(rng)));
    int drawnCases = 0, cases = 0;
    for (float r : radii) {
        const int ri = static_cast<int>(r);
        for (int n = 0; n < 6; ++n) {
            int cx = n == 0 ? 20 : offset(rng) % (ri + 40), cy = n == 0 ? 15 : offset(rng) % (ri + 40);
            if (n == 1) { cx = -ri + 5; cy = 10; }  // left edge crosses the target
            if (n == 2) { cx = 17; cy = ri + 20; }  // the top of the circle dips in
            if (n >= 3) {  // the edge passes through the target at some angle
                double t = (offset(rng) + 3200) / 6400.0 * 6.283;
                cx = static_cast<int>(20 - r * std::cos(t));
                cy = static_cast<int>(15 + r * std::sin(t));
            }
            for (bool fill : {false, true}) {
                ImagePtr fast = createImage(41, 31), plain = createImage(41, 31);
                drawCircle(*fast, cx, cy, r, kInk, 0.0f, kFull, fill);
                plainCircle(*plain, cx, cy, r, kInk, fill);
                ASSERT_TRUE(test::sameRaster(*fast, *plain))
                    << "r=" << r << " c=" << cx << "," << cy << " fill=" << fill;
                ++cases;
                drawnCases += toGrid(*plain) != toGrid(*createImage(41, 31));
            }
        }
    }
    EXPECT_GT(drawnCases, cases / 2);
}

// A circle, disc or arc drawn into a small target onto a large image that
// holds the whole figure, against the large image cropped: only the target's
// part of the walk is walked, and it must set exactly the pixels the whole
// walk sets there. Whole radii and centres, so that moving the figure moves
// its pixels by as much.
TEST(DrawCircle, ClippedFiguresMatchTheWholeFigureCropped) {
    constexpr int W = 37, H = 23;
    struct Case {
        int cx, cy, r;
        float start, end;  // kFull for a circle
    };
    std::vector<Case> cases = {
        // Inside, and much larger than the target around it.
        {18, 11, 5, 0, kFull},        {18, 11, 11, 0, kFull},     {18, 11, 40, 0, kFull},
        {18, 11, 1000, 0, kFull},     {18, 11, 1024, 0, kFull},   {18, 11, 1030, 0, kFull},
        // Centres outside on each side and in each corner, the edge crossing.
        {-20, 11, 30, 0, kFull},      {56, 11, 30, 0, kFull},     {18, -15, 30, 0, kFull},
        {18, 37, 30, 0, kFull},       {-30, -30, 50, 0, kFull},   {60, 40, 45, 0, kFull},
        {-700, 11, 705, 0, kFull},    {740, 5, 720, 0, kFull},    {18, -900, 905, 0, kFull},
        {18, 930, 915, 0, kFull},     {-600, -600, 860, 0, kFull}, {650, 640, 900, 0, kFull},
        // The edge just touching the target's edges from outside and inside.
        {-7, 11, 7, 0, kFull},        {-8, 11, 7, 0, kFull},      {43, 11, 7, 0, kFull},
        {44, 11, 7, 0, kFull},        {18, -9, 9, 0, kFull},      {18, -10, 9, 0, kFull},
        {18, 31, 9, 0, kFull},        {18, 32, 9, 0, kFull},      {0, 0, 1, 0, kFull},
        {36, 22, 2, 0, kFull},        {-1, -1, 1, 0, kFull},
        // Wholly outside, near and far.
        {-40, 11, 30, 0, kFull},      {18, -500, 400, 0, kFull},  {200, 200, 100, 0, kFull},
        // Arcs whose angles cross the target's edges.
        {18, 11, 30, 0.2f, 2.9f},     {-20, 11, 30, 5.5f, 0.8f},  {56, 11, 30, 2.0f, 4.0f},
        {18, -15, 30, 4.0f, 5.5f},    {18, 400, 395, 1.3f, 1.8f}, {-600, 11, 610, 6.0f, 0.3f},
        {18, 11, 1000, 0.0f, 6.28f},
    };
    std::mt19937 rng(19);
    std::uniform_int_distribution<int> radius(1, 1100), side(0, 3), along(-40, 80);
    for (int n = 0; n < 40; ++n) {  // random centres a radius away from a side
        const int r = radius(rng), t = along(rng);
        switch (side(rng)) {
            case 0: cases.push_back({-r + along(rng) / 4, t, r, 0, kFull}); break;
            case 1: cases.push_back({W - 1 + r + along(rng) / 4, t, r, 0, kFull}); break;
            case 2: cases.push_back({t, -r + along(rng) / 4, r, 0, kFull}); break;
            default: cases.push_back({t, H - 1 + r + along(rng) / 4, r, 0, kFull}); break;
        }
    }
    int drawnCases = 0;
    for (const Case& c : cases) {
        const bool full = c.start == 0.0f && c.end == kFull;
        for (bool fill : {false, true}) {
            if (fill && !full) continue;
            // The large image holds the figure's box and the target, the
            // target's top-left at (ox, oy).
            const int m = c.r + 4, ox = std::max(0, m - c.cx), oy = std::max(0, m - c.cy);
            const int bigW = std::max(c.cx + m, W) + ox + 1, bigH = std::max(c.cy + m, H) + oy + 1;
            ImagePtr big = createImage(bigW, bigH), small = createImage(W, H);
            drawCircle(*big, c.cx + ox, c.cy + oy, c.r, kInk, c.start, c.end, fill);
            drawCircle(*small, c.cx, c.cy, c.r, kInk, c.start, c.end, fill);
            bool any = false;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    ASSERT_EQ(small->at(x, y), big->at(x + ox, y + oy))
                        << "centre " << c.cx << "," << c.cy << " r " << c.r << " angles " << c.start << " "
                        << c.end << " fill " << fill << " at " << x << "," << y;
                    any = any || small->at(x, y) != 0;
                }
            drawnCases += any;
        }
    }
    EXPECT_GT(drawnCases, static_cast<int>(cases.size()));
}

TEST(DrawCircle, SmallCirclesJustOutsideTheTargetMatchThePlainWalk) {
    // Radii below 1 and 2 (whose walk has no row beyond the centre's or
    // one), centres on and just beyond each edge.
    for (float r : {0.25f, 0.5f, 0.999f, 1.0f, 1.5f, 2.0f, 2.75f})
        for (int cy : {-3, -2, -1, 0, 9, 10, 11, 12})
            for (int cx : {-3, -1, 0, 5, 9, 10, 12})
                for (bool fill : {false, true}) {
                    ImagePtr fast = createImage(10, 10), plain = createImage(10, 10);
                    drawCircle(*fast, cx, cy, r, kInk, 0.0f, kFull, fill);
                    plainCircle(*plain, cx, cy, r, kInk, fill);
                    ASSERT_EQ(toGrid(*fast), toGrid(*plain)) << "r=" << r << " c=" << cx << "," << cy << " fill=" << fill;
                }
}

TEST(DrawCircle, HugeCirclesAreBounded) {
    // A disc much larger than the target covers it; its outline misses it.
    for (float r : {3e6f, 2.5e9f, 1e15f, 3e38f}) {
        ImagePtr disc = createImage(20, 10), ring = createImage(20, 10);
        drawCircle(*disc, 10, 5, r, kInk, 0.0f, kFull, true);
        drawCircle(*ring, 10, 5, r, kInk, 0.0f, kFull, false);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                ASSERT_EQ(disc->at(x, y), kInk) << r;
                ASSERT_EQ(ring->at(x, y), 0) << r;
            }
    }
    // Centres at the ends of the int32 range, edges passing through the target.
    ImagePtr image = createImage(20, 10);
    drawCircle(*image, -2147483648.0f, 5, 2147483648.0f, kInk, 0.0f, kFull, false);
    EXPECT_EQ(image->at(0, 5), kInk);
    EXPECT_EQ(image->at(1, 5), 0);
    EXPECT_EQ(image->at(0, 4), kInk);  // the edge is all but vertical here
    EXPECT_EQ(image->at(0, 0), kInk);
    drawCircle(*image, 5, 2147483648.0f, 1e12f, kInk, 0.0f, kFull, true);
    drawCircle(*image, -1e9f, -1e9f, 5e8f, kInk, 0.0f, kFull, true);
}

TEST(DrawCircle, ArcFromThreeHalvesPiThroughZero) {
    // 4.712389 to 0: the end is raised by 2 pi, so the lower right quarter,
    // separate points whose offsets from the centre are truncated.
    ImagePtr image = createImage(11, 11);
    drawCircle(*image, 5, 5, 4, kInk, 4.712389f, 0.0f);
    EXPECT_EQ(toGrid(*image), (Grid{
        "...........",
        "...........",
        "...........",
        "...........",
        "...........",
        "........#..",
        "........#..",
        "........#..",
        ".......#...",
        ".....##....",
        "...........",
    }));
}

TEST(DrawCircle, ArcsMatchThePlainWalk) {
    // Circles placed so that the point at a chosen angle lies in the target;
    // long walks skip the angles whose points cannot land there.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> angle(0.0f, 6.3f);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int drawnCases = 0, cases = 0;
    for (float r : {3.0f, 50.0f, 700.0f, 7000.0f, 20000.0f, 90000.0f}) {
        for (int n = 0; n < 12; ++n) {
            float s = angle(rng), e = angle(rng);
            double through = n % 3 == 0 ? s : unit(rng) * 6.3;  // often the arc's start
            int cx = static_cast<int>(unit(rng) * 40 - r * std::cos(through));
            int cy = static_cast<int>(unit(rng) * 30 + r * std::sin(through));
            if (r < 100) { cx = 20; cy = 15; }
            ImagePtr fast = createImage(41, 31), plain = createImage(41, 31);
            drawCircle(*fast, cx, cy, r, kInk, s, e);
            plainArc(*plain, cx, cy, r, kInk, s, e);
            ASSERT_TRUE(test::sameRaster(*fast, *plain))
                << "r=" << r << " c=" << cx << "," << cy << " angles " << s << " " << e;
            ++cases;
            drawnCases += toGrid(*plain) != toGrid(*createImage(41, 31));
        }
    }
    EXPECT_GT(drawnCases, cases / 2);
}

TEST(DrawCircle, AnglesSeveralTurnsApartAreBroughtWithinOneTurn) {
    struct Case { float start, end; };
    for (Case c : {Case{1000.5f, 0.25f}, Case{0.25f, 1000.5f}, Case{12.0f, 13.0f}, Case{70000.0f, 3.0f},
                   Case{2.0f, 2.0f}, Case{6.0f, 0.1f}}) {
        for (float r : {6.0f, 30000.0f}) {
            int cx = r < 100 ? 20 : -29970;
            ImagePtr fast = createImage(41, 31), plain = createImage(41, 31);
            drawCircle(*fast, cx, 15, r, kInk, c.start, c.end);
            plainArc(*plain, cx, 15, r, kInk, c.start, c.end);
            ASSERT_TRUE(test::sameRaster(*fast, *plain)) << c.start << " " << c.end << " r=" << r;
        }
    }
}

TEST(DrawCircle, AnglesTooFarApartToReconcileDrawNoArc) {
    // Adding 2 pi to 1e8 no longer changes it, so the angles can never be
    // brought together: nothing is drawn (instead of looping for ever).
    for (auto [s, e] : {std::pair{1e30f, 0.0f}, {0.0f, 1e30f}, {3e38f, 1.0f}}) {
        for (float r : {1e-6f, 3.0f, 4e6f}) {
            ImagePtr image = createImage(9, 9);
            drawCircle(*image, 4, 4, r, kInk, s, e);
            EXPECT_EQ(toGrid(*image), toGrid(*createImage(9, 9))) << s << " " << e << " r=" << r;
        }
    }
}

TEST(DrawCircle, NegativeAnglesAddRadiusLines) {
    ImagePtr image = createImage(9, 9);
    drawCircle(*image, 4, 4, 3, kInk, -0.0001f, -1.5707964f);  // 0 to pi/2 with both radii
    EXPECT_EQ(toGrid(*image), (Grid{
        ".........",
        "....#....",
        "....##...",
        "....#.#..",
        "....####.",
        ".........",
        ".........",
        ".........",
        ".........",
    }));
}

TEST(DrawCircle, ArcWhoseStepIsAbsorbedEnds) {
    // For a radius of a few million the angle step vanishes next to t; the
    // walk stops there instead of repeating the same point forever.
    for (float r : {4e6f, 5e7f, 3e38f}) {
        ImagePtr image = createImage(30, 20);
        drawCircle(*image, 15, 10, r, kInk, 3.0f, 6.0f);
        drawCircle(*image, 15 - r, 10, r, kInk, 0.0f, 1.0f);  // passes through the target
        drawCircle(*image, 15, 10, r, kInk, 1e30f, 0.0f);     // angles far apart
        drawCircle(*image, 15, 10, r, kInk, 0.0f, 1e30f);
    }
    // Through the target: the points near angle 0 of a circle whose left
    // side sits far away are drawn as the plain walk draws them.
    ImagePtr fast = createImage(30, 20), plain = createImage(30, 20);
    drawCircle(*fast, 15 - 4e6f, 10, 4e6f, kInk, 0.0f, 0.5f);
    plainArc(*plain, toInt(15 - 4e6f), 10, 4e6f, kInk, 0.0f, 0.5f);
    EXPECT_TRUE(test::sameRaster(*fast, *plain));
    int set = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) set += fast->at(x, y) != 0;
    EXPECT_GT(set, 0);
}

TEST(DrawCircle, FullCircleOnlyForTheExactAngles) {
    // Any other pair, even one spanning the whole circle, is drawn as an arc
    // of separate points.
    ImagePtr full = createImage(21, 21), arc = createImage(21, 21);
    drawCircle(*full, 10, 10, 8, kInk, 0.0f, kFull);
    drawCircle(*arc, 10, 10, 8, kInk, 0.0f, 6.2831855f);
    EXPECT_FALSE(test::sameRaster(*full, *arc));
    EXPECT_EQ(full->at(18, 10), kInk);
    EXPECT_EQ(arc->at(18, 10), kInk);
}

}  // namespace
}  // namespace skorvin
