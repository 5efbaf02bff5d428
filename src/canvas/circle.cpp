// Circles, discs and arcs.
//
// The full circle is the integer walk that starts at the widest row and
// moves out one row or one column at a time. Small circles run that walk
// directly (an outline only over the stretch of steps that can reach the
// target). Large ones are drawn row by row from a closed form of the walk,
// so only the rows inside the target cost anything.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "canvas/canvas.h"
#include "canvas/raster.h"

namespace skorvin {

namespace {

using i128 = __int128;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// Radii up to this many pixels run the plain walk.
constexpr int64_t kDirectWalkLimit = 1024;
// Above 2^40 a circle cannot have an edge pixel in any int32 target; its disc
// covers every target row (the walk's spans are wider than 2^39 there).
constexpr double kHugeRadius = 1099511627776.0;

void fillSpan(Image& image, int64_t y, int64_t x1, int64_t x2, uint8_t colour) {
    if (y < 0 || y >= image.height) return;
    x1 = std::max<int64_t>(x1, 0);
    x2 = std::min<int64_t>(x2, image.width - 1);
    if (x1 > x2) return;
    std::memset(image.row(static_cast<int32_t>(y)) + x1, colour, static_cast<size_t>(x2 - x1 + 1));
}

// The walk's numbers for radius a (0 < a < 2^40), exact.
struct CircleWalk {
    int64_t A = 0;       // the column counter's start, trunc(a)
    int64_t X1 = 0, X2 = 0;  // trunc(cx - a), trunc(cx + a)
    i128 aq = 0, bq = 0, r0 = 0;
    bool reduced = false;  // a is a whole number >= 2^24: r is kept divided by a^2

    // The walk's decision value after i column moves and j row moves is
    //   r(i, j) = r0 (2i + 1) - aq j (j + 1) - bq i (i + 1),
    // falling in j and (for i < A) not falling in i.
    bool positive(int64_t i, int64_t j) const {
        if (reduced) return i128(A) * (2 * i128(i) + 1) - i128(j) * (j + 1) - i128(i) * (i + 1) > 0;
        return r0 * (2 * i128(i) + 1) - aq * i128(j) * (j + 1) - bq * i128(i) * (i + 1) > 0;
    }
};

CircleWalk makeWalk(int64_t cx, float a) {
    CircleWalk w;
    double ad = a;
    w.A = static_cast<int64_t>(ad);
    if (ad == std::floor(ad)) {
        w.X1 = cx - w.A;
        w.X2 = cx + w.A;
    } else {
        // cx - a = (cx - ceil a) + f with 0 < f < 1, truncated toward zero;
        // the same for cx + a = (cx + floor a) + f.
        int64_t n = cx - (w.A + 1);
        w.X1 = n >= 0 ? n : n + 1;
        int64_t m = cx + w.A;
        w.X2 = m >= 0 ? m : m + 1;
    }
    if (ad == std::floor(ad) && ad <= 1048576.0) {  // the usual whole radius
        w.aq = w.bq = i128(w.A) * w.A;
        w.r0 = w.aq * w.A;
        return w;
    }
    if (ad >= 16777216.0) {
        w.reduced = true;
        w.aq = w.bq = i128(w.A) * w.A;
        return w;
    }
    w.aq = w.bq = static_cast<i128>(ad * ad);  // exact: 48 significant bits
    int exponent = 0;
    double mantissa = std::frexp(ad, &exponent);
    i128 digits = static_cast<i128>(std::ldexp(mantissa, 24));  // a = digits * 2^(exponent - 24)
    int shift = exponent - 24;
    i128 product = w.bq * digits;
    w.r0 = shift >= 0 ? product << shift : product >> (-shift);
    return w;
}

// The plain walk of a disc, for small radii: the first span of a row is its
// widest, so the first one wins.
void discWalk(Image& image, const CircleWalk& w, int64_t cy, uint8_t colour) {
    int64_t x1 = w.X1, x2 = w.X2, yLow = cy, yHigh = cy;
    fillSpan(image, cy, x1, x2, colour);
    const int64_t aq = static_cast<int64_t>(w.aq), bq = static_cast<int64_t>(w.bq);
    int64_t r = static_cast<int64_t>(w.r0), rx = 2 * r, ry = 0, x = w.A;
    while (x > 0) {
        bool newRow = false;
        if (r > 0) {
            ++yLow;
            --yHigh;
            ry += 2 * aq;
            r -= ry;
            newRow = true;
        }
        if (r <= 0) {
            --x;
            ++x1;
            --x2;
            rx -= 2 * bq;
            r += rx;
        }
        if (newRow) {
            fillSpan(image, yLow, x1, x2, colour);
            fillSpan(image, yHigh, x1, x2, colour);
        }
    }
}

// Row by row from the closed form. With I(j) the fewest column moves that make
// r(I, j) > 0, the walk enters row j (j >= 1) with I(j-1) moves, plus one when
// r(I(j-1), j) <= 0, and leaves it with I(j) moves; the last row J (the first
// with no I(J) < A) ends the walk at A moves. The first span of a row is the
// widest, so a disc fills [X1 + entry, X2 - entry] and an outline sets the
// ends for every count from entry to leave.
class RowWalk {
public:
    explicit RowWalk(const CircleWalk& w) : w_(w) {}

