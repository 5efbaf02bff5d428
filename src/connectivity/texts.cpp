// References, values and supply names from the texts beside the parts.
#include "connectivity/texts.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace skorvin::connectivity_detail {

namespace {

// The first word goes and the spaces inside what remains are kept: "R1  4 k " gives "4 k", and
// "R1" alone gives an empty string.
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

}  // namespace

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

std::string trimmed(const std::string& s) {
    const size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return {};
    return s.substr(i, s.find_last_not_of(' ') - i + 1);
}

Box textBox(const Element& e) {
    const Box b = normalisedBox(e.x1, e.y1, e.x2, e.y2);
    // The stored corners are tested as well as b: an extent that runs backwards also falls back to
    // the anchor, as an empty box at x1, y1.
    if (b.x2 - b.x1 > 2048 || b.y2 - b.y1 > 256 || e.x2 < e.x1 || e.y2 < e.y1) return Box{e.x1, e.y1, e.x1, e.y1};
    return b;
}

// Three passes share the texts, and a text used by one is closed to the next: references first,
// then the values below them, then names for "*" symbols from what is left. Another order could
// let a supply symbol take a part's reference.
std::vector<std::string> readPartTexts(const Schematic& schematic, std::vector<PlacedPart>& parts,
                                       std::vector<TextRef>& texts) {
    auto isSupply = [](const PlacedPart& p) { return !p.supplyNet.empty(); };
    std::vector<Box> partBoxes;
    BoxGrid partGrid;
    for (size_t k = 0; k < parts.size(); ++k) {
        const Element& e = schematic[parts[k].element];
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
                // Skipping a part met twice in a row spares a duplicate pair; one that still gets
                // in does no harm, as the flags below reject it.
                if (k == lastPart || !wantPart(parts[static_cast<size_t>(k)])) return true;
                lastPart = k;
                const int64_t d2 = distance2(texts[t].box, partBoxes[static_cast<size_t>(k)]);
                if (d2 <= kNear * kNear) candidates.push_back({d2, static_cast<int>(t), k});
                return true;
            });
            if (candidates.size() - first > kMaxCandidates) {
                const auto begin = candidates.begin() + static_cast<std::ptrdiff_t>(first);
                // Brings the kMaxCandidates nearest of this text's pairs to the front in no set
                // order, so the resize drops only farther or equally far ones.
                std::nth_element(begin, begin + kMaxCandidates, candidates.end(),
                                 [](const Candidate& p, const Candidate& q) { return p.d2 < q.d2; });
                candidates.resize(first + kMaxCandidates);
            }
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& p, const Candidate& q) {
            // Equal distances fall back to the text's and then the part's index, so ties are
            // settled the same way whatever order the pairs came in.
            if (p.d2 != q.d2) return p.d2 < q.d2;
            if (p.text != q.text) return p.text < q.text;
            return p.part < q.part;
        });
        std::vector<char> partDone(parts.size(), 0);
        for (const Candidate& cand : candidates) {
            TextRef& text = texts[static_cast<size_t>(cand.text)];
            // Say text 0 has d2 4 to part 0 and 9 to part 1, and text 1 has 16 and 25. The 4 pairs
            // text 0 with part 0, the 9 and the 16 are skipped because one side is taken, and the
            // 25 pairs text 1 with part 1.
            if (text.used || partDone[static_cast<size_t>(cand.part)]) continue;
            text.used = true;
            partDone[static_cast<size_t>(cand.part)] = 1;
            take(parts[static_cast<size_t>(cand.part)], text);
        }
    };
    // The text just below another: the nearest one starting within 8 units
    // of its left edge and at most 24 units lower.
    std::unordered_map<PointKey, std::vector<int>, PointHash> byCell;
    // Texts are filed by their first corner in cells of 16 units, the same shift that justBelow
    // searches with.
    for (size_t t = 0; t < texts.size(); ++t)
        byCell[PointKey{schematic[texts[t].element].x1 >> 4, schematic[texts[t].element].y1 >> 4}].push_back(
            static_cast<int>(t));
    auto justBelow = [&](int element) {
        const Element& ref = schematic[element];
        int best = -1, visits = 0;
        int64_t bestDy = 0;
        // With ref at x 4, y 10 this looks at columns -1 to 0 and rows 0 to 2. The 64-bit sums
        // keep a corner near the int limits from overflowing.
        for (int64_t cy = (ref.y1 >> 4); cy <= (int64_t{ref.y1} + 24) >> 4; ++cy)
            for (int64_t cx = (int64_t{ref.x1} - 8) >> 4; cx <= (int64_t{ref.x1} + 8) >> 4; ++cx) {
                const auto it = byCell.find(PointKey{cx, cy});
                if (it == byCell.end()) continue;
                for (int t : it->second) {
                    if (++visits > kMaxVisits) return best;
                    const Element& e = schematic[texts[static_cast<size_t>(t)].element];
                    const int64_t dx = int64_t{e.x1} - ref.x1, dy = int64_t{e.y1} - ref.y1;
                    // A dy of 0 is refused, which also keeps the text from finding itself.
                    if (texts[static_cast<size_t>(t)].used || dx < -8 || dx > 8 || dy <= 0 || dy > 24) continue;
                    if (best < 0 || dy < bestDy) best = t, bestDy = dy;
                }
            }
        return best;
    };
    // A text such as "R1 10k" has its own value, so it does not claim the text below.
    auto isLoneReference = [&](const TextRef& t) {
        const std::vector<std::string> w = splitWords(schematic[t.element].text);
        return w.size() == 1 && looksLikeReference(w[0]);
    };
    // A text just below a lone reference is its value, even when it looks
    // like a reference itself (BC547 below Q1).
    for (const TextRef& t : texts)
        if (isLoneReference(t))
            if (const int below = justBelow(t.element); below >= 0) texts[static_cast<size_t>(below)].belowReference = true;
    // The texts marked above are kept out here, so the marking must come first; otherwise BC547
    // below Q1 could become the reference of a part nearby.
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
    for (PlacedPart& p : parts) {
        if (p.referenceText == 0 || !p.value.empty()) continue;
        // Looked up anew, since the references just matched are now used and cannot be taken as
        // values.
        if (const int best = justBelow(p.referenceText); best >= 0) {
            TextRef& t = texts[static_cast<size_t>(best)];
            t.used = true;
            p.value = trimmed(schematic[t.element].text);
            p.valueText = t.element;
        }
    }
    // Supply symbols named by the text beside them.
    std::vector<std::string> supplyName(parts.size());
    // A fixed net name needs no text; a "*" symbol starts with an empty name and keeps it when no
    // free text is near enough.
    for (size_t k = 0; k < parts.size(); ++k)
        if (isSupply(parts[k]) && parts[k].supplyNet != "*") supplyName[k] = parts[k].supplyNet;
    match([](const TextRef&) { return true; },
          [&](const PlacedPart& p) { return p.supplyNet == "*"; },
          [&](PlacedPart& p, TextRef& t) {
              // The part's offset in parts is its index; match hands over references to the
              // vector's own elements, so the subtraction is valid.
              supplyName[static_cast<size_t>(&p - parts.data())] = trimmed(schematic[t.element].text);
              p.value = supplyName[static_cast<size_t>(&p - parts.data())];
              p.valueText = t.element;
          });
    return supplyName;
}

}  // namespace skorvin::connectivity_detail
