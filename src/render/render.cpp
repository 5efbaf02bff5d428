// The drawing of elements, placed parts and the Schematic: where each element
// lands, what it may reach, and which primitive or thick walk draws it (the
// walks are in thick_pen.cpp and arc_walk.cpp).
#include "render/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#ifndef SKORVIN_SINGLE_THREADED
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#endif
#include <utility>
#include <vector>

#include "render/drawing.h"
#include "render/placement.h"
#include "render/thick_pen.h"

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
// The largest magnitude of four coordinates. Everything by value, as this
// runs for every element of a drawing.
inline uint64_t largestMagnitude(int64_t a, int64_t b, int64_t c, int64_t d) {
    auto mag = [](int64_t v) { return v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); };
    auto larger = [](uint64_t u, uint64_t v) { return u > v ? u : v; };
    return larger(larger(mag(a), mag(b)), larger(mag(c), mag(d)));
}
inline int64_t smaller(int64_t a, int64_t b) { return a < b ? a : b; }
inline int64_t larger(int64_t a, int64_t b) { return a > b ? a : b; }

bool misses(const Image& image, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t margin) {
    constexpr int64_t kBig = int64_t{1} << 40;
    const uint64_t extent = largestMagnitude(x1, y1, x2, y2);
    if (extent >= uint64_t{kBig} || margin < 0 || margin >= kBig) return false;
    const int64_t m = margin + static_cast<int64_t>(extent >> 22) + 2;
    return larger(x1, x2) + m < 0 || smaller(x1, x2) - m >= image.width || larger(y1, y2) + m < 0 ||
           smaller(y1, y2) - m >= image.height;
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

// The font image and glyph runs a text of a kind is drawn with.
struct TextFonts {
    const Image* font = nullptr;
    const FontRuns* runs = nullptr;
};

TextFonts textFonts(const RenderEnv& env, ElementKind kind, int32_t zoom, int colour) {
    if (!env.fonts) return {};
    return {selectFont(*env.fonts, kind, zoom, colour), selectFontRuns(*env.fonts, kind, zoom, colour)};
}

// True when texts drawn with these fonts in ink set only ink: without a
// font they draw nothing, and a font's glyph runs must hold ink alone.
bool inkOnly(const TextFonts& f) {
    return !f.font || (f.runs && &f.runs->font() == f.font && f.runs->onlyValue(static_cast<uint8_t>(kInk)));
}

// Small texts at 0, large texts at 1.
size_t textSlot(ElementKind kind) { return kind == ElementKind::LargeText ? 1 : 0; }

// The box of a text drawn with those fonts; false without a font.
bool textBox(const Element& e, ElementKind kind, const Placement& pl, int32_t zoom, const TextFonts& fonts, Box& box) {
    const Image* font = fonts.font;
    if (!font) return false;
    const Point64 o = textOriginOf(e, kind, pl);
    const int64_t tx = o.x * zoom + pl.ox, ty = o.y * zoom + pl.oy;
    // A glyph is at most 255 pixels wide; a byte outside the font moves
    // the pen by at most the font's height.
    const int64_t perByte = fonts.runs ? fonts.runs->maxAdvance() : std::max<int64_t>(255, font->height);
    const int64_t length = static_cast<int64_t>(std::min<size_t>(e.text.size(), size_t{1} << 20));
    box = {tx, ty, tx + length * perByte, ty + font->height, 1};
    return true;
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
    if (isText(kind)) return textBox(e, kind, pl, zoom, textFonts(env, kind, zoom, colour), box);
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
    const uint64_t extent = largestMagnitude(b.x1, b.y1, b.x2, b.y2);
    if (extent >= uint64_t{kBig} || b.margin >= kBig) return false;
    const int64_t m = b.margin + static_cast<int64_t>(extent >> 22) + 2;
    return cover.covered(smaller(b.x1, b.x2) - m, smaller(b.y1, b.y2) - m, larger(b.x1, b.x2) + m,
                         larger(b.y1, b.y2) + m);
}

}  // namespace

bool stampedWalks(const RenderView& view) {
    if (view.zoom < 2) return false;
    for (int64_t r : {lineDiscRadius(view.zoom, view.lineWidth), busDiscRadius(view.zoom, view.lineWidth)})
        if (r < 1 || r > kMaxStampRadius) return false;
    return true;
}

