#pragma once
// What a window shows, kept as raster bytes and palette, so that a present
// converts only the rows and columns that changed: most presents follow one
// primitive. Both window backends keep one.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/canvas.h"

namespace skorvin {

// The rectangle a present changes, its corners inclusive; `full` when the
// whole window is to be converted anew (first frame, new size or palette).
struct FrameChange {
    bool full = false;
    int32_t left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

class ShownFrame {
public:
    // Takes `image` with `palette` as shown and tells what differs from the
    // frame shown before.
    FrameChange take(const Image& image, const Palette& palette) {
        const int32_t w = image.width, h = image.height;
        FrameChange c;
        if (!valid_ || width_ != w || height_ != h || palette_ != palette) {
            bytes_.assign(static_cast<std::size_t>(w) * h, 0);
            for (int32_t y = 0; y < h; ++y) std::memcpy(&bytes_[static_cast<std::size_t>(y) * w], image.row(y), w);
            width_ = w;
            height_ = h;
            palette_ = palette;
            valid_ = true;
            return {true, 0, 0, w - 1, h - 1};
        }
        c.left = w;
        c.top = h;
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* now = image.row(y);
            uint8_t* was = &bytes_[static_cast<std::size_t>(y) * w];
            if (std::memcmp(now, was, w) == 0) continue;
            int32_t a = 0, b = w - 1;
            while (now[a] == was[a]) ++a;
            while (now[b] == was[b]) --b;
            std::memcpy(was + a, now + a, b - a + 1);
            c.left = std::min(c.left, a);
            c.right = std::max(c.right, b);
            c.top = std::min(c.top, y);
            c.bottom = y;
        }
        return c;
    }

    // The window no longer shows it (a new window or surface).
    void forget() { valid_ = false; }
    bool valid() const { return valid_; }

    // The bytes and palette shown; row y starts at y * width.
    const uint8_t* row(int32_t y) const { return &bytes_[static_cast<std::size_t>(y) * width_]; }
    const Palette& palette() const { return palette_; }

private:
    std::vector<uint8_t> bytes_;
    int32_t width_ = 0, height_ = 0;
    Palette palette_{};
    bool valid_ = false;
};

}  // namespace skorvin
