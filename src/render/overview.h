#pragma once
// The whole worksheet scaled down: every element of the Schematic drawn in
// ink into a small image, for the overview of schematic drawing mode. It
// reads the model and never changes it.
#include <cstdint>

#include "canvas/canvas.h"
#include "render/render.h"

namespace skorvin {

// A worksheet pixel v lands on overview pixel floor(v * num / den).
struct OverviewScale {
    int64_t num = 1;
    int64_t den = 1;
    int64_t toOverview(int64_t v) const;
    // The first worksheet pixel of overview pixel o (the inverse of
    // toOverview, rounded down).
    int64_t toWorksheet(int64_t o) const;
};

// The largest scale, at most 1, at which a worksheet of sheetWidth x
// sheetHeight fits an area of areaWidth x areaHeight pixels.
OverviewScale overviewScale(int64_t sheetWidth, int64_t sheetHeight, int64_t areaWidth, int64_t areaHeight);

// The overview image's side for a worksheet side: toOverview(side - 1) + 1,
// at least 1.
int64_t overviewSide(int64_t sheetSide, const OverviewScale& scale);

// Worksheets of at most this many pixels are drawn whole at zoom 1 and
// scaled down pixel by pixel; larger ones are drawn element by element at
// the scale.
inline constexpr int64_t kOverviewPlainPixels = int64_t{32} << 20;

// Draws the worksheet (0, 0) .. (sheetWidth - 1, sheetHeight - 1) of the
// scene's Schematic (its view is not used) into `image`, whose size must be
// overviewSide of both sides: every pixel is 0 (paper) or kInk. Up to
// kOverviewPlainPixels the Schematic is drawn as the window would draw it
// at zoom 1, and an overview pixel is ink when any worksheet pixel that
// lands on it is ink. Beyond, each element is drawn with thin lines at the
// scale: lines, arcs and circles as such, junctions as dots, texts as a mark
// along their box, fills as a dot at their seed; placed parts as their
// elements. Nothing is reported. Returns false when the memory for the
// drawing cannot be had (the image is then left blank).
// `method` forces one of the two drawings (for their tests).
enum class OverviewMethod { BySize, Plain, ElementByElement };
bool drawOverview(const Scene& scene, const FontTable* fonts, int64_t sheetWidth, int64_t sheetHeight,
                  const OverviewScale& scale, Image& image, OverviewMethod method = OverviewMethod::BySize);

}  // namespace skorvin
