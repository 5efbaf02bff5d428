#pragma once
// What of an image is already wholly one colour, so that drawing more of
// that colour there can be left out: it would set every pixel to the value
// it already has.
#include <cstdint>
#include <vector>

#include "canvas/canvas.h"

namespace skorvin {

// The image's rows cut into segments of 16 pixels, each known to hold
// nothing but the colour or not known to; blocks of 16 such rows, known
// when all their segments are; and regions of 8 x 8 blocks, known when all
// their blocks are, so that large boxes are answered from few bits. A
// segment is learnt when a span drawn through it (wrote) leaves all its
// pixels the colour: its pixels are read a few dozen spans later, once the
// memory written has arrived (reading it at once would wait for every
// write in turn), and at the latest by settle().
// Only drawing in the colour may consult it, and only while nothing else
// changes the image: what is known then stays all the colour.
class InkCover {
public:
    InkCover(const Image& image, uint8_t colour);
    InkCover(const InkCover&) = delete;
    InkCover& operator=(const InkCover&) = delete;

    const Image& image() const { return image_; }
    uint8_t colour() const { return colour_; }

    // True when every pixel of columns x1..x2 of rows y1..y2 that lies in
    // the image is known to hold the colour (a box wholly outside the image
    // is covered). Boxes of more than 65,536 blocks that are not
    // known by their regions are answered false.
    bool covered(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const;
    // True when columns x1..x2 (inside the image) of row y are known.
    bool coveredRow(int64_t y, int64_t x1, int64_t x2) const;
    // Columns x1..x2 of row y (inside the image) were just set to the colour.
    void wrote(int64_t y, int64_t x1, int64_t x2);
    // Reads the segments written since the last look.
    void settle();
    // Reads every segment not yet known now.
    void lookEverywhere();
    // How many segments are known.
    int64_t knownSegments() const;

private:
    static constexpr int kShift = 4;  // segments of 16 pixels, blocks of 16 rows
    static constexpr int kRegionShift = 3;  // regions of 8 x 8 blocks
    // True when bits i1..i2 of the row are all set.
    static bool rowBits(const uint64_t* row, int64_t i1, int64_t i2) {
        const int64_t w1 = i1 >> 6, w2 = i2 >> 6;
        const uint64_t first = ~uint64_t{0} << (i1 & 63), last = ~uint64_t{0} >> (63 - (i2 & 63));
        if (w1 == w2) return (row[w1] & (first & last)) == (first & last);
        if ((row[w1] & first) != first || (row[w2] & last) != last) return false;
        for (int64_t w = w1 + 1; w < w2; ++w)
            if (row[w] != ~uint64_t{0}) return false;
        return true;
    }
    void look(int64_t sx, int64_t y);
    void mark(int64_t sx, int64_t y);
    struct Pending {
        int32_t sx, y;
    };
    static constexpr int kPending = 64;
    Pending pending_[kPending];
    int pendingCount_ = 0;

    const Image& image_;
    uint8_t colour_;
    int64_t segmentsWide_ = 0, words_ = 0;
    std::vector<uint64_t> knownSegments_;  // a row of words_ words per image row
    int64_t blocksHigh_ = 0;
    std::vector<uint64_t> knownBlocks_;    // a row of words_ words per 16 image rows
    std::vector<uint8_t> blockCount_;      // known segments of each block
    int64_t regionsWide_ = 0, regionsHigh_ = 0, regionWords_ = 0;
    std::vector<uint64_t> knownRegions_;   // regionsHigh_ rows of regionWords_ words
    std::vector<uint8_t> regionCount_;     // known blocks of each region
};

}  // namespace skorvin
