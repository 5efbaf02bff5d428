#pragma once
// The palette-indexed raster layer: off-screen images, the window raster with
// its palette and batching lock, and the drawing primitives. Nothing here knows
// about a window system; the platform layer presents the window raster.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace skorvin {

// Palette indices with fixed roles.
inline constexpr int kPaper = 0;
inline constexpr int kInk = 15;
inline constexpr int kGridLine = 30;
inline constexpr int kGridRing = 32;
// The grid dots under the schematic (a light grey of the ramp that no ink,
// preview or grid line uses), and the worksheet's surroundings in the
// overview.
inline constexpr int kGridDot = 28;
inline constexpr int kOffSheet = 29;
inline constexpr int kPlacing = 36;
inline constexpr int kPreview = 39;
inline constexpr int kMoving = 48;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

// The standard VGA default 256-colour palette, each 6-bit channel v widened
// to floor(v * 255 / 63).
const Palette& defaultPalette();
// A packed 6-bit value (bits 0-5 red, 8-13 green, 16-21 blue) as RGB.
Rgb unpackColour(uint32_t value);

// An 8-bit off-screen raster. Rows are `pitch` bytes apart (width rounded up
// to a multiple of 16) and the first row is 16-byte aligned. Pixel (x, y) is
// byte y * pitch + x.
struct Image {
    int32_t typeTag = 7;
    int32_t bytesPerPixel = 1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    uint8_t* pixels = nullptr;  // height * pitch bytes, owned
    // How the pixels were allocated: 0 from the heap, else the length of a
    // private mapping of zero pages (large images).
    size_t mappedBytes = 0;

    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image();

    uint8_t* row(int32_t y) { return pixels + static_cast<int64_t>(y) * pitch; }
    const uint8_t* row(int32_t y) const { return pixels + static_cast<int64_t>(y) * pitch; }
    uint8_t& at(int32_t x, int32_t y) { return row(y)[x]; }
    uint8_t at(int32_t x, int32_t y) const { return row(y)[x]; }
    bool contains(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

using ImagePtr = std::unique_ptr<Image>;

// A new image, all pixels 0; null when a size is not positive or the pixels
// cannot be allocated (including sizes whose byte count overflows). Large
// images are mapped straight from the system, whose pages come zeroed (and
// in huge pages where it can), so no clearing pass touches them.
ImagePtr createImage(int32_t width, int32_t height);
// The same, mapped from the system from 1 MiB on: for a picture that is
// drawn once and written out (an export), where the zero pages save the
// clearing and the page faults, and the unused end of a huge page costs
// nothing for long.
ImagePtr createMappedImage(int32_t width, int32_t height);
inline void destroyImage(ImagePtr& image) { image.reset(); }

// Zeroed memory of at least `bytes` bytes mapped straight from the system,
// page aligned; null when refused. `mapped` receives the length to give
// back to unmapMemory.
void* mapMemory(size_t bytes, size_t& mapped);
void unmapMemory(void* memory, size_t mapped);
// The length mapMemory maps for `bytes` bytes.
size_t mappedLength(size_t bytes);

// An allocator for the large arrays of a drawing, filled in on many threads:
// from 4 MiB on they are mapped from the system as above, and their elements
// made without a value (so that no pass touches the memory before the
// threads that fill it, which take its page faults in parallel); smaller
// ones come from the heap. The memory goes back at once when freed.
template <class T>
struct MappedAllocator {
    using value_type = T;
    MappedAllocator() = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&) {}
    static constexpr size_t kFrom = size_t{4} << 20;
    T* allocate(size_t n) {
        if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_alloc();
        if (n * sizeof(T) < kFrom) return std::allocator<T>().allocate(n);
        size_t mapped = 0;
        void* p = mapMemory(n * sizeof(T), mapped);
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t n) {
        if (n * sizeof(T) < kFrom) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        unmapMemory(p, mappedLength(n * sizeof(T)));
    }
    // Made without a value (default-initialised), as they are filled in
    // afterwards.
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const MappedAllocator<U>&) const { return true; }
};

struct ImageInfo {
    int32_t width, height, bytesPerPixel, pitch;
    uint8_t* pixels;
};
ImageInfo imageInfo(const Image& image);

