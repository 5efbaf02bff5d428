#include "render/export.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "storage/atomic_file.h"

namespace skorvin {

namespace {

#if defined(__SSE2__)
// Bit-reversed bytes: the mask of "pixel is ink" comes with the leftmost
// pixel in the lowest bit, the PNG row wants it in the highest.
constexpr std::array<uint8_t, 256> makeReversed() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        int r = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) r |= 0x80 >> b;
        t[static_cast<size_t>(i)] = static_cast<uint8_t>(r);
    }
    return t;
}
constexpr std::array<uint8_t, 256> kReversed = makeReversed();
#endif

// One image row as PNG samples: bit set (white) for every pixel that is not
// ink; the last byte's unused bits stay 0.
void packRow(const uint8_t* pixels, int32_t width, uint8_t* out) {
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i ink = _mm_set1_epi8(static_cast<char>(kInk));
    for (; x + 16 <= width; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + x));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, ink)));
        out[x / 8] = static_cast<uint8_t>(~kReversed[mask & 0xFF]);
        out[x / 8 + 1] = static_cast<uint8_t>(~kReversed[mask >> 8]);
    }
#endif
    for (; x < width; x += 8) {
        uint8_t b = 0;
        const int32_t n = width - x < 8 ? width - x : 8;
        for (int32_t i = 0; i < n; ++i)
            if (pixels[x + i] != kInk) b |= static_cast<uint8_t>(0x80 >> i);
        out[x / 8] = b;
    }
}

[[noreturn]] void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

enum class PngResult { Ok, Failed, WrongDepth };

// The bytes go through the file's own writes, so that a failed write is
// a libpng error.
void pngWrite(png_structp png, png_bytep data, png_size_t size) {
    if (!static_cast<AtomicFile*>(png_get_io_ptr(png))->write(data, size)) png_error(png, "write failed");
}
void pngFlush(png_structp) {}

// The image data libpng compresses with a window cut to its size; larger
// data gets the whole window of 32 KiB.
constexpr uint64_t kLibpngWindowedBytes = 16384;
// The compressed bytes of one image data chunk: libpng's buffer.
constexpr uInt kChunkBytes = PNG_ZBUF_SIZE;
// About how many bytes of rows go to one compression call.
constexpr size_t kBatchBytes = 64 * 1024;

