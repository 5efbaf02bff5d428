#include "render/render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace skorvin {

namespace {

// Where the elements of one drawing land: the Schematic's points are zoomed
// and offset by the negative view origin; a part's points are first turned
// by the orientation within the part's box.
struct Placement {
    int64_t ox = 0;
    int64_t oy = 0;
    int32_t zoom = 1;
    bool part = false;
    int orientation = 1;
    int32_t width = 0;
    int32_t height = 0;

    Point64 zoomed(int32_t x, int32_t y) const {
        if (part) {
            return {static_cast<int64_t>(orientX(x, y, orientation, width, height)) * zoom,
                    static_cast<int64_t>(orientY(x, y, orientation, width, height)) * zoom};
        }
        return {static_cast<int64_t>(x) * zoom, static_cast<int64_t>(y) * zoom};
    }
    Point64 mapped(int32_t x, int32_t y) const {
        const Point64 z = zoomed(x, y);
        return {z.x + ox, z.y + oy};
    }
};

float toReal(int64_t v) { return static_cast<float>(v); }

// The filled discs of thick drawing. A disc whose centre (as the circle
// primitive truncates it) lies more than its radius outside the target
// cannot set a pixel and is skipped.
//
// Every disc of one thick element has the same radius and colour, so the
// pixels it sets are the union of one shape moved about. The pen draws that
// union straight into the rows: the shape is the filled circle's own walk
// (one span per row, the row's first span, exactly as the primitive fills
// it), and consecutive discs along a row or a column are merged into one
// run whose rows are filled once. Radii beyond the stamp size go to the
// primitive disc by disc.
class DiscPen {
public:
    static constexpr int64_t kMaxStampRadius = 64;

    DiscPen(const Target& target, int64_t radius, int colour)
        : target_(target), batch_(target), radius_(radius), colour_(static_cast<uint8_t>(colour)) {
        Image* img = target.image();
        if (img && img->pixels && img->bytesPerPixel == 1 && img->width > 0 && img->height > 0 &&
            img->pitch >= img->width) {
            image_ = img;
            width_ = img->width;
            height_ = img->height;
        }
        stamp_ = radius_ > 0 && radius_ <= kMaxStampRadius;
        if (stamp_) makeStamp();
    }
    ~DiscPen() { flush(); }
    DiscPen(const DiscPen&) = delete;
    DiscPen& operator=(const DiscPen&) = delete;

    // False when no disc can set a pixel at all.
    bool usable() const { return radius_ > 0 && image_ != nullptr; }
    int64_t width() const { return width_; }
    int64_t height() const { return height_; }

    // Can a disc at the pixel centre (cx, cy) reach into the target? One
    // pixel of slack on each side keeps the test on the safe side.
    bool touches(int64_t cx, int64_t cy) const {
        const int64_t m = radius_ + 1;
        return cx >= -m && cx < width_ + m && cy >= -m && cy < height_ + m;
    }
    // How far (in whole pixels, Chebyshev) the centre lies outside the band
    // in which a disc can touch the target; 0 when it may touch.
    int64_t distanceOutside(int64_t cx, int64_t cy) const {
        const int64_t m = radius_ + 1;
        int64_t d = 0;
        if (cx < -m) d = std::max(d, -m - cx);
        if (cx >= width_ + m) d = std::max(d, cx - (width_ + m) + 1);
        if (cy < -m) d = std::max(d, -m - cy);
        if (cy >= height_ + m) d = std::max(d, cy - (height_ + m) + 1);
        return d;
    }

    // A disc at a real centre, truncated as the primitive truncates it.
    void disc(float x, float y) { discAt(x, y, toInt(x), toInt(y)); }
    // A disc at a whole-number centre.
    void disc(int64_t x, int64_t y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        discAt(fx, fy, exactPixel(x, fx), exactPixel(y, fy));
    }
    void disc(int64_t x, float y) {
        const float fx = static_cast<float>(x);
        discAt(fx, y, exactPixel(x, fx), toInt(y));
    }
    void disc(float x, int64_t y) {
        const float fy = static_cast<float>(y);
        discAt(x, fy, toInt(x), exactPixel(y, fy));
    }

private:
    // The pixel of a whole number passed as a single-precision real: the
    // number itself while single precision holds it exactly.
    static int64_t exactPixel(int64_t v, float f) {
        constexpr int64_t kExact = int64_t{1} << 24;
        return v > -kExact && v < kExact ? v : toInt(f);
    }

    void discAt(float x, float y, int64_t cx, int64_t cy) {
        if (!usable()) return;
        if (!touches(cx, cy)) return;
        if (!stamp_) {
            drawCircle(target_, x, y, static_cast<float>(radius_), colour_, 0.0f, kFullCircleEnd, true);
            return;
        }
        if (run_ != Run::None) {
            // Within the run, or one step beyond either end along its line.
            const bool sameRow = cy == y0_ && run_ != Run::Vertical;
            const bool sameColumn = cx == x0_ && run_ != Run::Horizontal;
            if (sameRow && cx >= x0_ - 1 && cx <= x1_ + 1) {
                x0_ = std::min(x0_, cx);
                x1_ = std::max(x1_, cx);
                run_ = x0_ == x1_ ? Run::Single : Run::Horizontal;
                return;
            }
            if (sameColumn && cy >= y0_ - 1 && cy <= y1_ + 1) {
                y0_ = std::min(y0_, cy);
                y1_ = std::max(y1_, cy);
                run_ = y0_ == y1_ ? Run::Single : Run::Vertical;
                return;
            }
            flush();
        }
        run_ = Run::Single;
        x0_ = x1_ = cx;
        y0_ = y1_ = cy;
    }

