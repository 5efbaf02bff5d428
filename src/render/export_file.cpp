#include "render/export_file.h"

#include <cstring>
#include <new>

#include "render/memory.h"
#include "storage/atomic_file.h"

namespace skorvin {

namespace {

// Renders and writes the PNG through an atomic file beside `fileName` (the
// rows compressed while the rest is drawn), which replaces `fileName` only
// once complete; on failure no file is left and `detail` says why.
PngWrite writePngFile(const Editor& editor, ExportMode mode, const RenderEnv& env, const std::string& fileName,
                      std::string& detail) {
    AtomicFile file(fileName);
    if (!file.isOpen()) {
        detail = std::strerror(file.openError());
        return PngWrite::NotWritten;
    }
    PngWrite written = PngWrite::NoImage;
    try {
        written = renderAndSavePng(editor.schematic, editor.library, editor.worksheetWidth, editor.worksheetHeight,
                                   mode, env, file, [&detail](const std::string& m) { detail = m; });
    } catch (const std::bad_alloc&) {
        written = PngWrite::NoImage;
    }
    if (written == PngWrite::NotWritten && detail.empty()) detail = kSavePngError;
    return written;
}

}  // namespace

ExportResult exportPng(const Editor& editor, ExportMode mode, const RenderEnv& env,
                       const std::function<void()>& beforeDrawing) {
    ExportResult result;
    const ExportSettings settings = exportSettings(mode);
    result.width = static_cast<int64_t>(settings.zoom) * editor.worksheetWidth;
    result.height = static_cast<int64_t>(settings.zoom) * editor.worksheetHeight;
    result.fileName = pngFileName(editor.schematicFile);
    // An image beyond the memory the system can give now would be granted and
    // fail only while it is drawn; such a size is refused before.
    if (!imageFitsInMemory(result.width, result.height, availableMemory())) {
        result.status = ExportStatus::ImageTooLarge;
        return result;
    }
    if (beforeDrawing) beforeDrawing();
    // Like every whole-Schematic drawing the export clears the window; that
    // happens here, since the drawing itself runs beside the writer on a
    // second thread, which must not touch the window.
    RenderEnv drawing = env;
    if (drawing.window) drawing.window->clearScreen();
    drawing.window = nullptr;
    const PngWrite written = writePngFile(editor, mode, drawing, result.fileName, result.detail);
    if (written == PngWrite::NoImage) result.status = ExportStatus::ImageTooLarge;
    if (written == PngWrite::NotWritten) result.status = ExportStatus::NotWritten;
    return result;
}

}  // namespace skorvin
