/*
 * Runs an export without a window, and holds the input and font steps that other commands build
 * on. readExportInput settles the file names, reads schematic and library into an Editor and
 * reports parts that cannot be drawn; the export then gets its fonts and leaves drawing and
 * writing to exportPng. Runs that draw several schematics can pass a SharedFonts, whose mutex
 * guards the one store they have in common. The rest of the state belongs to a single call.
 */
#include "app/export_cli.h"

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "files/files.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/export_file.h"
#include "render/fonts.h"
#include "render/memory.h"

namespace skorvin {

// The stat call only asks whether something of that name exists, so a directory is kept as given
// too, while a link that leads nowhere counts as no file.
std::string commandLineSchematicName(const std::string& name) {
    struct stat st{};
    if (name.empty() || ::stat(name.c_str(), &st) == 0) return name;
    return schematicNameFromArgument(name, "");
}

namespace {

// One line per library part that the schematic places but the library
// lacks; true when there is any.
bool reportMissingParts(const Editor& editor, std::ostream& err, bool strict) {
    // The map counts placements and the vector keeps the order in which parts first appear, which
    // the sorted map would lose. Placements of R9, C2, R9 give two lines: R9 with 2, then C2 with
    // 1.
    std::map<std::string, int> missing;
    std::vector<std::string> order;
    for (int i = 1; i <= editor.schematic.upperBound(); ++i) {
        const Element& el = editor.schematic[i];
        if (el.kind != ElementKind::Part || findPart(editor.library, el.text) != 0) continue;
        if (missing[el.text]++ == 0) order.push_back(el.text);
    }
    for (const std::string& handle : order) {
        const int n = missing[handle];
        err << "skorvin: " << (strict ? "error" : "warning") << ": the library has no part " << handle << " ("
            << n << (n == 1 ? " placement" : " placements") << (strict ? ")" : " left out of the picture)") << "\n";
    }
    return !order.empty();
}

}  // namespace

bool readExportInput(Editor& editor, const std::string& givenSchematic, const std::string& libraryFile,
                     std::ostream& err, bool strict) {
    const std::string schematicFile = commandLineSchematicName(givenSchematic);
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
        return false;
    }
    const LibraryRead lib = readLibrary(editor);
    // Being absent is an error just for a library the user named; otherwise reading goes on and
    // the placed parts are still checked below.
    if (lib == LibraryRead::Unreadable || (lib == LibraryRead::Missing && !libraryFile.empty())) {
        err << "skorvin: the library file " << editor.libraryFile << " could not be read\n";
        return false;
    }
    // The report stands on the left of the && so that it runs in both modes: without `strict` the
    // warnings are printed and the input is still accepted.
    return !(reportMissingParts(editor, err, strict) && strict);
}

// The lock is held while the fonts load, so a second thread asking for the same needs waits and
// then finds them instead of loading again. A failed load is stored as well and gives the same
// result to later callers.
int SharedFonts::load(FontTable& fonts, const FontNeeds& needs) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto it = loaded_.find({needs.sizes, needs.copies});
    if (it == loaded_.end()) {
        FontTable table;
        const int failed = loadFontTable(table, fontSearchDirs(), needs);
        it = loaded_.emplace(std::make_pair(needs.sizes, needs.copies), std::make_pair(failed, std::move(table))).first;
    }
    fonts = it->second.second;
    // The glyph runs learn each glyph at its first use, so every export
    // makes its own over the shared images.
    fonts.makeRuns();
    return it->second.first;
}

int loadExportFonts(FontTable& fonts, const FontNeeds& needs, SharedFonts* shared) {
    return shared ? shared->load(fonts, needs) : loadFontTable(fonts, fontSearchDirs(), needs);
}

int exportFromCommandLine(const std::string& mode, const std::string& schematicFile,
                          const std::string& libraryFile, std::ostream& out, std::ostream& err, bool strict,
                          SharedFonts* shared) {
    ExportMode exportMode{};
    if (mode.size() != 1 || !exportModeForKey(static_cast<unsigned char>(mode[0]), exportMode)) {
        err << "skorvin: unknown export mode \"" << mode << "\": use L, H or F\n";
        return 2;
    }

    Editor editor;
    if (!readExportInput(editor, schematicFile, libraryFile, err, strict)) return 1;

    // The export draws in ink only, at one zoom: the two sizes of that zoom,
    // without the coloured copies.
    FontTable fonts;
    // The message array starts at 0 and the failure numbers at 1, hence the subtraction.
    if (const int failed = loadExportFonts(fonts, fontNeedsForInk(exportSettings(exportMode).zoom), shared);
        failed != 0) {
        err << "skorvin: " << kFontLoadFailed[static_cast<size_t>(failed - 1)] << "\n";
        return 1;
    }

    RenderEnv env;
    env.fonts = &fonts;
    // Missing parts were told once each as the input was read.
    env.report = [](const std::string&) {};
    // The same export as the X command's, byte for byte.
    const ExportResult result = exportPng(editor, exportMode, env);
    if (result.status == ExportStatus::ImageTooLarge) {
        err << "skorvin: the export image of " << result.width << " x " << result.height
            << " pixels cannot be made (too large for memory, or empty)\n";
        return 1;
    }
    if (result.status == ExportStatus::NotWritten) {
        err << "skorvin: " << result.fileName << " could not be written (" << result.detail << ")\n";
        return 1;
    }
    out << "File " << result.fileName << " has been created.\n";
    return 0;
}

}  // namespace skorvin
