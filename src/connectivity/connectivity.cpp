#include "connectivity/connectivity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "model/frame.h"

namespace skorvin {

namespace {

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

std::string withName(const char* pattern, const std::string& name) {
    std::string s = pattern;
    const size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, name);
    return s;
}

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
constexpr int kMaxVisits = 4096;
constexpr size_t kMaxCandidates = 16;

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

Box normalisedBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The squared distance between two boxes (0 when they meet).
int64_t distance2(const Box& p, const Box& q) {
    const int64_t dx = std::max<int64_t>({0, p.x1 - q.x2, q.x1 - p.x2});
    const int64_t dy = std::max<int64_t>({0, p.y1 - q.y2, q.y1 - p.y2});
    if (dx > 1000000 || dy > 1000000) return INT64_MAX;
    return dx * dx + dy * dy;
}

// Texts and parts are matched within three grid steps.
constexpr int64_t kNear = 48;
constexpr int64_t kCell = 64;
// A label names a wire that passes within this many units of its box.
constexpr int64_t kLabelReach = 4;
// A part box larger than this many cells a side (a damaged file) is
// compared with every text instead of being spread over the cells.
constexpr int64_t kMaxCells = 64;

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

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        const size_t start = i;
        while (i < s.size() && s[i] != ' ') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::string afterFirstWord(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return {};
    i = s.find(' ', i);
    if (i == std::string::npos) return {};
    i = s.find_first_not_of(' ', i);
    if (i == std::string::npos) return {};
    size_t end = s.find_last_not_of(' ');
    return s.substr(i, end - i + 1);
}

std::string trimmed(const std::string& s) {
    const size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return {};
    return s.substr(i, s.find_last_not_of(' ') - i + 1);
}

struct TextRef {
    int element;
    Box box;
    bool used = false;
    bool belowReference = false;
};

// A text's box: its stored extent, or its anchor alone when the extent is
// not a plausible one (a damaged file).
Box textBox(const Element& e) {
    const Box b = normalisedBox(e.x1, e.y1, e.x2, e.y2);
    if (b.x2 - b.x1 > 2048 || b.y2 - b.y1 > 256 || e.x2 < e.x1 || e.y2 < e.y1) return Box{e.x1, e.y1, e.x1, e.y1};
    return b;
}

}  // namespace

std::vector<LeadEnd> leadEnds(const LibraryPart& part) {
    std::unordered_map<PointKey, int, PointHash> shared;
    for (const Element& e : part.elements) {
        if (isStraight(e.kind)) {
            ++shared[PointKey{e.x1, e.y1}];
            ++shared[PointKey{e.x2, e.y2}];
        } else if (e.kind == ElementKind::Arc) {
            for (float a : {e.angle1, e.angle2})
                ++shared[PointKey{static_cast<int64_t>(std::nearbyint(e.x1 + e.param * std::cos(a))),
                                  static_cast<int64_t>(std::nearbyint(e.y1 - e.param * std::sin(a)))}];
        }
    }
    std::vector<LeadEnd> ends;
    for (const Element& e : part.elements) {
        if (e.kind != ElementKind::Line) continue;
        for (const LeadEnd p : {LeadEnd{e.x1, e.y1}, LeadEnd{e.x2, e.y2}})
            if ((p.x == 0 || p.y == 0 || p.x == part.width || p.y == part.height) &&
                shared[PointKey{p.x, p.y}] == 1)
                ends.push_back(p);
    }
    return ends;
}

