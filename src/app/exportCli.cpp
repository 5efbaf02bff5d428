#include "app/exportCli.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "files/files.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/fonts.h"

namespace skorvin {

int exportFromCommandLine(const std::string& mode, const std::string& schematicFile,
                          const std::string& libraryFile, std::ostream& out, std::ostream& err) {
    ExportMode exportMode{};
    if (mode.size() != 1 || !exportModeForKey(static_cast<unsigned char>(mode[0]), exportMode)) {
        err << "skorvin: unknown export mode \"" << mode << "\": use L, H or F\n";
        return 2;
    }

    Editor editor;
    if (libraryFile.empty()) {
        std::string previousSchematic;
        readConfig(editor, previousSchematic);  // no configuration: the default library
    } else {
        editor.libraryFile = libraryFile;
    }

    editor.schematicFile = schematicFile;
    bool opened = false;
    readSchematic(editor, &opened);
    if (!opened) {
        err << "skorvin: the schematic file " << schematicFile << " could not be read\n";
        return 1;
    }
    const LibraryRead lib = readLibrary(editor);
    if (lib == LibraryRead::Unreadable || (lib == LibraryRead::Missing && !libraryFile.empty())) {
        err << "skorvin: the library file " << editor.libraryFile << " could not be read\n";
        return 1;
    }

    // The export draws in ink only, at one zoom: the two sizes of that zoom,
    // without the coloured copies.
    FontTable fonts;
    if (const int failed = loadFontTable(fonts, fontSearchDirs(), fontNeedsForInk(exportSettings(exportMode).zoom));
        failed != 0) {
        err << "skorvin: " << kFontLoadFailed[static_cast<size_t>(failed - 1)] << "\n";
        return 1;
    }

    // An image beyond the machine's memory would be granted by the system
    // and fail only while it is drawn; refuse it first.
    const ExportSettings settings = exportSettings(exportMode);
    const int64_t width = static_cast<int64_t>(settings.zoom) * editor.worksheetWidth;
    const int64_t height = static_cast<int64_t>(settings.zoom) * editor.worksheetHeight;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    const bool fits = width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX &&
                      (pages <= 0 || pageSize <= 0 ||
                       static_cast<double>(width) * static_cast<double>(height) <
                           static_cast<double>(pages) * static_cast<double>(pageSize));
    RenderEnv env;
    env.fonts = &fonts;
    env.report = [&err](const std::string& message) { err << message << "\n"; };
    const std::string pngFile = pngFileName(schematicFile);
    std::string pngMessage;
    // Rendered and written at once: the rows are compressed as they are drawn.
    const ExportResult result =
        fits ? exportPng(editor.schematic, editor.library, editor.worksheetWidth, editor.worksheetHeight, exportMode,
                         env, pngFile, [&pngMessage](const std::string& m) { pngMessage = m; })
             : ExportResult::NoImage;
    if (result == ExportResult::NoImage) {
        err << "skorvin: the export image of " << width << " x " << height
            << " pixels cannot be made (too large for memory, or empty)\n";
        return 1;
    }
    if (result == ExportResult::NotWritten) {
        err << "skorvin: " << pngFile << " could not be written (" << pngMessage << ")\n";
        return 1;
    }
    out << "File " << pngFile << " has been created.\n";
    return 0;
}

}  // namespace skorvin
