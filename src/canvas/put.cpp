// Image transfers and bitmap-font text.
#include <algorithm>
#include <cstring>

#include "canvas/canvas.h"
#include "canvas/raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace skorvin {

namespace {

// A source block [sx1, sx2] x [sy1, sy2] placed with its corner at (tx, ty),
// cut to the target. Calls op(dst, src, n) per row.
template <class RowOp>
void blit(Image& dst, const Image& src, int64_t tx, int64_t ty, int64_t sx1, int64_t sy1,
          int64_t sx2, int64_t sy2, RowOp op) {
    // Cut on the target's left and top, then to its right and bottom.
    if (tx < 0) {
        // A block that starts left of the target loses its leading source columns: with tx = -3
        // and sx1 = 0 the copy begins at source column 3 and target column 0.
        sx1 -= tx;
        tx = 0;
    }
    if (ty < 0) {
        sy1 -= ty;
        ty = 0;
    }
    // This has to follow the left and top cuts, since it counts from the adjusted sx1 and tx. On a
    // target 10 wide with tx = 7, columns up to sx1 + 2 are kept, three in all.
    sx2 = std::min(sx2, sx1 + (dst.width - 1 - tx));
    sy2 = std::min(sy2, sy1 + (dst.height - 1 - ty));
    if (sx1 > sx2 || sy1 > sy2) return;
    const size_t n = static_cast<size_t>(sx2 - sx1 + 1);
    for (int64_t sy = sy1; sy <= sy2; ++sy) {
        op(dst.row(static_cast<int32_t>(ty + sy - sy1)) + tx,
           src.row(static_cast<int32_t>(sy)) + sx1, n);
    }
}

bool validSource(const Image& image) {
    return image.pixels && image.width > 0 && image.height > 0 && image.pitch >= image.width;
}

}  // namespace

void putImage(const Target& target, float x, float y, const Image& source, const SourceRect* rect,
              PutOp op, const PutFunction& fn, int param) {
    ScreenBatch batch(target);
    Image* image = target.image();
    if (!raster::drawable(image) || !validSource(source)) return;
    // drawable has already required one byte per pixel of the target, so equality here lets blit
    // use column numbers as byte offsets in the source too.
    if (source.bytesPerPixel != image->bytesPerPixel) return;
    if (op == PutOp::Custom && !fn) return;
    int64_t sx1 = 0, sy1 = 0, sx2 = source.width - 1, sy2 = source.height - 1;
    if (rect) {
        // Corners may come in either order, and both are clamped into the source, so the chosen
        // block is never empty: columns 20 to 30 of an image 10 wide become column 9 alone.
        auto clampX = [&](int32_t v) { return std::clamp<int64_t>(v, 0, source.width - 1); };
        auto clampY = [&](int32_t v) { return std::clamp<int64_t>(v, 0, source.height - 1); };
        sx1 = clampX(std::min(rect->x1, rect->x2));
        sx2 = clampX(std::max(rect->x1, rect->x2));
        sy1 = clampY(std::min(rect->y1, rect->y2));
        sy2 = clampY(std::max(rect->y1, rect->y2));
    }
    const int64_t tx = toInt(x), ty = toInt(y);
    switch (op) {
        case PutOp::Xor:
            blit(*image, source, tx, ty, sx1, sy1, sx2, sy2, [](uint8_t* d, const uint8_t* s, size_t n) {
                // Eight bytes at a time; source and target rows never overlap
                // unless they are the same image, where xor per word is the same.
                size_t i = 0;
                for (; i + 8 <= n; i += 8) {
                    uint64_t a, b;
                    std::memcpy(&a, d + i, 8);
                    std::memcpy(&b, s + i, 8);
                    a ^= b;
                    std::memcpy(d + i, &a, 8);
                }
                for (; i < n; ++i) d[i] ^= s[i];
            });
            break;
        case PutOp::Trans:
            blit(*image, source, tx, ty, sx1, sy1, sx2, sy2, [](uint8_t* d, const uint8_t* s, size_t n) {
                // Source value 0 is transparent: the target's own byte is stored back, so the
                // pixel stays as it was.
                for (size_t i = 0; i < n; ++i) d[i] = s[i] ? s[i] : d[i];
            });
            break;
        case PutOp::Custom:
            blit(*image, source, tx, ty, sx1, sy1, sx2, sy2,
                 [&fn, param](uint8_t* d, const uint8_t* s, size_t n) {
                     for (size_t i = 0; i < n; ++i) d[i] = fn(s[i], d[i], param);
                 });
            break;
    }
}

