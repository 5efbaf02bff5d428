/*
 * Works on palette images held as one byte per pixel: finds where their ink lies, cuts pieces out,
 * shrinks or enlarges font images, and moves data to and from PNG files. The image functions build
 * a new image and leave their source alone, while scaleTextFonts swaps its results into the
 * caller's font table only after both have been made. Writing goes through libpng into an
 * AtomicFile, which is committed only after the last row. Reading does without libpng: it walks
 * the chunks by hand and uses zlib just for the check sum and the compressed text. Failures come
 * back as null, false or a PngTextRead value, not as exceptions of its own.
 */
#include "render/picture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "storage/atomic_file.h"

namespace skorvin {

// Rows are taken from the top, so the first with ink fixes `top` and the latest one `bottom`.
// `right` only grows, and the scan from the right stops there, so a row that cannot widen the box
// is not read further. Ink in columns 3 to 7 of rows 2 to 4 gives {3, 2, 5, 3}. Without ink, `box`
// keeps its old contents.
bool inkBox(const Image& image, PixelBox& box) {
    int64_t left = image.width, right = -1, top = -1, bottom = -1;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.row(y);
        const uint8_t* end = row + image.width;
        const uint8_t* first = std::find(row, end, static_cast<uint8_t>(kInk));
        if (first == end) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min<int64_t>(left, first - row);
        // The last ink of the row, looked for only right of what is known.
        for (int64_t x = image.width - 1; x > right; --x)
            if (row[x] == kInk) {
                right = x;
                break;
            }
    }
    if (top < 0) return false;
    box = {left, top, right - left + 1, bottom - top + 1};
    return true;
}

// Only the overlap of box and image is copied; the rest is never written here, so paper outside it
// relies on createImage returning zeroed pixels. A box at x = -2 of width 5 over a wide image
// gives x0 = 0 and x1 = 3: source columns 0 to 2 land on columns 2 to 4.
ImagePtr cutImage(const Image& image, const PixelBox& box) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (box.width <= 0 || box.height <= 0 || box.width > kMax || box.height > kMax) return nullptr;
    ImagePtr out = createImage(static_cast<int32_t>(box.width), static_cast<int32_t>(box.height));
    if (!out) return nullptr;
    const int64_t x0 = std::max<int64_t>(box.x, 0), x1 = std::min<int64_t>(box.x + box.width, image.width);
    const int64_t y0 = std::max<int64_t>(box.y, 0), y1 = std::min<int64_t>(box.y + box.height, image.height);
    // Must come before the copy: with no common column, x1 - x0 could be negative and would become
    // a huge size_t. Rows need no such test, as the loop then simply does not run.
    if (x0 >= x1) return out;
    for (int64_t y = y0; y < y1; ++y)
        std::memcpy(out->row(static_cast<int32_t>(y - box.y)) + (x0 - box.x), image.row(static_cast<int32_t>(y)) + x0,
                    static_cast<size_t>(x1 - x0));
    return out;
}

