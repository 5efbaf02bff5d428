#include "render/ink_cover.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace skorvin {

namespace {

// The most blocks a covered() question reads one by one.
constexpr int64_t kMaxBlocksAsked = 65536;

}  // namespace

InkCover::InkCover(const Image& image, uint8_t colour) : image_(image), colour_(colour) {
    // For an unsuitable image the tables stay empty; an empty knownSegments_ is what the other
    // methods test before indexing.
    if (!image.pixels || image.width <= 0 || image.height <= 0 || image.bytesPerPixel != 1) return;
    constexpr int64_t kBlock = int64_t{1} << kShift;
    // Sizes round up: a width of 100 gives 7 segments, the last with 4 pixels, in 1 word per row.
    segmentsWide_ = (static_cast<int64_t>(image.width) + kBlock - 1) >> kShift;
    words_ = (segmentsWide_ + 63) / 64;
    blocksHigh_ = (static_cast<int64_t>(image.height) + kBlock - 1) >> kShift;
    regionsWide_ = (segmentsWide_ + 7) >> kRegionShift;
    regionsHigh_ = (blocksHigh_ + 7) >> kRegionShift;
    regionWords_ = (regionsWide_ + 63) / 64;
    // About a hundredth of the image; without the memory for it the cover
    // knows nothing and everything is drawn.
    try {
        knownSegments_.assign(static_cast<size_t>(words_ * image.height), 0);
        knownBlocks_.assign(static_cast<size_t>(words_ * blocksHigh_), 0);
        blockCount_.assign(static_cast<size_t>(segmentsWide_ * blocksHigh_), 0);
        knownRegions_.assign(static_cast<size_t>(regionWords_ * regionsHigh_), 0);
        regionCount_.assign(static_cast<size_t>(regionsWide_ * regionsHigh_), 0);
    } catch (const std::bad_alloc&) {
        // All tables are emptied together: if knownSegments_ stayed filled after a later
        // allocation failed, the other methods would index tables that do not exist.
        knownSegments_ = {};
        knownBlocks_ = {};
        blockCount_ = {};
        knownRegions_ = {};
        regionCount_ = {};
    }
}

bool InkCover::covered(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const {
    x1 = std::max<int64_t>(x1, 0);
    y1 = std::max<int64_t>(y1, 0);
    x2 = std::min<int64_t>(x2, static_cast<int64_t>(image_.width) - 1);
    y2 = std::min<int64_t>(y2, static_cast<int64_t>(image_.height) - 1);
    if (x1 > x2 || y1 > y2) return true;
    if (knownSegments_.empty()) return false;
    // The box grows outwards to whole segments: columns 5..20 ask for segments 0 and 1, pixels
    // 0..31. An unknown pixel beside the box can therefore make the answer false, which only costs
    // a needless drawing.
    const int64_t sx1 = x1 >> kShift, sx2 = x2 >> kShift, by1 = y1 >> kShift, by2 = y2 >> kShift;
    // The regions first: when all of them are known, so is the box.
    const int64_t rx1 = sx1 >> kRegionShift, rx2 = sx2 >> kRegionShift;
    bool regions = true;
    for (int64_t ry = by1 >> kRegionShift; ry <= by2 >> kRegionShift && regions; ++ry)
        regions = rowBits(knownRegions_.data() + ry * regionWords_, rx1, rx2);
    if (regions) return true;
    // This bounds the scan: an aligned box of 4096 x 4096 pixels has 256 x 256 = 65,536 blocks and
    // is still examined.
    if ((sx2 - sx1 + 1) * (by2 - by1 + 1) > kMaxBlocksAsked) return false;
    // Whole blocks, then the rows of the blocks cut by the box's top and bottom.
    for (int64_t by = by1; by <= by2; ++by) {
        if (rowBits(knownBlocks_.data() + by * words_, sx1, sx2)) continue;
        const int64_t ya = std::max(y1, by << kShift), yb = std::min(y2, ((by + 1) << kShift) - 1);
        for (int64_t y = ya; y <= yb; ++y)
            if (!rowBits(knownSegments_.data() + y * words_, sx1, sx2)) return false;
    }
    return true;
}

bool InkCover::coveredRow(int64_t y, int64_t x1, int64_t x2) const {
    if (knownSegments_.empty()) return false;
    return rowBits(knownSegments_.data() + y * words_, x1 >> kShift, x2 >> kShift);
}

void InkCover::wrote(int64_t y, int64_t x1, int64_t x2) {
    if (knownSegments_.empty()) return;
    const uint64_t* row = knownSegments_.data() + y * words_;
    for (int64_t sx = x1 >> kShift, e = x2 >> kShift; sx <= e; ++sx) {
        if ((row[sx >> 6] >> (sx & 63)) & 1) continue;
        // Emptying the full queue here keeps the next entry inside pending_.
        if (pendingCount_ == kPending) settle();
        pending_[pendingCount_++] = {static_cast<int32_t>(sx), static_cast<int32_t>(y)};
    }
}

void InkCover::settle() {
    for (int i = 0; i < pendingCount_; ++i) {
        const Pending p = pending_[i];
        // Overlapping spans can queue a segment twice. Without this second test look would count
        // it twice, and a block could be marked known while one of its segments is not.
        if (!((knownSegments_[static_cast<size_t>(p.y * words_ + (p.sx >> 6))] >> (p.sx & 63)) & 1)) look(p.sx, p.y);
    }
    pendingCount_ = 0;
}

void InkCover::lookEverywhere() {
    pendingCount_ = 0;
    if (knownSegments_.empty()) return;
    // Segments wholly inside a row are read up to 64 at a time (a word of
    // known bits), each with one comparison and without a branch, the known
    // ones among them included; the last, shorter segment of a row alone.
    for (int64_t y = 0; y < image_.height; ++y) {
        const uint64_t* row = knownSegments_.data() + y * words_;
        int64_t sx = 0;
#if defined(__SSE2__)
        const int64_t whole = static_cast<int64_t>(image_.width) >> kShift;
        const uint8_t* p = image_.row(static_cast<int32_t>(y));
        const __m128i colour = _mm_set1_epi8(static_cast<char>(colour_));
        for (; sx < whole; sx += 64) {
            const uint64_t known = row[sx >> 6];
            if (known == ~uint64_t{0}) continue;
            const int count = static_cast<int>(std::min<int64_t>(64, whole - sx));
            uint64_t all = 0;
            for (int i = 0; i < count; ++i) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + ((sx + i) << kShift)));
                all |= static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, colour)) == 0xFFFF) << i;
            }
            for (uint64_t fresh = all & ~known; fresh; fresh &= fresh - 1) mark(sx + __builtin_ctzll(fresh), y);
        }
        sx = whole;
