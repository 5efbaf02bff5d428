// The thick pen's stamps and chains, and the walks of thick lines.
#include "render/thick_pen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/drawing.h"
#include "render/render.h"

namespace skorvin {

namespace {

// The stamp of radius a, by the filled circle primitive's walk.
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

}  // namespace

// The stamps of every radius 1..kMaxStampRadius, made once.
const Stamp& stampFor(int64_t radius) {
    static const std::array<Stamp, kMaxStampRadius + 1> stamps = [] {
        std::array<Stamp, kMaxStampRadius + 1> all{};
        for (int64_t a = 1; a <= kMaxStampRadius; ++a) all[static_cast<size_t>(a)] = makeStamp(a);
        return all;
    }();
    return stamps[static_cast<size_t>(radius)];
}

void DiscPen::flushChain() {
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

namespace {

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

// Narrows the positions lo..hi of a walk whose disc centre `centre(p)` moves
// monotonically in both coordinates to those whose disc may touch the target
// (a band of rows or columns crossed by a long line walks only its part);
// false when none may. The discs left out could not set a pixel.
template <class Centre>
bool touchingStretch(const DiscPen& pen, int64_t& lo, int64_t& hi, Centre&& centre) {
    const int64_t m = pen.radius() + 1;
    // The first position from lo on where `ok` holds, for `ok` false then
    // true along the walk (hi + 1 when it never holds).
    auto firstWhere = [&](auto ok) {
        int64_t l = lo, h = hi + 1;
        while (l < h) {
            const int64_t mid = l + (h - l) / 2;
            if (ok(centre(mid))) h = mid;
            else l = mid + 1;
        }
        return l;
    };
    const Point64 p = centre(lo), q = centre(hi);
    // Each side of the band is a half-line of positions.
    auto narrow = [&](int64_t c0, int64_t c1, int64_t size, auto coordinate) {
        if (lo > hi) return;
        const int64_t low = -m, high = size + m - 1;  // the centres that may touch
        if (c0 <= c1) {
            lo = firstWhere([&](Point64 c) { return coordinate(c) >= low; });
            hi = firstWhere([&](Point64 c) { return coordinate(c) > high; }) - 1;
        } else {
            lo = firstWhere([&](Point64 c) { return coordinate(c) <= high; });
            hi = firstWhere([&](Point64 c) { return coordinate(c) < low; }) - 1;
        }
    };
    narrow(p.x, q.x, pen.width(), [](Point64 c) { return c.x; });
    const Point64 p2 = lo <= hi ? centre(lo) : p, q2 = lo <= hi ? centre(hi) : q;
    narrow(p2.y, q2.y, pen.height(), [](Point64 c) { return c.y; });
    return lo <= hi;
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
    int64_t lo = std::max(std::min(a, b), band.lo - offset);
    int64_t hi = std::min(std::max(a, b), band.hi - offset);
    if (lo > hi || !touchingStretch(pen, lo, hi, centre)) return;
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

}  // namespace

void drawThickLine(const Target& target, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t ox, int64_t oy,
                   int64_t r, int colour, bool dashed, int32_t zoom, InkCover* cover, int64_t shiftX,
                   int64_t shiftY) {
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
        // The centres are rounded where the drawing has them, then moved
        // with the target.
        const double base = static_cast<double>(y1 + oy + shiftY);
        // Within the band the walked coordinate is a pixel as it stands.
        if (pixelExact(pen, 0)) {
            auto centre = [&](int64_t x) {
                const float y = static_cast<float>(base + static_cast<double>(x - x1) * static_cast<double>(slope));
                return Point64{x + ox, DiscPen::pixelOf(y) - shiftY};
            };
            walkAxisCovered(pen, x1, x2, ox, bandX, centre, [&](int64_t x) {
                if (!on(x - x1)) return;
                const Point64 c = centre(x);
                pen.discAtPixel(c.x, c.y);
            });
            return;
        }
        const double own = static_cast<double>(y1 + oy);
        walkAxis(x1, x2, ox, bandX, [&](int64_t x) {
            if (!on(x - x1)) return;
            const float y = static_cast<float>(own + static_cast<double>(x - x1) * static_cast<double>(slope));
            pen.disc(x + ox, y);
        });
    } else {
        const float slope = static_cast<float>(static_cast<double>(dx) / static_cast<double>(dy));
        const double base = static_cast<double>(x1 + ox + shiftX);
        if (pixelExact(pen, 0)) {
            auto centre = [&](int64_t y) {
                const float x = static_cast<float>(base + static_cast<double>(y - y1) * static_cast<double>(slope));
                return Point64{DiscPen::pixelOf(x) - shiftX, y + oy};
            };
            walkAxisCovered(pen, y1, y2, oy, bandY, centre, [&](int64_t y) {
                if (!on(y - y1)) return;
                const Point64 c = centre(y);
                pen.discAtPixel(c.x, c.y);
            });
            return;
        }
        const double own = static_cast<double>(x1 + ox);
        walkAxis(y1, y2, oy, bandY, [&](int64_t y) {
            if (!on(y - y1)) return;
            const float x = static_cast<float>(own + static_cast<double>(y - y1) * static_cast<double>(slope));
            pen.disc(x, y + oy);
        });
    }
}

}  // namespace skorvin