namespace {

// The offsets are running sums of the glyph widths, so glyph k is offset[k + 1] - offset[k]
// columns wide. The 257 entries cover 256 codes plus the closing offset.
struct FontHeader {
    int first = 0, last = 0;
    int offset[257] = {};  // column where the glyph of code first + k begins
};

// Reads and checks the header row. Besides the documented rules the width
// table itself must lie inside row 0, so that no glyph row is read as widths.
bool readFont(const Image& font, int32_t targetBytesPerPixel, FontHeader& h) {
    if (!font.pixels || font.height < 2 || font.pitch <= 3 || font.width <= 0) return false;
    if (font.bytesPerPixel != targetBytesPerPixel) return false;
    const uint8_t* header = font.row(0);
    if (header[0] != 0) return false;
    h.first = header[1];
    h.last = header[2];
    if (h.first > h.last) std::swap(h.first, h.last);
    const int count = h.last - h.first + 1;
    if (3 + count > font.pitch) return false;
    int64_t sum = 0;
    for (int k = 0; k < count; ++k) {
        h.offset[k] = static_cast<int>(sum);
        sum += header[3 + k];
    }
    // The closing entry gives the last glyph its width: widths 5, 3, 6 give offsets 0, 5, 8, 14.
    // The sum test then keeps glyph columns inside the pitch, which the drawing loops rely on.
    h.offset[count] = static_cast<int>(sum);
    return sum <= static_cast<int64_t>(font.pitch) / font.bytesPerPixel;
}

}  // namespace

bool validFontImage(const Image& font, int32_t targetBytesPerPixel) {
    FontHeader h;
    return readFont(font, targetBytesPerPixel, h);
}

void drawText(const Target& target, float x, float y, const std::string& text, const Image& font) {
    ScreenBatch batch(target);
    Image* image = target.image();
    if (!raster::drawable(image)) return;
    FontHeader h;
    if (!readFont(font, image->bytesPerPixel, h)) return;
    const int64_t ty = toInt(y);
    const int64_t glyphRows = font.height - 1;
    // Glyph rows 1 .. height-1 land on target rows ty .. ty + height - 2.
    const int64_t rowLo = std::max<int64_t>(0, -ty);  // first glyph row index (0-based)
    // A font 9 rows high has 8 glyph rows; at ty = -2 on a target 200 high, rowLo is 2 and rowHi
    // is 7, so visibleRows is 6.
    const int64_t rowHi = std::min<int64_t>(glyphRows - 1, image->height - 1 - ty);
    const int64_t visibleRows = std::max<int64_t>(0, rowHi - rowLo + 1);
    int64_t pen = toInt(x);
    for (unsigned char c : text) {
        if (pen >= image->width) break;
        if (c < h.first || c > h.last) {
            // A code without a glyph leaves a gap as wide as the visible glyph rows are high, so
            // the gap narrows when the text is cut at top or bottom.
            pen += visibleRows;
            continue;
        }
        const int k = c - h.first;
        const int64_t column = h.offset[k], w = h.offset[k + 1] - h.offset[k];
        if (w > 0 && visibleRows > 0) {
            // The glyph's columns, cut to the target's left and right edges.
            int64_t g1 = std::max<int64_t>(0, -pen), g2 = std::min<int64_t>(w - 1, image->width - 1 - pen);
            // With pen = -4 the columns start at g = 4, which is target column 0. A glyph 3 wide
            // there has g1 = 4 and g2 = 2 and is passed over, but the pen still advances.
            for (int64_t r = rowLo; r <= rowHi && g1 <= g2; ++r) {
                const uint8_t* s = font.row(static_cast<int32_t>(r + 1)) + column;
                uint8_t* d = image->row(static_cast<int32_t>(ty + r)) + pen;
                for (int64_t g = g1; g <= g2; ++g)
                    if (s[g]) d[g] = s[g];
            }
        }
        pen += w;
    }
}

// --- text from glyph runs ---

FontRuns::FontRuns(const Image& font) : font_(font) {
    FontHeader h;
    valid_ = readFont(font, 1, h);
    if (!valid_) return;
    first_ = h.first;
    last_ = h.last;
    const int count = last_ - first_ + 1;
    offset_.assign(h.offset, h.offset + count + 1);
    // A code without a glyph advances by at most height - 1, so starting from the font height
    // makes maxAdvance_ a bound for such codes as well as for the glyphs.
    maxAdvance_ = font.height;
    for (int k = 0; k < count; ++k) maxAdvance_ = std::max<int64_t>(maxAdvance_, glyphWidth(k));
    // -1 marks a glyph whose runs have not been collected; runs() calls build for it on first use.
    glyphStart_.assign(static_cast<size_t>(count), -1);
}

// Appends one glyph to the shared lists, row by row, as stretches of equal nonzero pixels: the row
// 0 7 7 0 7 becomes (1, 2, 7) and (4, 1, 7), meaning start, length and value.
void FontRuns::build(int k) const {
    const int32_t rows = font_.height - 1;
    const int32_t column = glyphColumn(k), w = glyphWidth(k);
    glyphStart_[static_cast<size_t>(k)] = static_cast<int64_t>(rowStart_.size());
    for (int32_t r = 0; r < rows; ++r) {
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
        const uint8_t* s = font_.row(r + 1) + column;
        for (int32_t g = 0; g < w;) {
            if (s[g] == 0) {
                ++g;
                continue;
            }
            int32_t e = g;
            while (e + 1 < w && s[e + 1] == s[g]) ++e;
            // Start and length fit in a byte because a glyph's width is itself one header byte, at
            // most 255.
            runs_.push_back({static_cast<uint8_t>(g), static_cast<uint8_t>(e - g + 1), s[g]});
            g = e + 1;
        }
    }
    // The extra entry ends the last row, so runs() can read the entry after a row without a
    // special case.
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
}

