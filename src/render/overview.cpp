/*
 * Draws a reduced picture of a whole worksheet into an image the caller supplies. overviewScale
 * picks one fraction for both axes, overviewSide turns the sheet's sides into image sides with it,
 * and drawOverview then fills an image of that size. Small sheets are drawn in full and their ink
 * carried over pixel by pixel; large ones, or those whose full image cannot be had, are drawn
 * element by element straight at the scale. Both ways place things through
 * OverviewScale::toOverview.
 */
#include "render/overview.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/drawing.h"

namespace skorvin {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    // Division rounds towards zero, which would fold both sides of 0 onto one pixel, so a
    // remainder with differing signs takes one off: -3 / 4 gives 0 and becomes -1, while 3 / 4
    // stays 0.
    int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return q;
}

// The worksheet drawn whole at zoom 1, then each ink pixel set on the
// overview pixel it lands on.
bool drawPlain(const Scene& scene, const FontTable* fonts, int64_t width, int64_t height, const OverviewScale& scale,
               Image& image) {
    ImagePtr sheet = createImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!sheet) return false;
    std::vector<int32_t> column;
    try {
        column.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    RenderEnv env;
    env.fonts = fonts;
    const Scene plain{scene.schematic, scene.library, RenderView{1, 1.0f, 0, 0}};
    RowGate gate;
    drawSchematicByRows(plain, env, *sheet, gate);
    for (int64_t x = 0; x < width; ++x) column[static_cast<size_t>(x)] = static_cast<int32_t>(scale.toOverview(x));
    for (int32_t y = 0; y < sheet->height; ++y) {
        const uint8_t* from = sheet->row(y);
        // Nothing is checked against the image here: it must be at least overviewSide pixels wide
        // and high, so that the last sheet row and column still land inside it.
        uint8_t* to = image.row(static_cast<int32_t>(scale.toOverview(y)));
        int32_t x = 0;
        // Paper is passed eight pixels at a time.
        while (x < sheet->width) {
            if (x + 8 <= sheet->width) {
                uint64_t eight = 0;
                std::memcpy(&eight, from + x, 8);
                if (eight == 0) {
                    x += 8;
                    continue;
                }
            }
            // Only ink is written, so where several sheet pixels share an overview pixel, paper
            // read later cannot erase ink already set.
            if (from[x] != 0) to[column[static_cast<size_t>(x)]] = static_cast<uint8_t>(kInk);
            ++x;
        }
    }
    return true;
}

// Element by element at the scale, in thin strokes.
class ScaledDrawing {
public:
    ScaledDrawing(const Scene& scene, const OverviewScale& scale, Image& image)
        : scene_(scene), scale_(scale), image_(image) {}

    void run() {
        for (int i = 1; i <= scene_.schematic.upperBound(); ++i) {
            const Element& e = scene_.schematic[i];
            if (e.kind == ElementKind::Part) drawPart(e);
            else draw(e, Where{});
        }
    }

private:
    // Where a part's element lands: turned in the part's box, then moved to
    // the placed part's corner.
    struct Where {
        bool part = false;
        int orientation = 1;
        int32_t width = 0, height = 0;
        int64_t x = 0, y = 0;
    };

    float toReal(int64_t v) const { return static_cast<float>(scale_.toOverview(v)); }
    int64_t mapX(const Where& w, int32_t x, int32_t y) const {
        return w.part ? w.x + orientX(x, y, w.orientation, w.width, w.height) : x;
    }
    int64_t mapY(const Where& w, int32_t x, int32_t y) const {
        return w.part ? w.y + orientY(x, y, w.orientation, w.width, w.height) : y;
    }

