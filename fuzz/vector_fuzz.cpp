// The vector export over a fuzzed schematic and library: both are decoded
// from the input, the drawing is built for the worksheet and written as SVG
// (and now and then as PDF through cairo). Nothing may crash or run away,
// and what the drawing holds is bounded by the input: each element gives at
// most the dashes that fit across the page, however far away its ends are.
//
// Input: byte 0 picks the writer (bit 0: PDF too, bit 1: fat lines), bytes
// 1-2 (little-endian) the length of the library file that follows; the rest
// is the schematic file. Fills are traced from the raster in the
// application and are left out here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/files.h"
#include "render/export.h"
#include "vector/vector.h"

using namespace skorvin;

namespace {
// Worksheets of up to 4096 x 4096 units; elements may lie anywhere around
// them, as far away as the numbers go.
int32_t bounded(int32_t v, int32_t most) {
    const int64_t m = static_cast<int64_t>(v) % most;
    return static_cast<int32_t>(m < 0 ? -m : m) + 1;
}

// The elements drawn: the schematic's, and those of each placed part.
int64_t drawnElements(const Editor& editor) {
    int64_t n = 0;
    for (const Element& el : editor.schematic) {
        ++n;
        if (el.kind != ElementKind::Part) continue;
        if (const int index = findPart(editor.library, el.text); index != 0)
            n += editor.library[index].elements.upperBound();
    }
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const bool pdf = (data[0] & 1) != 0;
    const ExportMode mode = (data[0] & 2) != 0 ? ExportMode::Fat : ExportMode::High;
    const size_t libraryBytes = std::min<size_t>(data[1] | (data[2] << 8), size - 3);
    const char* bytes = reinterpret_cast<const char*>(data + 3);

    Editor editor;
    editor.library = decodeLibrary(std::string(bytes, libraryBytes));
    decodeSchematic(std::string(bytes + libraryBytes, size - 3 - libraryBytes), editor);
    editor.worksheetWidth = bounded(editor.worksheetWidth, 4096);
    editor.worksheetHeight = bounded(editor.worksheetHeight, 4096);

    const VectorDrawing drawing = buildVectorDrawing(editor.schematic, editor.library, editor.worksheetWidth,
                                                     editor.worksheetHeight, exportSettings(mode).lineWidth);
    // A dashed line clipped to the page (widened by its stroke's margin)
    // holds at most one dash per 16 units of its longer axis there.
    const int64_t margin = 32;
    const int64_t perElement = (std::max(editor.worksheetWidth, editor.worksheetHeight) + 2 * margin) / 16 + 3;
    const int64_t made = static_cast<int64_t>(drawing.lines.size() + drawing.dots.size() + drawing.arcs.size() +
                                              drawing.texts.size() + drawing.fills.size());
    if (made > drawnElements(editor) * perElement) {
        std::fprintf(stderr, "%lld primitives from %lld elements\n", static_cast<long long>(made),
                     static_cast<long long>(drawnElements(editor)));
        std::abort();
    }

    const std::string svg = svgDocument(drawing);
    if (svg.compare(0, 5, "<?xml") != 0 && svg.compare(0, 4, "<svg") != 0) std::abort();
    if (pdf) {
        std::string out, error;
        if (pdfDocument(drawing, vectorFontFile(), out, error) && out.compare(0, 5, "%PDF-") != 0) std::abort();
    }
    return 0;
}