namespace {

// The angles an arc or circle is drawn from and to.
ArcAngles drawnAngles(const Element& e, const Placement& pl) {
    if (e.kind != ElementKind::Arc) return {0.0f, kFullCircleEnd};
    if (pl.part) return orientArc(e.angle1, e.angle2, pl.orientation);
    return {e.angle1, e.angle2};
}

// The element's walk or primitive, without looking at its box first; with a
// cover, the stretches of thick walks it knows are left out.
void drawShape(const Element& e, const Placement& pl, const RenderView& view, const RenderEnv& env, int colour,
               const Target& target, InkCover* cover) {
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
        const ArcAngles a = drawnAngles(e, pl);
        const float s = a.start, en = a.end;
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
    drawShape(e, pl, view, env, colour, target, cover);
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

namespace {

// About how many pixels an element of this box sets: a band of a few pixels
// along the longer side of the box, cut to the image (a guess, only to plan).
int64_t boxInk(const Box& b, const Image& image) {
    if (b.margin < 0) return 0;
    constexpr int64_t kCap = int64_t{1} << 40;
    auto extent = [&](int64_t lo, int64_t hi, int64_t size) {
        const int64_t e = std::min(hi - lo, kCap) + 2 * std::min(b.margin, kCap);
        return std::min(e, size);
    };
    const int64_t w = extent(std::min(b.x1, b.x2), std::max(b.x1, b.x2), image.width);
    const int64_t h = extent(std::min(b.y1, b.y2), std::max(b.y1, b.y2), image.height);
    return std::max(w, h) * 8;
}

// The elements of a whole drawing in index order, all in ink. A drawing of
// many elements turns the target to ink long before its end, and from then
// on most elements would only set ink where there is ink already. So once
// the ink drawn could have covered the target a few times over, a cover of
// the target in ink learns what is ink already (reading the target now and
// then, as the thin walks and texts do not tell it what they set) and the
// elements whose box it knows are left out. Everything drawn sets only ink
// while the cover is used: a fill floods with ink up to ink, and a text in a
// font of other values, or a report written into the window, ends the
// cover's use.
class InkDrawing {
public:
    InkDrawing(const Scene& scene, const RenderEnv& env, const Target& target)
        : scene_(scene), env_(env), target_(target) {
        findImage();
    }

    // `left` elements of the sheet follow this one (a cover pays only
    // when many do).
    void draw(const Element& e, const Placement& pl, int64_t left) {
        if (!image_) return;
        const RenderView& v = scene_.view;
        Box box;
        const bool text = isText(e.kind);
        const bool known = text ? textBox(e, e.kind, pl, v.zoom, fonts(e.kind), box)
                                : elementBox(e, pl, v, env_, kInk, box);
        if (known && misses(*image_, box)) return;
        if (text && !textInkOnly(e.kind)) {
            cover_.reset();
            never_ = true;
        }
        if (cover_) {
            if (known && knownBox(*cover_, box)) return;
            drawShape(e, pl, v, env_, kInk, target_, &*cover_);
            if (++drawsSinceLook_ >= drawsBetweenLooks_) {
                cover_->lookEverywhere();
                drawsSinceLook_ = 0;
            }
            return;
        }
        drawShape(e, pl, v, env_, kInk, target_, nullptr);
        if (never_ || !known) return;
        ink_ += boxInk(box, *image_);
        if (ink_ >= 3 * area_ && left >= 4 * drawsBetweenLooks_) {
            cover_.emplace(*image_, static_cast<uint8_t>(kInk));
            cover_->lookEverywhere();
            drawsSinceLook_ = 0;
        }
    }

    void drawPart(int part, int64_t ox, int64_t oy, int orientation, int64_t left) {
        const LibraryPart& p = scene_.library[part];
        const Placement pl = partPlacement(p, scene_.view, ox, oy, orientation);
        for (int j = 1; j <= p.elements.upperBound(); ++j) draw(p.elements[j], pl, left);
    }

    // Something else is written into the window: what the cover knows may
    // be wrong from now on, so it starts afresh later.
    void windowWritten() {
        cover_.reset();
        ink_ = 0;
        findImage();
    }

private:
    // The image drawn into (a window's raster may have been replaced).
    void findImage() {
        image_ = target_.image();
        area_ = image_ ? static_cast<int64_t>(image_->width) * image_->height : 0;
        drawsBetweenLooks_ = std::max<int64_t>(1000, area_ / 500);
    }

    // The fonts of small (0) and large (1) texts in ink, found once.
    const TextFonts& fonts(ElementKind kind) {
        const size_t k = textSlot(kind);
        if (!fontsFound_[k]) {
            fonts_[k] = textFonts(env_, kind, scene_.view.zoom, kInk);
            fontsFound_[k] = true;
        }
        return fonts_[k];
    }

    bool textInkOnly(ElementKind kind) {
        const size_t k = textSlot(kind);
        if (textInk_[k] < 0) textInk_[k] = inkOnly(fonts(kind));
        return textInk_[k] != 0;
    }

    const Scene& scene_;
    const RenderEnv& env_;
    const Target& target_;
    const Image* image_ = nullptr;
    int64_t area_ = 0, drawsBetweenLooks_ = 1000, drawsSinceLook_ = 0, ink_ = 0;
    std::optional<InkCover> cover_;
    bool never_ = false;
    TextFonts fonts_[2];
    bool fontsFound_[2] = {false, false};
    int textInk_[2] = {-1, -1};  // small and large texts in fonts of ink only, unknown while -1
};

}  // namespace

void drawSchematic(const Scene& scene, const RenderEnv& env, const Target& target) {
    if (env.window) env.window->clearScreen();
    const RenderView& v = scene.view;
    PartFinder parts(scene.library);
    InkDrawing drawing(scene, env, target);
    const Placement sheet = schematicPlacement(v);
    const int count = scene.schematic.upperBound();
    for (int i = 1; i <= count; ++i) {
        const Element& e = scene.schematic[i];
        if (e.kind != ElementKind::Part) {
            drawing.draw(e, sheet, count - i);
            continue;
        }
        const int part = parts.find(e.text);
        if (part == 0) {
            if (env.report) {
                env.report(partNotFoundMessage(e.text));
                drawing.windowWritten();
            }
            continue;
        }
        const int64_t ox = (static_cast<int64_t>(e.x1) - v.viewX) * v.zoom;
        const int64_t oy = (static_cast<int64_t>(e.y1) - v.viewY) * v.zoom;
        if (const Image* image = target.image(); image && parts.misses(scene, env, part, e.param, ox, oy, *image))
            continue;
        drawing.drawPart(part, ox, oy, e.param, count - i);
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
struct Placed;
using Placements = std::vector<Placed, MappedAllocator<Placed>>;

struct Placed {
    const Element* element;
    const Placement* placement;  // shared by the elements of the sheet or of one placed part
    int64_t top;  // no pixel above this row is set
    Box box;      // everything it sets, when boxKnown
    bool boxKnown;
    int part;     // the library part it belongs to (0 on the sheet)
    int index;    // its index in that part
};

// The grown box of a known box in pixels, with the slack of knownBox; false
// when its coordinates are too large to be trusted.
bool reachOf(const Box& b, int64_t& x1, int64_t& y1, int64_t& x2, int64_t& y2) {
    constexpr int64_t kBig = int64_t{1} << 40;
    auto mag = [](int64_t v) { return v < 0 ? -v : v; };
    const int64_t extent = std::max(std::max(mag(b.x1), mag(b.x2)), std::max(mag(b.y1), mag(b.y2)));
    if (extent >= kBig || b.margin < 0 || b.margin >= kBig) return false;
    const int64_t m = b.margin + (extent >> 22) + 2;
    x1 = std::min(b.x1, b.x2) - m;
    y1 = std::min(b.y1, b.y2) - m;
    x2 = std::max(b.x1, b.x2) + m;
    y2 = std::max(b.y1, b.y2) + m;
    return true;
}

// The scratch raster of fillReach, kept for the whole drawing: its pixels
// are left as they come, as only the window's are ever read.
struct FillProbe {
    std::unique_ptr<uint8_t[]> pixels;
    size_t size = 0;
    std::vector<uint8_t> before;
    struct Reach {
        int64_t x1, y1, x2, y2;
    };
    std::vector<Reach> reach;  // of the part's elements before the fill
};

enum class FillReach { Unknown, Nothing, Boxed };

// Where fill `index` of placed part `p` can paint in `image`, found without
// drawing it there. A flood only shrinks as ink is added, so the fill is
// flooded on a small raster holding just the part's own elements drawn
// before it: when that flood stays inside a window of the raster, whatever
// the real fill paints lies inside the flood's box, and it reads nothing
// beyond one pixel around it. The raster has the image's own coordinates
// (only the rows the elements drawn can reach are kept, and of them the
// columns up to the window's right edge), so every element is drawn by the
// same arithmetic as in the image; the window's edges, where they are not
// the image's, are a frame of ink, so that the flood cannot leave it, and
// only the elements that can reach the window are drawn. The window starts
// small around the seed and grows while the flood reaches its frame, up to
// everything the part draws before the fill. Nothing when the fill can
// paint nothing (its seed outside the image or on the part's ink); Unknown
// when the flood leaves that or the part's earlier elements are not known.
FillReach fillReach(const LibraryPart& p, int index, const Placement& pl, const RenderView& view,
                    const RenderEnv& env, const Image& image, FillProbe& probe, Box& box) {
    const Element& fill = p.elements[index];
    const Point64 seed = pl.mapped(fill.x1, fill.y1);
    const int64_t sx = toInt(toReal(seed.x)), sy = toInt(toReal(seed.y));
    if (!image.contains(sx, sy)) return FillReach::Nothing;
    const int64_t width = image.width, height = image.height;
    int64_t minX = sx, minY = sy, maxX = sx, maxY = sy;
    probe.reach.clear();
    for (int k = 1; k < index; ++k) {
        const Element& e = p.elements[k];
        if (e.kind == ElementKind::Fill) return FillReach::Unknown;
        Box b;
        if (!elementBox(e, pl, view, env, kInk, b)) return FillReach::Unknown;
        FillProbe::Reach r{0, 0, -1, -1};  // draws nothing
        if (b.margin >= 0) {
            if (!reachOf(b, r.x1, r.y1, r.x2, r.y2)) return FillReach::Unknown;
            minX = std::min(minX, r.x1);
            minY = std::min(minY, r.y1);
            maxX = std::max(maxX, r.x2);
            maxY = std::max(maxY, r.y2);
        }
        probe.reach.push_back(r);
    }
    // Two pixels of paper around everything drawn.
    const int64_t allX1 = std::max<int64_t>(0, minX - 2), allY1 = std::max<int64_t>(0, minY - 2);
    const int64_t allX2 = std::min(width - 1, maxX + 2), allY2 = std::min(height - 1, maxY + 2);
    const uint8_t ink = static_cast<uint8_t>(kInk);
    for (int64_t half = 32;; half *= 2) {
        const int64_t wx1 = std::max(allX1, sx - half), wy1 = std::max(allY1, sy - half);
        const int64_t wx2 = std::min(allX2, sx + half), wy2 = std::min(allY2, sy + half);
        const bool whole = wx1 == allX1 && wy1 == allY1 && wx2 == allX2 && wy2 == allY2;
        const bool left = wx1 > 0, top = wy1 > 0, right = wx2 < width - 1, bottom = wy2 < height - 1;
        const int64_t fx1 = wx1 - left, fy1 = wy1 - top, fx2 = wx2 + right, fy2 = wy2 + bottom;
        // The rows kept: the frame's and those the elements meeting it reach.
        int64_t ry1 = fy1, ry2 = fy2;
        for (const FillProbe::Reach& r : probe.reach) {
            if (r.x1 > fx2 || r.x2 < fx1 || r.y1 > fy2 || r.y2 < fy1) continue;
            ry1 = std::min(ry1, std::max<int64_t>(r.y1, 0));
            ry2 = std::max(ry2, std::min(r.y2, height - 1));
        }
        const int64_t pitch = fx2 + 1, cols = fx2 - fx1 + 1;
        constexpr int64_t kMostBytes = int64_t{1} << 26;
        if ((ry2 - ry1 + 1) * pitch > kMostBytes) return FillReach::Unknown;
        const size_t bytes = static_cast<size_t>((ry2 - ry1 + 1) * pitch);
        try {
            if (probe.size < bytes) {
                probe.pixels.reset(new uint8_t[bytes]);
                probe.size = bytes;
            }
            probe.before.resize(static_cast<size_t>((fy2 - fy1 + 1) * cols));
        } catch (const std::bad_alloc&) {
            probe.pixels.reset();
            probe.size = 0;
            return FillReach::Unknown;
        }
        Image window;
        window.width = static_cast<int32_t>(fx2 + 1);
        window.height = static_cast<int32_t>(ry2 + 1);
        window.pitch = static_cast<int32_t>(pitch);
        window.pixels = probe.pixels.get() - ry1 * pitch;
        struct Release {
            Image& image;
            ~Release() { image.pixels = nullptr; }  // the pixels are the probe's
        } release{window};
        for (int64_t y = fy1; y <= fy2; ++y) {
            uint8_t* row = window.row(static_cast<int32_t>(y));
            std::memset(row + fx1, (top && y == fy1) || (bottom && y == fy2) ? ink : 0, static_cast<size_t>(cols));
            if (left) row[fx1] = ink;
            if (right) row[fx2] = ink;
        }
        const Target target(window);
        for (int k = 1; k < index; ++k) {
            const FillProbe::Reach& r = probe.reach[static_cast<size_t>(k - 1)];
            if (r.x1 > fx2 || r.x2 < fx1 || r.y1 > fy2 || r.y2 < fy1) continue;
            drawElement(p.elements[k], pl, view, env, kInk, target);
        }
        if (window.at(static_cast<int32_t>(sx), static_cast<int32_t>(sy)) == ink) return FillReach::Nothing;
        for (int64_t y = fy1; y <= fy2; ++y)
            std::memcpy(probe.before.data() + (y - fy1) * cols, window.row(static_cast<int32_t>(y)) + fx1,
                        static_cast<size_t>(cols));
        drawElement(fill, pl, view, env, kInk, target);
        int64_t x1 = INT64_MAX, y1 = INT64_MAX, x2 = INT64_MIN, y2 = INT64_MIN;
        const size_t n = static_cast<size_t>(wx2 - wx1 + 1);
        for (int64_t y = wy1; y <= wy2; ++y) {
            const uint8_t* now = window.row(static_cast<int32_t>(y)) + wx1;
            const uint8_t* was = probe.before.data() + (y - fy1) * cols + (wx1 - fx1);
            if (std::memcmp(now, was, n) == 0) continue;
            size_t a = 0, b = n - 1;
            while (now[a] == was[a]) ++a;
            while (now[b] == was[b]) --b;
            x1 = std::min<int64_t>(x1, wx1 + static_cast<int64_t>(a));
            x2 = std::max<int64_t>(x2, wx1 + static_cast<int64_t>(b));
            y1 = std::min(y1, y);
            y2 = y;
        }
        if (x1 == INT64_MAX) return FillReach::Nothing;
        if ((left && x1 == wx1) || (right && x2 == wx2) || (top && y1 == wy1) || (bottom && y2 == wy2)) {
            if (whole) return FillReach::Unknown;
            continue;  // a larger window
        }
        // What it paints, and one pixel around it: the pixels it reads.
        box = {x1, y1, x2, y2, 1};
        return FillReach::Boxed;
    }
}

// Unions of the elements left to draw.
class Groups {
public:
    explicit Groups(size_t n) : parent_(n) {
        for (size_t i = 0; i < n; ++i) parent_[i] = static_cast<uint32_t>(i);
    }
    size_t find(size_t i) {
        while (parent_[i] != i) {
            parent_[i] = parent_[parent_[i]];
            i = parent_[i];
        }
        return i;
    }
    void unite(size_t a, size_t b) {
        a = find(a);
        b = find(b);
        if (a != b) parent_[std::max(a, b)] = static_cast<uint32_t>(std::min(a, b));
    }

private:
    std::vector<uint32_t> parent_;
};

// A fill of a known box must keep its place in index order beside every
// element that can reach that box, before it or after it (what is drawn
// there changes what it floods); beside the rest it may go anywhere, as
// they all set only ink. So each such fill and every element whose box
// meets its box are grouped, groups that share an element are one, and all
// of a group take its highest top: drawn by top with ties in index order,
// a group keeps index order, and a row stays final once the rest of a group
// comes after it.
// False, grouping nothing, when that would cost more than drawing
// everything left in index order (many fills among many large boxes).
bool groupFills(Placements& items, size_t first, const Image& image) {
    struct Rect {
        int64_t x1, y1, x2, y2;
    };
    auto rectOf = [&](const Placed& it, Rect& r) {
        if (!it.boxKnown || !reachOf(it.box, r.x1, r.y1, r.x2, r.y2)) return false;
        r.x1 = std::max<int64_t>(r.x1, 0);
        r.y1 = std::max<int64_t>(r.y1, 0);
        r.x2 = std::min<int64_t>(r.x2, image.width - 1);
        r.y2 = std::min<int64_t>(r.y2, image.height - 1);
        return r.x1 <= r.x2 && r.y1 <= r.y2;
    };
    std::vector<std::pair<size_t, Rect>> fills;
    for (size_t n = first; n < items.size(); ++n) {
        Rect r;
        if (items[n].element->kind == ElementKind::Fill && rectOf(items[n], r)) fills.emplace_back(n, r);
    }
    if (fills.empty()) return true;
    // The fills by cells of 64 x 64 pixels.
    constexpr int kCell = 6;
    const int64_t cellsWide = ((static_cast<int64_t>(image.width) - 1) >> kCell) + 1;
    const int64_t cellsHigh = ((static_cast<int64_t>(image.height) - 1) >> kCell) + 1;
    auto cellsOf = [&](const Rect& r) {
        return ((r.x2 >> kCell) - (r.x1 >> kCell) + 1) * ((r.y2 >> kCell) - (r.y1 >> kCell) + 1);
    };
    int64_t work = 0;
    for (const auto& f : fills) work += cellsOf(f.second);
    for (size_t n = first; n < items.size(); ++n) {
        Rect r;
        if (rectOf(items[n], r)) work += std::min(cellsOf(r), static_cast<int64_t>(fills.size()));
    }
    if (work > int64_t{64} * static_cast<int64_t>(items.size() - first) + (int64_t{1} << 22)) return false;
    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(cellsWide * cellsHigh));
    for (size_t f = 0; f < fills.size(); ++f) {
        const Rect& r = fills[f].second;
        for (int64_t cy = r.y1 >> kCell; cy <= r.y2 >> kCell; ++cy)
            for (int64_t cx = r.x1 >> kCell; cx <= r.x2 >> kCell; ++cx)
                cells[static_cast<size_t>(cy * cellsWide + cx)].push_back(static_cast<uint32_t>(f));
    }
    Groups groups(items.size() - first);
    std::vector<bool> grouped(items.size() - first, false);
    auto meet = [](const Rect& a, const Rect& b) {
        return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
    };
    auto tryFill = [&](size_t n, const Rect& r, size_t f) {
        if (fills[f].first == n || !meet(r, fills[f].second)) return;
        groups.unite(n - first, fills[f].first - first);
        grouped[n - first] = grouped[fills[f].first - first] = true;
    };
    for (size_t n = first; n < items.size(); ++n) {
        Rect r;
        if (!rectOf(items[n], r)) continue;
        if (cellsOf(r) > static_cast<int64_t>(fills.size())) {
            for (size_t f = 0; f < fills.size(); ++f) tryFill(n, r, f);
            continue;
        }
        for (int64_t cy = r.y1 >> kCell; cy <= r.y2 >> kCell; ++cy)
            for (int64_t cx = r.x1 >> kCell; cx <= r.x2 >> kCell; ++cx)
                for (uint32_t f : cells[static_cast<size_t>(cy * cellsWide + cx)]) tryFill(n, r, f);
    }
    std::unordered_map<size_t, int64_t> highest;
    for (size_t i = 0; i < grouped.size(); ++i) {
        if (!grouped[i]) continue;
        auto [it, fresh] = highest.try_emplace(groups.find(i), items[first + i].top);
        if (!fresh) it->second = std::min(it->second, items[first + i].top);
    }
    for (size_t i = 0; i < grouped.size(); ++i)
        if (grouped[i]) items[first + i].top = highest[groups.find(i)];
    return true;
}

// About how many pixels an element sets, from its box (a guess, only to
// plan the order).
int64_t inkEstimate(const Placed& it, const Image& image) {
    if (!it.boxKnown) return 0;
    return boxInk(it.box, image);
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

// Runs task(0) .. task(count - 1), each once, on this thread and up to
// workers - 1 more, taking them in order.
template <class Task>
void onWorkers(int64_t workers, int64_t count, Task&& task) {
#ifdef SKORVIN_SINGLE_THREADED
    (void)workers;
    for (int64_t i = 0; i < count; ++i) task(i);
#else
    std::atomic<int64_t> next{0};
    auto work = [&] {
        for (int64_t i; (i = next.fetch_add(1)) < count;) task(i);
    };
    std::vector<std::thread> threads;
    try {
        for (int64_t i = 1; i < std::min(workers, count); ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the tasks go to those there are.
    }
    work();
    for (std::thread& t : threads) t.join();
#endif
}

// How many threads a large drawing is drawn on (1 without threads).
int64_t drawingThreads() {
#ifdef SKORVIN_SINGLE_THREADED
    return 1;
#else
    return std::min<int64_t>(std::thread::hardware_concurrency(), 16);
#endif
}

// The pieces of inPieces.
constexpr size_t kPiece = 16384;

// fn(from, to) over 0 .. count - 1 in pieces of kPiece (the last may be
// shorter): on every core when there are many, else at once.
template <class Fn>
void inPieces(size_t count, Fn&& fn) {
    const int64_t workers = drawingThreads();
    if (count < 4 * kPiece || workers < 2) {
        fn(size_t{0}, count);
        return;
    }
    onWorkers(workers, static_cast<int64_t>((count + kPiece - 1) / kPiece), [&](int64_t p) {
        const size_t from = static_cast<size_t>(p) * kPiece;
        fn(from, std::min(count, from + kPiece));
    });
}

#ifndef SKORVIN_SINGLE_THREADED
// A drawing whose ink would cover the image a few times over, all of it
// ink after its first elements, is drawn in bands of rows on every core:
// the elements left set only ink, so each band can take them in any order,
// and a band holds rows no other band writes. Each band is its own image (the big
// image's rows, seen from the band's first row) with its own cover; the
// elements are moved up by the band's first row and round their disc
// centres where the whole image has them, so they set in the band exactly
// the pixels they set there in the whole image. False, with nothing drawn,
// where that does not hold or would not pay.
class Bands {
public:
    Bands(const Scene& scene, const RenderEnv& env, const Placements& items, size_t first, Image& image)
        : scene_(scene), env_(env), items_(items), first_(first), image_(image) {}

    bool draw(RowGate& gate) {
        if (drawingThreads() < 2 || !alike()) return false;
        const int64_t height = image_.height;
        const int64_t workers = std::min<int64_t>(drawingThreads(), (height + 15) / 16);
        if (workers < 2) return false;
        // A band for each worker: an element costs every band it crosses a
        // little, so fewer, taller bands do less work over all.
        bandRows_ = std::max<int64_t>(16, ((height + workers - 1) / workers + 15) / 16 * 16);
        const int64_t bands = (height + bandRows_ - 1) / bandRows_;
        // The kept ink made once for every band, first: of circles, and of
        // the arcs of placed parts (drawn again wherever the part is; an arc
        // on the sheet is seldom drawn twice). Gathered in pieces, then in
        // order.
        SharedArcInk arcs;
        const RenderView& v = scene_.view;
        const int64_t discRadius = lineDiscRadius(v.zoom, v.lineWidth);
        const size_t left = items_.size() - first_;
        std::vector<std::unique_ptr<SharedArcInk>> pieces((left + kPiece - 1) / kPiece);
        inPieces(left, [&](size_t from, size_t to) {
            auto piece = std::make_unique<SharedArcInk>();
            for (size_t k = from; k < to; ++k) {
                const Placed& it = items_[first_ + k];
                const Element& e = *it.element;
                if (e.kind != ElementKind::Circle && !(e.kind == ElementKind::Arc && it.placement->part)) continue;
                if (reach_[k].y1 > reach_[k].y2) continue;
                // (a circle is walked from 0 to kTwoPi)
                const ArcAngles a = e.kind == ElementKind::Circle ? ArcAngles{0.0f, kTwoPi}
                                                                  : drawnAngles(e, *it.placement);
                piece->want(static_cast<int64_t>(e.param) * v.zoom, discRadius, a.start, a.end);
            }
            pieces[from / kPiece] = std::move(piece);
        });
        for (const auto& piece : pieces)
            if (piece) arcs.want(*piece);
        onWorkers(workers, static_cast<int64_t>(arcs.plan()), [&](int64_t i) { arcs.make(static_cast<size_t>(i)); });
        arcs.freeze();
        std::vector<char> done(static_cast<size_t>(bands), 0);
        int64_t doneUpTo = 0;
        std::mutex doneLock;
        onWorkers(workers, bands, [&](int64_t b) {
            {
                const ReadingArcInk reading(arcs);
                drawBand(b);
            }
            std::lock_guard<std::mutex> lock(doneLock);
            done[static_cast<size_t>(b)] = 1;
            const int64_t before = doneUpTo;
            while (doneUpTo < bands && done[static_cast<size_t>(doneUpTo)]) ++doneUpTo;
            if (doneUpTo != before) gate.publish(std::min(height, doneUpTo * bandRows_));
        });
        gate.publish(height);
        return true;
    }

private:
    // Single precision holds every integer below 2^24: points and centres
    // well inside that are the same numbers moved by a band's first row.
    static constexpr int64_t kExact = int64_t{1} << 22;

    // True when every element left draws the same pixels in the bands as
    // in the whole image (thick walks of stamped discs, centres and boxes
    // that single precision holds, texts without a byte outside their font,
    // no fill) and their rows are known.
    bool alike() {
        const RenderView& v = scene_.view;
        if (env_.window || !stampedWalks(v) || image_.width >= kExact || image_.height >= kExact ||
            image_.bytesPerPixel != 1)
            return false;
        const FontRuns* runs[2] = {nullptr, nullptr};
        std::array<std::array<bool, 256>, 2> used{};  // the bytes of the texts, by font
        if (env_.fonts) {
            runs[0] = selectFontRuns(*env_.fonts, ElementKind::Text, v.zoom, kInk);
            runs[1] = selectFontRuns(*env_.fonts, ElementKind::LargeText, v.zoom, kInk);
        }
        reach_.resize(items_.size() - first_);
        std::atomic<bool> unlike{false};
        std::mutex usedLock;
        inPieces(items_.size() - first_, [&](size_t from, size_t to) {
            std::array<std::array<bool, 256>, 2> bytes{};
            if (!alike(first_ + from, first_ + to, runs, bytes)) unlike = true;
            std::lock_guard<std::mutex> lock(usedLock);
            for (size_t slot = 0; slot < 2; ++slot)
                for (size_t c = 0; c < 256; ++c) used[slot][c] = used[slot][c] || bytes[slot][c];
        });
        if (unlike) return false;
        // A font's runs are read from its image at a glyph's first use: the
        // glyphs of these texts are read now, before the bands share them.
        for (size_t slot = 0; slot < 2; ++slot) {
            if (!runs[slot]) continue;
            for (int c = runs[slot]->first(); c <= runs[slot]->last(); ++c)
                if (used[slot][static_cast<size_t>(c)]) runs[slot]->runs(c - runs[slot]->first(), 0);
        }
        return true;
    }

    // alike() for items from .. to - 1, with the bytes their texts use.
    bool alike(size_t from, size_t to, const FontRuns* const runs[2], std::array<std::array<bool, 256>, 2>& used) {
        for (size_t n = from; n < to; ++n) {
            const Placed& it = items_[n];
            const ElementKind kind = it.element->kind;
            if (kind == ElementKind::Fill || !it.boxKnown) return false;
            int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
            if (it.box.margin >= 0) {
                if (!reachOf(it.box, x1, y1, x2, y2)) return false;
                if (x1 <= -kExact || y1 <= -kExact || x2 >= kExact || y2 >= kExact) return false;
            }
            if (isText(kind) && y1 <= y2) {
                const size_t slot = textSlot(kind);
                if (const FontRuns* r = runs[slot])
                    for (unsigned char c : it.element->text) {
                        if (c < r->first() || c > r->last()) return false;
                        used[slot][c] = true;
                    }
            }
            // Its reach cut to the image, or nothing when it misses it.
            Reach r{static_cast<int32_t>(std::max<int64_t>(x1, 0)), static_cast<int32_t>(std::max<int64_t>(y1, 0)),
                    static_cast<int32_t>(std::min<int64_t>(x2, image_.width - 1)),
                    static_cast<int32_t>(std::min<int64_t>(y2, image_.height - 1))};
            if (r.x1 > r.x2 || r.y1 > r.y2) r = Reach{0, 0, -1, -1};
            reach_[n - first_] = r;
        }
        return true;
    }

    void drawBand(int64_t b) {
        const int64_t y0 = b * bandRows_;
        const int64_t rows = std::min(bandRows_, static_cast<int64_t>(image_.height) - y0);
        // The band's rows, seen as an image of their own (not owning them).
        Image band;
        band.width = image_.width;
        band.height = static_cast<int32_t>(rows);
        band.pitch = image_.pitch;
        band.pixels = image_.row(static_cast<int32_t>(y0));
        struct Borrowed {
            Image& image;
            ~Borrowed() { image.pixels = nullptr; }
        } borrowed{band};
        InkCover cover(band, static_cast<uint8_t>(kInk));
        if (first_ > 0) cover.lookEverywhere();  // what the elements before drew
        const Target target(band);
        const RenderView& v = scene_.view;
        // What texts and junctions set the cover learns only by looking; a
        // band near its end is looked at cheaply (little is left unknown),
        // and often enough that it ends soon after its last pixel turns ink.
        const int64_t drawsBetweenLooks = 1024;
        int64_t drawsSinceLook = 0;
        const int64_t last = y0 + rows - 1;
        for (size_t k = 0; k < reach_.size(); ++k) {
            // Once the whole band is ink, nothing left can change it (asked
            // now and then, and after looking).
            if ((k & 4095) == 4095) {
                cover.settle();
                if (cover.covered(0, 0, band.width - 1, rows - 1)) return;
            }
            const Reach& r = reach_[k];
            if (r.y1 > last || r.y2 < y0) continue;
            if (cover.covered(r.x1, r.y1 - y0, r.x2, r.y2 - y0)) continue;
            const Placed& it = items_[first_ + k];
            Placement pl = *it.placement;
            pl.oy -= y0;
            pl.shiftY += y0;
            if (isStraight(it.element->kind) && knownInBand(*it.element, pl, rows, cover)) continue;
            drawShape(*it.element, pl, v, env_, kInk, target, &cover);
            if (++drawsSinceLook == drawsBetweenLooks) {
                cover.lookEverywhere();
                drawsSinceLook = 0;
                if (cover.covered(0, 0, band.width - 1, rows - 1)) return;
            }
        }
    }

    // True when the cover knows every pixel a straight line placed in the
    // band can set there: its discs that reach the band's rows lie near the
    // stretch of the line crossing them, which for a long slanted line is a
    // small part of its box.
    bool knownInBand(const Element& e, const Placement& pl, int64_t rows, const InkCover& cover) const {
        const RenderView& v = scene_.view;
        const Point64 p = pl.mapped(e.x1, e.y1), q = pl.mapped(e.x2, e.y2);
        const int64_t r = e.kind == ElementKind::Bus ? busDiscRadius(v.zoom, v.lineWidth)
                                                     : lineDiscRadius(v.zoom, v.lineWidth);
        // Disc centres lie within a pixel of the line; a few more of slack.
        const int64_t m = r + 3;
        const int64_t top = -m, bottom = rows - 1 + m;
        int64_t x1 = std::min(p.x, q.x), x2 = std::max(p.x, q.x);
        if (p.y != q.y) {
            // Where the line crosses the rows top..bottom (its ends kept).
            const double dxdy = static_cast<double>(q.x - p.x) / static_cast<double>(q.y - p.y);
            auto xAt = [&](int64_t y) {
                const int64_t lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
                const int64_t yc = std::clamp(y, lo, hi);
                return static_cast<double>(p.x) + static_cast<double>(yc - p.y) * dxdy;
            };
            const double a = xAt(top), b = xAt(bottom);
            x1 = static_cast<int64_t>(std::floor(std::min(a, b))) - 1;
            x2 = static_cast<int64_t>(std::ceil(std::max(a, b))) + 1;
        }
        return cover.covered(x1 - m, top, x2 + m, bottom);
    }

    const Scene& scene_;
    const RenderEnv& env_;
    const Placements& items_;
    size_t first_;
    Image& image_;
    // The pixels each element can reach, cut to the image (empty when none).
    struct Reach {
        int32_t x1, y1, x2, y2;
    };
    std::vector<Reach, MappedAllocator<Reach>> reach_;
    int64_t bandRows_ = 0;
};
#endif

}  // namespace

void drawSchematicByRows(const Scene& scene, const RenderEnv& env, Image& image, RowGate& gate) {
    if (env.window) env.window->clearScreen();
    const RenderView& v = scene.view;
    const Target target(image);
    // Every element to draw, in index order, placed parts opened up. Where
    // each piece of the sheet's elements lands is counted first (finding the
    // parts, and reporting those missing, in order); then the elements are
    // placed, on every core for a large drawing.
    PartFinder parts(scene.library);
    std::deque<Placement> placements;  // the sheet's, then each placed part's (they stay where they are)
    const Placement* sheet = &placements.emplace_back(schematicPlacement(v));
    struct PlacedPart {
        const Placement* placement;  // null for a part not found
        int part;
    };
    std::vector<PlacedPart> placedParts;  // of the sheet's part elements, in order
    const size_t count = static_cast<size_t>(std::max(0, scene.schematic.upperBound()));
    const size_t pieces = (count + kPiece - 1) / kPiece;
    std::vector<size_t> firstItem(pieces + 1, 0), firstPart(pieces + 1, 0);  // of each piece
    size_t total = 0;
    for (size_t k = 0; k < count; ++k) {
        if (k % kPiece == 0) {
            firstItem[k / kPiece] = total;
            firstPart[k / kPiece] = placedParts.size();
        }
        const Element& e = scene.schematic[static_cast<int>(k) + 1];
        if (e.kind != ElementKind::Part) {
            ++total;
            continue;
        }
        const int part = parts.find(e.text);
        if (part == 0) {
            if (env.report) env.report(partNotFoundMessage(e.text));
            placedParts.push_back({nullptr, 0});
            continue;
        }
        const LibraryPart& p = scene.library[part];
        const int64_t ox = (static_cast<int64_t>(e.x1) - v.viewX) * v.zoom;
        const int64_t oy = (static_cast<int64_t>(e.y1) - v.viewY) * v.zoom;
        placedParts.push_back({&placements.emplace_back(partPlacement(p, v, ox, oy, e.param)), part});
        total += static_cast<size_t>(std::max(0, p.elements.upperBound()));
    }
    Placements items;
    items.resize(total);
    inPieces(count, [&](size_t from, size_t to) {
        size_t out = firstItem[from / kPiece], placed = firstPart[from / kPiece];
        for (size_t k = from; k < to; ++k) {
            const int i = static_cast<int>(k) + 1;
            const Element& e = scene.schematic[i];
            if (e.kind != ElementKind::Part) {
                items[out++] = {&e, sheet, 0, {}, false, 0, i};
                continue;
            }
            const PlacedPart& pp = placedParts[placed++];
            if (!pp.placement) continue;
            const LibraryPart& p = scene.library[pp.part];
            for (int j = 1; j <= p.elements.upperBound(); ++j)
                items[out++] = {&p.elements[j], pp.placement, 0, {}, false, pp.part, j};
        }
    });
    // Up to the last element of unknown extent, index order; after it,
    // texts only in fonts of ink keep the rest free of order. A fill in a
    // placed part mostly has a box (fillReach); one that has none, and a
    // fill on the sheet, floods wherever the ink lets it.
    size_t ordered = 0;
    bool textsInInk = true;
    int textInk[2] = {-1, -1};  // small and large texts in fonts of ink only, unknown while -1
    FillProbe probe;
    // The boxes of all but the fills first, on every core for a large
    // drawing (a window's fonts are left to the one thread).
    auto boxes = [&](size_t from, size_t to) {
        for (size_t n = from; n < to; ++n) {
            Placed& it = items[n];
            if (it.element->kind == ElementKind::Fill) continue;
            it.boxKnown = elementBox(*it.element, *it.placement, v, env, kInk, it.box);
            it.top = boxTop(it.boxKnown, it.box);
        }
    };
    if (env.window) boxes(0, items.size());
    else inPieces(items.size(), boxes);
    for (size_t n = 0; n < items.size(); ++n) {
        Placed& it = items[n];
        const ElementKind kind = it.element->kind;
        if (kind == ElementKind::Fill) {
            const FillReach reach = it.part == 0 ? FillReach::Unknown
                                                 : fillReach(scene.library[it.part], it.index, *it.placement, v,
                                                             env, image, probe, it.box);
            it.boxKnown = reach != FillReach::Unknown;
            if (reach == FillReach::Nothing) it.box = {0, 0, 0, 0, -1};  // left out
            it.top = boxTop(it.boxKnown, it.box);
        }
        if (it.top == INT64_MIN) ordered = n + 1;
        if (isText(kind)) {
            int& known = textInk[textSlot(kind)];
            if (known < 0) known = inkOnly(textFonts(env, kind, v.zoom, kInk));
            if (!known) textsInInk = false;
        }
    }
    if (!textsInInk) ordered = items.size();
    for (size_t n = 0; n < ordered; ++n)
        drawElement(*items[n].element, *items[n].placement, v, env, kInk, target);
    if (ordered == items.size()) {
        gate.publish(image.height);
        return;
    }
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
        // How many times the ink would cover the image (counted up to 24).
        std::atomic<int64_t> ink{0};
        inPieces(items.size() - ordered, [&](size_t from, size_t to) {
            int64_t piece = 0;
            for (size_t n = ordered + from; n < ordered + to && piece < 24 * area; ++n)
                piece += inkEstimate(items[n], image);
            if (ink.load(std::memory_order_relaxed) < 24 * area) ink += std::min(piece, 24 * area);
        });
#ifndef SKORVIN_SINGLE_THREADED
        // Ink enough to cover the image twice: drawing it outweighs writing
        // the rows, and it goes on every core.
        if (ink >= 2 * area && Bands(scene, env, items, ordered, image).draw(gate)) return;
#endif
        if (ink >= 24 * area) {
            for (int64_t total = 0; spread < items.size() && total < 6 * area; ++spread)
                total += inkEstimate(items[spread], image);
        }
    }
    for (size_t n = ordered; n < spread; ++n) {
        const Placed& it = items[n];
        if (it.boxKnown && knownBox(cover, it.box)) continue;
        drawElement(*it.element, *it.placement, v, env, kInk, target, &cover);
    }
    if (spread == items.size()) {
        gate.publish(image.height);
        return;
    }
    if (!groupFills(items, spread, image)) {
        for (size_t n = spread; n < items.size(); ++n) {
            const Placed& it = items[n];
            if (it.boxKnown && knownBox(cover, it.box)) continue;
            drawElement(*it.element, *it.placement, v, env, kInk, target, &cover);
        }
        gate.publish(image.height);
        return;
    }
    // What was drawn so far, for the cover (an image just made holds no ink
    // before the first element, so nothing is read then).
    if (spread > 0) cover.lookEverywhere();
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
        drawElement(*it.element, *it.placement, v, env, kInk, target, &cover);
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
