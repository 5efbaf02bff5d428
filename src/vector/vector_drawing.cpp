#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "canvas/cp437.h"
#include "render/export.h"
#include "render/render.h"
#include "vector/vector.h"

namespace skorvin {

namespace {

// The raster this drawing follows: the high-resolution export.
constexpr int32_t kZoom = 5;

// The zoom-5 drawing fonts (see tools/CMakeLists.txt): the small one is
// rendered at 70 pixels in 80 glyph rows, the large at 130 in 150, the
// baseline splitting the rows as the face's ascent (1854) to its descent
// (434). In units of a fifth of a pixel that is this em size and baseline.
constexpr double kSmallSize = 70.0 / kZoom;
constexpr double kSmallBaseline = 65.0 / kZoom;  // round(80 * 1854 / 2288)
constexpr double kLargeSize = 130.0 / kZoom;
constexpr double kLargeBaseline = 122.0 / kZoom;  // round(150 * 1854 / 2288)

constexpr double kTwoPiD = 6.283185307179586;

// A row of discs of radius r pixels covers 2r + 1 pixels across.
double strokeWidth(int64_t discRadius) { return static_cast<double>(2 * discRadius + 1) / kZoom; }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The bytes of a text as the drawing fonts show them: code page 437. The
// fonts hold no glyphs below 32; those bytes become blanks.
std::string textToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) appendUtf8(out, b < 32 ? U' ' : cp437ToUnicode(b));
    return out;
}

class Builder {
public:
    Builder(VectorDrawing& drawing, float lineWidth)
        : d_(drawing),
          line_(strokeWidth(lineDiscRadius(kZoom, lineWidth))),
          bus_(strokeWidth(busDiscRadius(kZoom, lineWidth))),
          junction_((static_cast<double>(junctionRadius(kZoom)) + 0.5) / kZoom) {}

    // One element whose points have already been placed: (x1, y1), (x2, y2)
    // and the arc angles (s, e) as the renderer would use them.
    void element(ElementKind kind, double x1, double y1, double x2, double y2, int32_t param, float s,
                 float e, const std::string& text) {
        if (kind == ElementKind::Line) {
            stroke(x1, y1, x2, y2, line_);
        } else if (kind == ElementKind::Bus) {
            stroke(x1, y1, x2, y2, bus_);
        } else if (kind == ElementKind::Dashed) {
            dashed(x1, y1, x2, y2, line_);
        } else if (kind == ElementKind::Arc || kind == ElementKind::Circle) {
            if (param < 0) return;  // the raster draws nothing
            if (param == 0) {
                dot(x1, y1, line_ / 2);
                return;
            }
            double start = kind == ElementKind::Circle ? 0.0 : static_cast<double>(s);
            double end = kind == ElementKind::Circle ? kTwoPiD : static_cast<double>(e);
            // The walk runs counter-clockwise, through angle 0 when the end
            // is the smaller angle.
            if (kind == ElementKind::Arc && e < s) end = static_cast<double>(e + kTwoPi);
            if (end == start) {
                dot(x1 + param * std::cos(start), y1 - param * std::sin(start), line_ / 2);
                return;
            }
            d_.arcs.push_back({x1, y1, static_cast<double>(param), start, end, line_});
        } else if (kind == ElementKind::Junction) {
            d_.dots.push_back({x1, y1, junction_});
        } else if (kind == ElementKind::Text || kind == ElementKind::LargeText) {
            const bool small = kind == ElementKind::Text;
            const double left = small ? x1 + 2 : x1;
            const double top = small ? y1 + 2 : y1;
            const std::string utf8 = textToUtf8(text);
            if (utf8.find_first_not_of(' ') == std::string::npos) return;
            d_.texts.push_back({left, top + (small ? kSmallBaseline : kLargeBaseline),
                                small ? kSmallSize : kLargeSize, utf8});
        }
        // Fills are traced from the raster; placed parts are expanded by the
        // caller; removed elements and unknown kinds draw nothing.
    }

private:
    void dot(double x, double y, double radius) { d_.dots.push_back({x, y, radius}); }

    void stroke(double x1, double y1, double x2, double y2, double width) {
        if (x1 == x2 && y1 == y2) {
            dot(x1, y1, width / 2);
        } else {
            d_.lines.push_back({x1, y1, x2, y2, width});
        }
    }