// Row 0 of a font image is a header: bytes 1 and 2 bound the character range, and from byte 3 on
// there is one width per glyph. The glyphs stand side by side in the rows below, which is why row
// indices are shifted by one throughout.
ImagePtr scaleFontImage(const Image& font, int32_t num, int32_t den) {
    if (num <= 0 || den <= 0 || !validFontImage(font) || font.bytesPerPixel != 1) return nullptr;
    const uint8_t* header = font.row(0);
    // The two bounds are accepted in either order; the scaled font is written with the lower one
    // first.
    const int first = std::min(header[1], header[2]), last = std::max(header[1], header[2]);
    const int count = last - first + 1;
    // Column offsets of the glyphs, before and after scaling (rounded, so
    // that the widths add up to the scaled whole).
    std::vector<int64_t> from(static_cast<size_t>(count) + 1, 0), to(static_cast<size_t>(count) + 1, 0);
    for (int k = 0; k < count; ++k) from[static_cast<size_t>(k) + 1] = from[static_cast<size_t>(k)] + header[3 + k];
    // Rounding the running offsets instead of the widths keeps the error from adding up. Three
    // glyphs 5 wide at 1/2 go from offsets 0, 5, 10, 15 to 0, 3, 5, 8, so their widths become 3, 2
    // and 3; rounding each alone would give 9 in all.
    for (int k = 0; k <= count; ++k) to[static_cast<size_t>(k)] = (from[static_cast<size_t>(k)] * num + den / 2) / den;
    // A width has to fit its single header byte.
    for (int k = 0; k < count; ++k)
        if (to[static_cast<size_t>(k) + 1] - to[static_cast<size_t>(k)] > 255) return nullptr;
    const int64_t rows = ((static_cast<int64_t>(font.height) - 1) * num + den / 2) / den;
    // However narrow the glyphs become, row 0 still needs room for its three leading bytes and one
    // width per glyph.
    const int64_t width = std::max<int64_t>(to[static_cast<size_t>(count)], 3 + count);
    if (rows < 1 || width > std::numeric_limits<int32_t>::max() || rows + 1 > std::numeric_limits<int32_t>::max())
        return nullptr;
    ImagePtr out = createImage(static_cast<int32_t>(width), static_cast<int32_t>(rows + 1));
    if (!out) return nullptr;
    uint8_t* head = out->row(0);
    head[0] = 0;
    head[1] = static_cast<uint8_t>(first);
    head[2] = static_cast<uint8_t>(last);
    for (int k = 0; k < count; ++k)
        head[3 + k] = static_cast<uint8_t>(to[static_cast<size_t>(k) + 1] - to[static_cast<size_t>(k)]);
    const int64_t sourceRows = font.height - 1;
    for (int k = 0; k < count; ++k) {
        const int64_t sx0 = from[static_cast<size_t>(k)], sw = from[static_cast<size_t>(k) + 1] - sx0;
        const int64_t tx0 = to[static_cast<size_t>(k)], tw = to[static_cast<size_t>(k) + 1] - tx0;
        // A glyph rounded down to no columns has nothing to draw, and tw is a divisor below.
        if (sw <= 0 || tw <= 0) continue;
        for (int64_t ty = 0; ty < rows; ++ty) {
            // Source rows whose centres fall in target row ty: (y + 1/2) * num / den in [ty, ty + 1).
            const int64_t y0 = (2 * ty * den - num + 2 * num - 1) / (2 * num);
            // The end uses the start's formula for ty + 1, so neighbouring target rows never share
            // a source row. At 2 / 5, target row 0 takes source rows 0 and 1, and row 1 takes rows
            // 2 to 4.
            const int64_t y1 = std::min(sourceRows, (2 * (ty + 1) * den - num + 2 * num - 1) / (2 * num));
            for (int64_t tx = 0; tx < tw; ++tx) {
                // Columns use the glyph's own ratio tw / sw, not num / den, so that the glyph
                // exactly fills its rounded width and never samples its neighbour.
                const int64_t x0 = (2 * tx * sw - tw + 2 * tw - 1) / (2 * tw);
                const int64_t x1 = std::min(sw, (2 * (tx + 1) * sw - tw + 2 * tw - 1) / (2 * tw));
                int64_t ink = 0, all = 0;
                uint8_t value = 0;
                for (int64_t y = std::max<int64_t>(y0, 0); y < y1; ++y)
                    for (int64_t x = std::max<int64_t>(x0, 0); x < x1; ++x) {
                        const uint8_t v = font.row(static_cast<int32_t>(y + 1))[sx0 + x];
                        ++all;
                        if (v != 0) {
                            ++ink;
                            // The font's own value is kept, the last non-zero one met, so scaling
                            // brings in no new pixel values.
                            value = v;
                        }
                    }
                if (all == 0) {
                    // Enlarged: the nearest source pixel.
                    const int64_t y = std::min(sourceRows - 1, (2 * ty + 1) * den / (2 * num));
                    const int64_t x = std::min(sw - 1, (2 * tx + 1) * sw / (2 * tw));
                    value = font.row(static_cast<int32_t>(y + 1))[sx0 + x];
                    ink = value != 0;
                    all = 1;
                }
                // A tie counts as ink, which helps thin strokes survive: 2 of 4 source pixels set
                // the target, 1 of 4 does not.
                if (2 * ink >= all && ink > 0)
                    out->row(static_cast<int32_t>(ty + 1))[tx0 + tx] = value;
            }
        }
    }
    return out;
}

// Works in two passes so that a failure on the second font cannot leave the first already
// replaced. The scaled copy takes the place of the loaded image, so a second call would scale the
// copy again: 30 glyph rows at zoom 2 become 12, then 5. Start from freshly loaded fonts for
// another zoom.
bool scaleTextFonts(FontTable& fonts, int32_t zoom) {
    if (zoom == 1 || zoom == 5) return true;
    std::array<ImagePtr, 2> scaled;
    for (size_t i = 0; i < 2; ++i) {
        const auto& image = fonts.images[2 + i][FontTable::Loaded];
        if (!image) return false;
        scaled[i] = scaleFontImage(*image, zoom, 5);
        if (!scaled[i]) return false;
    }
    for (size_t i = 0; i < 2; ++i) {
        auto& row = fonts.images[2 + i];
        // Drops the images and runs belonging to the old size, so that none of them is used beside
        // the scaled font; makeRuns then builds from the new one.
        for (auto& img : row) img.reset();
        for (auto& runs : fonts.glyphRuns[2 + i]) runs.reset();
        row[FontTable::Loaded] = std::move(scaled[i]);
    }
    fonts.makeRuns();
    return true;
}

