// Images, the window raster with its palette and lock, and the real-to-pixel
// conversion.
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include <sys/mman.h>

#include "canvas/canvas.h"
#include "canvas/raster.h"

namespace skorvin {

namespace {

constexpr std::align_val_t kRowAlignment{16};

// From this size on, pixels are a private anonymous mapping: the system hands
// out zero pages on first touch, so the image needs no clearing, and freeing
// it returns the memory at once. A window raster stays on the heap.
constexpr size_t kMapFrom = size_t{4} << 20;
constexpr size_t kMapPictureFrom = size_t{1} << 20;
constexpr size_t kHugePage = size_t{2} << 20;

// Zeroed memory of `bytes` bytes (page aligned, so 16-byte aligned), or null;
// `mapped` receives the mapping's length.
void* mapZeroed(size_t bytes, size_t& mapped) {
    void* p = mapMemory(bytes, mapped);
#ifdef MADV_HUGEPAGE
    if (p) ::madvise(p, mapped, MADV_HUGEPAGE);  // a hint: refused, the pages are small
#endif
    return p;
}

}  // namespace

void* mapMemory(size_t bytes, size_t& mapped) {
    const size_t length = mappedLength(bytes);
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    mapped = length;
    return p;
}

void unmapMemory(void* memory, size_t mapped) {
    if (memory) ::munmap(memory, mapped);
}

size_t mappedLength(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

namespace {

uint8_t widen6(uint32_t v) { return static_cast<uint8_t>((v & 63u) * 255u / 63u); }

Rgb widen(int r, int g, int b) {
    return {widen6(static_cast<uint32_t>(r)), widen6(static_cast<uint32_t>(g)),
            widen6(static_cast<uint32_t>(b))};
}

// The VGA default table, built the way it was laid out: 16 text colours, a
// 16-step grey ramp, then 9 blocks of 24 hues (3 intensities x 3 saturations)
// and 8 blacks. Values are 6-bit DAC levels.
Palette buildDefaultPalette() {
    Palette p{};
    // Text colours: bit 0 blue, bit 1 green, bit 2 red at level 42, bit 3 adds
    // 21 to all three; colour 6 is brown (its green at half level).
    for (int i = 0; i < 16; ++i) {
        int bright = (i & 8) ? 21 : 0;
        int r = ((i & 4) ? 42 : 0) + bright;
        int g = ((i & 2) ? 42 : 0) + bright;
        int b = ((i & 1) ? 42 : 0) + bright;
        if (i == 6) g = 21;
        p[i] = widen(r, g, b);
    }
    // The grey ramp is not a simple formula in the original table; these are
    // its 16 levels.
    static constexpr int kGrey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) p[16 + i] = widen(kGrey[i], kGrey[i], kGrey[i]);
    // Hue blocks: for a top level hi and a floor lo (0, hi/2 or 5/7 hi for high,
    // medium and low saturation) a channel takes the five levels lo .. hi in
    // quarter steps (rounded to nearest, halves down). The 24 hues walk blue ->
    // magenta -> red -> yellow -> green -> cyan -> blue, one channel moving by
    // one level per hue.
    static constexpr int kIntensity[3] = {63, 28, 16};
    int index = 32;
    for (int hi : kIntensity) {
        const int floors[3] = {0, hi / 2, hi * 5 / 7};
        for (int lo : floors) {
            int level[5];
            for (int k = 0; k < 5; ++k) level[k] = lo + (2 * (hi - lo) * k + 3) / 8;
            int c[3] = {0, 0, 4};  // red, green, blue as level numbers
            static constexpr int kChannel[6] = {0, 2, 1, 0, 2, 1};
            static constexpr int kStep[6] = {+1, -1, +1, -1, +1, -1};
            for (int h = 0; h < 24; ++h) {
                p[index++] = widen(level[c[0]], level[c[1]], level[c[2]]);
                c[kChannel[h / 4]] += kStep[h / 4];
            }
        }
    }
    // 248 .. 255 stay black.
    return p;
}

}  // namespace

const Palette& defaultPalette() {
    static const Palette palette = buildDefaultPalette();
    return palette;
}

Rgb unpackColour(uint32_t value) {
    return {widen6(value), widen6(value >> 8), widen6(value >> 16)};
}

Image::~Image() {
    if (!pixels) return;
    if (mappedBytes) ::munmap(pixels, mappedBytes);
    else ::operator delete[](pixels, kRowAlignment);
}

namespace {

// A new image whose pixels are mapped from the system from `mapFrom` bytes on.
ImagePtr createImageMappedFrom(int32_t width, int32_t height, size_t mapFrom) {
    if (width <= 0 || height <= 0) return nullptr;
    // Pitch and byte count in 64 bits: a pitch beyond int32 or a byte count
    // beyond what the address space allows is an allocation failure.
    int64_t pitch = (static_cast<int64_t>(width) + 15) / 16 * 16;
    if (pitch > std::numeric_limits<int32_t>::max()) return nullptr;
    int64_t bytes = pitch * height;  // < 2^62
    if (static_cast<uint64_t>(bytes) > std::numeric_limits<size_t>::max() / 2) return nullptr;
    auto image = std::unique_ptr<Image>(new (std::nothrow) Image);
    if (!image) return nullptr;
    void* memory = nullptr;
    size_t mapped = 0;
    if (static_cast<size_t>(bytes) >= mapFrom) memory = mapZeroed(static_cast<size_t>(bytes), mapped);
    if (!memory) {
        memory = ::operator new[](static_cast<size_t>(bytes), kRowAlignment, std::nothrow);
        if (!memory) return nullptr;
        std::memset(memory, 0, static_cast<size_t>(bytes));
    }
    image->mappedBytes = mapped;
    image->width = width;
    image->height = height;
    image->pitch = static_cast<int32_t>(pitch);
    image->pixels = static_cast<uint8_t*>(memory);
    return image;
}

}  // namespace

ImagePtr createImage(int32_t width, int32_t height) { return createImageMappedFrom(width, height, kMapFrom); }

ImagePtr createMappedImage(int32_t width, int32_t height) {
    return createImageMappedFrom(width, height, kMapPictureFrom);
}

ImageInfo imageInfo(const Image& image) {
    return {image.width, image.height, image.bytesPerPixel, image.pitch, image.pixels};
}

int32_t toInt(float c) {
    // Exact in double: c - 0.5 of a float never rounds there.
    double v = c > 0.0f ? static_cast<double>(c) : static_cast<double>(c) - 0.5;
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

namespace raster {
int64_t pixelCoordinate(double v) {
    constexpr double kLimit = 1099511627776.0;  // 2^40
    if (std::isnan(v)) return 0;
    double t = std::trunc(v > 0.0 ? v : v - 0.5);
    if (t > kLimit) t = kLimit;
    if (t < -kLimit) t = -kLimit;
    return static_cast<int64_t>(t);
}
}  // namespace raster

// --- the window ---

bool Screen::openScreen(int32_t width, int32_t height) {
    ImagePtr fresh = createImage(width, height);
    if (!fresh) return false;
    raster_ = std::move(fresh);
    ++wipes_;
    palette_ = defaultPalette();
    textRow = 1;
    textColumn = 1;
    if (onOpen) onOpen(*this);
    if (lock_ == 0) present();
    return true;
}

void Screen::clearScreen() {
    lockScreen();
    if (raster_) {
        std::memset(raster_->pixels, 0,
                    static_cast<size_t>(raster_->pitch) * static_cast<size_t>(raster_->height));
    }
    ++wipes_;
    textRow = 1;
    textColumn = 1;
    unlockScreen();
}

void Screen::setPaletteEntry(int index, uint32_t value) {
    if (index < 0 || index > 255) return;
    palette_[static_cast<size_t>(index)] = unpackColour(value);
    if (lock_ == 0) present();
}

void Screen::lockScreen() { ++lock_; }

void Screen::unlockScreen() {
    // An unlock without a lock is ignored rather than driving the count negative.
    if (lock_ == 0) return;
    if (--lock_ == 0) present();
}

void Screen::present() {
    if (onPresent && raster_) onPresent(*this);
}

}  // namespace skorvin
