#pragma once
// The whole export, from the editor's state to the PNG file beside the
// schematic, shared by the X command and `skorvin --export` so that both
// write the same bytes.
#include <cstdint>
#include <functional>
#include <string>

#include "model/editor.h"
#include "render/export.h"
#include "render/render.h"

namespace skorvin {

enum class ExportStatus {
    Created,       // the PNG file has been written
    ImageTooLarge, // the export image cannot be made: a size of 0 or less,
                   // sides beyond 32 bits, or more bytes than the memory
                   // the system has available; nothing was drawn or written
    NotWritten,    // the PNG could not be written; no file was left behind
                   // and a file that was there before is kept
};

struct ExportResult {
    ExportStatus status = ExportStatus::Created;
    // The output file name (pngFileName of the schematic file).
    std::string fileName;
    // The export image's size in pixels (zoom x worksheet size).
    int64_t width = 0;
    int64_t height = 0;
    // When NotWritten: what the PNG writer or the file system reported.
    std::string detail;
};

// Makes the export image of the editor's Schematic at `mode` (see
// renderExportImage), calls `beforeDrawing` (if given) once the image
// exists, draws into it with `env` and writes it as the PNG of
// editor.schematicFile. The file is written under a temporary name in the
// same directory and renamed over the output only when it is complete.
// The editor is not changed: zoom, line width and view come from the mode.
ExportResult exportPng(const Editor& editor, ExportMode mode, const RenderEnv& env,
                       const std::function<void()>& beforeDrawing = {});

}  // namespace skorvin
