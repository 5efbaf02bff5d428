#include "render/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace skorvin {

namespace {

// Where the elements of one drawing land: the Schematic's points are zoomed
// and offset by the negative view origin; a part's points are first turned
// by the orientation within the part's box.
struct Placement {
    int64_t ox = 0;
    int64_t oy = 0;
    int32_t zoom = 1;
    bool part = false;
    int orientation = 1;
    int32_t width = 0;
    int32_t height = 0;

    Point64 zoomed(int32_t x, int32_t y) const {
        if (part) {
            return {static_cast<int64_t>(orientX(x, y, orientation, width, height)) * zoom,
                    static_cast<int64_t>(orientY(x, y, orientation, width, height)) * zoom};
        }
        return {static_cast<int64_t>(x) * zoom, static_cast<int64_t>(y) * zoom};
    }
    Point64 mapped(int32_t x, int32_t y) const {
        const Point64 z = zoomed(x, y);
        return {z.x + ox, z.y + oy};
    }
};

float toReal(int64_t v) { return static_cast<float>(v); }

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
constexpr int64_t kMaxStampRadius = 64;

// Half-widths of the filled circle of a radius by row distance from the
// centre, by the primitive's own walk: the first (widest) span emitted for a
// row is the one filled.
struct Stamp {
    int64_t rows = 0;  // rows beyond the centre row
    std::array<int64_t, kMaxStampRadius + 1> halfWidth{};
};

Stamp makeStamp(int64_t a) {
    Stamp st;
    const int64_t aq = a * a;
    int64_t r = aq * a, rx = 2 * r, ry = 0, x = a, x1 = -a, row = 0;
    st.halfWidth[0] = a;
    while (x > 0) {
        bool newRow = false;
        if (r > 0) {
            ++row;
            ry += 2 * aq;
            r -= ry;
            newRow = true;
        }
        if (r <= 0) {
            --x;
            ++x1;
            rx -= 2 * aq;
            r += rx;
        }
        if (newRow && row <= kMaxStampRadius) st.halfWidth[static_cast<size_t>(row)] = -x1;
    }
    st.rows = std::min(row, kMaxStampRadius);
    return st;
}

// The stamps of every radius 1..kMaxStampRadius, made once.
const Stamp& stampFor(int64_t radius) {
    static const std::array<Stamp, kMaxStampRadius + 1> stamps = [] {
        std::array<Stamp, kMaxStampRadius + 1> all{};
        for (int64_t a = 1; a <= kMaxStampRadius; ++a) all[static_cast<size_t>(a)] = makeStamp(a);
        return all;
    }();
    return stamps[static_cast<size_t>(radius)];
}

// One filled span of a row: columns x1..x2 of row y.
struct RowSpan {
    int32_t y, x1, x2;
};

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

    void flushChain() {
        if (!chained_) return;
        chained_ = false;
        std::vector<int64_t>& as = rows_->a;
        std::vector<int64_t>& bs = rows_->b;
        const int64_t n = static_cast<int64_t>(as.size());
        // Rows in ascending order, so that row v is entry v - vLo.
        int64_t vLo = chainStart_;
        if (dir_ < 0) {
            std::reverse(as.begin(), as.end());
            std::reverse(bs.begin(), bs.end());
            vLo = chainStart_ - (n - 1);
        }
        const int64_t vHi = vLo + n - 1;
        const Stamp& st = *stamp_;
        const int64_t R = st.rows;
        // Half-widths by signed row distance -R .. R.
        int64_t hw[2 * kMaxStampRadius + 1];
        for (int64_t d = -R; d <= R; ++d) hw[d + R] = st.halfWidth[static_cast<size_t>(d < 0 ? -d : d)];
        const int64_t yLo = record_ ? vLo - R : std::max<int64_t>(vLo - R, 0);
        const int64_t yHi = record_ ? vHi + R : std::min<int64_t>(vHi + R, height_ - 1);
        const int64_t* A = as.data() - vLo;  // A[v], B[v] for rows vLo .. vHi
        const int64_t* B = bs.data() - vLo;
        for (int64_t y = yLo; y <= yHi; ++y) {
            int64_t left = INT64_MAX, right = INT64_MIN;
            const int64_t dLo = std::max(-R, vLo - y), dHi = std::min(R, vHi - y);
            for (int64_t d = dLo; d <= dHi; ++d) {
                const int64_t l = A[y + d] - hw[d + R], r = B[y + d] + hw[d + R];
                left = l < left ? l : left;
                right = r > right ? r : right;
            }
            if (left <= right) span(y, left, right);
        }
    }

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

// The walk positions v (disc centre coordinate along the walked axis, offset
// included) that may put a disc into the target along an axis of `size`
// pixels. Centres are passed to the primitive in single precision, whose
// rounding grows with the magnitude; the slack covers it.
struct Band {
    int64_t lo, hi;
};
Band walkBand(int64_t size, int64_t radius) {
    const int64_t lo = -radius - 2;
    const int64_t hi = size + radius + 1;
    const int64_t slack = (std::max(-lo, hi) >> 22) + 2;
    return {lo - slack, hi + slack};
}

// A dashed line sets a disc where k (the signed distance walked) lies within
// a quarter of a 16-unit period of a multiple of it.
bool dashOn(int64_t k, int32_t zoom) {
    if (zoom == 0) return false;  // 0 / 0 and k / 0 give no dash
    const double v = static_cast<double>(k) / zoom / 16.0;
    const double f = v - std::floor(v);
    return f <= 0.25 || f >= 0.75;
}

// Walks the major axis from a to b in steps of 1 (either direction), limited
// to positions whose disc coordinate a + offset + (p - a) lies in the band.
template <class Fn>
void walkAxis(int64_t a, int64_t b, int64_t offset, Band band, Fn&& fn) {
    const int64_t lo = std::max(std::min(a, b), band.lo - offset);
    const int64_t hi = std::min(std::max(a, b), band.hi - offset);
    if (lo > hi) return;
    if (a <= b) {
        for (int64_t p = lo; p <= hi; ++p) fn(p);
    } else {
        for (int64_t p = hi; p >= lo; --p) fn(p);
    }
}

// walkAxis for a pen with a cover: the positions go in stretches of 64, then
// 16, and a stretch whose discs can only set what the cover knows is left
// out. `centre(p)` is the disc centre at position p, which must move
// monotonically in both coordinates along the walk, so that the centres of a
// stretch lie in the box of its two ends.
template <class Centre, class Fn>
void walkAxisCovered(DiscPen& pen, int64_t a, int64_t b, int64_t offset, Band band, Centre&& centre, Fn&& fn) {
    if (!pen.hasCover()) {
        walkAxis(a, b, offset, band, fn);
        return;
    }
    const int64_t lo = std::max(std::min(a, b), band.lo - offset);
    const int64_t hi = std::min(std::max(a, b), band.hi - offset);
    if (lo > hi) return;
    const int64_t dir = a <= b ? 1 : -1, first = a <= b ? lo : hi, n = hi - lo + 1;
    auto covered = [&](int64_t i, int64_t j) {  // positions first + dir i .. first + dir (j - 1)
        const Point64 c1 = centre(first + dir * i), c2 = centre(first + dir * (j - 1));
        return pen.coveredCentres(std::min(c1.x, c2.x), std::min(c1.y, c2.y), std::max(c1.x, c2.x),
                                  std::max(c1.y, c2.y));
    };
    for (int64_t i = 0; i < n; i += 64) {
        const int64_t j = std::min(n, i + 64);
        if (covered(i, j)) continue;
        for (int64_t k = i; k < j; k += 16) {
            const int64_t l = std::min(j, k + 16);
            if (covered(k, l)) continue;
            for (int64_t q = k; q < l; ++q) fn(first + dir * q);
        }
    }
}

// Whether the discs of a straight line can be drawn as runs: a stamped pen,
// and every centre a whole number that single precision holds exactly (the
// fixed coordinate `v`, and the walked one within the target's band).
bool pixelExact(const DiscPen& pen, int64_t v) {
    constexpr int64_t kLimit = (int64_t{1} << 24) - (int64_t{1} << 20);
    return pen.stamped() && v > -kLimit && v < kLimit && pen.width() < kLimit && pen.height() < kLimit;
}

// The positions of a straight walk from a to b that put a disc into the
// band (as walkAxis), as runs of disc coordinates [p + offset, q + offset]
// over which `on(k)` holds, k being the signed distance from a.
template <class On, class Emit>
void straightRuns(int64_t a, int64_t b, int64_t offset, Band band, bool dashed, On&& on, Emit&& emit) {
    const int64_t lo = std::max(std::min(a, b), band.lo - offset);
    const int64_t hi = std::min(std::max(a, b), band.hi - offset);
    if (lo > hi) return;
    if (!dashed) {
        emit(lo + offset, hi + offset);
        return;
    }
    int64_t start = 0;
    bool open = false;
    for (int64_t p = lo; p <= hi; ++p) {
        const bool set = on(p - a);
        if (set && !open) {
            start = p;
            open = true;
        } else if (!set && open) {
            emit(start + offset, p - 1 + offset);
            open = false;
        }
    }
    if (open) emit(start + offset, hi + offset);
}

// The walk of thickArcWalk below, by the same arithmetic: the disc centres
// relative to the arc's centre, in walk order.
template <class Fn>
void arcWalkPoints(int64_t radius, float start, float end, Fn&& fn) {
    const double rd = static_cast<double>(radius);
    const float step = radius == 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(1.0 / rd / 5.0);
    const bool upward = step >= 0;
    for (float t = start;;) {
        if (upward ? !(t <= end) : !(t >= end)) break;
        const double td = static_cast<double>(t);
        fn(static_cast<int64_t>(std::floor(rd * std::cos(td) + 0.5)),
           -static_cast<int64_t>(std::floor(rd * std::sin(td) + 0.5)));
        const float next = t + step;
        if (next == t) break;
        t = next;
    }
}

template <class Skip, class Fn>
bool carriedArcWalk(int64_t radius, float start, float end, Skip&& skip, Fn&& fn);

// What a thick arc or circle sets depends only on its radius, its two
// angles and the disc radius, not on where it lies: its ink relative to the
// centre is made once (the walk with its cosines and sines, the discs merged
// into row spans by a recording pen), sorted by row with touching spans
// joined, and every later circle or arc of the same four numbers is a copy
// of those spans moved to its centre and cut to the target. Circles are
// kept at once; an arc when it is drawn a second time (an arc of a placed
// part), so that arcs seen once cost no more than their walk.
//
// The spans are kept in pieces of nearby rows and columns, each with its
// box, so that a piece can be left out whole where a cover knows the image.
class ArcInk {
public:
    // Radii up to this are kept (a walk of at most 2 turns x 2 pi x 5 R steps).
    static constexpr int64_t kMaxRadius = int64_t{1} << 16;
    static constexpr size_t kBudget = size_t{48} << 20;  // bytes of spans kept
    static constexpr size_t kMaxSeen = size_t{1} << 20;  // arcs remembered as seen once

