#include "model/part_rules.h"
#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace skorvin {

namespace {

// The sweep extremes: the single-precision pi/2 and pi, and 3*pi/2 as the
// double it has always been compared with (it lies between two singles, so
// an arc ending at the single 3*pi/2 does not pass it).
constexpr double kTop = 1.5707963705062866;
constexpr double kLeft = 3.1415927410125732;
constexpr double kBottom = 4.71238911151886;

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

void extend(PartExtent& box, int64_t x, int64_t y) {
    if (box.empty) {
        box = {false, x, y, x, y};
        return;
    }
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
}

// One end point of an arc, rounded to the nearest unit, ties to even. A
// damaged angle that gives no number adds no point.
void extendArcEnd(PartExtent& box, const Element& e, float angle) {
    const double x = static_cast<double>(e.x1) + static_cast<double>(e.param) * std::cos(static_cast<double>(angle));
    const double y = static_cast<double>(e.y1) - static_cast<double>(e.param) * std::sin(static_cast<double>(angle));
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    extend(box, static_cast<int64_t>(std::nearbyint(x)), static_cast<int64_t>(std::nearbyint(y)));
}

// Whether the counter-clockwise sweep from a1 to a2 passes the angle t; the
// comparisons are strict, so an arc that ends on an extreme does not pass it.
bool sweepPasses(double a1, double a2, double t) {
    if (a1 < t && t < a2) return true;
    return a1 > a2 && (a1 < t || a2 > t);
}

// An extreme of the arc's circle raises or lowers one side of a box that the
// arc's end points have already opened.
void extendArc(PartExtent& box, const Element& e) {
    extendArcEnd(box, e, e.angle1);
    extendArcEnd(box, e, e.angle2);
    if (box.empty) return;
    const double a1 = e.angle1;
    const double a2 = e.angle2;
    const int64_t r = e.param;
    if (a1 > a2) box.maxX = std::max(box.maxX, int64_t{e.x1} + r);
    if (sweepPasses(a1, a2, kTop)) box.minY = std::min(box.minY, int64_t{e.y1} - r);
    if (sweepPasses(a1, a2, kLeft)) box.minX = std::min(box.minX, int64_t{e.x1} - r);
    if (sweepPasses(a1, a2, kBottom)) box.maxY = std::max(box.maxY, int64_t{e.y1} + r);
}

// a - b, wrapping around as the coordinates of a damaged part must.
int32_t shifted(int32_t a, int64_t b) { return static_cast<int32_t>(static_cast<int64_t>(a) - b); }

// "" sorts after every other key; other keys by their upper case, byte by
// byte as unsigned values (std::string compares chars as unsigned).
bool keyBefore(const std::string& a, const std::string& b) {
    if (a.empty()) return false;
    if (b.empty()) return true;
    return upperCase(a) < upperCase(b);
}

}  // namespace

PartExtent partExtent(const LibraryPart& part) {
    PartExtent box;
    for (const Element& e : part.elements) {
        const ElementKind k = e.kind;
        if (isStraight(k) || isText(k)) {
            extend(box, e.x1, e.y1);
            extend(box, e.x2, e.y2);
        } else if (k == ElementKind::Arc) {
            extendArc(box, e);
        } else if (k == ElementKind::Circle) {
            extend(box, int64_t{e.x1} - e.param, int64_t{e.y1} - e.param);
            extend(box, int64_t{e.x1} + e.param, int64_t{e.y1} + e.param);
        } else if (k == ElementKind::Junction) {
            extend(box, e.x1, e.y1);
        }
    }
    return box;
}

void normalizePart(LibraryPart& part) {
    if (part.elements.empty()) return;
    for (Element& e : part.elements) {
        if (e.kind == ElementKind::Arc || e.kind == ElementKind::Circle || e.kind == ElementKind::Fill ||
            e.kind == ElementKind::Junction) {
            e.x2 = 0;
            e.y2 = 0;
        }
    }
    const PartExtent box = partExtent(part);
    if (box.empty) {
        // Only fills (or removed elements): nothing says where the drawing
        // is, so the fills stay where they were drawn and the box is empty.
        part.width = 0;
        part.height = 0;
        return;
    }
    const int64_t minX = 16 * floorDiv(box.minX, 16);
    const int64_t minY = 16 * floorDiv(box.minY, 16);
    const int64_t maxX = 16 * floorDiv(box.maxX + 15, 16);
    const int64_t maxY = 16 * floorDiv(box.maxY + 15, 16);
    for (Element& e : part.elements) {
        e.x1 = shifted(e.x1, minX);
        e.y1 = shifted(e.y1, minY);
        e.x2 = shifted(e.x2, minX);
        e.y2 = shifted(e.y2, minY);
    }
    part.width = saturateToInt32(maxX - minX);
    part.height = saturateToInt32(maxY - minY);
}

void normalizeLibrary(Library& library) {
    for (LibraryPart& part : library) normalizePart(part);
}

bool handleInUse(const Library& library, const std::string& handle, int except) {
    if (handle.empty()) return false;
    for (int i = 1; i <= library.upperBound(); ++i)
        if (i != except && !library[i].removed() && sameHandle(library[i].handle, handle)) return true;
    return false;
}

int lastPartWithHandle(const Library& library, const std::string& handle) {
    if (handle.empty()) return 0;
    for (int i = library.upperBound(); i >= 1; --i)
        if (!library[i].removed() && sameHandle(library[i].handle, handle)) return i;
    return 0;
}

std::vector<int> libraryDisplayOrder(const Library& library) {
    // Two stable passes, by handle and then by group: the same order as
    // sweeping adjacent pairs and exchanging only strictly greater keys, in
    // n log n instead of n squared.
    std::vector<int> order(static_cast<size_t>(library.upperBound()));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keyBefore(library[a].handle, library[b].handle); });
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keyBefore(library[a].group, library[b].group); });
    return order;
}

}  // namespace skorvin
