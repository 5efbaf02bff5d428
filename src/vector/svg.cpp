/*
 * Writes a VectorDrawing as SVG text and reads back the metadata text such a document carries. The
 * writer appends to one string in painting order: paper, fills, strokes, dots, then texts, so
 * later shapes cover earlier ones. Coordinates stay in worksheet units, and the viewBox maps them
 * to the page's size in points. The reader relies on the same two marker strings and undoes the
 * same escapes as the writer, so these must change together.
 */
#include <cmath>
#include <string>
#include <utility>

#include "files/decimal_text.h"
#include "vector/vector.h"

namespace skorvin {

namespace {

constexpr double kTwoPiD = 6.283185307179586;
// Strokes and dots are centred on pixel centres in the raster they follow:
// half a pixel of the zoom-5 export, a tenth of a unit.
constexpr const char* kPixelCentre = "translate(0.1 0.1)";

// A number in the C locale, whatever the program's locale: at most three
// decimals, no trailing zeros, no "-0".
std::string num(double v) {
    // SVG has no spelling for NaN or infinity, and one such number would spoil the attribute it
    // stands in.
    if (!std::isfinite(v)) return "0";
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0) r = 0;  // -0 prints as 0
    std::string s = fixedDecimal3(r);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The zeros go first, so "2.000" has become "2." here and ends as "2", while "1.500" stops at
    // "1.5".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s.empty() || s == "-" ? "0" : s;
}

// One pass over the input, so the ampersands of the escapes it writes are not escaped again; UTF-8
// bytes pass through unchanged.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// svgMetadata searches for these exact bytes, so a change here makes it miss the records of files
// written before.
constexpr const char* kMetadataOpen = "<metadata><skorvin:records xmlns:skorvin=\"urn:skorvin:records\">";
constexpr const char* kMetadataClose = "</skorvin:records></metadata>";

}  // namespace

