#pragma once
// Vector export: the whole worksheet as SVG or PDF, drawn like the
// high-resolution PNG export but with true strokes, arcs and text.
//
// Paper units: one worksheet unit is 0.4 pt (1/180 inch, about 0.141 mm), so
// the default 1920 x 1200 worksheet is a 768 x 480 pt page (271 x 169 mm),
// which fits an A4 or Letter landscape sheet.
//
// The drawing follows the raster export at zoom 5 rule by rule: a stroke is
// as wide as the row of discs that the raster stamps (2r + 1 pixels of a
// fifth of a unit each, with round ends), a dashed line is cut where the
// raster leaves out its discs, texts are Liberation Sans at the size and
// baseline of the zoom-5 bitmap fonts. A flood fill has no outline of its
// own: the area it fills in the high-resolution raster is traced into a
// path.
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/model.h"
#include "render/fill_mask.h"
#include "render/fonts.h"

namespace skorvin {

// Points per worksheet unit of the vector files.
inline constexpr double kPointsPerUnit = 0.4;

// A straight stroke with round ends; a stroke of length 0 is a dot.
struct VectorLine {
    double x1, y1, x2, y2;
    double width;
};

// A stroke along a circle of centre (cx, cy) from angle `start` to `end`
// (radians, counter-clockwise on the screen, end >= start); a sweep of 2 pi
// or more is the whole circle.
struct VectorArc {
    double cx, cy, radius;
    double start, end;
    double width;
};

// A filled disc.
struct VectorDot {
    double cx, cy, radius;
};

// One line of text: `x` is the pen's start, `baseline` the baseline's y,
// `size` the em size, all in units; `text` is UTF-8.
struct VectorText {
    double x, baseline, size;
    std::string text;
};

// A filled region: closed outlines of moves, lines and cubic curves, filled
// by the even-odd rule.
struct VectorPathStep {
    enum Kind { Move, Line, Curve, Close } kind;
    double x[3] = {0, 0, 0};
    double y[3] = {0, 0, 0};
};

// Everything the files show, in worksheet units with y growing downward.
struct VectorDrawing {
    double width = 0;
    double height = 0;
    std::vector<VectorPathStep> fills;
    std::vector<VectorLine> lines;
    std::vector<VectorArc> arcs;
    std::vector<VectorDot> dots;
    std::vector<VectorText> texts;
};

// The strokes, dots and texts of the Schematic (placed parts expanded in
// their orientation, unknown handles skipped), drawn with the stroke widths
// of the high-resolution export at `lineWidth` 1.0 (H) or 1.5 (F). Fills are
// not traced here (see traceFills).
VectorDrawing buildVectorDrawing(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                                 int32_t worksheetHeight, float lineWidth);

// Adds the outlines of the areas that the fills of the Schematic flood in the
// high-resolution raster: the pixels that `withFills` inks and `withoutFills`
// (the same drawing without its fill elements) does not. Both images have
// the same size, zoom x the worksheet.
void traceFills(VectorDrawing& drawing, const Image& withFills, const Image& withoutFills, int32_t zoom);
// The same from those pixels themselves, one bit each, the raster's size.
void traceFills(VectorDrawing& drawing, const BitRaster& fills, int32_t zoom);

// True when the Schematic or a part it places holds a fill element.
bool hasFills(const Schematic& schematic, const Library& library);

// The part of the drawing a file shows and what it carries beside it: by
// default the whole worksheet on white paper.
struct VectorPage {
    // The page's box in worksheet units; width 0 means the whole worksheet.
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // The white paper under the drawing; without it the page is clear.
    bool paper = true;
    // A text kept in the SVG's <metadata> element (escaped for XML); none
    // when empty. The PDF does not carry it.
    std::string metadata;
};

// The SVG document of the drawing: deterministic bytes, numbers in the C
// locale with at most three decimals, texts as <text> elements.
std::string svgDocument(const VectorDrawing& drawing, const VectorPage& page = {});

// The text of the <metadata> element that svgDocument writes (unescaped);
// false when the document holds none.
bool svgMetadata(const std::string& svg, std::string& text);

// The drawing as a one-page PDF made with cairo, texts in the TrueType face
// `fontFile` (embedded, searchable), without dates or ids that change from
// run to run. False with `error` set when the face or cairo fails.
bool pdfDocument(const VectorDrawing& drawing, const std::string& fontFile, std::string& pdf, std::string& error,
                 const VectorPage& page = {});

// The name of a schematic's vector file: as the PNG name, with `extension`
// (".svg", ".pdf") in place of ".png": my.circuit.sks -> my.svg.
std::string vectorFileName(const std::string& schematicFile, const std::string& extension);

// The TrueType face of the texts: Liberation Sans, the face the drawing
// fonts are rendered from.
std::string vectorFontFile();

}  // namespace skorvin