    struct Piece {
        uint32_t begin, end;  // spans[begin .. end - 1]
        int32_t x1, y1, x2, y2;
    };
    struct Shape {
        std::vector<RowSpan> spans;
        std::vector<Piece> pieces;
    };

    // The shape; null when it is not kept (a radius out of range, or an arc
    // seen for the first time).
    const Shape* get(int64_t radius, int64_t discRadius, float start, float end) {
        if (radius < 1 || radius > kMaxRadius || discRadius < 1 || discRadius > kMaxStampRadius) return nullptr;
        const Key key{radius, discRadius, bitsOf(start), bitsOf(end)};
        if (auto it = ink_.find(key); it != ink_.end()) return it->second.get();
        const bool circle = start == 0.0f && end == kTwoPi;
        if (!circle && seen_.insert(key).second) {
            if (seen_.size() > kMaxSeen) seen_.clear();
            return nullptr;
        }
        auto shape = std::make_unique<Shape>();
        {
            DiscPen recorder(discRadius, shape->spans);
            auto record = [&](int64_t x, int64_t y) { recorder.discAtPixel(x, y); };
            auto keepAll = [](int64_t, int64_t, int64_t) { return false; };
            if (!carriedArcWalk(radius, start, end, keepAll, record)) arcWalkPoints(radius, start, end, record);
        }
        joinSpans(shape->spans);
        makePieces(*shape);
        const size_t bytes = shape->spans.size() * sizeof(RowSpan) + shape->pieces.size() * sizeof(Piece);
        if (bytes_ + bytes > kBudget) {
            ink_.clear();
            bytes_ = 0;
        }
        bytes_ += bytes;
        return ink_.emplace(key, std::move(shape)).first->second.get();
    }

private:
    static void joinSpans(std::vector<RowSpan>& spans) {
        std::sort(spans.begin(), spans.end(),
                  [](const RowSpan& p, const RowSpan& q) { return p.y != q.y ? p.y < q.y : p.x1 < q.x1; });
        size_t out = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            if (out > 0 && spans[out - 1].y == spans[i].y &&
                static_cast<int64_t>(spans[i].x1) <= static_cast<int64_t>(spans[out - 1].x2) + 1) {
                spans[out - 1].x2 = std::max(spans[out - 1].x2, spans[i].x2);
            } else {
                spans[out++] = spans[i];
            }
        }
        spans.resize(out);
        spans.shrink_to_fit();
    }
    // Pieces of 32 rows by 64 columns (by where a span starts); the spans of
    // a shape are one set of pixels, so their order does not matter.
    static void makePieces(Shape& shape) {
        auto key = [](const RowSpan& sp) { return std::pair<int32_t, int32_t>{sp.y >> 5, sp.x1 >> 6}; };
        std::stable_sort(shape.spans.begin(), shape.spans.end(),
                         [&](const RowSpan& p, const RowSpan& q) { return key(p) < key(q); });
        for (size_t i = 0; i < shape.spans.size();) {
            Piece pc{static_cast<uint32_t>(i), 0, shape.spans[i].x1, shape.spans[i].y, shape.spans[i].x2,
                     shape.spans[i].y};
            size_t j = i;
            for (; j < shape.spans.size() && key(shape.spans[j]) == key(shape.spans[i]); ++j) {
                pc.x1 = std::min(pc.x1, shape.spans[j].x1);
                pc.x2 = std::max(pc.x2, shape.spans[j].x2);
                pc.y1 = std::min(pc.y1, shape.spans[j].y);
                pc.y2 = std::max(pc.y2, shape.spans[j].y);
            }
            pc.end = static_cast<uint32_t>(j);
            shape.pieces.push_back(pc);
            i = j;
        }
        shape.pieces.shrink_to_fit();
    }
    static uint32_t bitsOf(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    }
    struct Key {
        int64_t radius, discRadius;
        uint32_t start, end;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(static_cast<uint64_t>(k.radius * 131 + k.discRadius) * 0x9E3779B97F4A7C15ull ^
                                         (static_cast<uint64_t>(k.start) << 32 | k.end));
        }
    };
    std::unordered_map<Key, std::unique_ptr<Shape>, KeyHash> ink_;
    std::unordered_set<Key, KeyHash> seen_;
    size_t bytes_ = 0;
};