// The working window's raster, palette, text cursor and screen lock. The
// platform layer sets `onPresent`, which runs whenever the lock returns to 0
// (and after palette changes), to show the raster.
class Screen {
public:
    Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Creates or replaces the window raster: all pixels 0, default palette.
    // Returns false when the raster cannot be allocated.
    bool openScreen(int32_t width, int32_t height);
    // Sets every pixel to 0 and moves the text cursor to row 1, column 1.
    void clearScreen();
    // Changes one palette entry (packed 6-bit value); shown at once.
    void setPaletteEntry(int index, uint32_t value);

    void lockScreen();
    void unlockScreen();
    int lockCount() const { return lock_; }
    // How often the raster has been wiped whole (cleared or replaced):
    // whatever was put onto it before a change of this count is gone.
    uint64_t wipes() const { return wipes_; }

    Image* raster() { return raster_.get(); }
    const Image* raster() const { return raster_.get(); }
    const Palette& palette() const { return palette_; }
    int32_t width() const { return raster_ ? raster_->width : 0; }
    int32_t height() const { return raster_ ? raster_->height : 0; }

    // Text overlay cursor (1-based row and column of the 8 x 16 grid).
    int textRow = 1;
    int textColumn = 1;

    std::function<void(const Screen&)> onPresent;
    // Called with the new size after openScreen replaced the raster.
    std::function<void(const Screen&)> onOpen;

private:
    void present();
    ImagePtr raster_;
    Palette palette_ = defaultPalette();
    int lock_ = 0;
    uint64_t wipes_ = 0;
};

// A drawing target: the window (through its Screen, whose lock is taken
// around each primitive) or an off-screen image.
class Target {
public:
    Target(Image& image) : image_(&image) {}  // NOLINT: implicit on purpose
    Target(Screen& screen) : screen_(&screen) {}  // NOLINT
    // The image drawn into; for the window its current raster (null before
    // openScreen), so a target stays valid when the window is reopened.
    Image* image() const { return screen_ ? screen_->raster() : image_; }
    Screen* screen() const { return screen_; }

private:
    Image* image_ = nullptr;
    Screen* screen_ = nullptr;
};

// Holds the screen lock for a scope when the target is the window.
class ScreenBatch {
public:
    explicit ScreenBatch(const Target& t) : screen_(t.screen()) {
        if (screen_) screen_->lockScreen();
    }
    explicit ScreenBatch(Screen& s) : screen_(&s) { screen_->lockScreen(); }
    ~ScreenBatch() {
        if (screen_) screen_->unlockScreen();
    }
    ScreenBatch(const ScreenBatch&) = delete;
    ScreenBatch& operator=(const ScreenBatch&) = delete;

private:
    Screen* screen_;
};

// Real to pixel: truncation for c > 0, the integer part of c - 0.5 otherwise.
// Values beyond the int32 range saturate.
int32_t toInt(float c);

inline constexpr uint16_t kSolid = 0xFFFF;
inline constexpr uint16_t kDashed = 0xF00F;

// Straight line from the first to the second point, both included, along the
// major axis; the k-th pixel is set when bit 15 - (k mod 16) of style is 1.
void drawLine(const Target& target, float x1, float y1, float x2, float y2, int colour,
              uint16_t style = kSolid);

// The single-precision 2*pi that marks a full circle: 6.283186 (0x40C90FDC).
inline constexpr float kFullCircleEnd = 6.283186f;

// A full circle (start 0, end kFullCircleEnd), a filled disc (fill set) or an
// arc from start to end counter-clockwise. Nothing for radius <= 0 or a radius
// that is not a finite number. Work is bounded by the target's size however
// large the radius: only what falls inside is walked. An arc whose angle step
// is absorbed by the angle (radii of millions) ends there; an arc whose angles
// are too far apart to be brought within one turn draws no arc.
void drawCircle(const Target& target, float x, float y, float radius, int colour,
                float start = 0.0f, float end = kFullCircleEnd, bool fill = false);

// Fills the 4-connected region around the seed that does not enter
// borderColour (span-based, no recursion).
void floodFill(const Target& target, float x, float y, int paintColour, int borderColour);

// Draws text with a font image (row 0 header: version, first, last, widths;
// rows 1.. glyphs side by side). The glyph box's top-left lands at (x, y).
// A byte outside first..last draws nothing and moves the pen by the number of
// glyph rows inside the target; drawing stops when the pen reaches the right
// edge.
void drawText(const Target& target, float x, float y, const std::string& text, const Image& font);
// True when the font image may be drawn into a target of the given depth:
// version 0, at least 2 rows, pitch above 3, same bytes per pixel, widths
// adding up to no more than the pitch, and the width table inside row 0.
bool validFontImage(const Image& font, int32_t targetBytesPerPixel = 1);

