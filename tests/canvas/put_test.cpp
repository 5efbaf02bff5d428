/*
 * Draws one 3 by 3 sprite into tiny images with putImage and compares the results as character
 * grids, where '.' is 0, a hex digit is its pixel value and '#' is 15. Each test builds its own
 * images from the shared picture, so their order does not matter. Calls that name no operation
 * combine by XOR, which over zeroed pixels leaves the sprite's own values.
 */
#include <gtest/gtest.h>

#include "canvas/canvas.h"
#include "grid.h"

namespace skorvin {
namespace {

using test::Grid;
using test::fromGrid;
using test::toGrid;

const Grid kSprite = {
    "1.2",
    ".3.",
    "4.5",
};

TEST(PutImage, XorTwiceRestoresThePicture) {
    const Grid picture = {
        "#####",
        "#...#",
        "#####",
    };
    ImagePtr image = fromGrid(picture);
    ImagePtr sprite = fromGrid(kSprite);
    // No operation is named, yet this is XOR: 15 with 1 gives 14, shown as e, and 15 with 2 gives
    // 13, shown as d.
    putImage(*image, 1, 0, *sprite);
    EXPECT_EQ(toGrid(*image), (Grid{
        "#e#d#",
        "#.3.#",
        "#b#a#",
    }));
    putImage(*image, 1, 0, *sprite, nullptr, PutOp::Xor);
    EXPECT_EQ(toGrid(*image), picture);
}

TEST(PutImage, TransparentAndCustom) {
    ImagePtr image = fromGrid({
        "99999",
        "99999",
    });
    ImagePtr sprite = fromGrid(kSprite);
    // At y -1 the sprite's top row is cut off, so its second row lands on row 0, and source zeros
    // leave the 9s alone.
    putImage(*image, 0, -1, *sprite, nullptr, PutOp::Trans);
    EXPECT_EQ(toGrid(*image), (Grid{
        "93999",
        "49599",
    }));
    // Custom: the function sees source, target and the parameter.
    auto recolour = [](uint8_t s, uint8_t d, int param) -> uint8_t {
        return s ? static_cast<uint8_t>(param) : static_cast<uint8_t>(d == 9 ? 0 : d);
    };
    putImage(*image, 2, 0, *sprite, nullptr, PutOp::Custom, recolour, 7);
    EXPECT_EQ(toGrid(*image), (Grid{
        "937.7",
        "4957.",
    }));
    putImage(*image, 0, 0, *sprite, nullptr, PutOp::Custom);  // no function: nothing
    EXPECT_EQ(image->at(0, 0), 9);
}

TEST(PutImage, SourceRectangleInAnyOrderAndClamped) {
    ImagePtr sprite = fromGrid(kSprite);
    struct Case { SourceRect rect; Grid expected; };
    // Both corners are inclusive: {1, 1, 2, 2} takes four pixels and {0, 2, 0, 2} takes only the
    // 4.
    const Case cases[] = {
        {{1, 1, 2, 2}, {"3...", ".5..", "...."}},
        {{2, 2, 1, 1}, {"3...", ".5..", "...."}},
        {{2, 0, 1, 1}, {".2..", "3...", "...."}},
        {{-5, -5, 99, 0}, {"1.2.", "....", "...."}},  // clamped to the source
        {{0, 2, 0, 2}, {"4...", "....", "...."}},
    };
    for (const Case& c : cases) {
        ImagePtr image = createImage(4, 3);
        putImage(*image, 0, 0, *sprite, &c.rect);
        EXPECT_EQ(toGrid(*image), c.expected) << c.rect.x1 << "," << c.rect.y1 << " " << c.rect.x2 << "," << c.rect.y2;
    }
}

TEST(PutImage, ClippedOnEverySideAndAtHostilePositions) {
    ImagePtr sprite = fromGrid(kSprite);
    ImagePtr image = createImage(4, 3);
    putImage(*image, -1, -1, *sprite);
    putImage(*image, 3, 2, *sprite);
    EXPECT_EQ(toGrid(*image), (Grid{
        "3...",
        ".5..",
        "...1",
    }));
    // Only the first value fits in int32_t; converting the others directly would be undefined
    // behaviour in C++.
    for (float p : {-2147483648.0f, 2147483648.0f, -1e30f, 1e30f}) {
        putImage(*image, p, 0, *sprite);
        putImage(*image, 0, p, *sprite);
    }
    EXPECT_EQ(image->at(0, 0), 3);
}

TEST(PutImage, DifferentBytesPerPixelDrawsNothing) {
    ImagePtr sprite = fromGrid(kSprite);
    sprite->bytesPerPixel = 2;
    ImagePtr image = createImage(4, 3);
    putImage(*image, 0, 0, *sprite);
    EXPECT_EQ(toGrid(*image), toGrid(*createImage(4, 3)));
    Image empty;  // no pixels at all
    putImage(*image, 0, 0, empty);
}

TEST(PutImage, OntoTheWindowLocksAndPresents) {
    Screen screen;
    ASSERT_TRUE(screen.openScreen(8, 8));
    int presented = 0;
    // Set after openScreen, so the count covers putImage alone, and the lock must be released
    // before the callback runs.
    screen.onPresent = [&](const Screen& s) {
        ++presented;
        EXPECT_EQ(s.lockCount(), 0);
    };
    ImagePtr sprite = fromGrid(kSprite);
    putImage(screen, 2, 2, *sprite);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(screen.raster()->at(3, 3), 3);
}

}  // namespace
}  // namespace skorvin