ArcInk& arcInk() {
    thread_local ArcInk ink;
    return ink;
}

// Draws a thick arc from its kept ink when the disc centres are exact pixels
// (coordinates that single precision holds); false when the walk must be
// done step by step.
bool drawArcInk(DiscPen& pen, int64_t cx, int64_t cy, int64_t radius, int64_t discRadius, float start, float end) {
    constexpr int64_t kLimit = int64_t{1} << 23;
    if (!pen.stamped() || cx <= -kLimit || cx >= kLimit || cy <= -kLimit || cy >= kLimit) return false;
    const ArcInk::Shape* shape = arcInk().get(radius, discRadius, start, end);
    if (!shape) return false;
    const RowSpan* spans = shape->spans.data();
    for (const ArcInk::Piece& pc : shape->pieces) {
        if (pen.coveredPixels(cx + pc.x1, cy + pc.y1, cx + pc.x2, cy + pc.y2)) continue;
        for (uint32_t i = pc.begin; i < pc.end; ++i) pen.span(cy + spans[i].y, cx + spans[i].x1, cx + spans[i].x2);
    }
    return true;
}

// The next two angles of the walk from t, and whether t and both of them
// lie in one binary exponent range (of exponent `exponent`, as frexp gives).
struct TwoSteps {
    float t1, t2;
    bool oneRange;
    int exponent;
};
TwoSteps twoSteps(float t, float step) {
    TwoSteps s{t + step, 0.0f, false, 0};
    s.t2 = s.t1 + step;
    int e0 = 0, e2 = 0;
    std::frexp(t, &e0);
    std::frexp(s.t1, &s.exponent);
    std::frexp(s.t2, &e2);
    s.oneRange = e0 == s.exponent && s.exponent == e2;
    return s;
}

// Gives fn the run first + i delta, i < count, cut to the values not beyond
// end (first itself always), and sets `next` to the angle after its last.
// False when the walk ends there (the step is absorbed).
template <class Fn>
bool walkRun(float first, double delta, int64_t count, float end, float step, float& next, Fn&& fn) {
    const double tEnd = static_cast<double>(end);
    int64_t m = static_cast<int64_t>(std::min<double>(static_cast<double>(count), std::floor((tEnd - first) / delta) + 1));
    while (m > 1 && first + static_cast<double>(m - 1) * delta > tEnd) --m;
    while (m < count && first + static_cast<double>(m) * delta <= tEnd) ++m;
    count = std::max<int64_t>(m, 1);
    fn(static_cast<double>(first), delta, count);
    const float last = static_cast<float>(first + static_cast<double>(count - 1) * delta);
    next = last + step;
    return next > last;
}

// The angles of the walk `for (t = start; t <= end; t = t + step)` (step
// > 0, start >= 0, both ends finite), ending where a step no longer moves t,
// as runs: fn(first, delta, count) stands for the singles first + i delta,
// i < count, exactly the values the loop takes. Inside one binary exponent
// range the rounded step adds one fixed amount once a step has been taken
// there (a tie to even settles after one step), which makes the runs.
template <class Fn>
void arcAngleRuns(float start, float end, float step, Fn&& fn) {
    float t = start;
    while (t <= end) {
        const TwoSteps s = twoSteps(t, step);
        if (!(s.t1 > t)) {  // the step is absorbed: the walk ends at t
            fn(static_cast<double>(t), 0.0, int64_t{1});
            return;
        }
        fn(static_cast<double>(t), 0.0, int64_t{1});
        if (!(s.t1 <= end)) return;
        if (t > 0.0f && s.t2 > s.t1 && s.oneRange) {
            // t1, t1 + delta, ... while inside the range [2^(e - 1), 2^e);
            // counted in units of the range's last place.
            const double unit = std::ldexp(1.0, s.exponent - 24);
            const int64_t room = static_cast<int64_t>((std::ldexp(1.0, s.exponent) - s.t1) / unit);
            const int64_t d = static_cast<int64_t>((static_cast<double>(s.t2) - s.t1) / unit);
            if (!walkRun(s.t1, static_cast<double>(d) * unit, (room + d - 1) / d, end, step, t, fn)) return;
            continue;
        }
        t = s.t1;
    }
}

// The negative angles of the same walk (start < 0), by runs as in
// arcAngleRuns: here t climbs toward 0 and its binary exponent range shrinks
// on the way, so a run stays one last place inside its range, where a step
// is still rounded in that range's units. True with `t` at the first angle
// that is not negative (the walk goes on from there); false when the walk
// ended first.
template <class Fn>
bool negativeAngleRuns(float& t, float end, float step, Fn&& fn) {
    while (t < 0.0f) {
        if (!(t <= end)) return false;
        const TwoSteps s = twoSteps(t, step);
        if (!(s.t1 > t)) {  // the step is absorbed: the walk ends at t
            fn(static_cast<double>(t), 0.0, int64_t{1});
            return false;
        }
        fn(static_cast<double>(t), 0.0, int64_t{1});
        if (!(s.t1 <= end)) return false;
        if (s.t2 < 0.0f && s.t2 > s.t1 && s.oneRange) {
            // t1, t1 + delta, ... while at most -(2^(e - 1) + unit).
            const double unit = std::ldexp(1.0, s.exponent - 24);
            const double edge = -std::ldexp(1.0, s.exponent - 1) - unit;
            const double delta = static_cast<double>(static_cast<int64_t>((static_cast<double>(s.t2) - s.t1) / unit)) * unit;
            if (static_cast<double>(s.t1) <= edge) {
                int64_t n = static_cast<int64_t>(std::floor((edge - s.t1) / delta)) + 1;
                while (n > 1 && s.t1 + static_cast<double>(n - 1) * delta > edge) --n;
                while (s.t1 + static_cast<double>(n) * delta <= edge) ++n;
                if (!walkRun(s.t1, delta, n, end, step, t, fn)) return false;
                continue;
            }
        }
        t = s.t1;
    }
    return true;
}

