/*
 * The header is read first, since its height and row size fix the buffers the rows are decoded
 * into; black() then picks single pixels out of them.
 */
#pragma once
// Reads a PNG file back with libpng, rows as stored (packed samples).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace skorvin::testing {

struct PngData {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    size_t rowBytes = 0;
    std::vector<std::vector<uint8_t>> rows;

    // In a 1-bit greyscale image: sample 0 is black.
    bool black(uint32_t x, uint32_t y) const { return !((rows[y][x / 8] >> (7 - x % 8)) & 1); }
};

inline bool readPng(const std::string& file, PngData& d) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in the libpng calls below jumps back here, so this must come before them; d may
    // then be partly filled.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_get_IHDR(png, info, &d.width, &d.height, &d.bitDepth, &d.colourType, &d.interlace, nullptr, nullptr);
    // Bytes, not pixels: a 1-bit image 10 pixels wide gives 2, and x = 9 is bit 6 of byte 1.
    d.rowBytes = png_get_rowbytes(png, info);
    d.rows.assign(d.height, std::vector<uint8_t>(d.rowBytes));
    for (auto& r : d.rows) png_read_row(png, r.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

}  // namespace skorvin::testing
