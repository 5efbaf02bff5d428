#include <gtest/gtest.h>

#include "canvas/canvas.h"
#include "grid.h"

namespace skorvin {
namespace {

using test::Grid;
using test::fromGrid;
using test::toGrid;

TEST(FloodFill, FillsUpToTheBorderWithoutCrossingDiagonals) {
    ImagePtr image = fromGrid({
        "..........",
        ".####.....",
        ".#..#.###.",
        ".#..#.#.#.",
        ".####.###.",
        "..........",
    });
    floodFill(*image, 2, 2, kInk, kInk);
    EXPECT_EQ(toGrid(*image), (Grid{
        "..........",
        ".####.....",
        ".####.###.",
        ".####.#.#.",
        ".####.###.",
        "..........",
    }));
    // Outside the shapes: everything reachable, around both boxes, but not into
    // the closed hole of the second one.
    floodFill(*image, 0, 0, 9, kInk);
    EXPECT_EQ(toGrid(*image), (Grid{
        "9999999999",
        "9####99999",
        "9####9###9",
        "9####9#.#9",
        "9####9###9",
        "9999999999",
    }));
}

TEST(FloodFill, SeedOnTheBorderColourOrOutsideChangesNothing) {
    const Grid picture = {
        ".....",
        ".###.",
        ".#.#.",
        ".###.",
    };
    for (auto [x, y] : {std::pair{1.0f, 1.0f}, {-1.0f, 0.0f}, {5.0f, 2.0f}, {0.0f, 4.0f},
                        {-2147483648.0f, 2147483648.0f}}) {
        ImagePtr image = fromGrid(picture);
        floodFill(*image, x, y, kInk, kInk);
        EXPECT_EQ(toGrid(*image), picture) << x << "," << y;
    }
}

TEST(FloodFill, OtherColoursAndThePaintColourBelongToTheRegion) {
    // Paint 9 differs from the border 15: pixels already 9 or 3 are region.
    ImagePtr image = fromGrid({
        "3..#..",
        "99.#.3",
        "#####.",
        "..9...",
    });
    floodFill(*image, 1, 0, 9, kInk);
    EXPECT_EQ(toGrid(*image), (Grid{
        "999#..",
        "999#.3",
        "#####.",
        "..9...",
    }));
    floodFill(*image, 4, 0, 2, kInk);
    EXPECT_EQ(toGrid(*image), (Grid{
        "999#22",
        "999#22",
        "#####2",
        "222222",
    }));
}

TEST(FloodFill, SpiralNeedsManyRuns) {
    // A spiral corridor: every turn makes the walk go back up and down.
    ImagePtr image = fromGrid({
        "###########",
        "#.........#",
        "#.#######.#",
        "#.#.....#.#",
        "#.#.###.#.#",
        "#.#.#.#.#.#",
        "#.#.#...#.#",
        "#.#.#####.#",
        "#.#.......#",
        "#.#########",
        "#..........",
    });
    floodFill(*image, 5, 5, 2, kInk);
    EXPECT_EQ(toGrid(*image), (Grid{
        "###########",
        "#222222222#",
        "#2#######2#",
        "#2#22222#2#",
        "#2#2###2#2#",
        "#2#2#2#2#2#",
        "#2#2#222#2#",
        "#2#2#####2#",
        "#2#2222222#",
        "#2#########",
        "#2222222222",
    }));
}

TEST(FloodFill, LargeImageWithAComb) {
    // 9600 x 6000 with a comb of vertical walls open alternately at the top
    // and the bottom: the fill snakes through all of it.
    ImagePtr image = createImage(9600, 6000);
    ASSERT_NE(image, nullptr);
    for (int x = 100; x < 9600; x += 100) {
        bool openAtTop = (x / 100) % 2 == 0;
        drawLine(*image, x, openAtTop ? 1 : 0, x, openAtTop ? 5999 : 5998, kInk);
    }
    floodFill(*image, 5, 5, kInk, kInk);
    int64_t unfilled = 0;
    for (int y = 0; y < 6000; ++y) {
        const uint8_t* row = image->row(y);
        for (int x = 0; x < 9600; ++x) unfilled += row[x] != kInk;
    }
    EXPECT_EQ(unfilled, 0);

    // With a different paint colour the region stops at the walls' colour.
    ImagePtr other = createImage(9600, 6000);
    drawLine(*other, 4800, 0, 4800, 5999, kInk);
    floodFill(*other, 9000, 3000, 36, kInk);
    EXPECT_EQ(other->at(4799, 3000), 0);
    EXPECT_EQ(other->at(4801, 0), 36);
    EXPECT_EQ(other->at(9599, 5999), 36);
}

}  // namespace
}  // namespace skorvin