namespace {

// libpng requires that an error handler does not return, so this one jumps back to the setjmp in
// writeColourPng.
[[noreturn]] void colourPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void colourPngWarning(png_structp, png_const_charp) {}
void colourPngWrite(png_structp png, png_bytep data, png_size_t size) {
    // A failed write becomes a libpng error, which leaves the encoder at once and reaches the
    // common cleanup.
    if (!static_cast<AtomicFile*>(png_get_io_ptr(png))->write(data, size)) png_error(png, "write failed");
}
void colourPngFlush(png_structp) {}

// libpng returns to the setjmp below on any error; nothing with a destructor
// lives in this frame.
bool writeColourPng(AtomicFile& file, const Image& image, const std::array<Rgb, 4>& palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, colourPngError, colourPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Volatile because it is assigned after setjmp and read after a longjmp; an ordinary local
    // would then have an indeterminate value. It starts as null so that the cleanup may free it
    // even when the error comes before the allocation.
    uint8_t* volatile row = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(row);
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, colourPngWrite, colourPngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 2,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[4];
    for (size_t i = 0; i < 4; ++i) entries[i] = {palette[i].r, palette[i].g, palette[i].b};
    png_set_PLTE(png, info, entries, 4);
    png_write_info(png, info);
    // Four pixels share a byte, rounded up: a width of 5 takes 2 bytes.
    const size_t rowBytes = (static_cast<size_t>(image.width) + 3) / 4;
    row = static_cast<uint8_t*>(std::calloc(rowBytes, 1));
    if (!row) png_error(png, "out of memory");
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* pixels = image.row(y);
        // Pixels are merged in with OR, so the previous row's bits have to go first; this also
        // leaves the padding bits at the end of the row zero.
        std::memset(row, 0, rowBytes);
        for (int32_t x = 0; x < image.width; ++x) {
            const unsigned v = pixels[x] > 3 ? 0u : pixels[x];
            // The leftmost pixel takes the highest two bits, as PNG demands: indices 1, 2, 3, 0
            // pack to 0x6C.
            row[x / 4] = static_cast<uint8_t>(row[x / 4] | (v << (6 - 2 * (x % 4))));
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    std::free(row);
    png_destroy_write_struct(&png, &info);
    return true;
}

uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The text of a zTXt chunk's compressed stream, inflated; no more than
// maxBytes of it.
PngTextRead inflateText(const unsigned char* data, size_t size, int64_t maxBytes, std::string& text) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return PngTextRead::Damaged;
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(size);
    unsigned char buffer[16384];
    PngTextRead result = PngTextRead::Damaged;
    for (;;) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        const int status = inflate(&z, Z_NO_FLUSH);
        const size_t got = sizeof buffer - z.avail_out;
        // Tested before appending, so a small stream that inflates to a great deal is stopped
        // within one buffer of the limit.
        if (static_cast<int64_t>(text.size() + got) > maxBytes) {
            result = PngTextRead::TooLarge;
            break;
        }
        text.append(reinterpret_cast<const char*>(buffer), got);
        if (status == Z_STREAM_END) {
            // Bytes left over after the end of the stream count as damage too.
            result = z.avail_in == 0 ? PngTextRead::Found : PngTextRead::Damaged;
            break;
        }
        if (status != Z_OK) break;
        if (z.avail_in == 0 && got == 0) break;  // the stream is cut short
    }
    inflateEnd(&z);
    // Text gathered before a failure is never handed out.
    if (result != PngTextRead::Found) text.clear();
    return result;
}

}  // namespace

bool saveColourPng(const Image& image, const std::array<Rgb, 4>& palette, const std::string& fileName,
                   std::string& detail) {
    if (image.width <= 0 || image.height <= 0) {
        detail = "the picture is empty";
        return false;
    }
    AtomicFile file(fileName);
    if (!file.isOpen()) {
        detail = std::strerror(file.openError());
        return false;
    }
    // The commit is reached only when the whole PNG was written, so an incomplete picture does not
    // replace an existing file.
    if (!writeColourPng(file, image, palette) || !file.commit()) {
        detail = "the PNG could not be written";
        return false;
    }
    return true;
}

