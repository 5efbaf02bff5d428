// The drawing of elements, placed parts and the Schematic: where each element
// lands, what it may reach, and which primitive or thick walk draws it (the
// walks are in thick_pen.cpp and arc_walk.cpp).
#include "render/render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/drawing.h"
#include "render/placement.h"

namespace skorvin {

namespace {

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

// The text origin of a text element of kind `kind` in unzoomed units: the
// inset of a small text is added after the orientation, so a part's texts
// move with it but are never turned or mirrored.
Point64 textOriginOf(const Element& e, ElementKind kind, const Placement& pl) {
    int64_t ax = e.x1, ay = e.y1;
    if (pl.part) {
        ax = orientX(e.x1, e.y1, pl.orientation, pl.width, pl.height);
        ay = orientY(e.x1, e.y1, pl.orientation, pl.width, pl.height);
    }
    return textOrigin(kind, ax, ay);
}

}  // namespace

bool elementBox(const Element& e, const Placement& pl, const RenderView& view, const RenderEnv& env, int colour,
                Box& box) {
    const int32_t zoom = view.zoom;
    const ElementKind kind = e.kind;
    if (isStraight(kind)) {
        const bool bus = kind == ElementKind::Bus;
        const Point64 p1 = pl.mapped(e.x1, e.y1), p2 = pl.mapped(e.x2, e.y2);
        const int64_t margin = zoom == 1 && !bus ? 1
                               : bus             ? busDiscRadius(zoom, view.lineWidth) + 1
                                                 : lineDiscRadius(zoom, view.lineWidth) + 1;
        box = {p1.x, p1.y, p2.x, p2.y, margin};
        return true;
    }
    if (kind == ElementKind::Arc || kind == ElementKind::Circle) {
        // Every point of the walk (and the radius lines of negative angles)
        // lies within the radius of the centre.
        const Point64 m = pl.mapped(e.x1, e.y1);
        const int64_t R = static_cast<int64_t>(e.param) * (zoom == 1 ? 1 : zoom);
        box = {m.x, m.y, m.x, m.y, (R < 0 ? -R : R) + (zoom == 1 ? 1 : lineDiscRadius(zoom, view.lineWidth) + 1)};
        return true;
    }
    if (kind == ElementKind::Junction) {
        const Point64 m = pl.mapped(e.x1, e.y1);
        box = {m.x, m.y, m.x, m.y, junctionRadius(zoom) + 1};
        return true;
    }
    if (isText(kind)) {
        const Image* font = env.fonts ? selectFont(*env.fonts, kind, zoom, colour) : nullptr;
        if (!font) return false;
        const Point64 o = textOriginOf(e, kind, pl);
        const int64_t tx = o.x * zoom + pl.ox, ty = o.y * zoom + pl.oy;
        // A glyph is at most 255 pixels wide; a byte outside the font moves
        // the pen by at most the font's height.
        const FontRuns* runs = selectFontRuns(*env.fonts, kind, zoom, colour);
        const int64_t perByte = runs ? runs->maxAdvance() : std::max<int64_t>(255, font->height);
        const int64_t length = static_cast<int64_t>(std::min<size_t>(e.text.size(), size_t{1} << 20));
        box = {tx, ty, tx + length * perByte, ty + font->height, 1};
        return true;
    }
    if (kind == ElementKind::Fill) return false;
    box = {0, 0, 0, 0, -1};  // draws nothing
    return true;
}

namespace {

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

}  // namespace

// With a cover, the whole element is left out when its box is known, else
// the stretches of thick walks that are.
void drawElement(const Element& e, const Placement& pl, const RenderView& view, const RenderEnv& env, int colour,
                 const Target& target, InkCover* cover) {
    const Image* image = target.image();
    if (!image) return;
    if (cover && (&cover->image() != image || cover->colour() != colour)) cover = nullptr;
    if (Box box; elementBox(e, pl, view, env, colour, box)) {
        if (misses(*image, box)) return;
        if (cover && knownBox(*cover, box)) return;
    }
    const int32_t zoom = view.zoom;
    const ElementKind kind = e.kind;
    if (isStraight(kind)) {
        const bool bus = kind == ElementKind::Bus;
        if (zoom == 1 && !bus) {
            const Point64 p1 = pl.mapped(e.x1, e.y1), p2 = pl.mapped(e.x2, e.y2);
            drawLine(target, toReal(p1.x), toReal(p1.y), toReal(p2.x), toReal(p2.y), colour,
                     kind == ElementKind::Dashed ? kDashed : kSolid);
            return;
        }
        const Point64 z1 = pl.zoomed(e.x1, e.y1), z2 = pl.zoomed(e.x2, e.y2);
        const int64_t r = bus ? busDiscRadius(zoom, view.lineWidth) : lineDiscRadius(zoom, view.lineWidth);
        drawThickLine(target, z1.x, z1.y, z2.x, z2.y, pl.ox, pl.oy, r, colour, kind == ElementKind::Dashed, zoom,
                      cover, pl.shiftX, pl.shiftY);
    } else if (kind == ElementKind::Arc || kind == ElementKind::Circle) {
        float s = 0.0f, en = kFullCircleEnd;
        if (kind == ElementKind::Arc) {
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
        if (kind == ElementKind::Arc) drawThickArc(target, m.x, m.y, radius, s, en, r, colour, cover);
        else drawThickCircle(target, m.x, m.y, radius, r, colour, cover);
    } else if (kind == ElementKind::Junction) {
        const Point64 m = pl.mapped(e.x1, e.y1);
        drawCircle(target, toReal(m.x), toReal(m.y), static_cast<float>(junctionRadius(zoom)), colour, 0.0f,
                   kFullCircleEnd, true);
    } else if (kind == ElementKind::Fill) {
        const Point64 p = pl.mapped(e.x1, e.y1);
        floodFill(target, toReal(p.x), toReal(p.y), colour, colour);
    } else if (isText(kind)) {
        if (!env.fonts) return;
        const Image* font = selectFont(*env.fonts, kind, zoom, colour);
        if (!font) return;
        const Point64 o = textOriginOf(e, kind, pl);
        const int64_t tx = o.x * zoom + pl.ox, ty = o.y * zoom + pl.oy;
        const FontRuns* runs = selectFontRuns(*env.fonts, kind, zoom, colour);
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

namespace {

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
        const ElementKind kind = it.element->kind;
        if (kind == ElementKind::Fill || it.top == INT64_MIN) ordered = n + 1;
        if (isText(kind) && env.fonts) {
            const FontRuns* runs = selectFontRuns(*env.fonts, kind, v.zoom, kInk);
            const Image* font = selectFont(*env.fonts, kind, v.zoom, kInk);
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