#endif
        for (; sx < segmentsWide_; ++sx)
            if (!((row[sx >> 6] >> (sx & 63)) & 1)) look(sx, y);
    }
}

int64_t InkCover::knownSegments() const {
    int64_t n = 0;
    for (uint64_t w : knownSegments_) n += __builtin_popcountll(w);
    return n;
}

// Reads a segment not yet known and marks it (and then its block and its
// region) known when every pixel of it is the colour.
void InkCover::look(int64_t sx, int64_t y) {
    const int64_t x0 = sx << kShift;
    const int64_t n = std::min<int64_t>(16, image_.width - x0);
    const uint8_t* p = image_.row(static_cast<int32_t>(y)) + x0;
#if defined(__SSE2__)
    if (n == 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(colour_)))) != 0xFFFF) return;
    } else
#endif
    {
        for (int64_t i = 0; i < n; ++i)
            if (p[i] != colour_) return;
    }
    mark(sx, y);
}

// Marks a segment all the colour known, then its block and its region when
// they are now wholly known.
void InkCover::mark(int64_t sx, int64_t y) {
    knownSegments_[static_cast<size_t>(y * words_ + (sx >> 6))] |= uint64_t{1} << (sx & 63);
    const int64_t by = y >> kShift;
    const int64_t rows = std::min<int64_t>(int64_t{1} << kShift, image_.height - (by << kShift));
    if (++blockCount_[static_cast<size_t>(by * segmentsWide_ + sx)] != rows) return;
    knownBlocks_[static_cast<size_t>(by * words_ + (sx >> 6))] |= uint64_t{1} << (sx & 63);
    const int64_t rx = sx >> kRegionShift, ry = by >> kRegionShift;
    const int64_t blocks = (std::min(segmentsWide_, (rx + 1) << kRegionShift) - (rx << kRegionShift)) *
                           (std::min(blocksHigh_, (ry + 1) << kRegionShift) - (ry << kRegionShift));
    if (++regionCount_[static_cast<size_t>(ry * regionsWide_ + rx)] == blocks)
        knownRegions_[static_cast<size_t>(ry * regionWords_ + (rx >> 6))] |= uint64_t{1} << (rx & 63);
}

}  // namespace skorvin
