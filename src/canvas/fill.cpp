// Flood fill by horizontal runs with an explicit stack of rows to examine.
#include <cstring>
#include <new>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/raster.h"

namespace skorvin {

namespace {

struct Pending {
    int32_t y, x1, x2;  // examine row y between columns x1 and x2
};

// Membership test and marking of region pixels. When the paint colour is the
// border colour, a painted pixel is border and so is never entered again;
// otherwise a bit per pixel remembers what has been painted.
class Region {
public:
    Region(Image& image, uint8_t paint, uint8_t border) : image_(image), paint_(paint), border_(border) {}

    bool prepare() {
        if (paint_ == border_) return true;
        size_t words = (static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height) + 63) / 64;
        try {
            seen_.assign(words, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    bool inside(int32_t x, const uint8_t* row, size_t rowBit) const {
        if (row[x] == border_) return false;
        if (seen_.empty()) return true;
        size_t bit = rowBit + static_cast<size_t>(x);
        return !((seen_[bit >> 6] >> (bit & 63)) & 1);
    }

    void paint(uint8_t* row, size_t rowBit, int32_t x1, int32_t x2) {
        std::memset(row + x1, paint_, static_cast<size_t>(x2 - x1 + 1));
        if (seen_.empty()) return;
        for (size_t bit = rowBit + x1, end = rowBit + x2; bit <= end; ++bit)
            seen_[bit >> 6] |= uint64_t{1} << (bit & 63);
    }

    // First column >= x (and <= limit) that is not in the region; limit + 1 if none.
    int32_t runEnd(const uint8_t* row, size_t rowBit, int32_t x, int32_t limit) const {
        if (seen_.empty()) {
            const void* hit = std::memchr(row + x, border_, static_cast<size_t>(limit - x + 1));
            return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - row) : limit + 1;
        }
        while (x <= limit && inside(x, row, rowBit)) ++x;
        return x;
    }

    // First column >= x (and <= limit) that may be in the region; limit + 1 if
    // none. Rows already painted in the border colour are passed a word at a time.
    int32_t skipOutside(const uint8_t* row, size_t rowBit, int32_t x, int32_t limit) const {
        if (seen_.empty()) {
            const uint64_t pattern = 0x0101010101010101ull * border_;
            while (x + 8 <= limit + 1) {
                uint64_t word;
                std::memcpy(&word, row + x, 8);
                if (word != pattern) break;
                x += 8;
            }
        }
        while (x <= limit && !inside(x, row, rowBit)) ++x;
        return x;
    }

private:
    Image& image_;
    uint8_t paint_, border_;
    std::vector<uint64_t> seen_;
};

}  // namespace

void floodFill(const Target& target, float x, float y, int paintColour, int borderColour) {
    ScreenBatch batch(target);
    Image* image = target.image();
    if (!raster::drawable(image)) return;
    const int32_t sx = toInt(x), sy = toInt(y);
    if (!image->contains(sx, sy)) return;
    const uint8_t border = static_cast<uint8_t>(borderColour);
    if (image->at(sx, sy) == border) return;
    Region region(*image, static_cast<uint8_t>(paintColour), border);
    if (!region.prepare()) return;

    const int32_t width = image->width, height = image->height;
    std::vector<Pending> stack;
    stack.push_back({sy, sx, sx});
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        uint8_t* row = image->row(p.y);
        const size_t rowBit = static_cast<size_t>(p.y) * static_cast<size_t>(width);
        int32_t cx = p.x1;
        while (cx <= p.x2) {
            if (!region.inside(cx, row, rowBit)) {
                cx = region.skipOutside(row, rowBit, cx + 1, p.x2);
                continue;
            }
            // A run of the region: grow it both ways to its full extent.
            int32_t left = cx;
            while (left > 0 && region.inside(left - 1, row, rowBit)) --left;
            int32_t right = region.runEnd(row, rowBit, cx, width - 1) - 1;
            region.paint(row, rowBit, left, right);
            if (p.y > 0) stack.push_back({p.y - 1, left, right});
            if (p.y + 1 < height) stack.push_back({p.y + 1, left, right});
            cx = right + 2;
        }
    }
}

}  // namespace skorvin