// The points of the thick arc walk (as arcWalkPoints, relative to the
// centre, in walk order) by runs of equally spaced angles, in stretches of
// 256 and then 16 steps: `skip(x, y, m)` is asked first whether the points
// of a stretch, which all lie within m pixels of (x, y) in each coordinate
// (its arc length plus rounding), may be left out; `fn(x, y)` gets each
// point of the others.
//
// Inside a run the cosine and sine are carried from step to step by a
// rotation, taken afresh from the library at the start of every stretch of
// 16; a carried coordinate is trusted only when it lies clearly inside one
// rounding interval (its error is far below the margin used), else it is
// computed exactly as the walk computes it. False, with nothing done, for a
// walk not of this kind: a radius below 1 or beyond the kept range, a
// negative or unusual angle.
template <class Skip, class Fn>
bool carriedArcWalk(int64_t radius, float start, float end, Skip&& skip, Fn&& fn) {
    if (radius < 1 || radius > ArcInk::kMaxRadius || !std::isfinite(start) || !std::isfinite(end) ||
        !(start >= 0.0f))
        return false;
    const double rd = static_cast<double>(radius);
    const float step = static_cast<float>(1.0 / rd / 5.0);
    // Error allowed for a carried coordinate: 16 rotations add a few units
    // in the last place each.
    const double slack = rd * 1e-12 + 1e-9;
    // floor(v) for |v| well inside the int64 range.
    auto floorOf = [](double v) {
        const int64_t f = static_cast<int64_t>(v);
        return static_cast<double>(f) > v ? f - 1 : f;
    };
    auto exactX = [&](double t) { return floorOf(rd * std::cos(t) + 0.5); };
    auto exactY = [&](double t) { return floorOf(rd * std::sin(t) + 0.5); };
    // floor(v + 0.5) of a carried v when certain, else the exact value.
    auto rounded = [&](double v, auto exact) {
        const double w = v + 0.5;
        const int64_t f = floorOf(w);
        const double fd = static_cast<double>(f);
        return w - fd > slack && fd + 1.0 - w > slack ? f : exact();
    };
    auto skipped = [&](double c, double sn, double span) {
        return skip(floorOf(rd * c + 0.5), -floorOf(rd * sn + 0.5), static_cast<int64_t>(rd * span) + 3);
    };
    arcAngleRuns(start, end, step, [&](double first, double delta, int64_t count) {
        const double c1 = std::cos(delta), s1 = std::sin(delta);
        const double c256 = std::cos(256.0 * delta), s256 = std::sin(256.0 * delta);
        // cos and sin at the start of the current stretch of 256, carried.
        double cc = std::cos(first), ss = std::sin(first);
        for (int64_t i = 0; i < count; i += 256) {
            const int64_t j = std::min(count, i + 256);
            if (i > 0) {
                // Taken afresh now and then, so the carried error stays tiny.
                if ((i & 4095) == 0) {
                    const double t = first + static_cast<double>(i) * delta;
                    cc = std::cos(t);
                    ss = std::sin(t);
                } else {
                    const double c = cc * c256 - ss * s256;
                    ss = ss * c256 + cc * s256;
                    cc = c;
                }
            }
            if (j - i > 16 && skipped(cc, ss, static_cast<double>(j - 1 - i) * delta)) continue;
            for (int64_t k = i; k < j; k += 16) {
                const int64_t l = std::min(j, k + 16);
                const double t0 = first + static_cast<double>(k) * delta;
                double c = std::cos(t0), sn = std::sin(t0);
                if (skipped(c, sn, static_cast<double>(l - 1 - k) * delta)) continue;
                for (int64_t q = k; q < l; ++q) {
                    const double t = first + static_cast<double>(q) * delta;
                    // At q == k, c and sn are the library's own values.
                    const int64_t x = q == k ? floorOf(rd * c + 0.5) : rounded(rd * c, [&] { return exactX(t); });
                    const int64_t y = q == k ? floorOf(rd * sn + 0.5) : rounded(rd * sn, [&] { return exactY(t); });
                    fn(x, -y);
                    const double cn = c * c1 - sn * s1;
                    sn = sn * c1 + c * s1;
                    c = cn;
                }
            }
        }
    });
    return true;
}

// The thick arc walk of a pen with a cover: the same discs as thickArcWalk
// in the same order, leaving out the stretches whose discs can only set
// what the cover knows. False when the walk is not of this kind (no cover,
// a centre that single precision does not hold, or as carriedArcWalk).
bool coveredArcWalk(DiscPen& pen, int64_t cx, int64_t cy, int64_t radius, float start, float end) {
    constexpr int64_t kLimit = int64_t{1} << 23;
    if (!pen.hasCover() || !pen.stamped() || cx <= -kLimit || cx >= kLimit || cy <= -kLimit || cy >= kLimit)
        return false;
    return carriedArcWalk(
        radius, start, end,
        [&](int64_t x, int64_t y, int64_t m) {
            return pen.coveredCentres(cx + x - m, cy + y - m, cx + x + m, cy + y + m);
        },
        [&](int64_t x, int64_t y) { pen.discAtPixel(cx + x, cy + y); });
}

// Thick circle and arc: t runs from start to end by 1 / R / 5, the way a
// counting loop does (upward while t <= end for a positive step, downward
// while t >= end for a negative one). From R of about 800,000 on the single
// precision t stops growing (t + step == t) and the walk ends there.
void thickArcWalk(DiscPen& pen, int64_t cx, int64_t cy, int64_t radius, float start, float end) {
    if (!pen.usable()) return;
    const double rd = static_cast<double>(radius);
    const float step = radius == 0 ? std::numeric_limits<float>::infinity()
                                   : static_cast<float>(1.0 / rd / 5.0);
    // A bound on how far the point moves per step: t moves by at most twice
    // the step once rounded (else it would stand still), the rounding of the
    // point adds at most one pixel in total.
    const double movePerStep = std::fabs(rd) * 3.0 * std::fabs(static_cast<double>(step));
    // The point at t: a disc when it lies within reach of the target, else
    // the number of following steps that cannot bring it back (0 when that
    // is not known).
    auto visit = [&](double td) -> int64_t {
        const int64_t px = cx + static_cast<int64_t>(std::floor(rd * std::cos(td) + 0.5));
        const int64_t py = cy - static_cast<int64_t>(std::floor(rd * std::sin(td) + 0.5));
        const int64_t d = pen.distanceOutside(px, py);
        if (d == 0) {
            pen.disc(px, py);
        } else if (d > 3 && std::isfinite(movePerStep) && movePerStep > 0) {
            const double k = (static_cast<double>(d) - 3.0) / movePerStep;
            return k > 1e15 ? static_cast<int64_t>(1e15) : static_cast<int64_t>(k);
        }
        return 0;
    };
    if (step > 0 && std::isfinite(step) && std::isfinite(end) && std::isfinite(start)) {
        // The walk's angles by runs of equal spacing, so that the steps left
        // out far from the target are passed over at once: a huge circle
        // crossing a corner of the image costs its steps near the image.
        int64_t skip = 0;  // steps still to be left out, carried into the next run
        auto run = [&](double first, double delta, int64_t count) {
            if (skip >= count) {
                skip -= count;
                return;
            }
            for (int64_t i = skip; i < count; ++i) {
                i += visit(first + static_cast<double>(i) * delta);
                if (i >= count) {
                    skip = i - count + 1;
                    return;
                }
            }
            skip = 0;
        };
        // A damaged file's arc may start at a negative angle.
        float from = start;
        if (from < 0.0f && !negativeAngleRuns(from, end, step, run)) return;
        arcAngleRuns(from, end, step, run);
        return;
    }
    const bool upward = step >= 0;
    float t = start;
    int64_t skip = 0;
    for (;;) {
        if (upward ? !(t <= end) : !(t >= end)) break;
        if (skip > 0)
            --skip;
        else
            skip = visit(static_cast<double>(t));
        const float next = t + step;
        if (next == t) break;
        t = next;
    }
}