// The font is examined once and the result kept in onlyValue_: -1 not yet examined, -2 several
// values, otherwise the single value or 256. A font with no glyph pixel answers true whatever
// value is asked for.
bool FontRuns::onlyValue(uint8_t value) const {
    if (!valid_) return false;
    if (onlyValue_ == -1) {
        // The first glyph pixel's value, then every row checked whole (16
        // pixels at a time, without branches) for a pixel neither 0 nor
        // that value.
        int seen = 0;
        const size_t used = static_cast<size_t>(offset_.back());
        for (int32_t y = 1; y < font_.height && seen != -2; ++y) {
            const uint8_t* row = font_.row(y);
            if (seen == 0)
                for (size_t x = 0; x < used && seen == 0; ++x) seen = row[x];
            if (seen == 0) continue;
            const uint8_t v = static_cast<uint8_t>(seen);
            unsigned other = 0;
            size_t x = 0;
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128(), value = _mm_set1_epi8(static_cast<char>(v));
            __m128i odd = zero;  // bytes neither 0 nor the value
            for (; x + 16 <= used; x += 16) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                // Inverting the two matches leaves 0xFF in a byte that is neither 0 nor v; odd
                // gathers these over the row for one mask test at the end.
                odd = _mm_or_si128(odd, _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(p, zero), _mm_cmpeq_epi8(p, value)),
                                                         _mm_set1_epi8(-1)));
            }
            other = static_cast<unsigned>(_mm_movemask_epi8(odd));
#endif
            for (; x < used; ++x) other |= static_cast<unsigned>((row[x] != 0) & (row[x] != v));
            if (other) seen = -2;
        }
        onlyValue_ = seen == 0 ? 256 : seen;  // 256: no glyph pixel at all
    }
    return onlyValue_ == 256 || onlyValue_ == value;
}

// The pointers hold until another glyph is built, because build appends to runs_ and may move it.
// Finish with a row's runs before asking for a glyph not met yet.
std::pair<const FontRuns::Run*, const FontRuns::Run*> FontRuns::runs(int k, int32_t row) const {
    if (glyphStart_[static_cast<size_t>(k)] < 0) build(k);
    const size_t at = static_cast<size_t>(glyphStart_[static_cast<size_t>(k)] + row);
    return {runs_.data() + rowStart_[at], runs_.data() + rowStart_[at + 1]};
}

// Sets the same pixels as the overload that reads the font image, with one memset per run in place
// of a test per pixel. The pen and gap rules must stay equal in both.
void drawText(const Target& target, float x, float y, const std::string& text, const FontRuns& font) {
    ScreenBatch batch(target);
    Image* image = target.image();
    if (!raster::drawable(image) || !font.valid()) return;
    const int64_t ty = toInt(y);
    const int64_t glyphRows = font.font().height - 1;
    const int64_t rowLo = std::max<int64_t>(0, -ty);
    const int64_t rowHi = std::min<int64_t>(glyphRows - 1, image->height - 1 - ty);
    const int64_t visibleRows = std::max<int64_t>(0, rowHi - rowLo + 1);
    int64_t pen = toInt(x);
    for (unsigned char c : text) {
        if (pen >= image->width) break;
        if (c < font.first() || c > font.last()) {
            pen += visibleRows;
            continue;
        }
        const int k = c - font.first();
        const int64_t w = font.glyphWidth(k);
        if (w > 0 && visibleRows > 0) {
            const int64_t g1 = std::max<int64_t>(0, -pen), g2 = std::min<int64_t>(w - 1, image->width - 1 - pen);
            for (int64_t r = rowLo; r <= rowHi && g1 <= g2; ++r) {
                uint8_t* d = image->row(static_cast<int32_t>(ty + r)) + pen;
                const auto [begin, end] = font.runs(k, static_cast<int32_t>(r));
                for (const FontRuns::Run* run = begin; run != end; ++run) {
                    // A run at x = 3 of length 4 covers glyph columns 3 to 6; with g1 = 5 only 5
                    // and 6 are filled. A run wholly cut away has a > b.
                    const int64_t a = std::max<int64_t>(run->x, g1), b = std::min<int64_t>(run->x + run->length - 1, g2);
                    if (a <= b) std::memset(d + a, run->value, static_cast<size_t>(b - a + 1));
                }
            }
        }
        pen += w;
    }
}

}  // namespace skorvin