    enum class Run { None, Single, Horizontal, Vertical };

    // Half-widths of the filled circle of the pen's radius by row distance
    // from the centre, by the primitive's own walk: the first (widest) span
    // emitted for a row is the one filled.
    void makeStamp() {
        const int64_t a = radius_;
        const int64_t aq = a * a;
        int64_t r = aq * a, rx = 2 * r, ry = 0, x = a, x1 = -a, row = 0;
        halfWidth_[0] = a;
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
            if (newRow && row <= kMaxStampRadius) halfWidth_[static_cast<size_t>(row)] = -x1;
        }
        rows_ = std::min(row, kMaxStampRadius);
    }

    void span(int64_t y, int64_t x1, int64_t x2) {
        if (y < 0 || y >= height_) return;
        x1 = std::max<int64_t>(x1, 0);
        x2 = std::min<int64_t>(x2, width_ - 1);
        if (x1 > x2) return;
        std::memset(image_->row(static_cast<int32_t>(y)) + x1, colour_, static_cast<size_t>(x2 - x1 + 1));
    }

    void flush() {
        if (run_ == Run::None) return;
        if (run_ == Run::Vertical) {
            for (int64_t y = y0_ - rows_; y <= y1_ + rows_; ++y) {
                const int64_t d = y < y0_ ? y0_ - y : y > y1_ ? y - y1_ : 0;
                const int64_t hw = halfWidth_[static_cast<size_t>(d)];
                span(y, x0_ - hw, x0_ + hw);
            }
        } else {
            for (int64_t d = -rows_; d <= rows_; ++d) {
                const int64_t hw = halfWidth_[static_cast<size_t>(d < 0 ? -d : d)];
                span(y0_ + d, x0_ - hw, x1_ + hw);
            }
        }
        run_ = Run::None;
    }

    const Target& target_;
    ScreenBatch batch_;  // one window update for the whole element
    Image* image_ = nullptr;
    int64_t radius_;
    uint8_t colour_;
    int64_t width_ = 0;
    int64_t height_ = 0;
    bool stamp_ = false;
    std::array<int64_t, kMaxStampRadius + 1> halfWidth_{};
    int64_t rows_ = 0;
    Run run_ = Run::None;
    int64_t x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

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
    const bool upward = step >= 0;
    float t = start;
    int64_t skip = 0;
    for (;;) {
        if (upward ? !(t <= end) : !(t >= end)) break;
        if (skip > 0) {
            --skip;
        } else {
            const double td = static_cast<double>(t);
            const int64_t px = cx + static_cast<int64_t>(std::floor(rd * std::cos(td) + 0.5));
            const int64_t py = cy - static_cast<int64_t>(std::floor(rd * std::sin(td) + 0.5));
            const int64_t d = pen.distanceOutside(px, py);
            if (d == 0) {
                pen.disc(px, py);
            } else if (d > 3 && std::isfinite(movePerStep) && movePerStep > 0) {
                // The next steps cannot bring the point back within reach.
                const double k = (static_cast<double>(d) - 3.0) / movePerStep;
                skip = k > 1e15 ? static_cast<int64_t>(1e15) : static_cast<int64_t>(k);
            }
        }
        const float next = t + step;
        if (next == t) break;
        t = next;
    }
}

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

void drawThickLine(const Target& target, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t ox, int64_t oy,
                   int64_t r, int colour, bool dashed, int32_t zoom) {
    DiscPen pen(target, r, colour);
    if (!pen.usable()) return;
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const Band bandX = walkBand(pen.width(), r), bandY = walkBand(pen.height(), r);
    auto on = [&](int64_t k) { return !dashed || dashOn(k, zoom); };

    if (dx == 0 && dy == 0) {
        if (on(0)) pen.disc(x1 + ox, y1 + oy);
    } else if (dx == 0) {
        if (!pen.touches(toInt(toReal(x1 + ox)), 0)) return;  // the whole column lies beside the target
        walkAxis(y1, y2, oy, bandY, [&](int64_t y) {
            if (on(y - y1)) pen.disc(x1 + ox, y + oy);
        });
    } else if (dy == 0) {
        if (!pen.touches(0, toInt(toReal(y1 + oy)))) return;  // the whole row lies above or below
        walkAxis(x1, x2, ox, bandX, [&](int64_t x) {
            if (on(x - x1)) pen.disc(x + ox, y1 + oy);
        });
    } else if ((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy)) {
        const float slope = static_cast<float>(static_cast<double>(dy) / static_cast<double>(dx));
        const double base = static_cast<double>(y1 + oy);
        walkAxis(x1, x2, ox, bandX, [&](int64_t x) {
            if (!on(x - x1)) return;
            const float y = static_cast<float>(base + static_cast<double>(x - x1) * static_cast<double>(slope));
            pen.disc(x + ox, y);
        });
    } else {
        const float slope = static_cast<float>(static_cast<double>(dx) / static_cast<double>(dy));
        const double base = static_cast<double>(x1 + ox);
        walkAxis(y1, y2, oy, bandY, [&](int64_t y) {
            if (!on(y - y1)) return;
            const float x = static_cast<float>(base + static_cast<double>(y - y1) * static_cast<double>(slope));
            pen.disc(x, y + oy);
        });
    }
}