int64_t floorToInt64(double v) {
    if (!(v > -9.0e18)) return std::numeric_limits<int64_t>::min() / 2;
    if (!(v < 9.0e18)) return std::numeric_limits<int64_t>::max() / 2;
    return static_cast<int64_t>(std::floor(v));
}

}  // namespace

RenderView renderView(const Editor& editor) {
    return {editor.zoom, editor.lineWidth, editor.viewX, editor.viewY};
}

std::string partNotFoundMessage(const std::string& handle) {
    return "Library part " + handle + " was not found! ";
}

int64_t lineDiscRadius(int32_t zoom, float lineWidth) {
    return floorToInt64(static_cast<double>(zoom) / 2.0 * static_cast<double>(lineWidth));
}
int64_t busDiscRadius(int32_t zoom, float lineWidth) {
    return floorToInt64(3.0 * static_cast<double>(zoom) / 2.0 * static_cast<double>(lineWidth));
}
int64_t junctionRadius(int32_t zoom) { return 3 * static_cast<int64_t>(zoom); }

void drawThickLine(const Target& target, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t ox, int64_t oy,
                   int64_t r, int colour, bool dashed, int32_t zoom, InkCover* cover) {
    DiscPen pen(target, r, colour);
    pen.useCover(cover);
    if (!pen.usable()) return;
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const Band bandX = walkBand(pen.width(), r), bandY = walkBand(pen.height(), r);
    auto on = [&](int64_t k) { return !dashed || dashOn(k, zoom); };

    if (dx == 0 && dy == 0) {
        if (on(0)) pen.disc(x1 + ox, y1 + oy);
    } else if (dx == 0) {
        if (!pen.touches(toInt(toReal(x1 + ox)), 0)) return;  // the whole column lies beside the target
        if (pixelExact(pen, x1 + ox)) {
            straightRuns(y1, y2, oy, bandY, dashed, on, [&](int64_t a, int64_t b) { pen.discColumn(x1 + ox, a, b); });
            return;
        }
        walkAxis(y1, y2, oy, bandY, [&](int64_t y) {
            if (on(y - y1)) pen.disc(x1 + ox, y + oy);
        });
    } else if (dy == 0) {
        if (!pen.touches(0, toInt(toReal(y1 + oy)))) return;  // the whole row lies above or below
        if (pixelExact(pen, y1 + oy)) {
            straightRuns(x1, x2, ox, bandX, dashed, on, [&](int64_t a, int64_t b) { pen.discRow(a, b, y1 + oy); });
            return;
        }
        walkAxis(x1, x2, ox, bandX, [&](int64_t x) {
            if (on(x - x1)) pen.disc(x + ox, y1 + oy);
        });
    } else if ((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy)) {
        const float slope = static_cast<float>(static_cast<double>(dy) / static_cast<double>(dx));
        const double base = static_cast<double>(y1 + oy);
        // Within the band the walked coordinate is a pixel as it stands.
        if (pixelExact(pen, 0)) {
            auto centre = [&](int64_t x) {
                const float y = static_cast<float>(base + static_cast<double>(x - x1) * static_cast<double>(slope));
                return Point64{x + ox, DiscPen::pixelOf(y)};
            };
            walkAxisCovered(pen, x1, x2, ox, bandX, centre, [&](int64_t x) {
                if (!on(x - x1)) return;
                const Point64 c = centre(x);
                pen.discAtPixel(c.x, c.y);
            });
            return;
        }
        walkAxis(x1, x2, ox, bandX, [&](int64_t x) {
            if (!on(x - x1)) return;
            const float y = static_cast<float>(base + static_cast<double>(x - x1) * static_cast<double>(slope));
            pen.disc(x + ox, y);
        });
    } else {
        const float slope = static_cast<float>(static_cast<double>(dx) / static_cast<double>(dy));
        const double base = static_cast<double>(x1 + ox);
        if (pixelExact(pen, 0)) {
            auto centre = [&](int64_t y) {
                const float x = static_cast<float>(base + static_cast<double>(y - y1) * static_cast<double>(slope));
                return Point64{DiscPen::pixelOf(x), y + oy};
            };
            walkAxisCovered(pen, y1, y2, oy, bandY, centre, [&](int64_t y) {
                if (!on(y - y1)) return;
                const Point64 c = centre(y);
                pen.discAtPixel(c.x, c.y);
            });
            return;
        }
        walkAxis(y1, y2, oy, bandY, [&](int64_t y) {
            if (!on(y - y1)) return;
            const float x = static_cast<float>(base + static_cast<double>(y - y1) * static_cast<double>(slope));
            pen.disc(x, y + oy);
        });
    }
}

void drawThickArc(const Target& target, int64_t cx, int64_t cy, int64_t radius, float start, float end,
                  int64_t r, int colour, InkCover* cover) {
    if (end < start) end = end + kTwoPi;
    // Only a damaged file holds an arc of more than one turn. Its later
    // turns lay discs next to those of the first ones, and a span like
    // 0 to 1e30 would take some 2^24 steps at any radius; two turns are
    // drawn at most.
    if (end - start > 2.0f * kTwoPi) end = start + 2.0f * kTwoPi;
    DiscPen pen(target, r, colour);
    pen.useCover(cover);
    if (!pen.usable() || drawArcInk(pen, cx, cy, radius, r, start, end) ||
        coveredArcWalk(pen, cx, cy, radius, start, end))
        return;
    thickArcWalk(pen, cx, cy, radius, start, end);
}

void drawThickCircle(const Target& target, int64_t cx, int64_t cy, int64_t radius, int64_t r, int colour,
                     InkCover* cover) {
    DiscPen pen(target, r, colour);
    pen.useCover(cover);
    if (!pen.usable() || drawArcInk(pen, cx, cy, radius, r, 0.0f, kTwoPi) ||
        coveredArcWalk(pen, cx, cy, radius, 0.0f, kTwoPi))
        return;
    thickArcWalk(pen, cx, cy, radius, 0.0f, kTwoPi);
}