bool svgMetadata(const std::string& svg, std::string& text) {
    text.clear();
    const size_t open = svg.find(kMetadataOpen);
    if (open == std::string::npos) return false;
    const size_t from = open + std::char_traits<char>::length(kMetadataOpen);
    // The first closing marker is the real one: xmlEscape leaves no '<' in the text, so the text
    // cannot contain the marker.
    const size_t close = svg.find(kMetadataClose, from);
    if (close == std::string::npos) return false;
    // The escapes xmlEscape writes, undone.
    static constexpr std::pair<const char*, char> kEscapes[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
    // Decoded in a single pass, so that "&amp;lt;" gives the text "&lt;" and not "<".
    for (size_t i = from; i < close; ++i) {
        if (svg[i] != '&') {
            text.push_back(svg[i]);
            continue;
        }
        bool known = false;
        for (const auto& [escape, c] : kEscapes) {
            const size_t n = std::char_traits<char>::length(escape);
            if (svg.compare(i, n, escape) == 0) {
                text.push_back(c);
                // The loop's own ++i steps over the escape's last character.
                i += n - 1;
                known = true;
                break;
            }
        }
        if (!known) text.push_back('&');
    }
    return true;
}

std::string svgDocument(const VectorDrawing& d, const VectorPage& page) {
    // If either side is missing, the page's x and y are ignored too.
    const bool whole = page.width <= 0 || page.height <= 0;
    const double px = whole ? 0 : page.x, py = whole ? 0 : page.y;
    const double pw = whole ? d.width : page.width, ph = whole ? d.height : page.height;
    std::string s;
    s.reserve(1024 + 64 * (d.lines.size() + d.arcs.size() + d.dots.size() + d.texts.size()) + 32 * d.fills.size());
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    // The default 1920 x 1200 worksheet gets width 768pt and height 480pt with the viewBox "0 0
    // 1920 1200".
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + num(pw * kPointsPerUnit) +
         "pt\" height=\"" + num(ph * kPointsPerUnit) + "pt\" viewBox=\"" + num(px) + " " + num(py) + " " +
         num(pw) + " " + num(ph) + "\">\n";
    if (!page.metadata.empty()) s += kMetadataOpen + xmlEscape(page.metadata) + kMetadataClose + "\n";
    if (page.paper)
        s += "<rect x=\"" + num(px) + "\" y=\"" + num(py) + "\" width=\"" + num(pw) + "\" height=\"" + num(ph) +
             "\" fill=\"#ffffff\"/>\n";

    // All outlines share one path, since the even-odd rule can cut a hole only from outlines of
    // the same path.
    if (!d.fills.empty()) {
        s += "<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"";
        for (const VectorPathStep& p : d.fills) {
            switch (p.kind) {
                case VectorPathStep::Move: s += "M" + num(p.x[0]) + " " + num(p.y[0]); break;
                case VectorPathStep::Line: s += "L" + num(p.x[0]) + " " + num(p.y[0]); break;
                case VectorPathStep::Curve:
                    s += "C" + num(p.x[0]) + " " + num(p.y[0]) + " " + num(p.x[1]) + " " + num(p.y[1]) + " " +
                         num(p.x[2]) + " " + num(p.y[2]);
                    break;
                case VectorPathStep::Close: s += "Z"; break;
            }
        }
        s += "\"/>\n";
    }

    s += std::string("<g transform=\"") + kPixelCentre +
         "\" fill=\"none\" stroke=\"#000000\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    for (const VectorLine& l : d.lines) {
        s += "<line x1=\"" + num(l.x1) + "\" y1=\"" + num(l.y1) + "\" x2=\"" + num(l.x2) + "\" y2=\"" + num(l.y2) +
             "\" stroke-width=\"" + num(l.width) + "\"/>\n";
    }
    for (const VectorArc& a : d.arcs) {
        const double sweep = a.end - a.start;
        // An SVG arc whose two ends coincide draws nothing, so a full turn has to be a circle; the
        // tolerance absorbs rounding in the angles.
        if (sweep >= kTwoPiD - 1e-6) {
            s += "<circle cx=\"" + num(a.cx) + "\" cy=\"" + num(a.cy) + "\" r=\"" + num(a.radius) +
                 "\" stroke-width=\"" + num(a.width) + "\"/>\n";
            continue;
        }
        // Counter-clockwise on the screen is SVG's negative sweep direction.
        const double x0 = a.cx + a.radius * std::cos(a.start), y0 = a.cy - a.radius * std::sin(a.start);
        // The sine is subtracted because y grows downward: centre (10, 10), radius 5 and angles 0
        // to pi/2 run from (15, 10) up to (10, 5).
        const double x1 = a.cx + a.radius * std::cos(a.end), y1 = a.cy - a.radius * std::sin(a.end);
        // Two arcs of this radius join the ends in this direction; the large-arc flag picks the
        // one over half a turn, so a sweep of 3 pi/2 writes "1".
        s += "<path d=\"M" + num(x0) + " " + num(y0) + "A" + num(a.radius) + " " + num(a.radius) + " 0 " +
             (sweep > 3.141592653589793 ? "1" : "0") + " 0 " + num(x1) + " " + num(y1) + "\" stroke-width=\"" +
             num(a.width) + "\"/>\n";
    }
    s += "</g>\n";

    if (!d.dots.empty()) {
        s += std::string("<g transform=\"") + kPixelCentre + "\" fill=\"#000000\">\n";
        for (const VectorDot& p : d.dots)
            s += "<circle cx=\"" + num(p.cx) + "\" cy=\"" + num(p.cy) + "\" r=\"" + num(p.radius) + "\"/>\n";
        s += "</g>\n";
    }

    // Texts stay outside the shifted groups, as their positions do not follow pixel centres.
    // Without xml:space, leading and repeated blanks would collapse.
    if (!d.texts.empty()) {
        s += "<g fill=\"#000000\" font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\">\n";
        for (const VectorText& t : d.texts) {
            s += "<text x=\"" + num(t.x) + "\" y=\"" + num(t.baseline) + "\" font-size=\"" + num(t.size) +
                 "\" xml:space=\"preserve\">" + xmlEscape(t.text) + "</text>\n";
        }
        s += "</g>\n";
    }
    s += "</svg>\n";
    return s;
}

}  // namespace skorvin
