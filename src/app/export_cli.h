#pragma once
// The headless export: skorvin --export L|H|F SCHEMATIC [--library FILE]
#include <array>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>

#include "model/editor.h"
#include "render/fonts.h"

namespace skorvin {

// The input of a headless export: reads the schematic and the library
// (libraryFile empty: the library named by the configuration file, as at
// start-up, or the default one) into `editor`. False, with one clear line
// on `err`, when the schematic or a library given by name cannot be read.
//
// SCHEMATIC is taken as the window takes its name: a name that is no file
// gets ".sks" unless it ends in it (a file of the name as given is read as
// it always was). Each library part the schematic places but the library
// lacks is told once on `err`, with the number of its placements: as a
// warning that they are left out of the picture, or, when `strict`, as an
// error, and then the input is refused (false).
bool readExportInput(Editor& editor, const std::string& schematicFile, const std::string& libraryFile,
                     std::ostream& err, bool strict = false);

// Reads the schematic and the library (libraryFile empty: the library named
// by the configuration file, as at start-up), renders the export image of
// mode "L", "H" or "F" (either case) exactly as the X command does, writes
// it under the PNG name of the schematic and prints
// "File NAME has been created." on `out`. Placed parts missing from the
// library are reported on `err`. Returns 0 on success; on failure (bad mode,
// schematic or given library unreadable, fonts missing, image too large for
// memory, output not writable) prints one clear line on `err` and returns
// non-zero (2 for a bad mode, 1 otherwise).
//
// The fonts come from `shared` when given (loaded there once for every
// export of the run), else are loaded for this export alone.
class SharedFonts;
int exportFromCommandLine(const std::string& mode, const std::string& schematicFile,
                          const std::string& libraryFile, std::ostream& out, std::ostream& err,
                          bool strict = false, SharedFonts* shared = nullptr);

// The drawing fonts of the exports of one run over many schematics: each set
// of needs is loaded from fontSearchDirs() once, by the first export that
// asks, and then only read. Drawing never changes a font image, and a copy
// of a table shares its images; each export gets its own glyph runs (they
// fill in as glyphs are first drawn), so any number of threads may draw.
class SharedFonts {
public:
    // Fills `fonts` with the set of `needs` (loadFontTable's result: 0, or
    // the size index that failed).
    int load(FontTable& fonts, const FontNeeds& needs);

private:
    std::mutex mutex_;
    std::map<std::pair<std::array<bool, 4>, bool>, std::pair<int, FontTable>> loaded_;
};

// The fonts of one export: from `shared` when given, else loaded from
// fontSearchDirs(). Returns as loadFontTable.
int loadExportFonts(FontTable& fonts, const FontNeeds& needs, SharedFonts* shared);

// The schematic a command-line name means: the name as given when a file of
// that name exists, else the name as the window takes it (".sks" added
// unless it ends in it).
std::string commandLineSchematicName(const std::string& name);

}  // namespace skorvin