namespace {

// True when everything drawn within `margin` pixels of the box spanned by
// the two points lies outside the image, so the element can be skipped
// before any walk. Coordinates are passed to the primitives in single
// precision, whose rounding the slack covers; a box beyond 2^40, or a margin
// that is not a sane number, is never skipped (the walks clip it).
bool misses(const Image& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t margin) {
    constexpr int64_t kBig = int64_t{1} << 40;
    auto mag = [](int64_t v) { return v < 0 ? -v : v; };
    const int64_t extent = std::max(std::max(mag(x1), mag(x2)), std::max(mag(y1), mag(y2)));
    if (extent >= kBig || margin < 0 || margin >= kBig) return false;
    const int64_t m = margin + (extent >> 22) + 2;
    return std::max(x1, x2) + m < 0 || std::min(x1, x2) - m >= image.width || std::max(y1, y2) + m < 0 ||
           std::min(y1, y2) - m >= image.height;
}

using Kind = ElementKind;

// The text origin of a text element in unzoomed units: the inset of a
// small text is added after the orientation, so a part's texts move with it
// but are never turned or mirrored.
Point64 textOriginOf(const Element& e, const Placement& pl) {
    int64_t ax = e.x1, ay = e.y1;
    if (pl.part) {
        ax = orientX(e.x1, e.y1, pl.orientation, pl.width, pl.height);
        ay = orientY(e.x1, e.y1, pl.orientation, pl.width, pl.height);
    }
    return textOrigin(e.kind, ax, ay);
}

// A box around everything an element can set: the points (x1, y1), (x2, y2)
// and a margin of pixels around them, in target pixels.
struct Box {
    int64_t x1, y1, x2, y2, margin;
};

// The box of an element as drawn with a placement; false when it has none
// that is known (a fill reaches wherever the ink lets it).
bool elementBox(const Element& e, const Placement& pl, const RenderView& view, const RenderEnv& env, int colour,
                Box& box) {
    const int32_t zoom = view.zoom;
    const ElementKind kind = e.kind;
    const ElementKind k = kind;
    if (kind == Kind::Line || kind == Kind::Dashed || kind == Kind::Bus) {
        const bool bus = kind == Kind::Bus;
        const Point64 p1 = pl.mapped(e.x1, e.y1), p2 = pl.mapped(e.x2, e.y2);
        const int64_t margin = zoom == 1 && !bus ? 1
                               : bus             ? busDiscRadius(zoom, view.lineWidth) + 1
                                                 : lineDiscRadius(zoom, view.lineWidth) + 1;
        box = {p1.x, p1.y, p2.x, p2.y, margin};
        return true;
    }
    if (kind == Kind::Arc || kind == Kind::Circle) {
        // Every point of the walk (and the radius lines of negative angles)
        // lies within the radius of the centre.
        const Point64 m = pl.mapped(e.x1, e.y1);
        const int64_t R = static_cast<int64_t>(e.param) * (zoom == 1 ? 1 : zoom);
        box = {m.x, m.y, m.x, m.y, (R < 0 ? -R : R) + (zoom == 1 ? 1 : lineDiscRadius(zoom, view.lineWidth) + 1)};
        return true;
    }
    if (kind == Kind::Junction) {
        const Point64 m = pl.mapped(e.x1, e.y1);
        box = {m.x, m.y, m.x, m.y, junctionRadius(zoom) + 1};
        return true;
    }
    if (kind == Kind::Text || kind == Kind::LargeText) {
        const Image* font = env.fonts ? selectFont(*env.fonts, k, zoom, colour) : nullptr;
        if (!font) return false;
        const Point64 o = textOriginOf(e, pl);
        const int64_t tx = o.x * zoom + pl.ox, ty = o.y * zoom + pl.oy;
        // A glyph is at most 255 pixels wide; a byte outside the font moves
        // the pen by at most the font's height.
        const FontRuns* runs = selectFontRuns(*env.fonts, k, zoom, colour);
        const int64_t perByte = runs ? runs->maxAdvance() : std::max<int64_t>(255, font->height);
        const int64_t length = static_cast<int64_t>(std::min<size_t>(e.text.size(), size_t{1} << 20));
        box = {tx, ty, tx + length * perByte, ty + font->height, 1};
        return true;
    }
    if (kind == Kind::Fill) return false;
    box = {0, 0, 0, 0, -1};  // draws nothing
    return true;
}

bool misses(const Image& image, const Box& b) {
    if (b.margin < 0) return true;
    return misses(image, b.x1, b.y1, b.x2, b.y2, b.margin);
}

// True when the cover knows every pixel of the box, with the same slack as
// misses (boxes of huge coordinates are never known).
bool knownBox(const InkCover& cover, const Box& b) {
    if (b.margin < 0) return true;
    constexpr int64_t kBig = int64_t{1} << 40;
    auto mag = [](int64_t v) { return v < 0 ? -v : v; };
    const int64_t extent = std::max(std::max(mag(b.x1), mag(b.x2)), std::max(mag(b.y1), mag(b.y2)));
    if (extent >= kBig || b.margin >= kBig) return false;
    const int64_t m = b.margin + (extent >> 22) + 2;
    return cover.covered(std::min(b.x1, b.x2) - m, std::min(b.y1, b.y2) - m, std::max(b.x1, b.x2) + m,
                         std::max(b.y1, b.y2) + m);
}

// With a cover (of the target, in ink, while only ink is drawn), what the
// cover knows is left out: the whole element when its box is known, else the
// stretches of thick walks that are.
void drawElement(const Element& e, const Placement& pl, const RenderView& view, const RenderEnv& env, int colour,
                 const Target& target, InkCover* cover = nullptr) {
    const Image* image = target.image();
    if (!image) return;
    if (cover && (&cover->image() != image || cover->colour() != colour)) cover = nullptr;
    if (Box box; elementBox(e, pl, view, env, colour, box)) {
        if (misses(*image, box)) return;
        if (cover && knownBox(*cover, box)) return;
    }
    const int32_t zoom = view.zoom;
    const ElementKind kind = e.kind;
    const ElementKind k = kind;
    if (kind == Kind::Line || kind == Kind::Dashed || kind == Kind::Bus) {
        const bool bus = kind == Kind::Bus;
        if (zoom == 1 && !bus) {
            const Point64 p1 = pl.mapped(e.x1, e.y1), p2 = pl.mapped(e.x2, e.y2);
            drawLine(target, toReal(p1.x), toReal(p1.y), toReal(p2.x), toReal(p2.y), colour,
                     kind == Kind::Dashed ? kDashed : kSolid);
            return;
        }
        const Point64 z1 = pl.zoomed(e.x1, e.y1), z2 = pl.zoomed(e.x2, e.y2);
        const int64_t r = bus ? busDiscRadius(zoom, view.lineWidth) : lineDiscRadius(zoom, view.lineWidth);
        drawThickLine(target, z1.x, z1.y, z2.x, z2.y, pl.ox, pl.oy, r, colour, kind == Kind::Dashed, zoom, cover);
    } else if (kind == Kind::Arc || kind == Kind::Circle) {
        float s = 0.0f, en = kFullCircleEnd;
        if (kind == Kind::Arc) {
            if (pl.part) {
                const ArcAngles a = orientArc(e.angle1, e.angle2, pl.orientation);
                s = a.start;
                en = a.end;
            } else {
                s = e.angle1;
                en = e.angle2;
            }
        }
        const Point64 m = pl.mapped(e.x1, e.y1);
        if (zoom == 1) {
            drawCircle(target, toReal(m.x), toReal(m.y), static_cast<float>(e.param), colour, s, en, false);
            return;
        }
        const int64_t radius = static_cast<int64_t>(e.param) * zoom;
        const int64_t r = lineDiscRadius(zoom, view.lineWidth);
        if (kind == Kind::Arc) drawThickArc(target, m.x, m.y, radius, s, en, r, colour, cover);
        else drawThickCircle(target, m.x, m.y, radius, r, colour, cover);
    } else if (kind == Kind::Junction) {
        const Point64 m = pl.mapped(e.x1, e.y1);
        drawCircle(target, toReal(m.x), toReal(m.y), static_cast<float>(junctionRadius(zoom)), colour, 0.0f,
                   kFullCircleEnd, true);
    } else if (kind == Kind::Fill) {
        const Point64 p = pl.mapped(e.x1, e.y1);
        floodFill(target, toReal(p.x), toReal(p.y), colour, colour);
    } else if (kind == Kind::Text || kind == Kind::LargeText) {
        if (!env.fonts) return;
        const Image* font = selectFont(*env.fonts, k, zoom, colour);
        if (!font) return;
        const Point64 o = textOriginOf(e, pl);
        const int64_t tx = o.x * zoom + pl.ox, ty = o.y * zoom + pl.oy;
        const FontRuns* runs = selectFontRuns(*env.fonts, k, zoom, colour);
        if (runs && &runs->font() == font) drawText(target, toReal(tx), toReal(ty), e.text, *runs);
        else drawText(target, toReal(tx), toReal(ty), e.text, *font);
    }
}

Placement schematicPlacement(const RenderView& view) {
    Placement pl;
    pl.ox = -static_cast<int64_t>(view.viewX);
    pl.oy = -static_cast<int64_t>(view.viewY);
    pl.zoom = view.zoom;
    return pl;
}

Placement partPlacement(const LibraryPart& part, const RenderView& view, int64_t ox, int64_t oy, int orientation) {
    Placement pl;
    pl.ox = ox;
    pl.oy = oy;
    pl.zoom = view.zoom;
    pl.part = true;
    pl.orientation = orientation;
    pl.width = part.width;
    pl.height = part.height;
    return pl;
}

// The library's parts by upper-cased handle, the lowest index for each (as
// findPart answers), made at the first placed part of a drawing.
class PartFinder {
public:
    explicit PartFinder(const Library& library) : library_(library) {}
    int find(const std::string& handle) {
        if (!built_) {
            built_ = true;
            for (int i = 1; i <= library_.upperBound(); ++i)
                if (!library_[i].removed()) byHandle_.emplace(upperCase(library_[i].handle), i);
        }
        const auto it = byHandle_.find(upperCase(handle));
        return it == byHandle_.end() ? 0 : it->second;
    }

