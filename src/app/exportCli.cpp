/*
 * Draws one schematic into a PNG without opening a window and turns each outcome into an exit
 * status: 2 for a mode that is not known, 1 for a later failure, 0 once the picture is written.
 * One Editor carries the state: the file names go in first, the readers work from them, and the
 * renderer draws the result with a font table loaded in between.
 */
#include "app/exportCli.h"

#include <cstdint>
#include <vector>

#include "files/files.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/fonts.h"
#include "render/memory.h"

namespace skorvin {

int exportFromCommandLine(const std::string& mode, const std::string& schematicFile,
                          const std::string& libraryFile, std::ostream& out, std::ostream& err) {
    ExportMode exportMode{};
    if (mode.size() != 1 || !exportModeForKey(static_cast<unsigned char>(mode[0]), exportMode)) {
        err << "skorvin: unknown export mode \"" << mode << "\": use L, H or F\n";
        return 2;
    }

    Editor editor;
    // A library given by name replaces the configuration altogether. The schematic name is set
    // after this step, so the one from the command line wins over anything readConfig may leave
    // there.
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
    // A library that is not there passes when the user named none, but an unreadable one stops the
    // export either way.
    if (lib == LibraryRead::Unreadable || (lib == LibraryRead::Missing && !libraryFile.empty())) {
        err << "skorvin: the library file " << editor.libraryFile << " could not be read\n";
        return 1;
    }

    FontTable fonts;
    // Failures count from 1 and the messages from 0, so a result of 1 picks message 0.
    if (const int failed = loadFontTable(fonts, fontSearchDirs()); failed != 0) {
        err << "skorvin: " << kFontLoadFailed[static_cast<size_t>(failed - 1)] << "\n";
        return 1;
    }

    // An image beyond the memory the system can give now would be granted
    // and fail only while it is drawn; refuse it first.
    const ExportSettings settings = exportSettings(exportMode);
    // Widened before multiplying, so the product cannot overflow 32 bits ahead of the memory
    // check.
    const int64_t width = static_cast<int64_t>(settings.zoom) * editor.worksheetWidth;
    const int64_t height = static_cast<int64_t>(settings.zoom) * editor.worksheetHeight;
    const bool fits = imageFitsInMemory(width, height, availableMemory());
    ImagePtr image;
    RenderEnv env;
    env.fonts = &fonts;
    env.report = [&err](const std::string& message) { err << message << "\n"; };
    if (fits) image = renderExportImage(editor, exportMode, env);
    if (!image) {
        err << "skorvin: the export image of " << width << " x " << height
            << " pixels cannot be made (too large for memory, or empty)\n";
        return 1;
    }

    const std::string pngFile = pngFileName(schematicFile);
    std::string pngMessage;
    if (!savePng(*image, pngFile, [&pngMessage](const std::string& m) { pngMessage = m; })) {
        err << "skorvin: " << pngFile << " could not be written (" << pngMessage << ")\n";
        return 1;
    }
    out << "File " << pngFile << " has been created.\n";
    return 0;
}

}  // namespace skorvin
