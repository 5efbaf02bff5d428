// The PNG writer's bytes against libpng writing the same rows one by one
// with its defaults: small images (whose compression window libpng cuts),
// images just either side of that limit, widths that are not whole bytes,
// pictures that compress to many chunks, rows handed over a few at a time
// by another thread, and the options of a picture.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "canvas/canvas.h"
#include "render/export.h"
#include "render/render.h"
#include "storage/atomic_file.h"

namespace skorvin {
namespace {

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void noFlush(png_structp) {}

// libpng's own writing of the image's ink, row by row.
std::string libpngBytes(const Image& image, const PngOptions& options = {}) {
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options.transparentPaper) {
        png_color_16 paper{};
        paper.gray = 1;
        png_set_tRNS(png, info, nullptr, 0, &paper);
    }
    png_text text{};
    if (!options.textKeyword.empty()) {
        text.compression = PNG_TEXT_COMPRESSION_zTXt;
        text.key = const_cast<char*>(options.textKeyword.c_str());
        text.text = const_cast<char*>(options.text.c_str());
        text.text_length = options.text.size();
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    std::vector<uint8_t> row((static_cast<size_t>(image.width) + 7) / 8);
    for (int32_t y = 0; y < image.height; ++y) {
        std::fill(row.begin(), row.end(), 0);
        for (int32_t x = 0; x < image.width; ++x)
            if (image.at(x, y) != kInk) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// An image of the size with ink in a pattern that compresses to about
// `noise` of random bits: rows of runs, some rows of noise.
ImagePtr picture(int32_t width, int32_t height, double noise, unsigned seed) {
    ImagePtr image = createImage(width, height);
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < height; ++y) {
        const bool noisy = static_cast<double>(rng() % 1000) < noise * 1000;
        for (int32_t x = 0; x < width; ++x) {
            const bool ink = noisy ? rng() % 2 == 0 : (x / 7 + y / 5) % 3 == 0;
            image->at(x, y) = static_cast<uint8_t>(ink ? kInk : (x % 5 == 0 ? 3 : 0));
        }
    }
    return image;
}

struct Size {
    int32_t width, height;
    double noise;
};

// Image data is (width + 7) / 8 + 1 bytes a row: 127 x 1024 makes 17 x 1024
// = 17408, 120 x 963 makes 16 x 963 = 15408 and 120 x 1024 exactly 16384.
const Size kSizes[] = {
    {1, 1, 0.0},     {7, 3, 0.5},      {48, 36, 0.2},     {120, 963, 0.3},  {120, 1024, 0.3},
    {127, 1024, 0.3}, {121, 1100, 0.0}, {1000, 700, 0.5}, {4001, 400, 1.0}, {333, 2000, 0.05},
};

class PngBytes : public ::testing::TestWithParam<int> {};

TEST_P(PngBytes, AsLibpngWritesTheRowsOneByOne) {
    const Size& size = kSizes[GetParam()];
    ImagePtr image = picture(size.width, size.height, size.noise, static_cast<unsigned>(GetParam() + 1));
    const std::string want = libpngBytes(*image);
    ASSERT_FALSE(want.empty());
    const auto dir = std::filesystem::temp_directory_path() /
                     ("skorvin_pngbytes_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "a.png").string();

    ASSERT_TRUE(savePng(*image, file));
    EXPECT_EQ(slurp(file), want);

    // Rows made final a few at a time, in steps of varying length.
    {
        ImagePtr drawn = createImage(size.width, size.height);
        RowGate gate;
        std::thread drawer([&] {
            std::mt19937 rng(9);
            for (int32_t y = 0; y < size.height;) {
                const int32_t n = std::min<int32_t>(size.height - y, 1 + static_cast<int32_t>(rng() % 40));
                for (int32_t r = y; r < y + n; ++r)
                    std::memcpy(drawn->row(r), image->row(r), static_cast<size_t>(size.width));
                y += n;
                gate.publish(y);
            }
        });
        AtomicFile out(file);
        const bool written = savePng(*drawn, out, {}, &gate);
        drawer.join();
        ASSERT_TRUE(written);
        EXPECT_EQ(slurp(file), want);
    }

    // A picture's options: transparent paper and a compressed text.
    PngOptions options;
    options.transparentPaper = true;
    options.textKeyword = "Comment";
    options.text = "a schematic, " + std::to_string(size.width) + " wide";
    {
        AtomicFile out(file);
        ASSERT_TRUE(savePng(*image, out, options));
    }
    EXPECT_EQ(slurp(file), libpngBytes(*image, options));
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngBytes, ::testing::Range(0, static_cast<int>(std::size(kSizes))));

}  // namespace
}  // namespace skorvin