    // True when everything part `part` draws in ink, turned by
    // `orientation` and offset by (ox, oy), lies outside the image. Its box
    // is made once per part and orientation for the drawing.
    bool misses(const Scene& scene, const RenderEnv& env, int part, int orientation, int64_t ox, int64_t oy,
                const Image& image) {
        auto [it, fresh] = boxes_.try_emplace({part, orientation});
        PartBox& pb = it->second;
        if (fresh) {
            const LibraryPart& p = scene.library[part];
            const Placement pl = partPlacement(p, scene.view, 0, 0, orientation);
            pb.known = true;
            pb.empty = true;
            for (int j = 1; j <= p.elements.upperBound() && pb.known; ++j) {
                Box b;
                if (!elementBox(p.elements[j], pl, scene.view, env, kInk, b)) {
                    pb.known = false;
                    break;
                }
                if (b.margin < 0) continue;
                constexpr int64_t kBig = int64_t{1} << 40;
                if (std::max({std::abs(b.x1), std::abs(b.x2), std::abs(b.y1), std::abs(b.y2), b.margin}) >= kBig) {
                    pb.known = false;
                    break;
                }
                const Box grown{std::min(b.x1, b.x2) - b.margin, std::min(b.y1, b.y2) - b.margin,
                                std::max(b.x1, b.x2) + b.margin, std::max(b.y1, b.y2) + b.margin, 0};
                if (pb.empty) pb.box = grown;
                pb.box.x1 = std::min(pb.box.x1, grown.x1);
                pb.box.y1 = std::min(pb.box.y1, grown.y1);
                pb.box.x2 = std::max(pb.box.x2, grown.x2);
                pb.box.y2 = std::max(pb.box.y2, grown.y2);
                pb.empty = false;
            }
        }
        if (!pb.known) return false;
        if (pb.empty) return true;
        return skorvin::misses(image, Box{pb.box.x1 + ox, pb.box.y1 + oy, pb.box.x2 + ox, pb.box.y2 + oy, 0});
    }

private:
    struct PartBox {
        bool known = false, empty = true;
        Box box{};
    };
    struct KeyHash {
        size_t operator()(const std::pair<int, int>& k) const {
            return std::hash<int64_t>()(static_cast<int64_t>(k.first) << 8 ^ k.second);
        }
    };
    std::unordered_map<std::pair<int, int>, PartBox, KeyHash> boxes_;
    const Library& library_;
    bool built_ = false;
    std::unordered_map<std::string, int> byHandle_;
};

}  // namespace

void drawSchematic(const Scene& scene, const RenderEnv& env, const Target& target) {
    if (env.window) env.window->clearScreen();
    const RenderView& v = scene.view;
    PartFinder parts(scene.library);
    for (int i = 1; i <= scene.schematic.upperBound(); ++i) {
        const Element& e = scene.schematic[i];
        if (e.kind != ElementKind::Part) {
            drawSchematicElement(scene, env, i, kInk, target);
            continue;
        }
        const int part = parts.find(e.text);
        if (part == 0) {
            if (env.report) env.report(partNotFoundMessage(e.text));
            continue;
        }
        const int64_t ox = (static_cast<int64_t>(e.x1) - v.viewX) * v.zoom;
        const int64_t oy = (static_cast<int64_t>(e.y1) - v.viewY) * v.zoom;
        if (const Image* image = target.image(); image && parts.misses(scene, env, part, e.param, ox, oy, *image))
            continue;
        drawPart(scene, env, part, ox, oy, e.param, kInk, target);
    }
}

void RowGate::publish(int64_t rows) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (rows <= final_) return;
        final_ = rows;
    }
    changed_.notify_all();
}

int64_t RowGate::waitFor(int64_t rows) const {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return final_ >= rows; });
    return final_;
}

namespace {

// One element of a drawing with where it lands: an element of the
// Schematic, or of a placed part.
struct Placed {
    const Element* element;
    Placement placement;
    int64_t top;  // no pixel above this row is set
    Box box;      // everything it sets, when boxKnown
    bool boxKnown;
};

// About how many pixels an element sets, from its box: a band of a few
// pixels along the longer side of the box, cut to the image (a guess, only
// to plan the order).
int64_t inkEstimate(const Placed& it, const Image& image) {
    if (!it.boxKnown || it.box.margin < 0) return 0;
    const Box& b = it.box;
    constexpr int64_t kCap = int64_t{1} << 40;
    auto extent = [&](int64_t lo, int64_t hi, int64_t size) {
        const int64_t e = std::min(hi - lo, kCap) + 2 * std::min(b.margin, kCap);
        return std::min(e, size);
    };
    const int64_t w = extent(std::min(b.x1, b.x2), std::max(b.x1, b.x2), image.width);
    const int64_t h = extent(std::min(b.y1, b.y2), std::max(b.y1, b.y2), image.height);
    return std::max(w, h) * 8;
}

// The first row a box can reach, or INT64_MIN when unknown.
int64_t boxTop(bool known, const Box& b) {
    if (!known) return INT64_MIN;
    if (b.margin < 0) return INT64_MAX;  // draws nothing
    constexpr int64_t kBig = int64_t{1} << 40;
    auto mag = [](int64_t v) { return v < 0 ? -v : v; };
    const int64_t extent = std::max(std::max(mag(b.x1), mag(b.x2)), std::max(mag(b.y1), mag(b.y2)));
    if (extent >= kBig || b.margin >= kBig) return INT64_MIN;
    return std::min(b.y1, b.y2) - b.margin - (extent >> 22) - 2;
}

}  // namespace

