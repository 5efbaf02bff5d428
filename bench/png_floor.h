#pragma once
// The floor of an export: what any program pays to put a given picture into
// a PNG file. A raster is made, exactly the export's ink is set in it from a
// list of runs, and it is packed to 1-bit rows and written with libpng's
// defaults. An export costs its drawing, its fonts and its start-up on top
// of this; the benchmarks print the ratio.
#include <png.h>
#include <zlib.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace skorvin::bench {

// One run of ink: row y, columns x1..x2.
struct InkRun {
    int32_t y, x1, x2;
};
struct Ink {
    int32_t width = 0, height = 0;
    std::vector<InkRun> runs;
};

// The ink (index 15) of an 8-bit raster as runs.
inline Ink inkOf(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch) {
    Ink ink;
    ink.width = width;
    ink.height = height;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (int32_t x = 0; x < width;) {
            if (row[x] != 15) {
                ++x;
                continue;
            }
            int32_t e = x;
            while (e + 1 < width && row[e + 1] == 15) ++e;
            ink.runs.push_back({y, x, e});
            x = e + 1;
        }
    }
    return ink;
}

inline bool saveInk(const Ink& ink, const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    const int32_t head[2] = {ink.width, ink.height};
    bool ok = std::fwrite(head, sizeof head, 1, f) == 1;
    if (!ink.runs.empty()) ok = ok && std::fwrite(ink.runs.data(), sizeof(InkRun), ink.runs.size(), f) == ink.runs.size();
    return std::fclose(f) == 0 && ok;
}

inline bool loadInk(Ink& ink, const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    int32_t head[2];
    bool ok = std::fread(head, sizeof head, 1, f) == 1;
    ink.width = head[0];
    ink.height = head[1];
    if (ok && std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        ink.runs.resize(size > 8 ? static_cast<size_t>(size - 8) / sizeof(InkRun) : 0);
        ok = std::fseek(f, 8, SEEK_SET) == 0 &&
             std::fread(ink.runs.data(), sizeof(InkRun), ink.runs.size(), f) == ink.runs.size();
    }
    std::fclose(f);
    return ok;
}

// A raster of the ink's size, all paper (zero pages mapped from the system,
// in huge pages where it can: the cheapest clear there is), 16-byte rows, set
// to the ink; packed
// 8 pixels to a byte (ink 0, anything else 1) and written with libpng's
// default compression and filtering.
inline bool writeInkPng(const Ink& ink, const std::string& file) {
    const size_t pitch = (static_cast<size_t>(ink.width) + 15) / 16 * 16;
    const size_t bytes = (pitch * static_cast<size_t>(ink.height) + (size_t{2} << 20) - 1) & ~((size_t{2} << 20) - 1);
    void* map = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return false;
    ::madvise(map, bytes, MADV_HUGEPAGE);
    uint8_t* pixels = static_cast<uint8_t*>(map);
    struct Unmap {
        void* p;
        size_t n;
        ~Unmap() { ::munmap(p, n); }
    } unmap{map, bytes};
    for (const InkRun& r : ink.runs)
        std::memset(pixels + static_cast<size_t>(r.y) * pitch + static_cast<size_t>(r.x1), 15,
                    static_cast<size_t>(r.x2 - r.x1 + 1));
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row((static_cast<size_t>(ink.width) + 7) / 8 + 16, 0);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(ink.width), static_cast<png_uint_32>(ink.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    uint8_t reversed[256];
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) r |= 0x80 >> b;
        reversed[i] = static_cast<uint8_t>(r);
    }
    for (int32_t y = 0; y < ink.height; ++y) {
        const uint8_t* p = pixels + static_cast<size_t>(y) * pitch;
        int32_t x = 0;
#if defined(__SSE2__)
        const __m128i inkByte = _mm_set1_epi8(15);
        for (; x + 16 <= ink.width; x += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
            unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, inkByte)));
            row[static_cast<size_t>(x / 8)] = static_cast<uint8_t>(~reversed[m & 0xFF]);
            row[static_cast<size_t>(x / 8 + 1)] = static_cast<uint8_t>(~reversed[m >> 8]);
        }
#endif
        for (; x < ink.width; x += 8) {
            uint8_t b = 0;
            for (int32_t i = 0; i < 8 && x + i < ink.width; ++i)
                if (p[x + i] != 15) b |= static_cast<uint8_t>(0x80 >> i);
            row[static_cast<size_t>(x / 8)] = b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// The rows of the ink as the PNG's image data holds them before
// compression: each a filter byte (0, none, as libpng's defaults choose for
// a 1-bit image) and the row packed 8 pixels to a byte, ink 0.
inline std::vector<uint8_t> packedRows(const Ink& ink) {
    const size_t rowBytes = (static_cast<size_t>(ink.width) + 7) / 8;
    std::vector<uint8_t> rows((rowBytes + 1) * static_cast<size_t>(ink.height), 0xFF);
    for (int32_t y = 0; y < ink.height; ++y) {
        uint8_t* row = rows.data() + (rowBytes + 1) * static_cast<size_t>(y);
        row[0] = 0;
        if (ink.width % 8) row[rowBytes] = static_cast<uint8_t>(0xFF00 >> (ink.width % 8));
    }
    for (const InkRun& r : ink.runs) {
        uint8_t* row = rows.data() + (rowBytes + 1) * static_cast<size_t>(r.y) + 1;
        const int32_t b1 = r.x1 / 8, b2 = r.x2 / 8;
        const uint8_t head = static_cast<uint8_t>(0xFF >> (r.x1 % 8)), tail = static_cast<uint8_t>(0xFF80 >> (r.x2 % 8));
        if (b1 == b2) {
            row[b1] &= static_cast<uint8_t>(~(head & tail));
            continue;
        }
        row[b1] &= static_cast<uint8_t>(~head);
        std::memset(row + b1 + 1, 0, static_cast<size_t>(b2 - b1 - 1));
        row[b2] &= static_cast<uint8_t>(~tail);
    }
    return rows;
}

// The deflate-only limit of an export: one deflate call over the packed
// rows with the settings libpng's defaults give a 1-bit image without
// filters (level 6, a window of 32 KiB, memory level 8, the default
// strategy). Returns the compressed length, which is that of the image data
// of the export's file; 0 on failure.
inline size_t deflateRows(const std::vector<uint8_t>& rows, std::vector<uint8_t>& out) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    out.resize(deflateBound(&z, static_cast<uLong>(rows.size())));
    z.next_in = const_cast<Bytef*>(rows.data());
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const size_t n = z.total_out;
    deflateEnd(&z);
    return rc == Z_STREAM_END ? n : 0;
}

// The length of the image data (all IDAT chunks) of a PNG file's bytes.
inline size_t idatLength(const std::string& png) {
    size_t n = 0;
    for (size_t at = 8; at + 12 <= png.size();) {
        const auto* b = reinterpret_cast<const unsigned char*>(png.data() + at);
        const size_t length = size_t{b[0]} << 24 | size_t{b[1]} << 16 | size_t{b[2]} << 8 | b[3];
        if (std::memcmp(b + 4, "IDAT", 4) == 0) n += length;
        at += 12 + length;
    }
    return n;
}

}  // namespace skorvin::bench
