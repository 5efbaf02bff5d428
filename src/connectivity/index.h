#pragma once
// The look-up structures of the connectivity reader, for its own files:
// points and lines by hash, union-find, and part boxes by grid cell.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace skorvin::connectivity_detail {

using Wide = __int128;

struct PointKey {
    int64_t x;
    int64_t y;
    bool operator==(const PointKey&) const = default;
};
struct PointHash {
    size_t operator()(const PointKey& k) const {
        uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<uint64_t>(k.y) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};
struct WideHash {
    size_t operator()(Wide v) const {
        const auto u = static_cast<unsigned __int128>(v);
        return PointHash{}(PointKey{static_cast<int64_t>(static_cast<uint64_t>(u)),
                                    static_cast<int64_t>(static_cast<uint64_t>(u >> 64))});
    }
};

class UnionFind {
public:
    explicit UnionFind(size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
    int find(int v) {
        while (parent_[static_cast<size_t>(v)] != v) {
            int& p = parent_[static_cast<size_t>(v)];
            p = parent_[static_cast<size_t>(p)];
            v = p;
        }
        return v;
    }
    void unite(int a, int b) {
        a = find(a);
        b = find(b);
        if (a != b) parent_[static_cast<size_t>(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int> parent_;
};

// How many parts, texts or piled-up wires one look-up visits at most (more
// are only in a damaged file), and how many parts a text keeps as
// candidates for its reference.
inline constexpr int kMaxVisits = 4096;
inline constexpr size_t kMaxCandidates = 16;

// A piece of a wire along its line: its ends' positions along the line's
// direction, lo < hi.
struct Span {
    Wide lo;
    Wide hi;
    int wire;
};

// The wires of one direction, by the line they lie on. A direction is the
// wire's step reduced by the gcd and pointing right or down (a > 0, or
// a == 0 and b > 0); the line is b*x - a*y, the position along it a*x + b*y.
struct Direction {
    int64_t a = 0;
    int64_t b = 0;
    std::unordered_map<Wide, std::vector<Span>, WideHash> lines;
    std::unordered_map<Wide, std::vector<Wide>, WideHash> maxHi;  // prefix maxima of hi per line
    size_t wires = 0;

    Wide lineOf(int64_t x, int64_t y) const { return Wide{b} * x - Wide{a} * y; }
    Wide along(int64_t x, int64_t y) const { return Wide{a} * x + Wide{b} * y; }

    std::vector<Wide> keys;  // the lines, in order

    // Calls fn(line) for every line of this direction from `lo` to `hi`.
    template <class Fn>
    void forEachLineBetween(Wide lo, Wide hi, Fn fn) const {
        for (auto it = std::lower_bound(keys.begin(), keys.end(), lo); it != keys.end() && *it <= hi; ++it) fn(*it);
    }

    void sort() {
        keys.reserve(lines.size());
        for (const auto& entry : lines) keys.push_back(entry.first);
        std::sort(keys.begin(), keys.end());
        for (auto& [line, spans] : lines) {
            std::sort(spans.begin(), spans.end(), [](const Span& p, const Span& q) {
                return p.lo != q.lo ? p.lo < q.lo : p.wire < q.wire;
            });
            std::vector<Wide>& m = maxHi[line];
            m.reserve(spans.size());
            for (const Span& s : spans) m.push_back(m.empty() ? s.hi : std::max(m.back(), s.hi));
        }
    }

    // Calls fn(wire) for every wire of this direction whose span meets
    // [from, to] on `line` (from <= to); strict: only spans with
    // lo < to and hi > from. Wires piled on one another (a damaged file)
    // are looked at up to kMaxVisits of them.
    template <class Fn>
    void forEachMeeting(Wide line, Wide from, Wide to, bool strict, Fn fn) const {
        const auto it = lines.find(line);
        if (it == lines.end()) return;
        const std::vector<Span>& spans = it->second;
        const std::vector<Wide>& m = maxHi.at(line);
        // The last span starting at or before `to` (before, when strict).
        auto end = strict ? std::lower_bound(spans.begin(), spans.end(), to,
                                             [](const Span& s, Wide v) { return s.lo < v; })
                          : std::upper_bound(spans.begin(), spans.end(), to,
                                             [](Wide v, const Span& s) { return v < s.lo; });
        int visits = 0;
        for (auto k = end - spans.begin() - 1; k >= 0 && ++visits <= kMaxVisits; --k) {
            const size_t i = static_cast<size_t>(k);
            if (strict ? m[i] <= from : m[i] < from) break;
            if (strict ? spans[i].hi > from : spans[i].hi >= from) fn(spans[i].wire);
        }
    }
};

struct Box {
    int64_t x1, y1, x2, y2;
};

inline Box normalisedBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The squared distance between two boxes (0 when they meet).
inline int64_t distance2(const Box& p, const Box& q) {
    const int64_t dx = std::max<int64_t>({0, p.x1 - q.x2, q.x1 - p.x2});
    const int64_t dy = std::max<int64_t>({0, p.y1 - q.y2, q.y1 - p.y2});
    if (dx > 1000000 || dy > 1000000) return INT64_MAX;
    return dx * dx + dy * dy;
}

// Texts and parts are matched within three grid steps.
inline constexpr int64_t kNear = 48;
inline constexpr int64_t kCell = 64;
// A label names a wire that passes within this many units of its box.
inline constexpr int64_t kLabelReach = 4;
// A part box larger than this many cells a side (a damaged file) is
// compared with every text instead of being spread over the cells.
inline constexpr int64_t kMaxCells = 64;

// Boxes by the 64-unit cells they cover, for the "near" questions.
class BoxGrid {
public:
    void add(int id, const Box& b) {
        const int64_t cx1 = floorDiv(b.x1), cx2 = floorDiv(b.x2), cy1 = floorDiv(b.y1), cy2 = floorDiv(b.y2);
        if (cx2 - cx1 > kMaxCells || cy2 - cy1 > kMaxCells) {
            oversize_.push_back(id);
            return;
        }
        for (int64_t cy = cy1; cy <= cy2; ++cy)
            for (int64_t cx = cx1; cx <= cx2; ++cx) cells_[PointKey{cx, cy}].push_back(id);
    }
    // Calls fn(id) for every id whose cells meet the box grown by kNear (an
    // id may come twice) until fn returns false.
    template <class Fn>
    void near(const Box& b, Fn fn) const {
        for (int id : oversize_)
            if (!fn(id)) return;
        const int64_t cx1 = floorDiv(b.x1 - kNear), cx2 = floorDiv(b.x2 + kNear);
        const int64_t cy1 = floorDiv(b.y1 - kNear), cy2 = floorDiv(b.y2 + kNear);
        for (int64_t cy = cy1; cy <= cy2; ++cy)
            for (int64_t cx = cx1; cx <= cx2; ++cx) {
                const auto it = cells_.find(PointKey{cx, cy});
                if (it == cells_.end()) continue;
                for (int id : it->second)
                    if (!fn(id)) return;
            }
    }

private:
    static int64_t floorDiv(int64_t v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
    std::unordered_map<PointKey, std::vector<int>, PointHash> cells_;
    std::vector<int> oversize_;
};

}  // namespace skorvin::connectivity_detail