// libpng returns to the setjmp below on any error; nothing with a destructor
// lives in this frame.
PngResult writePng(AtomicFile& file, const Image& image, const RowGate* rows, const PngOptions* options) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return PngResult::Failed;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return PngResult::Failed;
    }
    uint8_t* volatile row = nullptr;
    uint8_t* volatile batch = nullptr;
    uint8_t* volatile out = nullptr;
    z_stream* volatile stream = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        if (stream) deflateEnd(stream);
        std::free(stream);
        std::free(out);
        std::free(batch);
        std::free(row);
        png_destroy_write_struct(&png, &info);
        return PngResult::Failed;
    }
    png_set_write_fn(png, &file, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options && options->transparentPaper) {
        png_color_16 paper{};
        paper.gray = 1;
        png_set_tRNS(png, info, nullptr, 0, &paper);
    }
    png_text text{};
    if (options && !options->textKeyword.empty()) {
        text.compression = PNG_TEXT_COMPRESSION_zTXt;
        text.key = const_cast<char*>(options->textKeyword.c_str());
        text.text = const_cast<char*>(options->text.c_str());
        text.text_length = options->text.size();
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);

    const size_t rowBytes = (static_cast<size_t>(image.width) + 7) / 8;
    row = static_cast<uint8_t*>(std::calloc(rowBytes, 1));
    if (!row) png_error(png, "out of memory");

    const ImageInfo ii = imageInfo(image);
    if (ii.bytesPerPixel != 1) {
        std::free(row);
        png_destroy_write_struct(&png, &info);
        return PngResult::WrongDepth;
    }
    int64_t ready = rows ? 0 : ii.height;
    // Image data of more than 16 KiB is compressed here as libpng would
    // (one stream of the rows, each after its filter byte 0, with libpng's
    // settings for an image without filters; chunks of its buffer's size),
    // many rows to a call instead of one: the same bytes, fewer calls.
    // libpng shrinks the window of smaller data, so that stays with it.
    const uint64_t dataBytes = (static_cast<uint64_t>(rowBytes) + 1) * static_cast<uint64_t>(ii.height);
    if (dataBytes <= kLibpngWindowedBytes) {
        for (int32_t y = 0; y < ii.height; ++y) {
            if (y >= ready) ready = rows->waitFor(y + 1);
            packRow(ii.pixels + static_cast<size_t>(y) * static_cast<size_t>(ii.pitch), ii.width, row);
            png_write_row(png, row);
        }
        png_write_end(png, nullptr);
        std::free(row);
        png_destroy_write_struct(&png, &info);
        return PngResult::Ok;
    }
    const size_t stride = rowBytes + 1;
    const size_t batchRows = std::max<size_t>(1, kBatchBytes / stride);
    batch = static_cast<uint8_t*>(std::calloc(batchRows, stride));
    out = static_cast<uint8_t*>(std::malloc(kChunkBytes));
    stream = static_cast<z_stream*>(std::calloc(1, sizeof(z_stream)));
    if (!batch || !out || !stream) png_error(png, "out of memory");
    if (deflateInit2(stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        std::free(stream);
        stream = nullptr;
        png_error(png, "zlib");
    }
    stream->next_out = out;
    stream->avail_out = kChunkBytes;
    size_t inBatch = 0;
    for (int32_t y = 0; y < ii.height; ++y) {
        if (y >= ready) ready = rows->waitFor(y + 1);
        uint8_t* line = batch + inBatch * stride;
        line[0] = 0;
        packRow(ii.pixels + static_cast<size_t>(y) * static_cast<size_t>(ii.pitch), ii.width, line + 1);
        const bool last = y + 1 == ii.height;
        // A full batch, the last row, or the last row ready for now.
        if (++inBatch < batchRows && !last && y + 1 < ready) continue;
        stream->next_in = batch;
        stream->avail_in = static_cast<uInt>(inBatch * stride);
        inBatch = 0;
        for (;;) {
            const int rc = deflate(stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) png_error(png, "zlib");
            const bool done = rc == Z_STREAM_END;
            if (stream->avail_out == 0 || (done && stream->avail_out < kChunkBytes)) {
                png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), out, kChunkBytes - stream->avail_out);
                stream->next_out = out;
                stream->avail_out = kChunkBytes;
            }
            if (done || (!last && stream->avail_in == 0)) break;
        }
    }
    deflateEnd(stream);
    std::free(stream);
    stream = nullptr;
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    std::free(out);
    std::free(batch);
    std::free(row);
    png_destroy_write_struct(&png, &info);
    return PngResult::Ok;
}

}  // namespace

bool savePng(const Image& image, const std::string& fileName,
             const std::function<void(const std::string&)>& report, const RowGate* rows) {
    auto fail = [&](const char* message) {
        if (report) report(message);
        return false;
    };
    // libpng refuses a size of 0; no file is made for such an image.
    if (image.width <= 0 || image.height <= 0) return fail(kSavePngError);
    // Written beside the old image and put in its place only when complete,
    // so that a full disk or a failed write leaves the old image whole.
    AtomicFile file(fileName);
    if (!file.isOpen()) return fail(kSavePngError);
    return savePng(image, file, report, rows);
}

bool savePng(const Image& image, AtomicFile& file, const std::function<void(const std::string&)>& report,
             const RowGate* rows) {
    auto fail = [&](const char* message) {
        if (report) report(message);
        return false;
    };
    if (image.width <= 0 || image.height <= 0 || !file.isOpen()) return fail(kSavePngError);
    const PngResult result = writePng(file, image, rows, nullptr);
    if (result == PngResult::WrongDepth) {
        file.commit();  // the signature and the header, as the writer made them
        return fail(kOnly1BppError);
    }
    if (result != PngResult::Ok || !file.commit()) return fail(kSavePngError);
    return true;
}

