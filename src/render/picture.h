#pragma once
// Pictures made from export images: the box of the ink, a cut of an image,
// a PNG in a few colours, and reading a text chunk back out of a PNG file.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "render/fonts.h"

namespace skorvin {

// A box of pixels: x, y its top-left pixel; width, height its size.
struct PixelBox {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
};

// The smallest box that holds every ink pixel (index 15) of the image;
// false when the image holds no ink.
bool inkBox(const Image& image, PixelBox& box);

// A new image of box's size showing the pixels of `image` inside the box,
// paper (0) where the box reaches past it; null when the box is empty, its
// sides do not fit 32 bits or the pixels cannot be allocated.
ImagePtr cutImage(const Image& image, const PixelBox& box);

// An 8-bit image of indices written as a palette PNG of 2 bits per pixel
// (no interlace, libpng's default compression and filtering, the four
// palette entries given, nothing else): index i of the image is palette
// entry i; an index above 3 is taken as 0. The file is written under a
// temporary name and renamed over `fileName` when complete. False, with
// `detail` set, when it could not be written (Rgb: canvas.h).
bool saveColourPng(const Image& image, const std::array<Rgb, 4>& palette, const std::string& fileName,
                   std::string& detail);

// A font image (canvas.h's layout) with its glyphs scaled by num / den:
// glyph rows and each glyph's columns scaled and rounded, a pixel ink when
// at least half of the source pixels whose centres fall in it are (the
// nearest one when none does). Null when the font is not valid, a factor is
// not positive, or a scaled glyph would be wider than 255 pixels.
ImagePtr scaleFontImage(const Image& font, int32_t num, int32_t den);

// Texts keep their size on the worksheet at any zoom: the renderer draws
// them at every zoom but 1 with the high-resolution fonts (sizes 3 and 4),
// made for zoom 5; for another zoom those two are replaced in `fonts` by
// copies scaled by zoom / 5 (their runs made again). False, with the table
// unchanged, when the fonts are not loaded or cannot be scaled that far.
bool scaleTextFonts(FontTable& fonts, int32_t zoom);

// How reading a text chunk out of a PNG file went.
enum class PngTextRead {
    Found,       // the text is in `text`
    Unreadable,  // the file cannot be opened
    NotPng,      // the file does not begin with the PNG signature
    Absent,      // no zTXt or tEXt chunk of that keyword before the end
    Damaged,     // the chunk (or the file before it) is cut short, fails
                 // its check sum or does not inflate
    TooLarge,    // the chunk or its text is longer than maxBytes; it is not
                 // read
};
// Finds the first zTXt or tEXt chunk with `keyword` in the PNG file at
// `path` and puts its text (inflated) in `text`. Chunks are walked by their
// lengths without reading the image data; no more than maxBytes of the chunk
// or of its text are held in memory.
PngTextRead readPngText(const std::string& path, const std::string& keyword, int64_t maxBytes, std::string& text);

}  // namespace skorvin
