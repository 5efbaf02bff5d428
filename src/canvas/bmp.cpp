// Loading Windows and OS/2 bitmaps of up to 8 bits per pixel.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "canvas/canvas.h"

namespace skorvin {

namespace {

constexpr int kLoaded = 0;
constexpr int kTooManyBits = 1;
constexpr int kCannotOpen = 2;
constexpr int kMalformed = 3;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool readExactly(std::FILE* f, uint8_t* buffer, size_t n) { return std::fread(buffer, 1, n, f) == n; }

bool seekTo(std::FILE* f, int64_t offset) { return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0; }

// What the headers say: the picture's size and layout, up to the colour
// table (read into `palette` when given).
struct BmpHeader {
    int64_t width = 0, rows = 0;
    bool topDown = false;
    uint32_t bits = 0;
    int64_t start = 0;     // offset of the first pixel row
    int64_t rowBytes = 0;  // a stored row, padded to 4 bytes
};

// Reads and checks the file and info headers and the colour table. Returns
// kLoaded, kTooManyBits or kMalformed.
int readHeader(std::FILE* f, BmpHeader& h, std::array<uint32_t, 256>* palette) {
    uint8_t head[18];  // file header and the info header's size
    if (!readExactly(f, head, sizeof head)) return kMalformed;
    if (head[0] != 'B' || head[1] != 'M') return kMalformed;
    const uint32_t dataOffset = le32(head + 10);
    const uint32_t headerSize = le32(head + 14);
    if (headerSize != 12 && headerSize != 40 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        return kMalformed;

    uint8_t info[124 - 4];
    if (!readExactly(f, info, headerSize - 4)) return kMalformed;
    int64_t width, height;
    uint32_t planes, bits, compression = 0;
    if (headerSize == 12) {
        width = le16(info);
        height = le16(info + 2);
        planes = le16(info + 4);
        bits = le16(info + 6);
    } else {
        width = static_cast<int32_t>(le32(info));
        height = static_cast<int32_t>(le32(info + 4));
        planes = le16(info + 8);
        bits = le16(info + 10);
        compression = le32(info + 12);
    }
    // Run-length data (compression 1 and 2) is not decoded, so such a file is
    // refused rather than loaded as noise.
    if (planes > 1 || width < 1 || height == 0 || compression > 3 || compression == 1 ||
        compression == 2)
        return kMalformed;
    h.topDown = height < 0;
    if (h.topDown && compression != 0 && compression != 3) return kMalformed;
    h.width = width;
    h.rows = h.topDown ? -height : height;
    if (bits == 16 || bits == 24 || bits == 32) return kTooManyBits;
    if (bits != 1 && bits != 4 && bits != 8) return kMalformed;
    h.bits = bits;

    // The colour table follows the info header.
    const int colours = 1 << bits;
    const int entrySize = headerSize == 12 ? 3 : 4;
    uint8_t table[256 * 4];
    if (!readExactly(f, table, static_cast<size_t>(colours * entrySize))) return kMalformed;
    if (palette) {
        for (int i = 0; i < colours; ++i) {
            const uint8_t* e = table + i * entrySize;  // blue, green, red
            (*palette)[static_cast<size_t>(i)] = (static_cast<uint32_t>(e[0] >> 2) << 16) |
                                                 (static_cast<uint32_t>(e[1] >> 2) << 8) | (e[2] >> 2);
        }
    }
    // Without an offset the rows start right after the colour table.
    h.start = dataOffset != 0 ? dataOffset : 14 + headerSize + colours * entrySize;
    h.rowBytes = (width * bits + 31) / 32 * 4;
    return kLoaded;
}

// Opens a font file for reading, regular files only, without blocking on
// the open (a named pipe would wait for a writer); null otherwise.
std::unique_ptr<std::FILE, FileCloser> openRegularFile(const std::string& fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) ::close(fd);
    return file;
}

}  // namespace

int readBmpSize(const std::string& fileName, int32_t& width, int32_t& height) {
    std::unique_ptr<std::FILE, FileCloser> file = openRegularFile(fileName);
    if (!file) return kCannotOpen;
    BmpHeader h;
    if (const int result = readHeader(file.get(), h, nullptr); result != kLoaded) return result;
    // The claim is checked against the file before anyone makes an image of
    // that size: a file must hold every row it claims.
    struct stat st {};
    if (::fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return kMalformed;
    if (h.rows > INT32_MAX || h.width > INT32_MAX || h.start + h.rows * h.rowBytes > st.st_size)
        return kMalformed;
    width = static_cast<int32_t>(h.width);
    height = static_cast<int32_t>(h.rows);
    return kLoaded;
}

namespace {

// A font file opened for reading its rows in order: a larger buffer for the
// stream reads them in fewer calls (it outlives the stream).
struct RowStream {
    static constexpr std::size_t kBuffer = std::size_t{1} << 16;
    std::unique_ptr<char[]> buffer{new (std::nothrow) char[kBuffer]};
    std::unique_ptr<std::FILE, FileCloser> file;
    explicit RowStream(const std::string& fileName) : file(openRegularFile(fileName)) {
        if (file && buffer) std::setvbuf(file.get(), buffer.get(), _IOFBF, kBuffer);
    }
};

// Reads the rows the headers `h` describe, from the stream just past them,
// into `image` (as loadBmp).
int readRows(std::FILE* f, const BmpHeader& h, Image& image) {
    const int64_t width = h.width, rows = h.rows, start = h.start, rowBytes = h.rowBytes;
    const bool topDown = h.topDown;
    const uint32_t bits = h.bits;
    const int colours = 1 << bits;

    const bool store = image.pixels && image.bytesPerPixel == 1 && image.width > 0 &&
                       image.height > 0 && image.pitch >= image.width;
    const int64_t storeWidth = store ? std::min<int64_t>(width, image.width) : 0;
    const int64_t storeRows = store ? std::min<int64_t>(rows, image.height) : 0;
    const size_t needBytes = static_cast<size_t>((storeWidth * bits + 7) / 8);
    std::vector<uint8_t> buffer(needBytes);

    // Picture row p (0 = top) is file row p for top-down files and
    // rows - 1 - p otherwise. File rows are visited in file order so that a
    // file cut short keeps every row stored before the cut.
    const int64_t firstFileRow = topDown ? 0 : rows - storeRows;
    // The rows follow one another (and mostly the headers): the few bytes
    // between them are read past rather than sought over, so that the
    // stream's buffer serves row after row.
    int64_t at = ftello(f);  // where the stream is (-1: not known)
    uint8_t padding[64];
    for (int64_t k = 0; k < storeRows; ++k) {
        const int64_t fileRow = firstFileRow + k;
        const int64_t picture = topDown ? fileRow : rows - 1 - fileRow;
        const int64_t rowStart = start + fileRow * rowBytes;
        const int64_t gap = rowStart - at;
        if (at >= 0 && gap >= 0 && gap <= static_cast<int64_t>(sizeof padding)) {
            if (!readExactly(f, padding, static_cast<size_t>(gap))) return kMalformed;
        } else if (!seekTo(f, rowStart)) {
            return kMalformed;
        }
        if (!readExactly(f, buffer.data(), needBytes)) return kMalformed;
        at = rowStart + static_cast<int64_t>(needBytes);
        uint8_t* out = image.row(static_cast<int32_t>(picture));
        if (bits == 8) {  // a byte a pixel, as stored
            std::memcpy(out, buffer.data(), static_cast<size_t>(storeWidth));
            continue;
        }
        for (int64_t x = 0; x < storeWidth; ++x) {
            const int64_t bit = x * bits;
            const uint8_t byte = buffer[static_cast<size_t>(bit >> 3)];
            out[x] = static_cast<uint8_t>((byte >> (8 - bits - (bit & 7))) & (colours - 1));
        }
    }
    // The file must hold every row, stored or not (a regular file: its size
    // says so without reading its end).
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || st.st_size < start + rows * rowBytes) return kMalformed;
    return kLoaded;
}

}  // namespace

int loadBmp(const std::string& fileName, Image& image, std::array<uint32_t, 256>& palette) {
    RowStream stream(fileName);
    if (!stream.file) return kCannotOpen;
    BmpHeader h;
    if (const int result = readHeader(stream.file.get(), h, &palette); result != kLoaded) return result;
    return readRows(stream.file.get(), h, image);
}

ImagePtr loadBmpImage(const std::string& fileName) {
    RowStream stream(fileName);
    if (!stream.file) return nullptr;
    std::FILE* f = stream.file.get();
    BmpHeader h;
    if (readHeader(f, h, nullptr) != kLoaded) return nullptr;
    // As readBmpSize: the file must hold every row it claims before an image
    // of that size is made.
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0 || h.rows > INT32_MAX || h.width > INT32_MAX ||
        h.start + h.rows * h.rowBytes > st.st_size)
        return nullptr;
    ImagePtr image = createImage(static_cast<int32_t>(h.width), static_cast<int32_t>(h.rows));
    if (!image || readRows(f, h, *image) != kLoaded) return nullptr;
    return image;
}

}  // namespace skorvin