// A font image's glyphs as runs of equal non-zero pixels, so that a text is
// drawn a run at a time instead of testing every glyph pixel. It keeps the
// header of the font image it was made from and reads the image's glyph rows
// once per glyph, at that glyph's first use; the image must stay alive and
// unchanged. Drawing with it sets exactly the pixels drawText sets with the
// image.
class FontRuns {
public:
    explicit FontRuns(const Image& font);
    FontRuns(const FontRuns&) = delete;
    FontRuns& operator=(const FontRuns&) = delete;

    // As validFontImage(font, 1).
    bool valid() const { return valid_; }
    const Image& font() const { return font_; }
    // The furthest the pen moves for one byte: the widest glyph, or the
    // glyph height for a byte outside the font.
    int64_t maxAdvance() const { return maxAdvance_; }
    // True when every glyph pixel is 0 or `value` (read once).
    bool onlyValue(uint8_t value) const;

    struct Run {
        uint8_t x, length, value;  // columns x .. x + length - 1 of the glyph
    };
    // The runs of glyph row `row` (0-based) of code index k (code - first).
    std::pair<const Run*, const Run*> runs(int k, int32_t row) const;

    int first() const { return first_; }
    int last() const { return last_; }
    int32_t glyphColumn(int k) const { return offset_[static_cast<size_t>(k)]; }
    int32_t glyphWidth(int k) const { return offset_[static_cast<size_t>(k) + 1] - offset_[static_cast<size_t>(k)]; }

private:
    void build(int k) const;
    const Image& font_;
    bool valid_ = false;
    int first_ = 0, last_ = -1;
    int64_t maxAdvance_ = 0;
    std::vector<int32_t> offset_;                // count + 1 glyph columns
    mutable std::vector<int64_t> glyphStart_;    // per code: index into rowStart_, -1 until built
    mutable std::vector<uint32_t> rowStart_;     // per built glyph: rows + 1 indices into runs_
    mutable std::vector<Run> runs_;
    mutable int onlyValue_ = -1;  // the single glyph value, -2 for several, -1 unread
};

// drawText with a font's runs; the same pixels as drawText with its image.
void drawText(const Target& target, float x, float y, const std::string& text, const FontRuns& font);

// Source rectangle of putImage: two corners in any order, clamped to the source.
struct SourceRect {
    int32_t x1, y1, x2, y2;
};

enum class PutOp { Xor, Trans, Custom };
using PutFunction = std::function<uint8_t(uint8_t source, uint8_t target, int param)>;

// Copies the source (or its rectangle) with its top-left corner at (x, y),
// combining each pixel by the operator: Xor d ^= s; Trans d = s where s != 0;
// Custom d = fn(s, d, param). Clipped to the target; nothing is drawn when the
// two differ in bytes per pixel.
void putImage(const Target& target, float x, float y, const Image& source,
              const SourceRect* rect = nullptr, PutOp op = PutOp::Xor,
              const PutFunction& fn = {}, int param = 0);

// Loads a BMP file (info header of 12, 40, 56, 108 or 124 bytes; 1, 4 or 8
// bits per pixel; either row order) into the image: its top-left part that
// fits, pixel values stored as they are. Returns 0 on success, 1 for 16, 24 or
// 32 bits per pixel (image untouched), 2 when the file cannot be opened, 3 for
// a malformed file, run-length compressed data, or a file that ends early (the
// rows stored before the end remain). `palette` receives the file's 2^bits
// colours as packed 6-bit values; other entries are left alone.
int loadBmp(const std::string& fileName, Image& image, std::array<uint32_t, 256>& palette);

// The picture size of a BMP file that loadBmp would load (rows counted from
// the top whatever their order), found from its headers. Returns loadBmp's
// codes; 3 also when the file is too short to hold every row its headers
// claim, so that no image is made for a size that only a header claims.
int readBmpSize(const std::string& fileName, int32_t& width, int32_t& height);
// The picture of a BMP file in a new 8-bit image of its size, the file opened
// once: readBmpSize, createImage and loadBmp in one (the palette is not
// kept). Null when any of them would fail.
ImagePtr loadBmpImage(const std::string& fileName);

}  // namespace skorvin
