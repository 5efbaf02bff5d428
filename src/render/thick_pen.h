#pragma once
// The thick pen: filled discs of one radius and colour, laid along the walks
// of thick lines, arcs and circles and drawn into an 8-bit image's rows as
// spans. Shared by the thick walks of this folder; not part of the render
// API.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "canvas/canvas.h"
#include "render/ink_cover.h"

namespace skorvin {

// The filled discs of thick drawing. A disc whose centre (as the circle
// primitive truncates it) lies more than its radius outside the target
// cannot set a pixel and is skipped.
//
// Every disc of one thick element has the same radius and colour, so the
// pixels it sets are the union of one shape moved about. The pen draws that
// union straight into the rows, each pixel about once: the shape is the
// filled circle's own walk (one span per row, the row's first span, exactly
// as the primitive fills it), and the discs of a walk are gathered into a
// chain whose rows are filled once each:
//
// - A chain is a run of centres, each a step of at most one pixel in x and
//   in y from the one before, that visits rows in one direction only. Its
//   centres on one row then cover a contiguous range of columns [a, b], and
//   in every target row y the discs that reach it (centres on rows y - R ..
//   y + R, R the shape's last row) are a stretch of the chain whose spans
//   touch or overlap, as each holds its centre and neighbouring centres are
//   one column apart at most. So row y gets one span, from the least
//   a(v) - h(|y - v|) to the greatest b(v) + h(|y - v|) over those rows v,
//   h being the shape's half-widths.
// - A centre that breaks the chain (a jump, or a turn back in y) ends it:
//   the chain is drawn and a new one starts there.
// - Straight rows and columns of discs are given as whole runs.
//
// Radii beyond the stamp size go to the primitive disc by disc.
inline constexpr int64_t kMaxStampRadius = 64;

// Half-widths of the filled circle of a radius by row distance from the
// centre, by the primitive's own walk: the first (widest) span emitted for a
// row is the one filled.
struct Stamp {
    int64_t rows = 0;  // rows beyond the centre row
    std::array<int64_t, kMaxStampRadius + 1> halfWidth{};
};

// The stamp of a radius 1..kMaxStampRadius; the stamps of every radius are
// made at the first call.
const Stamp& stampFor(int64_t radius);

// One filled span of a row: columns x1..x2 of row y.
struct RowSpan {
    int32_t y, x1, x2;
};

// Discs of one radius and colour into a target (or into a record of spans),
// as described above. One pen draws one element; what it has gathered is
// drawn at the latest when it goes.
class DiscPen {
public:
    DiscPen(const Target& target, int64_t radius, int colour)
        : target_(target), batch_(target), radius_(radius), colour_(static_cast<uint8_t>(colour)) {
        Image* img = target.image();
        if (img && img->pixels && img->bytesPerPixel == 1 && img->width > 0 && img->height > 0 &&
            img->pitch >= img->width) {
            image_ = img;
            width_ = img->width;
            height_ = img->height;
        }
        if (radius_ > 0 && radius_ <= kMaxStampRadius) stamp_ = &stampFor(radius_);
    }
    // A pen that draws nowhere and records the spans it would fill instead,
    // in any coordinates (nothing is clipped); its radius must be stamped.
    DiscPen(int64_t radius, std::vector<RowSpan>& record)
        : target_(nowhere()), batch_(nowhere()), radius_(radius), colour_(0), record_(&record) {
        if (radius_ > 0 && radius_ <= kMaxStampRadius) stamp_ = &stampFor(radius_);
    }
    ~DiscPen() { flushChain(); }
    DiscPen(const DiscPen&) = delete;

    // Leaves out what falls where the cover knows the image to be all of
    // the pen's colour already; a cover of another image or colour is not
    // used.
    void useCover(InkCover* cover) {
        if (cover && image_ && &cover->image() == image_ && cover->colour() == colour_ && !record_) cover_ = cover;
    }
    bool hasCover() const { return cover_ != nullptr; }
    // True when the discs at every centre in the box (x1 <= x2, y1 <= y2)
    // can only set pixels the cover knows; the chain drawn so far is then
    // drawn, as the caller leaves those discs out.
    bool coveredCentres(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        const int64_t m = radius_ + 1;
        if (!cover_ || !cover_->covered(x1 - m, y1 - m, x2 + m, y2 + m)) return false;
        flushChain();
        return true;
    }
    DiscPen& operator=(const DiscPen&) = delete;

