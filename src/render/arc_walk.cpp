// The arc walks: the discs of thick arcs and circles along their angles,
// and the ink kept of the circles and arcs drawn again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "render/render.h"
#include "render/thick_pen.h"

namespace skorvin {

namespace {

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

template <class Skip, class Far, class Fn>
bool carriedArcWalk(int64_t radius, float start, float end, Skip&& skip, Far&& far, Fn&& fn);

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
        if (!kept(radius, discRadius)) return nullptr;
        const Key key{radius, discRadius, bitsOf(start), bitsOf(end)};
        if (auto it = ink_.find(key); it != ink_.end()) return it->second.get();
        const bool circle = start == 0.0f && end == kTwoPi;
        if (!circle && seen_.insert(key).second) {
            if (seen_.size() > kMaxSeen) seen_.clear();
            return nullptr;
        }
        std::unique_ptr<Shape> shape = make(radius, discRadius, start, end);
        const size_t bytes = shape->spans.size() * sizeof(RowSpan) + shape->pieces.size() * sizeof(Piece);
        if (bytes_ + bytes > kBudget) {
            ink_.clear();
            bytes_ = 0;
        }
        bytes_ += bytes;
        return ink_.emplace(key, std::move(shape)).first->second.get();
    }

    // The shape of an arc whose radii get() keeps, made afresh.
    static std::unique_ptr<Shape> make(int64_t radius, int64_t discRadius, float start, float end) {
        auto shape = std::make_unique<Shape>();
        {
            DiscPen recorder(discRadius, shape->spans);
            auto record = [&](int64_t x, int64_t y) { recorder.discAtPixel(x, y); };
            auto keepAll = [](int64_t, int64_t, int64_t) { return false; };
            auto nearAll = [](int64_t, int64_t) { return int64_t{0}; };
            if (!carriedArcWalk(radius, start, end, keepAll, nearAll, record)) arcWalkPoints(radius, start, end, record);
        }
        joinSpans(shape->spans);
        makePieces(*shape);
        return shape;
    }
    static bool kept(int64_t radius, int64_t discRadius) {
        return radius >= 1 && radius <= kMaxRadius && discRadius >= 1 && discRadius <= kMaxStampRadius;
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

private:
    // Sorted by row, then by first column, touching spans of a row joined.
    // A walk's spans come in a few runs of rows (its chains), so they are
    // put in order by counting per row; a row holds only a few.
    static void joinSpans(std::vector<RowSpan>& spans) {
        if (spans.empty()) return;
        int32_t yLo = spans[0].y, yHi = spans[0].y;
        for (const RowSpan& sp : spans) {
            yLo = std::min(yLo, sp.y);
            yHi = std::max(yHi, sp.y);
        }
        std::vector<uint32_t> start(static_cast<size_t>(static_cast<int64_t>(yHi) - yLo + 2), 0);
        for (const RowSpan& sp : spans) ++start[static_cast<size_t>(sp.y - yLo + 1)];
        for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        std::vector<RowSpan> sorted(spans.size());
        {
            std::vector<uint32_t> next(start.begin(), start.end() - 1);
            for (const RowSpan& sp : spans) sorted[next[static_cast<size_t>(sp.y - yLo)]++] = sp;
        }
        size_t out = 0;
        for (size_t row = 0; row + 1 < start.size(); ++row) {
            RowSpan* first = sorted.data() + start[row];
            RowSpan* last = sorted.data() + start[row + 1];
            // Insertion sort by first column.
            for (RowSpan* p = first + 1; p < last; ++p) {
                const RowSpan v = *p;
                RowSpan* q = p;
                for (; q > first && (q - 1)->x1 > v.x1; --q) *q = *(q - 1);
                *q = v;
            }
            const size_t rowStart = out;
            for (RowSpan* p = first; p < last; ++p) {
                if (out > rowStart && static_cast<int64_t>(p->x1) <= static_cast<int64_t>(spans[out - 1].x2) + 1) {
                    spans[out - 1].x2 = std::max(spans[out - 1].x2, p->x2);
                } else {
                    spans[out++] = *p;
                }
            }
        }
        spans.resize(out);
        spans.shrink_to_fit();
    }
    // Pieces of 32 rows by 64 columns (by where a span starts); the spans of
    // a shape are one set of pixels, so their order does not matter. The
    // spans come sorted by row: within each 32 rows they are put in order
    // of their piece's columns by counting, keeping their order otherwise.
    static void makePieces(Shape& shape) {
        std::vector<RowSpan>& spans = shape.spans;
        std::vector<RowSpan> scratch;
        std::vector<uint32_t> count;
        for (size_t i = 0; i < spans.size();) {
            const int32_t block = spans[i].y >> 5;
            size_t j = i;
            int32_t cLo = spans[i].x1 >> 6, cHi = cLo;
            for (; j < spans.size() && (spans[j].y >> 5) == block; ++j) {
                cLo = std::min(cLo, spans[j].x1 >> 6);
                cHi = std::max(cHi, spans[j].x1 >> 6);
            }
            count.assign(static_cast<size_t>(static_cast<int64_t>(cHi) - cLo + 2), 0);
            for (size_t k = i; k < j; ++k) ++count[static_cast<size_t>((spans[k].x1 >> 6) - cLo + 1)];
            for (size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
            scratch.assign(spans.begin() + static_cast<std::ptrdiff_t>(i), spans.begin() + static_cast<std::ptrdiff_t>(j));
            for (const RowSpan& sp : scratch) spans[i + count[static_cast<size_t>((sp.x1 >> 6) - cLo)]++] = sp;
            // The pieces of these rows, one for each column of 64 used.
            for (size_t k = i; k < j;) {
                const int32_t col = spans[k].x1 >> 6;
                Piece pc{static_cast<uint32_t>(k), 0, spans[k].x1, spans[k].y, spans[k].x2, spans[k].y};
                size_t e = k;
                for (; e < j && (spans[e].x1 >> 6) == col; ++e) {
                    pc.x1 = std::min(pc.x1, spans[e].x1);
                    pc.x2 = std::max(pc.x2, spans[e].x2);
                    pc.y1 = std::min(pc.y1, spans[e].y);
                    pc.y2 = std::max(pc.y2, spans[e].y);
                }
                pc.end = static_cast<uint32_t>(e);
                shape.pieces.push_back(pc);
                k = e;
            }
            i = j;
        }
        shape.pieces.shrink_to_fit();
    }
    std::unordered_map<Key, std::unique_ptr<Shape>, KeyHash> ink_;
    std::unordered_set<Key, KeyHash> seen_;
    size_t bytes_ = 0;
};

ArcInk& arcInk() {
    thread_local ArcInk ink;
    return ink;
}

// The shared store this thread reads instead of its own, while it draws a
// band.
thread_local const SharedArcInk* readingArcInk = nullptr;

// The angles a thick arc is walked with: an end before the start goes a
// turn further, and more than two turns are cut to two.
void normalArcAngles(float start, float& end) {
    if (end < start) end = end + kTwoPi;
    // Only a damaged file holds an arc of more than one turn. Its later
    // turns lay discs next to those of the first ones, and a span like
    // 0 to 1e30 would take some 2^24 steps at any radius; two turns are
    // drawn at most.
    if (end - start > 2.0f * kTwoPi) end = start + 2.0f * kTwoPi;
}

}  // namespace

struct SharedArcInk::Store {
    std::vector<ArcInk::Key> keys;  // in the order first wanted
    std::vector<float> starts, ends;
    std::unordered_map<ArcInk::Key, size_t, ArcInk::KeyHash> index;  // into keys
    std::vector<int> wanted;                                      // times each key was wanted
    std::vector<size_t> planned;                                  // the keys to make
    std::vector<std::unique_ptr<ArcInk::Shape>> shapes;           // by planned entry
    std::unordered_map<ArcInk::Key, const ArcInk::Shape*, ArcInk::KeyHash> frozen;

