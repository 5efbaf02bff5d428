// The renderer over a fuzzed schematic and library: both are decoded from
// the input and the whole worksheet is exported into a bounded image at L,
// H or F with the real fonts. Nothing may crash or run away, and the export's
// drawing by rows (which leaves out what is already ink) must give exactly
// the pixels of the drawing in index order. At H and F, the pixels of the
// fills found from bounded pieces must be exactly those that the drawing
// inks and the drawing without its fills does not.
//
// Input: byte 0 picks the rendering, bytes 1-2 (little-endian) the length of
// the library file that follows; the rest is the schematic file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/files.h"
#include "fuzz_options.h"
#include "render/export.h"
#include "render/fill_mask.h"
#include "render/fonts.h"

using namespace skorvin;

namespace {
const FontTable* fonts() {
    static FontTable* table = [] {
        auto* t = new FontTable;
        if (loadFontTable(*t, {SKORVIN_FUZZ_FONT_DIR}) != 0) std::abort();
        return t;
    }();
    return table;
}

// Worksheets of up to 96 x 64 units: 480 x 320 pixels at H and F, small
// enough for many inputs a second; elements may lie anywhere around them.
int32_t bounded(int32_t v, int32_t most) {
    const int64_t m = static_cast<int64_t>(v) % most;
    return static_cast<int32_t>(m < 0 ? -m : m) + 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const ExportMode mode = data[0] % 3 == 0 ? ExportMode::Low : data[0] % 3 == 1 ? ExportMode::High : ExportMode::Fat;
    const size_t libraryBytes = std::min<size_t>(data[1] | (data[2] << 8), size - 3);
    const char* bytes = reinterpret_cast<const char*>(data + 3);

    Editor editor;
    editor.library = decodeLibrary(std::string(bytes, libraryBytes));
    decodeSchematic(std::string(bytes + libraryBytes, size - 3 - libraryBytes), editor);
    editor.worksheetWidth = bounded(editor.worksheetWidth, 96);
    editor.worksheetHeight = bounded(editor.worksheetHeight, 64);

    RenderEnv env;
    env.fonts = fonts();
    env.report = [](const std::string&) {};
    ImagePtr image = renderExportImage(editor, mode, env);
    if (!image) std::abort();

    const ExportSettings s = exportSettings(mode);
    ImagePtr byRows = createImage(image->width, image->height);
    if (!byRows) std::abort();
    const Scene scene{editor.schematic, editor.library, RenderView{s.zoom, s.lineWidth, 0, 0}};
    RowGate gate;
    drawSchematicByRows(scene, env, *byRows, gate);
    const ImageInfo a = imageInfo(*image), b = imageInfo(*byRows);
    for (int32_t y = 0; y < a.height; ++y)
        if (std::memcmp(a.pixels + static_cast<size_t>(y) * a.pitch, b.pixels + static_cast<size_t>(y) * b.pitch,
                        static_cast<size_t>(a.width)) != 0) {
            std::fprintf(stderr, "drawing by rows differs from index order in row %d\n", y);
            std::abort();
        }

    if (mode == ExportMode::Low) return 0;
    Editor bare = editor;
    bool fills = false;
    for (Element& e : bare.schematic)
        if (e.kind == ElementKind::Fill) e.kind = ElementKind::Removed, fills = true;
    for (LibraryPart& p : bare.library)
        for (Element& e : p.elements)
            if (e.kind == ElementKind::Fill) e.kind = ElementKind::Removed, fills = true;
    if (!fills) return 0;
    BitRaster pieces;
    if (!exportFillPixels(editor.schematic, editor.library, editor.worksheetWidth, editor.worksheetHeight, s, env,
                          pieces))
        return 0;  // drawn whole instead
    ImagePtr without = renderExportImage(bare, mode, env);
    if (!without) std::abort();
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x)
            // No raster of them when no fill is drawn (one of a part never placed).
            if ((pieces.width > 0 && pieces.get(x, y)) != (image->at(x, y) == kInk && without->at(x, y) != kInk)) {
                std::fprintf(stderr, "the fills from pieces differ at pixel (%d, %d)\n", x, y);
                std::abort();
            }
    return 0;
}