void drawSchematicByRows(const Scene& scene, const RenderEnv& env, Image& image, RowGate& gate) {
    if (env.window) env.window->clearScreen();
    const RenderView& v = scene.view;
    const Target target(image);
    // Every element to draw, in index order, placed parts opened up.
    std::vector<Placed> items;
    items.reserve(static_cast<size_t>(std::max(0, scene.schematic.upperBound())));
    PartFinder parts(scene.library);
    const Placement sheet = schematicPlacement(v);
    for (int i = 1; i <= scene.schematic.upperBound(); ++i) {
        const Element& e = scene.schematic[i];
        if (e.kind != ElementKind::Part) {
            items.push_back({&e, sheet, 0, {}, false});
            continue;
        }
        const int part = parts.find(e.text);
        if (part == 0) {
            if (env.report) env.report(partNotFoundMessage(e.text));
            continue;
        }
        const LibraryPart& p = scene.library[part];
        const int64_t ox = (static_cast<int64_t>(e.x1) - v.viewX) * v.zoom;
        const int64_t oy = (static_cast<int64_t>(e.y1) - v.viewY) * v.zoom;
        const Placement pl = partPlacement(p, v, ox, oy, e.param);
        for (int j = 1; j <= p.elements.upperBound(); ++j) items.push_back({&p.elements[j], pl, 0, {}, false});
    }
    // Up to the last fill or element of unknown extent, index order; after
    // it, texts only in fonts of ink keep the rest free of order.
    size_t ordered = 0;
    bool inkOnly = true;
    for (size_t n = 0; n < items.size(); ++n) {
        Placed& it = items[n];
        it.boxKnown = elementBox(*it.element, it.placement, v, env, kInk, it.box);
        it.top = boxTop(it.boxKnown, it.box);
        const Kind kind = it.element->kind;
        if (kind == Kind::Fill || it.top == INT64_MIN) ordered = n + 1;
        if ((kind == Kind::Text || kind == Kind::LargeText) && env.fonts) {
            const FontRuns* runs = selectFontRuns(*env.fonts, it.element->kind, v.zoom, kInk);
            const Image* font = selectFont(*env.fonts, it.element->kind, v.zoom, kInk);
            if (font && (!runs || &runs->font() != font || !runs->onlyValue(static_cast<uint8_t>(kInk))))
                inkOnly = false;
        }
    }
    if (!inkOnly) ordered = items.size();
    for (size_t n = 0; n < ordered; ++n)
        drawElement(*items[n].element, items[n].placement, v, env, kInk, target);
    // From here on only ink is set, so whatever is already ink may be left out.
    InkCover cover(image, static_cast<uint8_t>(kInk));
    // The rest by top, ties in index order (sorted as small keys, so that
    // the items themselves stay where they are).
    //
    // A drawing whose ink is many times the image (a huge schematic) turns
    // the image to ink long before its end, and then the cover leaves out
    // almost everything. Drawn by top, its first rows are reached only by
    // the few elements above them, so the rows below keep unknown for long;
    // drawn in index order, the elements spread over the whole image. So
    // the first elements, until their ink would cover the image a few times
    // over, are drawn in index order, before any row is published.
    const int64_t area = static_cast<int64_t>(image.width) * image.height;
    size_t spread = ordered;
    if (items.size() - ordered > 256) {
        int64_t ink = 0;
        for (size_t n = ordered; n < items.size(); ++n) ink += inkEstimate(items[n], image);
        if (ink >= 24 * area) {
            for (int64_t total = 0; spread < items.size() && total < 6 * area; ++spread)
                total += inkEstimate(items[spread], image);
        }
    }
    for (size_t n = ordered; n < spread; ++n) {
        const Placed& it = items[n];
        if (it.boxKnown && knownBox(cover, it.box)) continue;
        drawElement(*it.element, it.placement, v, env, kInk, target, &cover);
    }
    cover.lookEverywhere();
    std::vector<std::pair<int64_t, size_t>> order;
    order.reserve(items.size() - spread);
    for (size_t n = spread; n < items.size(); ++n) order.emplace_back(items[n].top, n);
    std::sort(order.begin(), order.end());
    const int64_t height = image.height;
    int64_t published = 0;
    // The cover learns from the thick walks' spans as they are drawn; what
    // other primitives draw (one-pixel lines and arcs, texts, junctions) it
    // reads now and then, after as many elements as make the reading cheap
    // beside them.
    const int64_t drawsBetweenLooks = std::max<int64_t>(1000, static_cast<int64_t>(image.width) * image.height / 500);
    int64_t drawsSinceLook = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const auto [top, n] = order[k];
        // The items are read out of their order: ask for those a little
        // ahead early, as most are only looked at and left out.
        if (k + 16 < order.size()) __builtin_prefetch(&items[order[k + 16].second]);
        // Rows above this element's top are final: nothing left reaches them.
        const int64_t final = std::clamp<int64_t>(top, 0, height);
        if (final >= published + 64) {
            gate.publish(final);
            published = final;
        }
        const Placed& it = items[n];
        // Known to be ink already: the element itself need not be read.
        if (it.boxKnown && knownBox(cover, it.box)) continue;
        drawElement(*it.element, it.placement, v, env, kInk, target, &cover);
        if (++drawsSinceLook == drawsBetweenLooks) {
            cover.lookEverywhere();
            drawsSinceLook = 0;
        }
    }
    gate.publish(height);
}

void drawSchematic(const Editor& editor, const RenderEnv& env, const Target& target) {
    drawSchematic(sceneOf(editor), env, target);
}

void drawSchematicElement(const Scene& scene, const RenderEnv& env, int index, int colour, const Target& target) {
    if (index < 1 || index > scene.schematic.upperBound()) return;
    drawElement(scene.schematic[index], schematicPlacement(scene.view), scene.view, env, colour, target);
}

void drawSchematicElement(const Editor& editor, const RenderEnv& env, int index, int colour,
                          const Target& target) {
    drawSchematicElement(sceneOf(editor), env, index, colour, target);
}

int drawPart(const Scene& scene, const RenderEnv& env, int part, int64_t offsetX, int64_t offsetY, int orientation,
             int colour, const Target& target) {
    if (part < 1 || part > scene.library.upperBound()) return 0;
    const LibraryPart& p = scene.library[part];
    const Placement pl = partPlacement(p, scene.view, offsetX, offsetY, orientation);
    for (int j = 1; j <= p.elements.upperBound(); ++j) drawElement(p.elements[j], pl, scene.view, env, colour, target);
    return p.elements.upperBound();
}

int drawPart(const Editor& editor, const RenderEnv& env, int part, int64_t offsetX, int64_t offsetY,
             int orientation, int colour, const Target& target) {
    return drawPart(sceneOf(editor), env, part, offsetX, offsetY, orientation, colour, target);
}

void drawPartElement(const Scene& scene, const RenderEnv& env, int part, int element, int64_t offsetX,
                     int64_t offsetY, int orientation, int colour, const Target& target) {
    if (part < 1 || part > scene.library.upperBound()) return;
    const LibraryPart& p = scene.library[part];
    if (element < 1 || element > p.elements.upperBound()) return;
    drawElement(p.elements[element], partPlacement(p, scene.view, offsetX, offsetY, orientation), scene.view, env,
                colour, target);
}

void drawPartElement(const Editor& editor, const RenderEnv& env, int part, int element, int64_t offsetX,
                     int64_t offsetY, int orientation, int colour, const Target& target) {
    drawPartElement(sceneOf(editor), env, part, element, offsetX, offsetY, orientation, colour, target);
}

}  // namespace skorvin
