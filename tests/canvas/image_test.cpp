#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "canvas/canvas.h"

// Huge allocations in the overflow tests must come back as null under the
// address sanitizer too, as they do in a normal build.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace skorvin {
namespace {

TEST(CreateImage, PitchIsWidthRoundedToSixteenAndRowsAligned) {
    struct Case { int32_t width, pitch; };
    for (Case c : {Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32}, Case{800, 800}, Case{801, 816}}) {
        ImagePtr image = createImage(c.width, 3);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pitch, c.pitch) << c.width;
        EXPECT_EQ(image->typeTag, 7);
        EXPECT_EQ(image->bytesPerPixel, 1);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image->pixels) % 16, 0u);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < image->pitch; ++x) EXPECT_EQ(image->row(y)[x], 0);
        ImageInfo info = imageInfo(*image);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.pitch, c.pitch);
        EXPECT_EQ(info.bytesPerPixel, 1);
        EXPECT_EQ(info.pixels, image->pixels);
    }
}

TEST(CreateImage, BadOrUnallocatableSizesGiveNull) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case { int32_t width, height; };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{-1, 5}, Case{5, std::numeric_limits<int32_t>::min()},
                   Case{kMax, 1},  // the pitch does not fit in 32 bits
                   Case{kMax - 100, kMax}, Case{1 << 30, 1 << 30}}) {
        EXPECT_EQ(createImage(c.width, c.height), nullptr) << c.width << " x " << c.height;
    }
    ImagePtr none;
    destroyImage(none);  // null is ignored
    ImagePtr some = createImage(2, 2);
    destroyImage(some);
    EXPECT_EQ(some, nullptr);
}