bool savePng(const Image& image, AtomicFile& file, const PngOptions& options,
             const std::function<void(const std::string&)>& report) {
    auto fail = [&](const char* message) {
        if (report) report(message);
        return false;
    };
    if (image.width <= 0 || image.height <= 0 || !file.isOpen()) return fail(kSavePngError);
    const PngResult result = writePng(file, image, nullptr, &options);
    if (result == PngResult::WrongDepth) return fail(kOnly1BppError);
    if (result != PngResult::Ok || !file.commit()) return fail(kSavePngError);
    return true;
}

std::string pngFileName(const std::string& schematicFile) {
    // The first dot of the file's own name: a dot in a directory name
    // ("../work/my.sks", "./my.sks") would otherwise put the image elsewhere
    // under a name of its directory's.
    const auto slash = schematicFile.find_last_of('/');
    const auto dot = schematicFile.find('.', slash == std::string::npos ? 0 : slash + 1);
    return (dot == std::string::npos ? schematicFile : schematicFile.substr(0, dot)) + ".png";
}

ExportSettings exportSettings(ExportMode mode) {
    switch (mode) {
        case ExportMode::Low: return {1, 1.0f};
        case ExportMode::High: return {5, 1.0f};
        case ExportMode::Fat: return {5, 1.5f};
    }
    return {1, 1.0f};
}

bool exportModeForKey(int key, ExportMode& mode) {
    switch (key) {
        case 'L': case 'l': mode = ExportMode::Low; return true;
        case 'H': case 'h': mode = ExportMode::High; return true;
        case 'F': case 'f': mode = ExportMode::Fat; return true;
        default: return false;
    }
}

ImagePtr renderExportImage(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                           int32_t worksheetHeight, ExportMode mode, const RenderEnv& env) {
    return renderExportImage(schematic, library, worksheetWidth, worksheetHeight, exportSettings(mode), env);
}

ImagePtr renderExportImage(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                           int32_t worksheetHeight, ExportSettings s, const RenderEnv& env) {
    const int64_t w = static_cast<int64_t>(worksheetWidth) * s.zoom;
    const int64_t h = static_cast<int64_t>(worksheetHeight) * s.zoom;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return nullptr;
    ImagePtr image = createImage(static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (!image) return nullptr;
    const Scene scene{schematic, library, RenderView{s.zoom, s.lineWidth, 0, 0}};
    drawSchematic(scene, env, Target(*image));
    return image;
}

PngWrite renderAndSavePng(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                       int32_t worksheetHeight, ExportMode mode, const RenderEnv& env, AtomicFile& file,
                       const std::function<void(const std::string&)>& report) {
    const ExportSettings s = exportSettings(mode);
    const int64_t w = static_cast<int64_t>(worksheetWidth) * s.zoom;
    const int64_t h = static_cast<int64_t>(worksheetHeight) * s.zoom;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return PngWrite::NoImage;
    ImagePtr image = createMappedImage(static_cast<int32_t>(w), static_cast<int32_t>(h));
    if (!image) return PngWrite::NoImage;
    const Scene scene{schematic, library, RenderView{s.zoom, s.lineWidth, 0, 0}};
    // The drawing thread keeps the reports of missing parts; they are made
    // here, in order, once it is done.
    std::vector<std::string> reports;
    std::mutex reportsLock;
    RenderEnv drawing = env;
    drawing.report = [&](const std::string& m) {
        std::lock_guard<std::mutex> lock(reportsLock);
        reports.push_back(m);
    };
    RowGate gate;
#ifdef SKORVIN_SINGLE_THREADED
    // Without threads (the browser build) every row is drawn before the
    // first is written; the bytes are the same.
    drawSchematicByRows(scene, drawing, *image, gate);
    const bool written = savePng(*image, file, report, &gate);
#else
    std::thread drawer([&] { drawSchematicByRows(scene, drawing, *image, gate); });
    const bool written = savePng(*image, file, report, &gate);
    drawer.join();
#endif
    if (env.report)
        for (const std::string& m : reports) env.report(m);
    return written ? PngWrite::Written : PngWrite::NotWritten;
}

ImagePtr renderExportImage(const Editor& editor, ExportMode mode, const RenderEnv& env) {
    return renderExportImage(editor.schematic, editor.library, editor.worksheetWidth, editor.worksheetHeight, mode,
                             env);
}

}  // namespace skorvin