PngTextRead readPngText(const std::string& path, const std::string& keyword, int64_t maxBytes, std::string& text) {
    text.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return PngTextRead::Unreadable;
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    unsigned char head[8];
    // Absent stands unless something below changes it, so reaching IEND without a match needs no
    // further code.
    PngTextRead result = PngTextRead::Absent;
    if (std::fread(head, 1, 8, f) != 8 || std::memcmp(head, kSignature, 8) != 0) {
        std::fclose(f);
        return PngTextRead::NotPng;
    }
    std::vector<unsigned char> data;
    // Each turn starts at a chunk's head: four bytes of length, four of type, then the data and a
    // four-byte check sum. Every path that continues must leave the file just behind that check
    // sum.
    for (;;) {
        if (std::fread(head, 1, 8, f) != 8) {
            result = PngTextRead::Damaged;  // the file ends before IEND
            break;
        }
        const uint32_t length = bigEndian(head);
        const std::string type(reinterpret_cast<const char*>(head + 4), 4);
        if (length > 0x7FFFFFFFu) {
            result = PngTextRead::Damaged;
            break;
        }
        if (type == "IEND") break;
        const bool isText = type == "zTXt" || type == "tEXt";
        // A seek beyond the end of the file may succeed; the short read at the next head then
        // reports the damage.
        if (!isText) {
            // Skipped unread: the image data is never looked at.
            if (std::fseek(f, static_cast<long>(length) + 4, SEEK_CUR) != 0) {
                result = PngTextRead::Damaged;
                break;
            }
            continue;
        }
        // A text chunk's keyword is at most 79 bytes; its length is looked at
        // before anything of it is read.
        if (static_cast<int64_t>(length) > maxBytes + 80) {
            // Large chunks of other keywords are skipped; of ours, refused.
            unsigned char key[80] = {};
            const size_t n = std::fread(key, 1, std::min<size_t>(80, length), f);
            // Comparing n first also keeps the index into `key` in bounds, as n is at most 80. The
            // zero byte after the keyword rules out longer keywords that merely begin with it.
            const bool match = n > keyword.size() && std::memcmp(key, keyword.data(), keyword.size()) == 0 &&
                               key[keyword.size()] == 0;
            if (match) {
                result = PngTextRead::TooLarge;
                break;
            }
            // The n bytes read for the keyword are already behind: of a chunk of 1000 bytes, 80
            // are read and 924 remain, check sum included.
            if (std::fseek(f, static_cast<long>(length - n) + 4, SEEK_CUR) != 0) {
                result = PngTextRead::Damaged;
                break;
            }
            continue;
        }
        // Reads the check sum along with the data, so a chunk with another keyword can be passed
        // over without a seek.
        data.resize(static_cast<size_t>(length) + 4);
        if (std::fread(data.data(), 1, data.size(), f) != data.size()) {
            result = PngTextRead::Damaged;
            break;
        }
        const size_t keyLength = keyword.size();
        if (length <= keyLength || std::memcmp(data.data(), keyword.data(), keyLength) != 0 || data[keyLength] != 0)
            continue;
        // The PNG check sum covers the type and the data but not the length; the type is still in
        // `head`.
        uLong crc = crc32(0, head + 4, 4);
        crc = crc32(crc, data.data(), static_cast<uInt>(length));
        if (crc != bigEndian(data.data() + length)) {
            result = PngTextRead::Damaged;
            break;
        }
        const unsigned char* body = data.data() + keyLength + 1;
        size_t bodySize = length - keyLength - 1;
        if (type == "tEXt") {
            // The earlier limit allows 80 bytes for the keyword, so a short keyword can leave a
            // longer body: with maxBytes 100 and a keyword of 4, a chunk of 180 gets this far with
            // a body of 175.
            if (static_cast<int64_t>(bodySize) > maxBytes) {
                result = PngTextRead::TooLarge;
                break;
            }
            text.assign(reinterpret_cast<const char*>(body), bodySize);
            result = PngTextRead::Found;
            break;
        }
        // zTXt: a compression method byte (0, zlib), then the stream.
        if (bodySize < 1 || body[0] != 0) {
            result = PngTextRead::Damaged;
            break;
        }
        result = inflateText(body + 1, bodySize - 1, maxBytes, text);
        // The first chunk with the keyword decides the result, even when its text does not
        // inflate.
        break;
    }
    std::fclose(f);
    return result;
}

}  // namespace skorvin