    // False when no disc can set a pixel at all.
    bool usable() const { return radius_ > 0 && (image_ != nullptr || record_ != nullptr); }
    // True when whole runs of discs are drawn as runs (else disc by disc).
    bool stamped() const { return usable() && stamp_ != nullptr; }
    int64_t radius() const { return radius_; }
    int64_t width() const { return width_; }
    int64_t height() const { return height_; }

    // Can a disc at the pixel centre (cx, cy) reach into the target? One
    // pixel of slack on each side keeps the test on the safe side.
    bool touches(int64_t cx, int64_t cy) const {
        if (record_) return true;
        const int64_t m = radius_ + 1;
        return cx >= -m && cx < width_ + m && cy >= -m && cy < height_ + m;
    }
    // How far (in whole pixels, Chebyshev) the centre lies outside the band
    // in which a disc can touch the target; 0 when it may touch.
    int64_t distanceOutside(int64_t cx, int64_t cy) const {
        const int64_t m = radius_ + 1;
        int64_t d = 0;
        if (cx < -m) d = std::max(d, -m - cx);
        if (cx >= width_ + m) d = std::max(d, cx - (width_ + m) + 1);
        if (cy < -m) d = std::max(d, -m - cy);
        if (cy >= height_ + m) d = std::max(d, cy - (height_ + m) + 1);
        return d;
    }

    // A disc at a real centre, truncated as the primitive truncates it.
    void disc(float x, float y) { discAt(x, y, pixelOf(x), pixelOf(y)); }
    // A disc at a whole-number centre.
    void disc(int64_t x, int64_t y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        discAt(fx, fy, exactPixel(x, fx), exactPixel(y, fy));
    }
    void disc(int64_t x, float y) {
        const float fx = static_cast<float>(x);
        discAt(fx, y, exactPixel(x, fx), pixelOf(y));
    }
    void disc(float x, int64_t y) {
        const float fy = static_cast<float>(y);
        discAt(x, fy, pixelOf(x), exactPixel(y, fy));
    }
    // A disc at a pixel centre known to be exact; only for a stamped pen.
    void discAtPixel(int64_t cx, int64_t cy) {
        if (!touches(cx, cy)) return;
        chainAdd(cx, cy);
    }

    // Discs at every centre (x, y) for x in x1..x2, and for y in y1..y2, as
    // whole runs; the centres are pixels (|values| below 2^24 - 2^16), and
    // only for a stamped pen.
    void discRow(int64_t x1, int64_t x2, int64_t y) {
        flushChain();
        const Stamp& st = *stamp_;
        for (int64_t d = -st.rows; d <= st.rows; ++d) {
            const int64_t hw = st.halfWidth[static_cast<size_t>(d < 0 ? -d : d)];
            span(y + d, x1 - hw, x2 + hw);
        }
    }
    void discColumn(int64_t x, int64_t y1, int64_t y2) {
        flushChain();
        const Stamp& st = *stamp_;
        const int64_t lo = std::max<int64_t>(y1 - st.rows, 0), hi = std::min<int64_t>(y2 + st.rows, height_ - 1);
        for (int64_t y = lo; y <= hi; ++y) {
            const int64_t d = y < y1 ? y1 - y : y > y2 ? y - y2 : 0;
            const int64_t hw = st.halfWidth[static_cast<size_t>(d)];
            span(y, x - hw, x + hw);
        }
    }

    // True when the cover knows every pixel of the box.
    bool coveredPixels(int64_t x1, int64_t y1, int64_t x2, int64_t y2) const {
        return cover_ && cover_->covered(x1, y1, x2, y2);
    }

    // toInt, with the usual range done inline.
    static int64_t pixelOf(float c) {
        if (c > -1.0e9f && c < 1.0e9f) return static_cast<int64_t>(c > 0.0f ? static_cast<double>(c)
                                                                            : static_cast<double>(c) - 0.5);
        return toInt(c);
    }

private:
    // The pixel of a whole number passed as a single-precision real: the
    // number itself while single precision holds it exactly.
    static int64_t exactPixel(int64_t v, float f) {
        constexpr int64_t kExact = int64_t{1} << 24;
        return v > -kExact && v < kExact ? v : toInt(f);
    }

    void discAt(float x, float y, int64_t cx, int64_t cy) {
        if (!usable()) return;
        if (!touches(cx, cy)) return;
        if (!stamp_) {
            drawCircle(target_, x, y, static_cast<float>(radius_), colour_, 0.0f, kFullCircleEnd, true);
            return;
        }
        chainAdd(cx, cy);
    }