    // The key wanted `times` times more.
    void add(const ArcInk::Key& key, float start, float end, int times) {
        auto [it, fresh] = index.try_emplace(key, keys.size());
        if (fresh) {
            keys.push_back(key);
            starts.push_back(start);
            ends.push_back(end);
            wanted.push_back(0);
        }
        wanted[it->second] += times;
    }
};

SharedArcInk::SharedArcInk() : store_(std::make_unique<Store>()) {}
SharedArcInk::~SharedArcInk() = default;

void SharedArcInk::want(int64_t radius, int64_t discRadius, float start, float end) {
    normalArcAngles(start, end);
    if (!ArcInk::kept(radius, discRadius)) return;
    store_->add({radius, discRadius, ArcInk::bitsOf(start), ArcInk::bitsOf(end)}, start, end, 1);
}

void SharedArcInk::want(const SharedArcInk& other) {
    const Store& o = *other.store_;
    for (size_t i = 0; i < o.keys.size(); ++i) store_->add(o.keys[i], o.starts[i], o.ends[i], o.wanted[i]);
}

size_t SharedArcInk::plan() {
    Store& st = *store_;
    st.planned.clear();
    // As a thread's own kept ink: circles at once, an arc drawn twice, and
    // within the same budget of spans (about four a row of a circle).
    size_t bytes = 0;
    for (size_t i = 0; i < st.keys.size(); ++i) {
        const ArcInk::Key& k = st.keys[i];
        const bool circle = st.starts[i] == 0.0f && st.ends[i] == kTwoPi;
        if (!circle && st.wanted[i] < 2) continue;
        const size_t estimate = static_cast<size_t>(4 * (2 * (k.radius + k.discRadius) + 1)) * sizeof(RowSpan);
        if (bytes + estimate > ArcInk::kBudget) continue;
        bytes += estimate;
        st.planned.push_back(i);
    }
    st.shapes.clear();
    st.shapes.resize(st.planned.size());
    return st.planned.size();
}

void SharedArcInk::make(size_t i) {
    Store& st = *store_;
    const size_t k = st.planned[i];
    st.shapes[i] = ArcInk::make(st.keys[k].radius, st.keys[k].discRadius, st.starts[k], st.ends[k]);
}

void SharedArcInk::freeze() {
    Store& st = *store_;
    st.frozen.clear();
    for (size_t i = 0; i < st.planned.size(); ++i)
        if (st.shapes[i]) st.frozen.emplace(st.keys[st.planned[i]], st.shapes[i].get());
}

ReadingArcInk::ReadingArcInk(const SharedArcInk& ink) : before_(readingArcInk) { readingArcInk = &ink; }
ReadingArcInk::~ReadingArcInk() { readingArcInk = before_; }

namespace {

// The shape of an arc: from the shared store while this thread reads one
// (null when it lacks it), else from the thread's own kept ink.
const ArcInk::Shape* keptShape(int64_t radius, int64_t discRadius, float start, float end) {
    if (!readingArcInk) return arcInk().get(radius, discRadius, start, end);
    const auto& frozen = readingArcInk->store().frozen;
    const auto it = frozen.find(ArcInk::Key{radius, discRadius, ArcInk::bitsOf(start), ArcInk::bitsOf(end)});
    return it == frozen.end() ? nullptr : it->second;
}

// Draws a thick arc from its kept ink when the disc centres are exact pixels
// (coordinates that single precision holds); false when the walk must be
// done step by step.
bool drawArcInk(DiscPen& pen, int64_t cx, int64_t cy, int64_t radius, int64_t discRadius, float start, float end) {
    constexpr int64_t kLimit = int64_t{1} << 23;
    if (!pen.stamped() || cx <= -kLimit || cx >= kLimit || cy <= -kLimit || cy >= kLimit) return false;
    const ArcInk::Shape* shape = keptShape(radius, discRadius, start, end);
    if (!shape) return false;
    const RowSpan* spans = shape->spans.data();
    // The pieces go by blocks of 32 rows: only those of the target's rows.
    const int64_t firstBlock = (-cy) >> 5, lastBlock = (pen.height() - 1 - cy) >> 5;
    auto from = std::lower_bound(shape->pieces.begin(), shape->pieces.end(), firstBlock,
                                 [](const ArcInk::Piece& pc, int64_t block) { return (pc.y1 >> 5) < block; });
    for (auto p = from; p != shape->pieces.end() && (p->y1 >> 5) <= lastBlock; ++p) {
        const ArcInk::Piece& pc = *p;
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
// point of the others. `far(x, y)` tells how many pixels a point lies
// outside the reach of the target (0 within it): the stretches of 256 that
// cannot come back within reach are passed over whole.
//
// Inside a run the cosine and sine are carried from step to step by a
// rotation, taken afresh from the library every 4096 steps and after a
// stretch passed over; a carried coordinate is trusted only when it lies clearly inside one
// rounding interval (its error is far below the margin used), else it is
// computed exactly as the walk computes it. False, with nothing done, for a
// walk not of this kind: a radius below 1 or beyond the kept range, a
// negative or unusual angle.
template <class Skip, class Far, class Fn>
bool carriedArcWalk(int64_t radius, float start, float end, Skip&& skip, Far&& far, Fn&& fn) {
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
        const double c16 = std::cos(16.0 * delta), s16 = std::sin(16.0 * delta);
        const double c256 = std::cos(256.0 * delta), s256 = std::sin(256.0 * delta);
        // How far the exact point moves in a stretch of 256 (a chord is
        // shorter than its arc); rounding adds at most one pixel.
        const double perStretch = rd * std::fabs(delta) * 256.0;
        // cos and sin at the start of the current stretch of 256, carried.
        double cc = std::cos(first), ss = std::sin(first);
        for (int64_t i = 0; i < count;) {
            const int64_t j = std::min(count, i + 256);
            // Far outside: the stretches that cannot come back in reach
            // are passed over at once, and the walk goes on from fresh
            // values.
            const int64_t d = far(floorOf(rd * cc + 0.5), -floorOf(rd * ss + 0.5));
            if (d > 3 && perStretch > 0.0) {
                const double whole = std::floor((static_cast<double>(d) - 3.0) / perStretch);
                if (whole >= 1.0) {
                    if (static_cast<double>(i) + 256.0 * whole >= static_cast<double>(count)) return;
                    i += 256 * static_cast<int64_t>(whole);
                    const double t = first + static_cast<double>(i) * delta;
                    cc = std::cos(t);
                    ss = std::sin(t);
                    continue;
                }
            }
            if (!(j - i > 16 && skipped(cc, ss, static_cast<double>(j - 1 - i) * delta))) {
                // cos and sin at the start of the current stretch of 16, carried.
                double ck = cc, sk = ss;
                for (int64_t k = i; k < j; k += 16) {
                    if (k > i) {
                        const double cn = ck * c16 - sk * s16;
                        sk = sk * c16 + ck * s16;
                        ck = cn;
                    }
                    const int64_t l = std::min(j, k + 16);
                    if (skipped(ck, sk, static_cast<double>(l - 1 - k) * delta)) continue;
                    double c = ck, sn = sk;
                    for (int64_t q = k; q < l; ++q) {
                        const double t = first + static_cast<double>(q) * delta;
                        const int64_t x = rounded(rd * c, [&] { return exactX(t); });
                        const int64_t y = rounded(rd * sn, [&] { return exactY(t); });
                        fn(x, -y);
                        const double cn = c * c1 - sn * s1;
                        sn = sn * c1 + c * s1;
                        c = cn;
                    }
                }
            }
            i = j;
            if (i >= count) break;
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
        [&](int64_t x, int64_t y) { return pen.distanceOutside(cx + x, cy + y); },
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

}  // namespace

void drawThickArc(const Target& target, int64_t cx, int64_t cy, int64_t radius, float start, float end,
                  int64_t r, int colour, InkCover* cover) {
    normalArcAngles(start, end);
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

}  // namespace skorvin
