#pragma once
// The pixels that the fills of an export raster ink, found without drawing
// the whole raster: each fill floods up to the ink drawn before it, and a
// flood that stays inside a box is the same flood when only the ink inside
// the box is drawn. So each fill is flooded in a box around its seed, drawn
// in pieces of bounded size, and the box is grown until the flood no longer
// reaches its sides.
#include <cstdint>
#include <vector>

#include "model/model.h"
#include "render/export.h"
#include "render/picture.h"
#include "render/render.h"

namespace skorvin {

// One bit per pixel, all clear at first: each row is `wordsPerRow` 64-bit
// words, the leftmost pixel of a word in its top bit.
struct BitRaster {
    int32_t width = 0;
    int32_t height = 0;
    int64_t wordsPerRow = 0;
    std::vector<uint64_t> words;

    // Makes the raster width x height, all clear; false when the sizes are
    // not positive or the memory cannot be had.
    bool allocate(int32_t w, int32_t h);
    uint64_t* row(int32_t y) { return words.data() + wordsPerRow * y; }
    const uint64_t* row(int32_t y) const { return words.data() + wordsPerRow * y; }
    bool get(int64_t x, int64_t y) const {
        return (words[static_cast<size_t>(wordsPerRow * y + (x >> 6))] >> (63 - (x & 63))) & 1;
    }
    void set(int64_t x, int64_t y) {
        words[static_cast<size_t>(wordsPerRow * y + (x >> 6))] |= uint64_t{1} << (63 - (x & 63));
    }
};

// The pixels of the export raster of the Schematic (renderExportImage at
// these settings) that its fills ink and no other element does: the pixels
// that the raster inks and the same drawing without its fill elements does
// not; `fills` is left empty (0 x 0) when the drawing holds no fill. With
// `inkBox`, also the box of all the ink the raster holds (false in `anyInk`
// when it holds none).
//
// False when the drawing cannot be made in pieces with exactly the same
// pixels (zoom 1, whose primitives work in single precision; a worksheet, or
// a text or junction on it, beyond single precision's integers; strokes
// wider than the stamped discs; a font that sets other values than ink or
// has no glyph runs), or when memory fails: the caller then draws the whole
// rasters.
bool exportFillPixels(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                      int32_t worksheetHeight, ExportSettings settings, const RenderEnv& env, BitRaster& fills,
                      PixelBox* inkBox = nullptr, bool* anyInk = nullptr);

}  // namespace skorvin