    // The raster stamps a disc where the distance walked along the longer
    // axis, in units, lies within 4 of a multiple of 16: dashes of 8 units
    // centred on every 16th unit from the first point, the first one half.
    // Only the dashes that can show are made: the line is clipped to the
    // worksheet (widened by a margin for the stroke), and the dashes that
    // meet that stretch keep their places counted from the first point, so
    // a line with far-away ends costs what its visible part costs.
    void dashed(double x1, double y1, double x2, double y2, double width) {
        const double length = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1));
        if (length == 0) {
            dot(x1, y1, width / 2);
            return;
        }
        double from = 0, to = 1;
        if (!clipToPage(x1, y1, x2, y2, width + 8, from, to)) return;
        const double first = std::max(0.0, std::ceil((from * length - 4) / 16));
        const double last = std::min(std::floor((to * length + 4) / 16), std::floor((length + 4) / 16));
        for (double n = first; n <= last; ++n) {
            const double a = std::max(0.0, 16.0 * n - 4);
            const double b = std::min(length, 16.0 * n + 4);
            const double ta = a / length, tb = b / length;
            stroke(x1 + (x2 - x1) * ta, y1 + (y2 - y1) * ta, x1 + (x2 - x1) * tb, y1 + (y2 - y1) * tb, width);
        }
    }

    // The stretch [from, to] of the segment's parameter (0 at its first
    // point, 1 at its second) that lies in the worksheet widened by
    // `margin` on every side (Liang and Barsky's clipping); false when none
    // does.
    bool clipToPage(double x1, double y1, double x2, double y2, double margin, double& from, double& to) const {
        const double dx = x2 - x1, dy = y2 - y1;
        const double lowX = -margin, highX = static_cast<double>(d_.width) + margin;
        const double lowY = -margin, highY = static_cast<double>(d_.height) + margin;
        // Each side as p * t <= q.
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x1 - lowX, highX - x1, y1 - lowY, highY - y1};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return false;  // parallel to this side, outside it
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0) from = std::max(from, t);
            else to = std::min(to, t);
        }
        return from <= to;
    }

    VectorDrawing& d_;
    double line_;
    double bus_;
    double junction_;
};

}  // namespace

VectorDrawing buildVectorDrawing(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                                 int32_t worksheetHeight, float lineWidth) {
    VectorDrawing drawing;
    drawing.width = worksheetWidth;
    drawing.height = worksheetHeight;
    Builder builder(drawing, lineWidth);
    for (int i = 1; i <= schematic.upperBound(); ++i) {
        const Element& el = schematic[i];
        if (el.kind != ElementKind::Part) {
            builder.element(el.kind, el.x1, el.y1, el.x2, el.y2, el.param, el.angle1, el.angle2, el.text);
            continue;
        }
        const int index = findPart(library, el.text);
        if (index == 0) continue;
        const LibraryPart& part = library[index];
        const int o = el.param;
        for (int j = 1; j <= part.elements.upperBound(); ++j) {
            const Element& pe = part.elements[j];
            if (pe.kind == ElementKind::Part) continue;
            const double px1 = static_cast<double>(el.x1) + orientX(pe.x1, pe.y1, o, part.width, part.height);
            const double py1 = static_cast<double>(el.y1) + orientY(pe.x1, pe.y1, o, part.width, part.height);
            const double px2 = static_cast<double>(el.x1) + orientX(pe.x2, pe.y2, o, part.width, part.height);
            const double py2 = static_cast<double>(el.y1) + orientY(pe.x2, pe.y2, o, part.width, part.height);
            const ArcAngles angles = orientArc(pe.angle1, pe.angle2, o);
            builder.element(pe.kind, px1, py1, px2, py2, pe.param, angles.start, angles.end, pe.text);
        }
    }
    return drawing;
}

bool hasFills(const Schematic& schematic, const Library& library) {
    for (int i = 1; i <= schematic.upperBound(); ++i) {
        const Element& el = schematic[i];
        if (el.kind == ElementKind::Fill) return true;
        if (el.kind != ElementKind::Part) continue;
        const int index = findPart(library, el.text);
        if (index == 0) continue;
        const LibraryPart& part = library[index];
        for (int j = 1; j <= part.elements.upperBound(); ++j)
            if (part.elements[j].kind == ElementKind::Fill) return true;
    }
    return false;
}

std::string vectorFileName(const std::string& schematicFile, const std::string& extension) {
    std::string name = pngFileName(schematicFile);
    return name.substr(0, name.size() - 4) + extension;
}

}  // namespace skorvin