    // The chain's rows in walk order: entry i is row chainStart_ + i * dir_,
    // its centres in columns a[i] .. b[i]. One buffer per thread, reused by
    // every pen.
    struct ChainRows {
        std::vector<int64_t> a, b;
    };
    static ChainRows& scratchRows() {
        thread_local ChainRows scratch;
        return scratch;
    }

    void chainAdd(int64_t cx, int64_t cy) {
        if (chained_) {
            const int64_t dx = cx - lastX_, dy = cy - lastY_;
            if (dx >= -1 && dx <= 1) {
                if (dy == 0) {
                    int64_t& a = rows_->a.back();
                    int64_t& b = rows_->b.back();
                    a = cx < a ? cx : a;
                    b = cx > b ? cx : b;
                    lastX_ = cx;
                    return;
                }
                if ((dy == 1 || dy == -1) && (dir_ == 0 || dir_ == dy)) {
                    dir_ = dy;
                    rows_->a.push_back(cx);
                    rows_->b.push_back(cx);
                    lastX_ = cx;
                    lastY_ = cy;
                    return;
                }
            }
            flushChain();
        }
        startChain(cx, cy);
    }

    void startChain(int64_t cx, int64_t cy) {
        chained_ = true;
        rows_->a.assign(1, cx);
        rows_->b.assign(1, cx);
        chainStart_ = cy;
        dir_ = 0;
        lastX_ = cx;
        lastY_ = cy;
    }

    // Draws the chain gathered so far, one span per row it reaches, and ends
    // it; nothing when no chain is open.
    void flushChain();

public:
    // Fills columns x1..x2 of row y, cut to the target.
    void span(int64_t y, int64_t x1, int64_t x2) {
        if (record_) {
            record_->push_back({static_cast<int32_t>(y), static_cast<int32_t>(x1), static_cast<int32_t>(x2)});
            return;
        }
        if (y < 0 || y >= height_) return;
        x1 = std::max<int64_t>(x1, 0);
        x2 = std::min<int64_t>(x2, width_ - 1);
        if (x1 > x2) return;
        if (cover_) {
            if (cover_->coveredRow(y, x1, x2)) return;
            std::memset(image_->row(static_cast<int32_t>(y)) + x1, colour_, static_cast<size_t>(x2 - x1 + 1));
            cover_->wrote(y, x1, x2);
            return;
        }
        std::memset(image_->row(static_cast<int32_t>(y)) + x1, colour_, static_cast<size_t>(x2 - x1 + 1));
    }

private:
    static const Target& nowhere() {
        static Image none;
        static const Target target(none);
        return target;
    }

    const Target& target_;
    ScreenBatch batch_;  // one window update for the whole element
    Image* image_ = nullptr;
    int64_t radius_;
    uint8_t colour_;
    int64_t width_ = 0;
    int64_t height_ = 0;
    const Stamp* stamp_ = nullptr;
    ChainRows* rows_ = &scratchRows();
    std::vector<RowSpan>* record_ = nullptr;
    InkCover* cover_ = nullptr;
    bool chained_ = false;
    int64_t chainStart_ = 0, dir_ = 0, lastX_ = 0, lastY_ = 0;
};

// The kept ink of circles and arcs for a drawing drawn on many threads at
// once, which would otherwise walk and keep every circle again in each. The
// arcs to come are told with want() (a circle: 0 to kTwoPi), plan() chooses
// those to keep as a thread's own kept ink would (circles, arcs wanted
// twice, within its budget) and gives their number, make(i) makes entry i
// (on any thread, each entry once), freeze() ends the making. From then on
// it is only read: while a thread holds a ReadingArcInk of it, its thick
// circles and arcs take their ink from it, and what it lacks is walked and
// not kept.
class SharedArcInk {
public:
    SharedArcInk();
    ~SharedArcInk();
    SharedArcInk(const SharedArcInk&) = delete;
    SharedArcInk& operator=(const SharedArcInk&) = delete;

    void want(int64_t radius, int64_t discRadius, float start, float end);
    // Everything another one was told, as if told here now.
    void want(const SharedArcInk& other);
    size_t plan();
    void make(size_t i);
    void freeze();

    // What it holds (known only to the walks).
    struct Store;
    const Store& store() const { return *store_; }

private:
    std::unique_ptr<Store> store_;
};

class ReadingArcInk {
public:
    explicit ReadingArcInk(const SharedArcInk& ink);
    ~ReadingArcInk();
    ReadingArcInk(const ReadingArcInk&) = delete;
    ReadingArcInk& operator=(const ReadingArcInk&) = delete;

private:
    const SharedArcInk* before_;
};

}  // namespace skorvin