    void dot(int64_t x, int64_t y) {
        const int64_t ox = scale_.toOverview(x), oy = scale_.toOverview(y);
        // Elements may lie outside the sheet, so the 64-bit position is tested before it is
        // narrowed.
        if (image_.contains(ox, oy)) image_.at(static_cast<int32_t>(ox), static_cast<int32_t>(oy)) = kInk;
    }
    void line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
        drawLine(Target(image_), toReal(x1), toReal(y1), toReal(x2), toReal(y2), kInk, kSolid);
    }

    void draw(const Element& e, const Where& w) {
        const int64_t x1 = mapX(w, e.x1, e.y1), y1 = mapY(w, e.x1, e.y1);
        if (isStraight(e.kind)) {
            line(x1, y1, mapX(w, e.x2, e.y2), mapY(w, e.x2, e.y2));
        } else if (e.kind == ElementKind::Arc || e.kind == ElementKind::Circle) {
            // The radius in overview pixels: at 600/2400 a radius of 1 becomes 0.25 and leaves a
            // dot, while 2 becomes 0.5 and still goes to drawCircle.
            const double radius = static_cast<double>(e.param) * static_cast<double>(scale_.num) /
                                  static_cast<double>(scale_.den);
            if (radius < 0.5 && radius > -0.5) {
                dot(x1, y1);
                return;
            }
            float start = 0.0f, end = kFullCircleEnd;
            if (e.kind == ElementKind::Arc) {
                const ArcAngles a = w.part ? orientArc(e.angle1, e.angle2, w.orientation)
                                           : ArcAngles{e.angle1, e.angle2};
                start = a.start;
                end = a.end;
            }
            drawCircle(Target(image_), toReal(x1), toReal(y1), static_cast<float>(radius), kInk, start, end, false);
        } else if (e.kind == ElementKind::Junction || e.kind == ElementKind::Fill) {
            dot(x1, y1);
        } else if (isText(e.kind)) {
            // A mark along the middle of the text's box.
            const int64_t middle = (int64_t{e.y1} + e.y2) / 2;
            // The middle is taken before mapping, so the mark turns with a turned part.
            const int32_t m = static_cast<int32_t>(middle);
            line(mapX(w, e.x1, m), mapY(w, e.x1, m), mapX(w, e.x2, m), mapY(w, e.x2, m));
        }
    }

    void drawPart(const Element& placed) {
        const int index = findPartOnce(placed.text);
        if (index == 0) return;
        const LibraryPart& part = scene_.library[index];
        const Where w{true, placed.param, part.width, part.height, placed.x1, placed.y1};
        // The elements go to draw and not back to drawPart, so a part inside a part is not
        // expanded.
        for (int j = 1; j <= part.elements.upperBound(); ++j) draw(part.elements[j], w);
    }

    // Looks each handle up once per drawing, whatever its case; a missing part is remembered too,
    // as index 0. The library must not change meanwhile.
    int findPartOnce(const std::string& handle) {
        const std::string key = upperCase(handle);
        const auto it = parts_.find(key);
        if (it != parts_.end()) return it->second;
        const int index = findPart(scene_.library, handle);
        parts_.emplace(key, index);
        return index;
    }

    const Scene& scene_;
    const OverviewScale& scale_;
    Image& image_;
    std::unordered_map<std::string, int> parts_;
};

}  // namespace

int64_t OverviewScale::toOverview(int64_t v) const { return floorDiv(v * num, den); }

// Rounds down as well, so going there and back can end a pixel lower: at 3/4, pixel 1 gives
// worksheet 1, which maps to pixel 0.
int64_t OverviewScale::toWorksheet(int64_t o) const { return floorDiv(o * den, num); }

// The tighter axis decides. A 1600 x 2400 sheet in an 800 x 600 area compares 800 * 2400 with 600
// * 1600 and takes 600/2400. Sides below 1 count as 1, which keeps both terms above 0 for the
// divisions.
OverviewScale overviewScale(int64_t sheetWidth, int64_t sheetHeight, int64_t areaWidth, int64_t areaHeight) {
    const int64_t w = std::max<int64_t>(1, sheetWidth), h = std::max<int64_t>(1, sheetHeight);
    const int64_t aw = std::max<int64_t>(1, areaWidth), ah = std::max<int64_t>(1, areaHeight);
    // aw / w against ah / h, without division.
    OverviewScale s = aw * h <= ah * w ? OverviewScale{aw, w} : OverviewScale{ah, h};
    // A sheet smaller than the area is never enlarged.
    if (s.num >= s.den) s = {1, 1};
    return s;
}

// The pixel of the last worksheet unit, plus one: at 600/2400 a side of 2400 gives 599 + 1 = 600,
// and 1600 gives 399 + 1 = 400.
int64_t overviewSide(int64_t sheetSide, const OverviewScale& scale) {
    return sheetSide < 1 ? 1 : scale.toOverview(sheetSide - 1) + 1;
}

bool drawOverview(const Scene& scene, const FontTable* fonts, int64_t sheetWidth, int64_t sheetHeight,
                  const OverviewScale& scale, Image& image, OverviewMethod method) {
    for (int32_t y = 0; y < image.height; ++y) std::memset(image.row(y), 0, static_cast<size_t>(image.width));
    if (sheetWidth < 1 || sheetHeight < 1) return true;
    const bool plain = method == OverviewMethod::Plain ||
                       (method == OverviewMethod::BySize && sheetWidth * sheetHeight <= kOverviewPlainPixels);
    // drawPlain narrows the sides to 32 bits, hence the limits. It fails only before its first
    // write to the image, so the scaled drawing below still starts from blank paper.
    if (plain && sheetWidth <= INT32_MAX && sheetHeight <= INT32_MAX &&
        drawPlain(scene, fonts, sheetWidth, sheetHeight, scale, image))
        return true;
    // A caller that insists on the plain method is told of the failure; BySize falls back to the
    // scaled drawing.
    if (plain && method == OverviewMethod::Plain) return false;
    ScaledDrawing(scene, scale, image).run();
    return true;
}

}  // namespace skorvin
