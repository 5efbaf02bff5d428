#include "schematic/export_command.h"

#include "render/export.h"
#include "render/export_file.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

std::string exportCreatedMessage(const std::string& name) { return "File " + name + " has been created."; }

std::string exportImageFailedMessage(int64_t width, int64_t height) {
    return "The export image of " + std::to_string(width) + "*" + std::to_string(height) +
           " pixels cannot be made (too large for memory, or empty)! ";
}

std::string exportWriteFailedMessage(const std::string& name, const std::string& detail) {
    return "The file " + name + " could not be written (" + detail + ")! ";
}

void exportToPng(Shell& shell) {
    Editor& e = shell.editor;
    ExportStateGuard guard(e);
    drawWholeSchematic(shell);
    showStatus(shell, kExportQuestion);
    ExportMode mode{};
    if (!exportModeForKey(readKeyWaiting(shell), mode)) {
        // Cancelled: nothing written, the view unchanged.
        guard.restore();
        drawWholeSchematic(shell);
        drawCursor(shell, e.cursorX, e.cursorY);
        return;
    }
    const ExportSettings settings = exportSettings(mode);
    e.zoom = settings.zoom;
    e.lineWidth = settings.lineWidth;
    // After an export the window shows the worksheet from its top-left
    // corner; the cursor keeps its window position.
    e.viewX = 0;
    e.viewY = 0;

    // The window is cleared once, before the drawing, so that "Working..."
    // stays visible while the image is drawn and written; parts missing
    // from the library are still reported on row 2.
    RenderEnv env = renderEnv(shell);
    env.window = nullptr;
    const ExportResult result = exportPng(e, mode, env, [&shell] {
        shell.screen.clearScreen();
        showStatus(shell, kExportWorking);
    });

    // The window is drawn again at zoom 1 with one-pixel lines.
    guard.restore();
    drawWholeSchematic(shell);
    switch (result.status) {
        case ExportStatus::Created: showStatus(shell, exportCreatedMessage(result.fileName)); break;
        case ExportStatus::ImageTooLarge:
            showStatus(shell, exportImageFailedMessage(result.width, result.height));
            break;
        case ExportStatus::NotWritten:
            showStatus(shell, exportWriteFailedMessage(result.fileName, result.detail));
            break;
    }
    drawCursor(shell, e.cursorX, e.cursorY);
}

}  // namespace skorvin