bool looksLikeReference(const std::string& word) {
    size_t letters = 0;
    while (letters < word.size() && ((word[letters] >= 'A' && word[letters] <= 'Z') ||
                                     (word[letters] >= 'a' && word[letters] <= 'z')))
        ++letters;
    if (letters < 1 || letters > 4 || letters == word.size()) return false;
    for (size_t i = letters; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return true;
}

std::string pinLabel(const Circuit& circuit, const Pin& pin) {
    const PlacedPart& part = circuit.parts[static_cast<size_t>(pin.part)];
    const std::string ref = part.reference.empty() ? "?" + std::to_string(part.element) : part.reference;
    return ref + "." + pin.name;
}

Circuit connect(const Schematic& schematic, const Library& library, const PinTable& pinTable) {
    Circuit c;
    std::vector<int> dots;
    std::vector<TextRef> texts;
    // Each library part's leads and their names, found once.
    struct Leads {
        std::vector<LeadEnd> ends;
        std::vector<std::string> names;
    };
    std::unordered_map<int, Leads> leadCache;
    // The library's parts and the pins file's entries by upper-cased handle:
    // the lowest index for each, as findPart answers (removed parts have no
    // handle and are never found).
    std::unordered_map<std::string, int> partByHandle;
    for (int k = library.upperBound(); k >= 1; --k)
        if (!library[k].removed()) partByHandle[upperCase(library[k].handle)] = k;
    std::unordered_map<std::string, int> pinsByHandle;
    for (int k = static_cast<int>(pinTable.parts.size()) - 1; k >= 0; --k)
        pinsByHandle[upperCase(pinTable.parts[static_cast<size_t>(k)].handle)] = k;

    // --- what the drawing holds ---------------------------------------------
    for (int i = kWorksheetFrameElements + 1; i <= schematic.upperBound(); ++i) {
        const Element& e = schematic[i];
        if (e.kind == ElementKind::Line || e.kind == ElementKind::Bus) {
            c.wires.push_back(Wire{i, e.x1, e.y1, e.x2, e.y2, -1});
        } else if (e.kind == ElementKind::Junction) {
            dots.push_back(i);
        } else if (isText(e.kind)) {
            texts.push_back(TextRef{i, textBox(e)});
        } else if (e.kind == ElementKind::Part) {
            PlacedPart& part = c.parts.emplace_back();
            const int partIndex = static_cast<int>(c.parts.size()) - 1;
            part.element = i;
            part.handle = e.text;
            const std::string key = upperCase(e.text);
            const auto found = partByHandle.find(key);
            part.libraryPart = found == partByHandle.end() ? 0 : found->second;
            const auto entry = pinsByHandle.find(key);
            const PartPins* info = nullptr;
            if (entry != pinsByHandle.end()) {
                part.pinsEntry = entry->second;
                info = &pinTable.parts[static_cast<size_t>(entry->second)];
                part.supplyNet = info->net;
            }
            if (part.libraryPart == 0) {
                c.findings.push_back(Finding{e.x1, e.y1, withName(kMissingPart, e.text), i});
                continue;
            }
            if (e.param < 1 || e.param > 8) continue;
            const LibraryPart& lp = library[part.libraryPart];
            auto [it, fresh] = leadCache.try_emplace(part.libraryPart);
            Leads& leads = it->second;
            if (fresh) {
                // A lead is named by the first pin line at its end, else
                // numbered from 1 in lead order.
                leads.ends = leadEnds(lp);
                std::unordered_map<PointKey, const std::string*, PointHash> named;
                if (info)
                    for (const PinName& n : info->pins) named.try_emplace(PointKey{n.x, n.y}, &n.name);
                for (size_t k = 0; k < leads.ends.size(); ++k) {
                    const auto at = named.find(PointKey{leads.ends[k].x, leads.ends[k].y});
                    leads.names.push_back(at == named.end() ? std::to_string(k + 1) : *at->second);
                }
            }
            for (size_t k = 0; k < leads.ends.size(); ++k) {
                const LeadEnd& lead = leads.ends[k];
                Pin pin;
                pin.part = partIndex;
                pin.name = leads.names[k];
                pin.x = int64_t{e.x1} + orientX(lead.x, lead.y, e.param, lp.width, lp.height);
                pin.y = int64_t{e.y1} + orientY(lead.x, lead.y, e.param, lp.width, lp.height);
                part.pins.push_back(static_cast<int>(c.pins.size()));
                c.pins.push_back(pin);
            }
        }
    }
    const int wireCount = static_cast<int>(c.wires.size());
    const int nodeCount = wireCount + static_cast<int>(c.pins.size());
    auto pinNode = [&](int pin) { return wireCount + pin; };

    // --- points: wire ends, lead ends and dots --------------------------------
    std::unordered_map<PointKey, int, PointHash> pointIds;
    pointIds.reserve(static_cast<size_t>(2 * wireCount) + c.pins.size() + dots.size());
    struct PointInfo {
        int64_t x, y;
        int ends = 0;      // wire ends and lead ends
        int through = 0;   // wires passing through
        int dot = 0;       // the element of a dot on it
        int firstNode = -1;
    };
    std::vector<PointInfo> points;
    std::vector<std::pair<int, int>> members;  // (point, node)
    auto pointAt = [&](int64_t x, int64_t y) {
        auto [it, fresh] = pointIds.try_emplace(PointKey{x, y}, static_cast<int>(points.size()));
        if (fresh) points.push_back(PointInfo{x, y});
        return it->second;
    };
    std::vector<int> endPoint(static_cast<size_t>(2 * wireCount));
    for (int w = 0; w < wireCount; ++w) {
        const Wire& wire = c.wires[static_cast<size_t>(w)];
        for (int end = 0; end < 2; ++end) {
            const int p = pointAt(end ? wire.x2 : wire.x1, end ? wire.y2 : wire.y1);
            endPoint[static_cast<size_t>(2 * w + end)] = p;
            ++points[static_cast<size_t>(p)].ends;
            members.emplace_back(p, w);
        }
    }
    std::vector<int> pinPoint(c.pins.size());
    for (size_t k = 0; k < c.pins.size(); ++k) {
        const int p = pointAt(c.pins[k].x, c.pins[k].y);
        pinPoint[k] = p;
        ++points[static_cast<size_t>(p)].ends;
        members.emplace_back(p, pinNode(static_cast<int>(k)));
    }
    for (int d : dots) {
        const int p = pointAt(schematic[d].x1, schematic[d].y1);
        if (points[static_cast<size_t>(p)].dot == 0) points[static_cast<size_t>(p)].dot = d;
    }

    // --- wires by direction and line ------------------------------------------
    std::map<std::pair<int64_t, int64_t>, Direction> directions;
    for (int w = 0; w < wireCount; ++w) {
        const Wire& wire = c.wires[static_cast<size_t>(w)];
        int64_t dx = wire.x2 - wire.x1, dy = wire.y2 - wire.y1;
        if (dx == 0 && dy == 0) continue;
        const int64_t g = std::gcd(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
        dx /= g;
        dy /= g;
        if (dx < 0 || (dx == 0 && dy < 0)) {
            dx = -dx;
            dy = -dy;
        }
        Direction& dir = directions[{dx, dy}];
        dir.a = dx;
        dir.b = dy;
        const Wide t1 = dir.along(wire.x1, wire.y1), t2 = dir.along(wire.x2, wire.y2);
        dir.lines[dir.lineOf(wire.x1, wire.y1)].push_back(Span{std::min(t1, t2), std::max(t1, t2), w});
        ++dir.wires;
    }
    // Each direction costs a look-up per point; the most common ones are
    // searched first, horizontal and vertical always, the rest within a
    // budget (a drawing with thousands of slopes is a damaged one).
    std::vector<Direction*> order;
    for (auto& [key, dir] : directions) order.push_back(&dir);
    std::sort(order.begin(), order.end(), [](const Direction* p, const Direction* q) {
        const bool pAxis = p->a == 0 || p->b == 0, qAxis = q->a == 0 || q->b == 0;
        if (pAxis != qAxis) return pAxis;
        return p->wires > q->wires;
    });
    const size_t budget = 50'000'000;
    size_t spent = 0;
    std::vector<Direction*> searched;
    for (Direction* dir : order) {
        const bool axis = dir->a == 0 || dir->b == 0;
        if (!axis && spent + points.size() > budget) break;
        spent += points.size();
        dir->sort();
        searched.push_back(dir);
    }
    for (size_t p = 0; p < points.size(); ++p) {
        PointInfo& pt = points[p];
        for (const Direction* dir : searched) {
            const Wide t = dir->along(pt.x, pt.y);
            dir->forEachMeeting(dir->lineOf(pt.x, pt.y), t, t, true, [&](int w) {
                ++pt.through;
                members.emplace_back(static_cast<int>(p), w);
            });
        }
    }

    // --- nets ---------------------------------------------------------------------
    UnionFind uf(static_cast<size_t>(nodeCount));
    for (const auto& [p, node] : members) {
        PointInfo& pt = points[static_cast<size_t>(p)];
        if (pt.firstNode < 0)
            pt.firstNode = node;
        else
            uf.unite(pt.firstNode, node);
    }
    // Figures: groups of wires with no lead and no free end.
    std::vector<char> hasPin(static_cast<size_t>(nodeCount), 0), hasFreeEnd(static_cast<size_t>(nodeCount), 0);
    for (size_t k = 0; k < c.pins.size(); ++k) hasPin[static_cast<size_t>(uf.find(pinNode(static_cast<int>(k))))] = 1;
    for (int w = 0; w < wireCount; ++w)
        for (int end = 0; end < 2; ++end) {
            const PointInfo& pt = points[static_cast<size_t>(endPoint[static_cast<size_t>(2 * w + end)])];
            if (pt.ends + 2 * pt.through < 2) hasFreeEnd[static_cast<size_t>(uf.find(w))] = 1;
        }
    auto isFigure = [&](int node) {
        const size_t r = static_cast<size_t>(uf.find(node));
        return !hasPin[r] && !hasFreeEnd[r];
    };

    // --- references and values --------------------------------------------------
    auto isSupply = [](const PlacedPart& p) { return !p.supplyNet.empty(); };
    std::vector<Box> partBoxes;
    BoxGrid partGrid;
    for (size_t k = 0; k < c.parts.size(); ++k) {
        const Element& e = schematic[c.parts[k].element];
        partBoxes.push_back(normalisedBox(e.x1, e.y1, e.x2, e.y2));
        partGrid.add(static_cast<int>(k), partBoxes.back());
    }
    struct Candidate {
        int64_t d2;
        int text;
        int part;
    };
    // Pairs each chosen text with its nearest chosen part, nearest pairs
    // first, one text to a part.
    auto match = [&](auto wantText, auto wantPart, auto take) {
        std::vector<Candidate> candidates;
        for (size_t t = 0; t < texts.size(); ++t) {
            if (texts[t].used || !wantText(texts[t])) continue;
            // In a crowd (thousands of parts on one spot) a text looks at
            // the first parts it meets only, and keeps its nearest few.
            int lastPart = -1, visits = 0;
            const size_t first = candidates.size();
            partGrid.near(texts[t].box, [&](int k) {
                if (++visits > kMaxVisits) return false;
                if (k == lastPart || !wantPart(c.parts[static_cast<size_t>(k)])) return true;
                lastPart = k;
                const int64_t d2 = distance2(texts[t].box, partBoxes[static_cast<size_t>(k)]);
                if (d2 <= kNear * kNear) candidates.push_back({d2, static_cast<int>(t), k});
                return true;
            });
            if (candidates.size() - first > kMaxCandidates) {
                const auto begin = candidates.begin() + static_cast<std::ptrdiff_t>(first);
                std::nth_element(begin, begin + kMaxCandidates, candidates.end(),
                                 [](const Candidate& p, const Candidate& q) { return p.d2 < q.d2; });
                candidates.resize(first + kMaxCandidates);
            }
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& p, const Candidate& q) {
            if (p.d2 != q.d2) return p.d2 < q.d2;
            if (p.text != q.text) return p.text < q.text;
            return p.part < q.part;
        });
        std::vector<char> partDone(c.parts.size(), 0);
        for (const Candidate& cand : candidates) {
            TextRef& text = texts[static_cast<size_t>(cand.text)];
            if (text.used || partDone[static_cast<size_t>(cand.part)]) continue;
            text.used = true;
            partDone[static_cast<size_t>(cand.part)] = 1;
            take(c.parts[static_cast<size_t>(cand.part)], text);
        }
    };
    // The text just below another: the nearest one starting within 8 units
    // of its left edge and at most 24 units lower.
    std::unordered_map<PointKey, std::vector<int>, PointHash> byCell;
    for (size_t t = 0; t < texts.size(); ++t)
        byCell[PointKey{schematic[texts[t].element].x1 >> 4, schematic[texts[t].element].y1 >> 4}].push_back(
            static_cast<int>(t));
    auto justBelow = [&](int element) {
        const Element& ref = schematic[element];
        int best = -1, visits = 0;
        int64_t bestDy = 0;
        for (int64_t cy = (ref.y1 >> 4); cy <= (int64_t{ref.y1} + 24) >> 4; ++cy)
            for (int64_t cx = (int64_t{ref.x1} - 8) >> 4; cx <= (int64_t{ref.x1} + 8) >> 4; ++cx) {
                const auto it = byCell.find(PointKey{cx, cy});
                if (it == byCell.end()) continue;
                for (int t : it->second) {
                    if (++visits > kMaxVisits) return best;
                    const Element& e = schematic[texts[static_cast<size_t>(t)].element];
                    const int64_t dx = int64_t{e.x1} - ref.x1, dy = int64_t{e.y1} - ref.y1;
                    if (texts[static_cast<size_t>(t)].used || dx < -8 || dx > 8 || dy <= 0 || dy > 24) continue;
                    if (best < 0 || dy < bestDy) best = t, bestDy = dy;
                }
            }
        return best;
    };
    auto isLoneReference = [&](const TextRef& t) {
        const std::vector<std::string> w = splitWords(schematic[t.element].text);
        return w.size() == 1 && looksLikeReference(w[0]);
    };
    // A text just below a lone reference is its value, even when it looks
    // like a reference itself (BC547 below Q1).
    for (const TextRef& t : texts)
        if (isLoneReference(t))
            if (const int below = justBelow(t.element); below >= 0) texts[static_cast<size_t>(below)].belowReference = true;
    match(
        [&](const TextRef& t) {
            const std::vector<std::string> w = splitWords(schematic[t.element].text);
            return !t.belowReference && !w.empty() && looksLikeReference(w[0]);
        },
        [&](const PlacedPart& p) { return !isSupply(p) && p.libraryPart != 0; },
        [&](PlacedPart& p, TextRef& t) {
            const std::string& s = schematic[t.element].text;
            p.reference = splitWords(s)[0];
            p.referenceText = t.element;
            p.value = afterFirstWord(s);
        });
    // The value of a reference that has none in its own text: the text just
    // below it.
    for (PlacedPart& p : c.parts) {
        if (p.referenceText == 0 || !p.value.empty()) continue;
        if (const int best = justBelow(p.referenceText); best >= 0) {
            TextRef& t = texts[static_cast<size_t>(best)];
            t.used = true;
            p.value = trimmed(schematic[t.element].text);
            p.valueText = t.element;
        }
    }
    // Supply symbols named by the text beside them.
    std::vector<std::string> supplyName(c.parts.size());
    for (size_t k = 0; k < c.parts.size(); ++k)
        if (isSupply(c.parts[k]) && c.parts[k].supplyNet != "*") supplyName[k] = c.parts[k].supplyNet;
    match([](const TextRef&) { return true; },
          [&](const PlacedPart& p) { return p.supplyNet == "*"; },
          [&](PlacedPart& p, TextRef& t) {
              supplyName[static_cast<size_t>(&p - c.parts.data())] = trimmed(schematic[t.element].text);
              p.value = supplyName[static_cast<size_t>(&p - c.parts.data())];
              p.valueText = t.element;
          });

    // --- net names ----------------------------------------------------------------
    // Priority: ground, a supply's name, a label; the lowest element first.
    std::vector<std::string> rootName(static_cast<size_t>(nodeCount));
    std::vector<int> rootRank(static_cast<size_t>(nodeCount), 99);
    auto offer = [&](int node, const std::string& name, int rank) {
        if (name.empty()) return;
        const size_t r = static_cast<size_t>(uf.find(node));
        if (rank < rootRank[r]) {
            rootRank[r] = rank;
            rootName[r] = name;
        }
    };
    for (size_t k = 0; k < c.parts.size(); ++k)
        for (int pin : c.parts[k].pins) offer(pinNode(pin), supplyName[k], supplyName[k] == "0" ? 0 : 1);
    const Direction* horizontal = nullptr;
    const Direction* vertical = nullptr;
    for (const Direction* dir : searched) {
        if (dir->a == 1 && dir->b == 0) horizontal = dir;
        if (dir->a == 0 && dir->b == 1) vertical = dir;
    }
    for (const TextRef& t : texts) {
        if (t.used) continue;
        const std::string name = trimmed(schematic[t.element].text);
        if (name.empty()) continue;
        const Box b{t.box.x1 - kLabelReach, t.box.y1 - kLabelReach, t.box.x2 + kLabelReach, t.box.y2 + kLabelReach};
        int found = -1;
        auto consider = [&](int w) {
            if (!isFigure(w) && (found < 0 || c.wires[static_cast<size_t>(w)].element <
                                                  c.wires[static_cast<size_t>(found)].element))
                found = w;
        };
        // Horizontal lines are keyed by -y, vertical ones by x.
        if (horizontal)
            horizontal->forEachLineBetween(-Wide{b.y2}, -Wide{b.y1}, [&](Wide line) {
                horizontal->forEachMeeting(line, b.x1, b.x2, false, consider);
            });
        if (vertical)
            vertical->forEachLineBetween(Wide{b.x1}, Wide{b.x2}, [&](Wide line) {
                vertical->forEachMeeting(line, b.y1, b.y2, false, consider);
            });
        if (found >= 0) offer(found, name, 2);
    }
    // Nets of the same name are one.
    {
        std::unordered_map<std::string, int> first;
        for (int n = 0; n < nodeCount; ++n) {
            if (uf.find(n) != n || rootName[static_cast<size_t>(n)].empty()) continue;
            auto [it, fresh] = first.try_emplace(rootName[static_cast<size_t>(n)], n);
            if (!fresh) {
                const size_t keep = static_cast<size_t>(std::min(it->second, n));
                const size_t other = static_cast<size_t>(std::max(it->second, n));
                rootRank[keep] = std::min(rootRank[keep], rootRank[other]);
                rootName[keep] = rootName[static_cast<size_t>(n)];
                hasPin[keep] |= hasPin[other];
                hasFreeEnd[keep] |= hasFreeEnd[other];
                uf.unite(it->second, n);
                it->second = static_cast<int>(keep);
            }
        }
    }

    // --- the nets, in order of their first element ----------------------------------
    std::vector<int> netOfRoot(static_cast<size_t>(nodeCount), -1);
    std::vector<int> rootOfNet;
    auto netFor = [&](int node) {
        const int r = uf.find(node);
        int& n = netOfRoot[static_cast<size_t>(r)];
        if (n < 0) {
            n = static_cast<int>(c.nets.size());
            c.nets.emplace_back();
            rootOfNet.push_back(r);
        }
        return n;
    };
    // Walk wires and pins together in element order.
    {
        size_t w = 0, k = 0;
        while (w < c.wires.size() || k < c.pins.size()) {
            const int we = w < c.wires.size() ? c.wires[w].element : INT32_MAX;
            const int pe = k < c.pins.size() ? c.parts[static_cast<size_t>(c.pins[k].part)].element : INT32_MAX;
            if (we < pe) {
                if (!isFigure(static_cast<int>(w))) {
                    c.wires[w].net = netFor(static_cast<int>(w));
                    c.nets[static_cast<size_t>(c.wires[w].net)].wires.push_back(static_cast<int>(w));
                }
                ++w;
            } else {
                c.pins[k].net = netFor(pinNode(static_cast<int>(k)));
                // A supply symbol's lead joins its net but is no connection of it.
                if (!isSupply(c.parts[static_cast<size_t>(c.pins[k].part)]))
                    c.nets[static_cast<size_t>(c.pins[k].net)].pins.push_back(static_cast<int>(k));
                ++k;
            }
        }
    }
    {
        std::unordered_map<std::string, int> taken;
        for (size_t n = 0; n < c.nets.size(); ++n) {
            const std::string& name = rootName[static_cast<size_t>(rootOfNet[n])];
            c.nets[n].name = name;
            if (!name.empty()) taken.emplace(name, 1);
        }
        int number = 0;
        for (Net& net : c.nets) {
            if (!net.name.empty()) continue;
            std::string name;
            do name = "N" + std::to_string(++number);
            while (taken.count(name));
            net.name = name;
            net.generated = true;
        }
    }

    // --- findings -------------------------------------------------------------------
    for (size_t p = 0; p < points.size(); ++p) {
        const PointInfo& pt = points[p];
        if (pt.firstNode >= 0 && isFigure(pt.firstNode)) continue;
        const int items = pt.ends + pt.through;
        const int arms = pt.ends + 2 * pt.through;
        if (pt.dot != 0) {
            if (items == 0)
                c.findings.push_back(Finding{pt.x, pt.y, kDotOnNothing, pt.dot});
            else if (items == 1)
                c.findings.push_back(Finding{pt.x, pt.y, kDotOnOneWire, pt.dot});
        } else if (arms >= 3) {
            c.findings.push_back(Finding{pt.x, pt.y, kJoinWithoutDot, 0});
        }
    }
    for (int w = 0; w < wireCount; ++w)
        for (int end = 0; end < 2; ++end) {
            const size_t p = static_cast<size_t>(endPoint[static_cast<size_t>(2 * w + end)]);
            const PointInfo& pt = points[p];
            const bool zeroLength = endPoint[static_cast<size_t>(2 * w)] == endPoint[static_cast<size_t>(2 * w + 1)];
            if (zeroLength && end == 1) continue;
            if (pt.ends - (zeroLength ? 1 : 0) + 2 * pt.through < 2)
                c.findings.push_back(Finding{pt.x, pt.y, kDanglingEnd, c.wires[static_cast<size_t>(w)].element});
        }
    for (size_t k = 0; k < c.pins.size(); ++k) {
        const PointInfo& pt = points[static_cast<size_t>(pinPoint[k])];
        const PlacedPart& part = c.parts[static_cast<size_t>(c.pins[k].part)];
        if (pt.ends + 2 * pt.through < 2)
            c.findings.push_back(Finding{pt.x, pt.y, withName(kUnconnectedLead, part.reference.empty() ? part.handle : part.reference),
                                         part.element});
    }
    {
        std::unordered_map<std::string, int> seen;
        for (const PlacedPart& p : c.parts) {
            if (p.libraryPart == 0 || isSupply(p) || p.pins.empty()) continue;
            const Element& e = schematic[p.element];
            if (p.reference.empty())
                c.findings.push_back(Finding{e.x1, e.y1, withName(kNoReference, p.handle), p.element});
            else if (!seen.try_emplace(upperCase(p.reference), 1).second)
                c.findings.push_back(Finding{e.x1, e.y1, withName(kSameReference, p.reference), p.element});
        }
    }
    for (const Direction* dir : searched)
        for (const auto& [line, spans] : dir->lines) {
            Wide reach = 0;
            bool any = false;
            for (const Span& s : spans) {
                if (any && s.lo < reach && !isFigure(s.wire)) {
                    const Wire& w = c.wires[static_cast<size_t>(s.wire)];
                    const bool firstLow = dir->along(w.x1, w.y1) == s.lo;
                    c.findings.push_back(Finding{firstLow ? w.x1 : w.x2, firstLow ? w.y1 : w.y2, kOverlap, w.element});
                }
                reach = any ? std::max(reach, s.hi) : s.hi;
                any = true;
            }
        }
    std::sort(c.findings.begin(), c.findings.end(), [](const Finding& p, const Finding& q) {
        if (p.y != q.y) return p.y < q.y;
        if (p.x != q.x) return p.x < q.x;
        if (p.reason != q.reason) return p.reason < q.reason;
        return p.element < q.element;
    });
    return c;
}

}  // namespace skorvin