    int64_t lastRow() const {
        int64_t lo = 1, hi = 4 * w_.A + 4;  // r(A-1, hi) <= 0 always
        while (lo < hi) {
            int64_t mid = lo + (hi - lo) / 2;
            if (w_.positive(w_.A - 1, mid)) lo = mid + 1; else hi = mid;
        }
        return lo;
    }

    // I(j) for a row before the last, searching up from the previous answer.
    int64_t moves(int64_t j) {
        int64_t i = std::max(hint_, int64_t{0});
        for (int step = 0; step < 16 && i < w_.A - 1; ++step, ++i) {
            if (w_.positive(i, j)) return hint_ = i;
        }
        int64_t lo = i, hi = w_.A - 1;
        while (lo < hi) {
            int64_t mid = lo + (hi - lo) / 2;
            if (w_.positive(mid, j)) hi = mid; else lo = mid + 1;
        }
        return hint_ = lo;
    }

private:
    const CircleWalk& w_;
    int64_t hint_ = 0;
};

// The plain walk of an outline from its first step that can set a pixel of
// the target to its last. After i column moves and j row moves a step sets
// the ends X1 + i and X2 - i of rows cy - j and cy + j; both counts only grow
// along the walk, so the steps whose ends can reach the target's columns and
// whose rows can reach its rows are one stretch of the walk. It is entered
// at its first step with the decision value the walk has there (the closed
// form), and left when either count has passed the target.
// The row moves j that bring row cy - j or cy + j into a target of `height`
// rows: one interval (the two halves meet at j = 0 when cy is inside).
struct RowMoves {
    int64_t lo, hi;
};
RowMoves rowMovesInside(int64_t cy, int64_t height) {
    if (cy < 0) return {-cy, height - 1 - cy};
    if (cy >= height) return {cy - (height - 1), cy};
    return {0, std::max(cy, height - 1 - cy)};
}

void clippedOutlineWalk(Image& image, const CircleWalk& w, int64_t cy, uint8_t colour) {
    const int64_t W = image.width, H = image.height;
    // Column moves that bring X1 + i or X2 - i into 0..W-1.
    const int64_t iLo = std::max<int64_t>(0, std::min(-w.X1, w.X2 - (W - 1)));
    const int64_t iHi = std::min(w.A, std::max(W - 1 - w.X1, w.X2));
    // Row moves that bring cy - j or cy + j into 0..H-1.
    const RowMoves rows = rowMovesInside(cy, H);
    const int64_t jLo = rows.lo, jHi = rows.hi;
    if (iLo > iHi) return;
    if (w.A == 0 && jLo > 0) return;  // a radius below 1 sets row cy alone
    int64_t i = 0, j = 0;
    if (jLo > 0 || iLo > 0) {
        RowWalk walk(w);
        const int64_t last = walk.lastRow();
        if (jLo > last) return;
        if (jLo > 0) {
            // Row jLo is entered from the last step of the row before.
            const int64_t before = walk.moves(jLo - 1);
            j = jLo;
            i = before + (w.positive(before, jLo) ? 0 : 1);
        }
        if (i < iLo) {
            // The first step with iLo column moves is in the first row whose
            // walk needs more than iLo - 1 of them: r(iLo - 1, j) <= 0.
            int64_t lo = j, hi = last;
            while (lo < hi) {
                const int64_t mid = lo + (hi - lo) / 2;
                if (w.positive(iLo - 1, mid)) lo = mid + 1; else hi = mid;
            }
            j = lo;
            i = iLo;
        }
    }
    const int64_t aq = static_cast<int64_t>(w.aq), bq = static_cast<int64_t>(w.bq), r0 = static_cast<int64_t>(w.r0);
    int64_t r = r0 * (2 * i + 1) - aq * j * (j + 1) - bq * i * (i + 1);
    int64_t rx = 2 * r0 - 2 * bq * i, ry = 2 * aq * j, x = w.A - i;
    int64_t x1 = w.X1 + i, x2 = w.X2 - i, yLow = cy + j, yHigh = cy - j;
    // The two rows of the step (null when outside) and the columns tested
    // as unsigned numbers: one comparison each.
    auto rowAt = [&](int64_t y) {
        return static_cast<uint64_t>(y) < static_cast<uint64_t>(H) ? image.row(static_cast<int32_t>(y)) : nullptr;
    };
    uint8_t* low = rowAt(yLow);
    uint8_t* high = rowAt(yHigh);
    const uint64_t width = static_cast<uint64_t>(W);
    for (;;) {
        const bool in1 = static_cast<uint64_t>(x1) < width, in2 = static_cast<uint64_t>(x2) < width;
        if (low) {
            if (in1) low[x1] = colour;
            if (in2) low[x2] = colour;
        }
        if (high) {
            if (in1) high[x1] = colour;
            if (in2) high[x2] = colour;
        }
        if (x <= 0) return;
        if (r > 0) {
            ++yLow;
            --yHigh;
            ry += 2 * aq;
            r -= ry;
            if (++j > jHi) return;
            low = rowAt(yLow);
            high = rowAt(yHigh);
        }
        if (r <= 0) {
            --x;
            ++x1;
            --x2;
            rx -= 2 * bq;
            r += rx;
            if (++i > iHi) return;
        }
    }
}

void outlineRow(Image& image, const CircleWalk& w, int64_t y, int64_t entry, int64_t leave,
                uint8_t colour) {
    if (y < 0 || y >= image.height) return;
    uint8_t* row = image.row(static_cast<int32_t>(y));
    const int64_t last = image.width - 1;
    // Left ends X1 + i and right ends X2 - i, cut to the columns.
    for (int64_t i = std::max(entry, -w.X1), e = std::min(leave, last - w.X1); i <= e; ++i)
        row[w.X1 + i] = colour;
    for (int64_t i = std::max(entry, w.X2 - last), e = std::min(leave, w.X2); i <= e; ++i)
        row[w.X2 - i] = colour;
}

void rowWalk(Image& image, const CircleWalk& w, int64_t cy, uint8_t colour, bool fill) {
    RowWalk walk(w);
    const int64_t J = walk.lastRow();
    const int64_t H = image.height;
    // Rows cy - j and cy + j inside the target.
    const RowMoves rows = rowMovesInside(cy, H);
    const int64_t j0 = rows.lo, j1 = std::min(rows.hi, J);
    if (w.X2 < 0 || w.X1 >= image.width) return;
    int64_t previous = -1;  // I(j - 1) once known
    for (int64_t j = j0; j <= j1; ++j) {
        int64_t entry = 0, leave = 0;
        if (j > 0) {
            int64_t before = previous >= 0 ? previous : walk.moves(j - 1);
            entry = before + (w.positive(before, j) ? 0 : 1);
            leave = j == J ? w.A : walk.moves(j);
            previous = leave;
        }
        for (int64_t y : {cy - j, cy + j}) {
            if (fill) fillSpan(image, y, w.X1 + entry, w.X2 - entry, colour);
            else outlineRow(image, w, y, entry, leave, colour);
            if (j == 0) break;
        }
    }
}

void fullCircle(Image& image, int64_t cx, int64_t cy, float a, uint8_t colour, bool fill) {
    if (a >= kHugeRadius) {
        if (fill) {
            for (int32_t y = 0; y < image.height; ++y)
                std::memset(image.row(y), colour, static_cast<size_t>(image.width));
        }
        return;
    }
    CircleWalk w = makeWalk(cx, a);
    // Nothing of the walk reaches the target: it stays within columns X1..X2
    // and rows cy +- (4A + 4).
    int64_t reach = 4 * w.A + 4;
    if (w.X2 < 0 || w.X1 >= image.width || cy + reach < 0 || cy - reach >= image.height) return;
    if (w.A > kDirectWalkLimit) rowWalk(image, w, cy, colour, fill);
    else if (fill) discWalk(image, w, cy, colour);
    else clippedOutlineWalk(image, w, cy, colour);
}

// --- arcs ---

// Repeats t := step(t) until t >= goal and returns the first such t; `stuck`
// is set when a step no longer moves t (the sum is absorbed). Within one
// binary exponent range the rounded step is a fixed amount once one step has
// been taken there, so runs of steps are jumped arithmetically.
template <class Step>
float advanceTo(float t, double goal, Step step, bool& stuck) {
    stuck = false;
    for (;;) {
        if (!(t < goal)) return t;
        float t1 = step(t);
        if (!(t1 > t)) { stuck = true; return t; }
        if (!(t1 < goal)) return t1;
        float t2 = step(t1);
        if (!(t2 > t1)) { stuck = true; return t1; }
        if (!(t2 < goal)) return t2;
        int e0 = 0, e1 = 0, e2 = 0;
        std::frexp(t, &e0);
        std::frexp(t1, &e1);
        std::frexp(t2, &e2);
        if (t <= 0.0f || e0 != e1 || e1 != e2) {
            t = t2;
            continue;
        }
        // t -> t1 was a step inside the range, so every later step inside it
        // adds exactly delta (a tie to even settles after one step).
        const double delta = static_cast<double>(t2) - t1;
        const double bound = std::ldexp(1.0, e2);  // end of the exponent range
        double nBound = std::ceil((bound - t2) / delta) - 1;  // t2 + n delta < bound
        double nGoal = std::ceil((goal - t2) / delta);         // first n reaching goal
        if (t2 + nGoal * delta < goal) nGoal += 1;
        if (nGoal > 1 && t2 + (nGoal - 1) * delta >= goal) nGoal -= 1;
        if (nGoal <= nBound) return static_cast<float>(t2 + nGoal * delta);
        t = static_cast<float>(t2 + nBound * delta);  // the next round crosses the bound
    }
}

struct ArcPoint {
    int64_t x, y;
};

ArcPoint arcPoint(int64_t cx, int64_t cy, float a, float b, float t) {
    float px = static_cast<float>(std::cos(static_cast<double>(t)) * a);
    float py = static_cast<float>(std::sin(static_cast<double>(t)) * b);
    return {cx + raster::pixelCoordinate(px), cy - raster::pixelCoordinate(py)};
}

// Angle ranges (within [-pad, 2 pi + pad]) where the circle can have points in
// the target grown by a margin; outside them no arc point lands inside.
std::vector<std::pair<double, double>> visibleAngles(const Image& image, int64_t cx, int64_t cy,
                                                     double a) {
    const double margin = 3.0 + a * std::ldexp(1.0, -22);
    const double cLo = (-margin - cx) / a, cHi = (image.width - 1 + margin - cx) / a;
    const double sLo = (cy - (image.height - 1 + margin)) / a, sHi = (cy + margin) / a;
    std::vector<double> cuts = {0.0, kTwoPi};
    auto addAngle = [&](double t) {
        t = std::fmod(t, kTwoPi);
        if (t < 0) t += kTwoPi;
        cuts.push_back(t);
    };
    for (double c : {cLo, cHi}) {
        if (c >= -1.0 && c <= 1.0) {
            addAngle(std::acos(c));
            addAngle(-std::acos(c));
        }
    }
    for (double s : {sLo, sHi}) {
        if (s >= -1.0 && s <= 1.0) {
            addAngle(std::asin(s));
            addAngle(kPi - std::asin(s));
        }
    }
    std::sort(cuts.begin(), cuts.end());
    const double pad = 1e-6 + 2.0 * margin / a;
    std::vector<std::pair<double, double>> ranges;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        double lo = cuts[k], hi = cuts[k + 1];
        if (!(hi > lo)) continue;
        double mid = (lo + hi) / 2, c = std::cos(mid), s = std::sin(mid);
        if (c < cLo || c > cHi || s < sLo || s > sHi) continue;
        if (!ranges.empty() && ranges.back().second >= lo - pad) ranges.back().second = hi + pad;
        else ranges.push_back({lo - pad, hi + pad});
    }
    return ranges;
}

// Arcs whose walk has more points than this skip the stretches outside the target.
constexpr double kPlainArcSteps = 65536.0;
// Above this angle the 2 pi periods are not told apart reliably in double;
// the walk there steps plainly (it stalls at once for any large radius).
constexpr double kSkipAngleLimit = 4194304.0;

void arc(Image& image, int64_t cx, int64_t cy, float a, float b, uint8_t colour, float start,
         float end) {
    // Negative angles: the angle's magnitude, with a radius line to its point.
    for (float* angle : {&start, &end}) {
        if (*angle < 0.0f) {
            *angle = -*angle;
            if (std::isfinite(*angle)) {
                ArcPoint p = arcPoint(cx, cy, a, b, *angle);
                raster::lineWalk(image, cx, cy, p.x, p.y, colour, kSolid);
            }
        }
    }
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    bool stuck = false;
    auto addTwoPi = [](float v) { return static_cast<float>(static_cast<double>(v) + kTwoPi); };
    // while end < start: end += 2 pi. With angles so far apart that adding
    // 2 pi no longer changes the value this would never end: no arc then.
    end = advanceTo(end, start, addTwoPi, stuck);
    if (stuck) return;
    // while end - start > 2 pi: start += 2 pi. Jump to just before the last
    // start that still qualifies, then step plainly.
    if (end - start > kTwoPi) {
        double safe = static_cast<double>(end) - kTwoPi - 4.0 * std::ldexp(1.0, std::ilogb(end) - 23) - 1e-6;
        if (start < safe) start = advanceTo(start, safe, addTwoPi, stuck);
        if (stuck) return;
        while (end - start > kTwoPi) {
            float next = addTwoPi(start);
            if (next == start) return;
            start = next;
        }
    }
    const float inc = static_cast<float>(1.0 / (std::sqrt(static_cast<double>(a)) *
                                                std::sqrt(static_cast<double>(b)) * 1.5));
    const float limit = end + inc / 2;
    auto put = [&](float t) {
        ArcPoint p = arcPoint(cx, cy, a, b, t);
        raster::plot(image, p.x, p.y, colour);
    };
    if (!(inc > 0.0f) || !std::isfinite(inc)) {
        if (start < limit) put(start);  // one point; the walk cannot advance
        return;
    }
    float t = start;
    if ((static_cast<double>(limit) - start) / inc <= kPlainArcSteps) {
        while (t < limit) {
            put(t);
            float next = t + inc;
            if (next == t) break;  // the step is absorbed: the walk would never end
            t = next;
        }
        return;
    }
    // A long walk: skip the angles whose points cannot land in the target.
    auto ranges = visibleAngles(image, cx, cy, static_cast<double>(a));
    auto addInc = [inc](float v) { return v + inc; };
    while (t < limit) {
        if (t < kSkipAngleLimit) {
            double period = std::floor(t / kTwoPi) * kTwoPi;
            double theta = t - period;
            bool inside = false;
            double next = HUGE_VAL;
            for (auto [lo, hi] : ranges) {
                for (double shift : {-kTwoPi, 0.0, kTwoPi}) {
                    double l = lo + shift, h = hi + shift;
                    if (theta >= l && theta <= h) inside = true;
                    if (l > theta) next = std::min(next, period + l);
                }
            }
            if (!inside) {
                if (next >= limit) return;
                t = advanceTo(t, next, addInc, stuck);
                if (stuck) {
                    if (t < limit) put(t);
                    return;
                }
                continue;
            }
        }
        put(t);
        float nextT = t + inc;
        if (nextT == t) break;
        t = nextT;
    }
}

}  // namespace

void drawCircle(const Target& target, float x, float y, float radius, int colour, float start,
                float end, bool fill) {
    ScreenBatch batch(target);
    Image* image = target.image();
    if (!raster::drawable(image)) return;
    if (!(radius > 0.0f) || !std::isfinite(radius)) return;
    const int64_t cx = toInt(x), cy = toInt(y);
    const uint8_t c = static_cast<uint8_t>(colour);
    if (start == 0.0f && end == kFullCircleEnd) fullCircle(*image, cx, cy, radius, c, fill);
    else arc(*image, cx, cy, radius, radius, c, start, end);
}

}  // namespace skorvin
