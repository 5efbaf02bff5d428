#pragma once
// The PNG export: the export image of the whole worksheet at one of three
// renderings, the 1-bit PNG writer that keeps only the ink, and the output
// file name.
#include <cstdint>
#include <functional>
#include <string>

#include "canvas/canvas.h"
#include "model/editor.h"
#include "render/render.h"
#include "storage/atomic_file.h"

namespace skorvin {

// Messages of the PNG writer, shown at the current text position followed
// by a line end.
inline constexpr const char* kSavePngError = "error in save_png";
inline constexpr const char* kOnly1BppError = "error: only 1bypp images supported";

// Writes an 8-bit image as a 1-bit greyscale PNG (no interlace, libpng's
// default compression and filtering, no extra chunks): a pixel of index 15
// becomes black (sample 0), every other index white (1); each row packs 8
// pixels to a byte, leftmost in the top bit, the unused low bits of the last
// byte 0. Returns true when the whole file was written. On failure `report`
// gets kSavePngError (the file cannot be created, a libpng or write error)
// or kOnly1BppError (an image of another depth; the file then holds the
// signature and the header only).
// With `rows`, the image is still being drawn by another thread: each row is
// written once the gate says it is final.
bool savePng(const Image& image, const std::string& fileName,
             const std::function<void(const std::string&)>& report = {}, const RowGate* rows = nullptr);
// The same into a file already opened (and committed here).
bool savePng(const Image& image, AtomicFile& file, const std::function<void(const std::string&)>& report = {},
             const RowGate* rows = nullptr);

// What a picture asks of the PNG writer beyond the plain export; the
// default asks for nothing and gives the plain export's bytes.
struct PngOptions {
    // A tRNS chunk that makes the white paper (sample 1) transparent.
    bool transparentPaper = false;
    // A compressed text chunk (zTXt) with this keyword and text, before the
    // image data; none when the keyword is empty. The text must hold no
    // byte 0.
    std::string textKeyword;
    std::string text;
};
// savePng with options, to a file already opened (and committed here).
bool savePng(const Image& image, AtomicFile& file, const PngOptions& options,
             const std::function<void(const std::string&)>& report = {});

// The PNG name of a schematic file: its bytes before the first "." of its
// last path component followed by ".png" (the whole name when that has no
// "."): my.circuit.sks -> my.png, ../work/a.sks -> ../work/a.png.
std::string pngFileName(const std::string& schematicFile);

// The three renderings: L low resolution, H high resolution, F high
// resolution with fat lines.
enum class ExportMode { Low, High, Fat };
struct ExportSettings {
    int32_t zoom;
    float lineWidth;
};
// L: zoom 1, line width 1.0; H: zoom 5, 1.0; F: zoom 5, 1.5.
ExportSettings exportSettings(ExportMode mode);
// The mode for a typed key: H, L or F in either letter case; false for any
// other key.
bool exportModeForKey(int key, ExportMode& mode);

// The export image: zoom x worksheet size, all paper, with the whole
// Schematic drawn into it in ink at the mode's zoom and line width from the
// view origin (0, 0), so that image pixel (x, y) shows worksheet point
// (x / zoom, y / zoom). Like every whole-Schematic drawing it clears the
// env's window (if any) and reports placed parts that are not found. Null
// when the size is not positive, does not fit 32 bits, or the image cannot
// be allocated.
ImagePtr renderExportImage(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                           int32_t worksheetHeight, ExportMode mode, const RenderEnv& env);
ImagePtr renderExportImage(const Editor& editor, ExportMode mode, const RenderEnv& env);
// The same at any zoom and line width.
ImagePtr renderExportImage(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                           int32_t worksheetHeight, ExportSettings settings, const RenderEnv& env);

// How renderAndSavePng went.
enum class PngWrite { Written, NoImage, NotWritten };

// The export image rendered and written to `file` as savePng writes it,
// the same bytes, with the drawing of the rows below overlapping the
// compression of the rows above (drawSchematicByRows on a second thread).
// NoImage when the export image cannot be made (as renderExportImage's
// null); NotWritten, after `report` got savePng's message, when the file
// could not be written. The env's report (missing parts) is called on this
// thread, in order, once the drawing is done.
PngWrite renderAndSavePng(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                       int32_t worksheetHeight, ExportMode mode, const RenderEnv& env, AtomicFile& file,
                       const std::function<void(const std::string&)>& report = {});

}  // namespace skorvin
