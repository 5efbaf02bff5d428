// Build-time generator of the drawing fonts. Renders a TrueType face with
// FreeType, one bit per pixel, into a font-image BMP: an 8-bit indexed bitmap
// whose top row is the header (0, first code, last code, one width per code)
// and whose rows below hold the glyphs side by side, ink 15 on background 0.
// Codes 32-255 are the code page 437 characters.
//
// Usage: make_drawing_fonts FONT.ttf OUTPUT.bmp PIXEL_SIZE GLYPH_ROWS
//   PIXEL_SIZE  the FreeType pixel size (em height in pixels)
//   GLYPH_ROWS  the number of glyph rows below the header; the baseline is
//               placed so that the face's own ascent and descent share them
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "canvas/cp437.h"

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr uint8_t kInk = 15;

struct Glyph {
    int width = 0;                 // cell width = pen advance
    int rows = 0;                  // bitmap
    int cols = 0;
    int left = 0;                  // bitmap's left edge within the cell
    int top = 0;                   // bitmap's top row above the baseline
    std::vector<uint8_t> bits;     // rows * cols, 1 = ink
};

void put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

bool renderGlyph(FT_Face face, char32_t codePoint, Glyph& g) {
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // The no-break space and other blanks without an outline still advance.
    if (index == 0 && codePoint == 0x00A0) index = FT_Get_Char_Index(face, 0x20);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>((slot->advance.x + 32) >> 6);
    g.rows = static_cast<int>(bm.rows);
    g.cols = static_cast<int>(bm.width);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.bits.assign(static_cast<size_t>(g.rows) * g.cols, 0);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < g.cols; ++x) {
            bool on = false;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) on = (row[x >> 3] >> (7 - (x & 7))) & 1;
            else on = row[x] >= 128;
            g.bits[static_cast<size_t>(y) * g.cols + x] = on ? 1 : 0;
        }
    }
    // Ink left of the cell or beyond its advance widens the cell so that no
    // glyph loses pixels; glyph cells never overlap in a font image.
    if (g.cols > 0) {
        if (g.left < 0) {
            g.width -= g.left;
            g.left = 0;
        }
        g.width = std::max(g.width, g.left + g.cols);
    }
    g.width = std::clamp(g.width, 1, 255);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: make_drawing_fonts FONT.ttf OUTPUT.bmp PIXEL_SIZE GLYPH_ROWS\n";
        return 2;
    }
    const std::string fontFile = argv[1];
    const std::string outFile = argv[2];
    const int pixelSize = std::atoi(argv[3]);
    const int glyphRows = std::atoi(argv[4]);
    if (pixelSize < 4 || pixelSize > 400 || glyphRows < 2 || glyphRows > 1000) {
        std::cerr << "make_drawing_fonts: bad size\n";
        return 2;
    }

    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontFile.c_str(), 0, &face)) {
        std::cerr << "make_drawing_fonts: cannot open " << fontFile << "\n";
        if (lib) FT_Done_FreeType(lib);
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

    // The baseline splits the rows in the proportion of the face's ascent to
    // its descent, so accents and descenders both keep their room. The few
    // glyphs drawn beyond the face's own extent (box drawing and block
    // characters, the cedillas at the smallest size) lose the rows that
    // fall outside.
    const double asc = static_cast<double>(face->ascender);
    const double desc = -static_cast<double>(face->descender);
    const int baseline = static_cast<int>(glyphRows * asc / (asc + desc) + 0.5);  // rows above

    std::vector<Glyph> glyphs(kLastCode - kFirstCode + 1);
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        Glyph& g = glyphs[code - kFirstCode];
        const char32_t cp = skorvin::cp437ToUnicode(static_cast<uint8_t>(code));
        if (!renderGlyph(face, cp, g)) {
            std::cerr << "make_drawing_fonts: no glyph for code " << code << "\n";
            // An empty cell as wide as a space keeps the codes in step.
            renderGlyph(face, 0x20, g);
            g.bits.clear();
            g.rows = g.cols = 0;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    int width = 0;
    for (const Glyph& g : glyphs) width += g.width;
    const int headerBytes = 3 + static_cast<int>(glyphs.size());
    width = std::max(width, headerBytes);
    const int height = glyphRows + 1;

    // Raster, top row first.
    std::vector<uint8_t> raster(static_cast<size_t>(width) * height, 0);
    raster[0] = 0;
    raster[1] = kFirstCode;
    raster[2] = kLastCode;
    for (size_t i = 0; i < glyphs.size(); ++i) raster[3 + i] = static_cast<uint8_t>(glyphs[i].width);
    int pen = 0;
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < g.rows; ++y) {
            const int row = baseline - g.top + y;  // glyph row 0-based
            if (row < 0 || row >= glyphRows) continue;
            for (int x = 0; x < g.cols; ++x) {
                const int col = pen + g.left + x;
                if (!g.bits[static_cast<size_t>(y) * g.cols + x] || col >= pen + g.width) continue;
                raster[static_cast<size_t>(row + 1) * width + col] = kInk;
            }
        }
        pen += g.width;
    }

    // BMP: file header, 40-byte info header, 256-colour palette, rows
    // bottom-up, each padded to 4 bytes.
    const int stride = (width + 3) / 4 * 4;
    const uint32_t paletteBytes = 256 * 4;
    const uint32_t dataOffset = 14 + 40 + paletteBytes;
    const uint32_t dataBytes = static_cast<uint32_t>(stride) * height;
    std::string bmp;
    bmp += "BM";
    put32(bmp, dataOffset + dataBytes);
    put16(bmp, 0);
    put16(bmp, 0);
    put32(bmp, dataOffset);
    put32(bmp, 40);
    put32(bmp, static_cast<uint32_t>(width));
    put32(bmp, static_cast<uint32_t>(height));
    put16(bmp, 1);
    put16(bmp, 8);
    put32(bmp, 0);  // no compression
    put32(bmp, dataBytes);
    put32(bmp, 2835);  // 72 dpi
    put32(bmp, 2835);
    put32(bmp, 256);
    put32(bmp, 0);
    // Palette: 0 white paper, 15 black ink, the rest grey; the program
    // ignores it, it only makes the file viewable.
    for (int i = 0; i < 256; ++i) {
        const uint8_t v = i == 0 ? 255 : i == kInk ? 0 : 128;
        bmp.push_back(static_cast<char>(v));
        bmp.push_back(static_cast<char>(v));
        bmp.push_back(static_cast<char>(v));
        bmp.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        bmp.append(reinterpret_cast<const char*>(&raster[static_cast<size_t>(y) * width]), static_cast<size_t>(width));
        bmp.append(static_cast<size_t>(stride - width), '\0');
    }

    std::ofstream out(outFile, std::ios::binary | std::ios::trunc);
    out.write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
    out.close();
    if (!out) {
        std::cerr << "make_drawing_fonts: cannot write " << outFile << "\n";
        return 1;
    }
    return 0;
}
