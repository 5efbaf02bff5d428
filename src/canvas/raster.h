#pragma once
// Helpers shared by the primitives of this folder; not part of the canvas API.
#include <cstdint>

#include "canvas/canvas.h"

namespace skorvin::raster {

// True when the image has pixel rows that the 8-bit primitives may touch.
inline bool drawable(const Image* image) {
    return image && image->pixels && image->width > 0 && image->height > 0 &&
           image->bytesPerPixel == 1 && image->pitch >= image->width;
}

inline void plot(Image& image, int64_t x, int64_t y, uint8_t colour) {
    if (image.contains(x, y)) image.at(static_cast<int32_t>(x), static_cast<int32_t>(y)) = colour;
}

// The integer part of v when v > 0, of v - 0.5 otherwise (exact), clamped to
// +-2^40 so that sums with int32 coordinates cannot overflow.
int64_t pixelCoordinate(double v);

// The straight-line walk on integer end points (|coordinates| <= 2^40).
void lineWalk(Image& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint8_t colour,
              uint16_t style);

}  // namespace skorvin::raster