TEST(Palette, DefaultMatchesTheVgaTableAtTheEntriesInUse) {
    const Palette& p = defaultPalette();
    EXPECT_EQ(p[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(p[15], (Rgb{255, 255, 255}));
    EXPECT_EQ(p[30], (Rgb{226, 226, 226}));
    EXPECT_EQ(p[32], (Rgb{0, 0, 255}));
    EXPECT_EQ(p[36], (Rgb{255, 0, 255}));
    EXPECT_EQ(p[39], (Rgb{255, 0, 64}));
    EXPECT_EQ(p[48], (Rgb{0, 255, 0}));
}

TEST(Palette, DefaultStructure) {
    const Palette& p = defaultPalette();
    auto six = [](int v) { return static_cast<uint8_t>(v * 255 / 63); };
    // Text colours, with brown at 6 and the bright half at 8..15.
    EXPECT_EQ(p[1], (Rgb{0, 0, six(42)}));
    EXPECT_EQ(p[6], (Rgb{six(42), six(21), 0}));
    EXPECT_EQ(p[7], (Rgb{six(42), six(42), six(42)}));
    EXPECT_EQ(p[8], (Rgb{six(21), six(21), six(21)}));
    EXPECT_EQ(p[14], (Rgb{255, 255, six(21)}));
    // The grey ramp rises from black to white.
    EXPECT_EQ(p[16], (Rgb{0, 0, 0}));
    EXPECT_EQ(p[31], (Rgb{255, 255, 255}));
    for (int i = 17; i < 32; ++i) EXPECT_GT(p[i].r, p[i - 1].r);
    // Block starts: blue at each intensity and saturation.
    EXPECT_EQ(p[56], (Rgb{six(31), six(31), 255}));
    EXPECT_EQ(p[80], (Rgb{six(45), six(45), 255}));
    EXPECT_EQ(p[104], (Rgb{0, 0, six(28)}));
    EXPECT_EQ(p[129], (Rgb{six(17), six(14), six(28)}));
    EXPECT_EQ(p[176], (Rgb{0, 0, six(16)}));
    EXPECT_EQ(p[247], (Rgb{six(11), six(12), six(16)}));
    for (int i = 248; i < 256; ++i) EXPECT_EQ(p[i], (Rgb{0, 0, 0}));
}

TEST(Palette, PackedValues) {
    EXPECT_EQ(unpackColour(0x3F3F3F), (Rgb{255, 255, 255}));
    EXPECT_EQ(unpackColour(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(unpackColour(0x00201001), (Rgb{4, 64, 129}));  // red 1, green 16, blue 32
}

TEST(ToInt, TruncatesPositiveAndRoundsDownFromHalfOtherwise) {
    struct Case { float in; int32_t out; };
    for (Case c : {Case{0.0f, 0}, Case{0.9f, 0}, Case{1.0f, 1}, Case{2.7f, 2}, Case{-0.4f, 0},
                   Case{-0.5f, -1}, Case{-1.7f, -2}, Case{-2.0f, -2}, Case{-2.4999f, -2},
                   Case{-8388609.0f, -8388609},  // c - 0.5 is not rounded
                   Case{3e9f, std::numeric_limits<int32_t>::max()},
                   Case{-3e9f, std::numeric_limits<int32_t>::min()},
                   Case{2147483648.0f, std::numeric_limits<int32_t>::max()},
                   Case{-2147483648.0f, std::numeric_limits<int32_t>::min()},
                   Case{std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()}}) {
        EXPECT_EQ(toInt(c.in), c.out) << c.in;
    }
}

TEST(Screen, OpensClearsAndPresentsWhenTheLockReturnsToZero) {
    Screen screen;
    int presented = 0, opened = 0, openedWidth = 0;
    screen.onPresent = [&](const Screen&) { ++presented; };
    screen.onOpen = [&](const Screen& s) {
        ++opened;
        openedWidth = s.width();
    };
    Target window(screen);  // made before the raster exists
    drawLine(window, 0, 0, 5, 5, kInk);  // no raster yet: nothing, no crash
    ASSERT_TRUE(screen.openScreen(40, 30));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedWidth, 40);
    ASSERT_NE(screen.raster(), nullptr);
    EXPECT_EQ(screen.height(), 30);

    presented = 0;
    drawLine(window, 0, 0, 5, 0, kInk);  // an unlocked primitive shows at once
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(screen.raster()->at(5, 0), kInk);

    screen.lockScreen();
    drawLine(window, 0, 1, 5, 1, kInk);
    drawCircle(window, 20, 20, 3, kInk, 0.0f, kFullCircleEnd, true);
    screen.setPaletteEntry(0, 0x3F3F3F);
    EXPECT_EQ(presented, 1);
    {
        ScreenBatch inner(screen);
    }
    EXPECT_EQ(presented, 1);  // still locked once
    screen.unlockScreen();
    EXPECT_EQ(presented, 2);
    EXPECT_EQ(screen.lockCount(), 0);
    screen.unlockScreen();  // unbalanced: ignored
    EXPECT_EQ(screen.lockCount(), 0);

    screen.setPaletteEntry(15, 0);
    EXPECT_EQ(presented, 3);
    EXPECT_EQ(screen.palette()[0], (Rgb{255, 255, 255}));
    EXPECT_EQ(screen.palette()[15], (Rgb{0, 0, 0}));
    screen.setPaletteEntry(256, 0);  // out of range: ignored
    screen.setPaletteEntry(-1, 0);

    screen.textRow = 5;
    screen.textColumn = 7;
    screen.clearScreen();
    EXPECT_EQ(presented, 4);
    EXPECT_EQ(screen.textRow, 1);
    EXPECT_EQ(screen.textColumn, 1);
    EXPECT_EQ(screen.raster()->at(5, 0), 0);
    EXPECT_EQ(screen.raster()->at(20, 20), 0);

    // Reopening replaces the raster and restores the default palette.
    drawLine(window, 0, 0, 5, 0, kInk);
    ASSERT_TRUE(screen.openScreen(64, 8));
    EXPECT_EQ(screen.width(), 64);
    EXPECT_EQ(screen.raster()->at(5, 0), 0);
    EXPECT_EQ(screen.palette(), defaultPalette());
    drawLine(window, 63, 7, 63, 7, kInk);  // the old target follows the new raster
    EXPECT_EQ(screen.raster()->at(63, 7), kInk);
    EXPECT_FALSE(screen.openScreen(0, 8));
    EXPECT_EQ(screen.width(), 64);  // a failed open keeps the window
}

}  // namespace
}  // namespace skorvin

namespace skorvin {
namespace {

TEST(CreateImage, LargeImagesComeZeroedAlignedAndWritable) {
    // The export raster of the default worksheet at high resolution comes
    // from zero pages mapped from the system; the window raster from the heap.
    ImagePtr big = createImage(9600, 6000);
    ASSERT_NE(big, nullptr);
    EXPECT_GT(big->mappedBytes, 0u);
    EXPECT_EQ(big->pitch, 9600);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big->pixels) % 16, 0u);
    for (int32_t y : {0, 1, 2999, 5999})
        for (int32_t x = 0; x < big->pitch; ++x) ASSERT_EQ(big->row(y)[x], 0) << x << "," << y;
    big->at(9599, 5999) = kInk;
    big->at(0, 0) = kInk;
    EXPECT_EQ(big->at(9599, 5999), kInk);
    ImagePtr odd = createImage(4097, 1031);  // a pitch and size that are not whole pages
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->pitch, 4112);
    odd->at(4096, 1030) = kInk;
    EXPECT_EQ(odd->row(1030)[4111], 0);
    ImagePtr window = createImage(800, 480);
    EXPECT_EQ(window->mappedBytes, 0u);
}