void drawThickArc(const Target& target, int64_t cx, int64_t cy, int64_t radius, float start, float end,
                  int64_t r, int colour) {
    if (end < start) end = end + kTwoPi;
    // Only a damaged file holds an arc of more than one turn. Its later
    // turns lay discs next to those of the first ones, and a span like
    // 0 to 1e30 would take some 2^24 steps at any radius; two turns are
    // drawn at most.
    if (end - start > 2.0f * kTwoPi) end = start + 2.0f * kTwoPi;
    DiscPen pen(target, r, colour);
    thickArcWalk(pen, cx, cy, radius, start, end);
}

void drawThickCircle(const Target& target, int64_t cx, int64_t cy, int64_t radius, int64_t r, int colour) {
    DiscPen pen(target, r, colour);
    thickArcWalk(pen, cx, cy, radius, 0.0f, kTwoPi);
}

namespace {

void drawElement(const Element& e, const Placement& pl, const RenderView& view, const RenderEnv& env, int colour,
                 const Target& target) {
    if (!target.image()) return;
    const int32_t zoom = view.zoom;
    const std::string& k = e.kind;
    if (k == "l" || k == "d" || k == "b") {
        const bool bus = k == "b";
        if (zoom == 1 && !bus) {
            const Point64 p1 = pl.mapped(e.x1, e.y1), p2 = pl.mapped(e.x2, e.y2);
            drawLine(target, toReal(p1.x), toReal(p1.y), toReal(p2.x), toReal(p2.y), colour,
                     k == "d" ? kDashed : kSolid);
            return;
        }
        const Point64 z1 = pl.zoomed(e.x1, e.y1), z2 = pl.zoomed(e.x2, e.y2);
        const int64_t r = bus ? busDiscRadius(zoom, view.lineWidth) : lineDiscRadius(zoom, view.lineWidth);
        drawThickLine(target, z1.x, z1.y, z2.x, z2.y, pl.ox, pl.oy, r, colour, k == "d", zoom);
    } else if (k == "a" || k == "c") {
        float s = 0.0f, en = kFullCircleEnd;
        if (k == "a") {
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
        if (k == "a") drawThickArc(target, m.x, m.y, radius, s, en, r, colour);
        else drawThickCircle(target, m.x, m.y, radius, r, colour);
    } else if (k == "j") {
        const Point64 m = pl.mapped(e.x1, e.y1);
        drawCircle(target, toReal(m.x), toReal(m.y), static_cast<float>(junctionRadius(zoom)), colour, 0.0f,
                   kFullCircleEnd, true);
    } else if (k == "f") {
        const Point64 p = pl.mapped(e.x1, e.y1);
        floodFill(target, toReal(p.x), toReal(p.y), colour, colour);
    } else if (k == "t" || k == "tl") {
        if (!env.fonts) return;
        const Image* font = selectFont(*env.fonts, k, zoom, colour);
        if (!font) return;
        // The inset of a small text is added after the orientation, so a
        // part's texts move with it but are never turned or mirrored.
        int64_t ax = e.x1, ay = e.y1;
        if (pl.part) {
            ax = orientX(e.x1, e.y1, pl.orientation, pl.width, pl.height);
            ay = orientY(e.x1, e.y1, pl.orientation, pl.width, pl.height);
        }
        const Point64 o = textOrigin(k, ax, ay);
        drawText(target, toReal(o.x * zoom + pl.ox), toReal(o.y * zoom + pl.oy), e.text, *font);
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

}  // namespace

void drawSchematic(const Scene& scene, const RenderEnv& env, const Target& target) {
    if (env.window) env.window->clearScreen();
    const RenderView& v = scene.view;
    for (int i = 1; i <= scene.schematic.upperBound(); ++i) {
        const Element& e = scene.schematic[i];
        if (e.kind != "p") {
            drawSchematicElement(scene, env, i, kInk, target);
            continue;
        }
        const int part = findPart(scene.library, e.text);
        if (part == 0) {
            if (env.report) env.report(partNotFoundMessage(e.text));
            continue;
        }
        const int64_t ox = (static_cast<int64_t>(e.x1) - v.viewX) * v.zoom;
        const int64_t oy = (static_cast<int64_t>(e.y1) - v.viewY) * v.zoom;
        drawPart(scene, env, part, ox, oy, e.param, kInk, target);
    }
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
