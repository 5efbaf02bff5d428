/*
 * Turns a drawing into a circuit: its wires, the placed parts with their pins, the nets that join
 * them and findings about doubtful spots. Wires and pins are nodes of a union-find, and nodes that
 * share a point are united. Points arise at wire ends, lead ends and dots, so two wires that
 * merely cross stay apart unless one of these lies on the crossing. Names from supplies and labels
 * then join nets further, and most findings are read off the counts kept per point. The steps
 * build on one another and must keep their order.
 */
#include "connectivity/connectivity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "connectivity/index.h"
#include "connectivity/texts.h"
#include "model/frame.h"

namespace skorvin {

using namespace connectivity_detail;

namespace {

// Only the first %s is replaced, and the name goes in as plain text, so a percent sign within it
// has no effect. A pattern without %s comes back unchanged.
std::string withName(const char* pattern, const std::string& name) {
    std::string s = pattern;
    const size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, name);
    return s;
}

}  // namespace

Circuit connect(const Schematic& schematic, const Library& library, const PinTable& pinTable) {
    Circuit c;
    std::vector<int> dots;
    std::vector<TextRef> texts;
    // Each library part's leads and their names, found once.
    struct Leads {
        std::vector<LeadEnd> ends;
        std::vector<std::string> names;
    };
    // One entry per library part is enough for the names too: a library index is reached through
    // one upper-cased handle, and that same handle picks the pins entry.
    std::unordered_map<int, Leads> leadCache;
    // The library's parts and the pins file's entries by upper-cased handle:
    // the lowest index for each, as findPart answers (removed parts have no
    // handle and are never found).
    std::unordered_map<std::string, int> partByHandle;
    // Counting down lets the lowest index be written last and win. Index 0 is left free to mean a
    // part that the library lacks.
    for (int k = library.upperBound(); k >= 1; --k)
        if (!library[k].removed()) partByHandle[upperCase(library[k].handle)] = k;
    std::unordered_map<std::string, int> pinsByHandle;
    for (int k = static_cast<int>(pinTable.parts.size()) - 1; k >= 0; --k)
        pinsByHandle[upperCase(pinTable.parts[static_cast<size_t>(k)].handle)] = k;

    // --- what the drawing holds ---------------------------------------------
    for (int i = kWorksheetFrameElements + 1; i <= schematic.upperBound(); ++i) {
        const Element& e = schematic[i];
        if (e.kind == ElementKind::Line || e.kind == ElementKind::Bus) {
            // The net is -1 until nets are numbered, and stays so for wires of a figure. Scanning
            // by element keeps wires and parts in element order, which the numbering relies on.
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
            // An orientation outside 1 to 8 leaves the part in the list without pins, as a missing
            // library part does.
            if (e.param < 1 || e.param > 8) continue;
            const LibraryPart& lp = library[part.libraryPart];
            auto [it, fresh] = leadCache.try_emplace(part.libraryPart);
            Leads& leads = it->second;
            if (fresh) {
                // A lead is named by the first pin line at its end, else
                // numbered from 1 in lead order.
                leads.ends = leadEnds(lp);
                // Holds pointers to the names in the pins table, not copies; try_emplace keeps the
                // first name given for a position.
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
                // The lead is first turned by the part's orientation and then moved to the part's
                // place. The sum is made in 64 bits, so coordinates near the int32 limit do not
                // overflow.
                pin.x = int64_t{e.x1} + orientX(lead.x, lead.y, e.param, lp.width, lp.height);
                pin.y = int64_t{e.y1} + orientY(lead.x, lead.y, e.param, lp.width, lp.height);
                part.pins.push_back(static_cast<int>(c.pins.size()));
                c.pins.push_back(pin);
            }
        }
    }
    // Wires take nodes 0 to wireCount - 1 and pins follow: with 5 wires, pin 2 is node 7. Hence a
    // wire's node is also its index in c.wires.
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
    // Slots 2w and 2w + 1 hold the points of wire w's two ends. A wire of zero length has the same
    // point in both and adds 2 to its ends.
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
    // A dot adds no member, so it joins nothing by itself; it makes a point at which the wires
    // passing through are then found and united. Of several dots on one spot the first is kept.
    for (int d : dots) {
        const int p = pointAt(schematic[d].x1, schematic[d].y1);
        if (points[static_cast<size_t>(p)].dot == 0) points[static_cast<size_t>(p)].dot = d;
    }

    // --- wires by direction and line ------------------------------------------
    std::map<std::pair<int64_t, int64_t>, Direction> directions;
    for (int w = 0; w < wireCount; ++w) {
        const Wire& wire = c.wires[static_cast<size_t>(w)];
        int64_t dx = wire.x2 - wire.x1, dy = wire.y2 - wire.y1;
        // A wire of zero length has no direction, and its gcd of 0 would be divided by below.
        if (dx == 0 && dy == 0) continue;
        // Dividing by the gcd and fixing the sign gives parallel wires one key, whatever their
        // length and whichever way they were drawn: (6, -4) and (-3, 2) both become (3, -2).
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
        // With 10,000 points the budget covers 5,000 directions. Breaking off is enough, as the
        // axes were sorted to the front and the sloping directions left cost the same.
        if (!axis && spent + points.size() > budget) break;
        spent += points.size();
        // Only directions in searched are sorted, so the look-ups here and the overlap pass at the
        // end must keep to that list.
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
    // Uniting each member with the point's first one is enough to join them all. A dot alone has
    // no member and keeps firstNode at -1.
    for (const auto& [p, node] : members) {
        PointInfo& pt = points[static_cast<size_t>(p)];
        if (pt.firstNode < 0)
            pt.firstNode = node;
        else
            uf.unite(pt.firstNode, node);
    }
    // Figures: groups of wires with no lead and no free end.
    std::vector<char> hasPin(static_cast<size_t>(nodeCount), 0), hasFreeEnd(static_cast<size_t>(nodeCount), 0);
    // These flags are kept at a group's root, so they are filled after the unions above, and a
    // later union has to merge them by hand.
    for (size_t k = 0; k < c.pins.size(); ++k) hasPin[static_cast<size_t>(uf.find(pinNode(static_cast<int>(k))))] = 1;
    for (int w = 0; w < wireCount; ++w)
        for (int end = 0; end < 2; ++end) {
            const PointInfo& pt = points[static_cast<size_t>(endPoint[static_cast<size_t>(2 * w + end)])];
            // The end itself counts 1, so a sum below 2 means that nothing else is there. Four
            // lines in a closed rectangle have 2 ends at each corner and, without a lead, form a
            // figure.
            if (pt.ends + 2 * pt.through < 2) hasFreeEnd[static_cast<size_t>(uf.find(w))] = 1;
        }
    auto isFigure = [&](int node) {
        const size_t r = static_cast<size_t>(uf.find(node));
        return !hasPin[r] && !hasFreeEnd[r];
    };

    // --- references, values and supply names ---------------------------------
    auto isSupply = [](const PlacedPart& p) { return !p.supplyNet.empty(); };
    // This has to come before labels are placed, because texts marked as used are passed over
    // there. The names returned are indexed like c.parts.
    const std::vector<std::string> supplyName = readPartTexts(schematic, c.parts, texts);

    // --- net names ----------------------------------------------------------------
    // Priority: ground, a supply's name, a label; the lowest element first.
    std::vector<std::string> rootName(static_cast<size_t>(nodeCount));
    std::vector<int> rootRank(static_cast<size_t>(nodeCount), 99);
    auto offer = [&](int node, const std::string& name, int rank) {
        if (name.empty()) return;
        const size_t r = static_cast<size_t>(uf.find(node));
        // A strictly lower rank wins, so among equals the first offer stays: 0 for the supply name
        // "0", 1 for another supply name, 2 for a label, 99 for none yet.
        if (rank < rootRank[r]) {
            rootRank[r] = rank;
            rootName[r] = name;
        }
    };
    for (size_t k = 0; k < c.parts.size(); ++k)
        for (int pin : c.parts[k].pins) offer(pinNode(pin), supplyName[k], supplyName[k] == "0" ? 0 : 1);
    const Direction* horizontal = nullptr;
    const Direction* vertical = nullptr;
    // A pointer stays null when no wire runs that way. Labels are matched to these two directions
    // alone, not to sloping wires.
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
            // Of several wires near the text the one with the lowest element takes the label,
            // whatever order they are visited in.
            if (!isFigure(w) && (found < 0 || c.wires[static_cast<size_t>(w)].element <
                                                  c.wires[static_cast<size_t>(found)].element))
                found = w;
        };
        // Horizontal lines are keyed by -y, vertical ones by x.
        if (horizontal)
            horizontal->forEachLineBetween(-Wide{b.y2}, -Wide{b.y1}, [&](Wide line) {
                // Negating y turns the range round: rows 10 to 20 are keys -20 to -10, hence b.y2
                // comes first above.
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
                // Name, best rank and flags are gathered at the lower of the two roots, so this
                // relies on unite leaving the lower index as the root. The map entry follows it
                // for the next net of that name.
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
            // Both lists are in element order, so this is a merge, with INT32_MAX standing in for
            // a list that has run out. A net first met at wire element 12 is numbered before one
            // first met at part element 15.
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
            // If a label already uses N1, the first unnamed net becomes N2. The number only grows,
            // so generated names differ from each other without being entered in taken.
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
        // Items are the things present, arms the ways leading off. A wire end on the middle of
        // another wire gives 2 items and 3 arms, a join that wants a dot; a corner of two ends
        // gives 2 arms and needs none.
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
            // Both ends of a zero-length wire are one point, so it is looked at once, and one of
            // its own two ends is taken off: alone it gives 2 - 1 = 1 and is reported.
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
            // Supplies, parts the library lacks and parts without pins are not checked for a
            // reference. R1 and r1 count as the same; the first part keeps it and each later one
            // is reported.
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
            // Spans come in order of lo, and reach is the furthest end so far. With 0 to 10, 4 to
            // 6 and 8 to 12, the second and third are reported, the third because reach stays 10
            // and does not drop to 6. Spans that merely touch are no overlap.
            Wide reach = 0;
            bool any = false;
            for (const Span& s : spans) {
                if (any && s.lo < reach && !isFigure(s.wire)) {
                    const Wire& w = c.wires[static_cast<size_t>(s.wire)];
                    // The span does not say which end of the wire is the low one, so it is worked
                    // out again to place the finding where the overlap begins.
                    const bool firstLow = dir->along(w.x1, w.y1) == s.lo;
                    c.findings.push_back(Finding{firstLow ? w.x1 : w.x2, firstLow ? w.y1 : w.y2, kOverlap, w.element});
                }
                reach = any ? std::max(reach, s.hi) : s.hi;
                any = true;
            }
        }
    // Top to bottom, then left to right; reason and element settle ties, so the same drawing gives
    // the same order.
    std::sort(c.findings.begin(), c.findings.end(), [](const Finding& p, const Finding& q) {
        if (p.y != q.y) return p.y < q.y;
        if (p.x != q.x) return p.x < q.x;
        if (p.reason != q.reason) return p.reason < q.reason;
        return p.element < q.element;
    });
    return c;
}

}  // namespace skorvin