TEST(CreateImage, AnExportPictureIsMappedFromASmallerSizeOnAndComesZeroed) {
    // The low-resolution export of the default worksheet is mapped; a window
    // raster of the same size, made by createImage, stays on the heap; a
    // tiny picture is never mapped.
    ImagePtr low = createMappedImage(1920, 1200);
    ASSERT_NE(low, nullptr);
    EXPECT_GT(low->mappedBytes, 0u);
    EXPECT_EQ(createImage(1920, 1200)->mappedBytes, 0u);
    for (int32_t y : {0, 599, 1199})
        for (int32_t x = 0; x < low->pitch; ++x) ASSERT_EQ(low->row(y)[x], 0) << x << "," << y;
    low->at(1919, 1199) = kInk;
    EXPECT_EQ(low->at(1919, 1199), kInk);
    ImagePtr tiny = createMappedImage(33, 2);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->mappedBytes, 0u);
    EXPECT_EQ(tiny->pitch, 48);
    EXPECT_EQ(tiny->row(1)[47], 0);
    EXPECT_EQ(createMappedImage(0, 5), nullptr);
}

// The large arrays of a drawing: an array that grows from the heap into
// mapped memory and on keeps its values each time it moves, one sized at
// once is filled in, and one that shrinks back to the heap keeps what it
// holds.
TEST(MappedAllocator, KeepsValuesAsAnArrayMovesBetweenTheHeapAndMappedMemory) {
    std::vector<int64_t, MappedAllocator<int64_t>> grown;
    for (int64_t i = 0; i < 1500000; ++i) grown.push_back(i * 7);  // 12 MB: mapped from 4 MiB on
    for (int64_t i = 0; i < 1500000; i += 4999) ASSERT_EQ(grown[static_cast<size_t>(i)], i * 7) << i;
    EXPECT_EQ(grown.back(), 1499999 * 7);
    grown.resize(1000);
    grown.shrink_to_fit();  // back on the heap
    EXPECT_EQ(grown[999], 999 * 7);

    // Sized at once in mapped memory (its elements made without a value),
    // then filled in.
    std::vector<int32_t, MappedAllocator<int32_t>> sized;
    sized.resize(3000000);
    for (size_t i = 0; i < sized.size(); ++i) sized[i] = static_cast<int32_t>(i % 1000);
    EXPECT_EQ(sized[2999999], 999);
    EXPECT_EQ(sized[1234567], 567);
    EXPECT_EQ(mappedLength(1), size_t{2} << 20);
    EXPECT_EQ(mappedLength(size_t{2} << 20), size_t{2} << 20);
    EXPECT_EQ(mappedLength((size_t{2} << 20) + 1), size_t{4} << 20);
}

}  // namespace
}  // namespace skorvin
