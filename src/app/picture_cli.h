#pragma once
// What the command-line pictures ask for beyond the plain export, and the
// commands that read pictures back: skorvin --extract and skorvin --diff.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/editor.h"

namespace skorvin {

// The options of `skorvin --export` after MODE and SCHEMATIC. The default
// asks for nothing: the export keeps its bytes.
struct PictureOptions {
    bool fat = false;              // --fat (SVG, PDF): the fat-line widths
    bool crop = false;             // --crop [MARGIN]: cut to the ink's box
    int32_t cropMargin = 16;       // plus this many worksheet units around it
    bool noFrame = false;          // --no-frame: the worksheet frame left out
    int32_t scale = 0;             // --scale N (PNG): pixels per unit; 0: the mode's
    bool transparent = false;      // --background none: no paper
    bool embed = false;            // --embed (PNG, SVG): the records inside
    bool strict = false;           // --strict: a part missing from the library is an error
    // True when anything beyond --fat is asked for.
    bool beyondPlain() const { return crop || noFrame || scale != 0 || transparent || embed; }
};

// The largest --scale: the widest glyph of the high-resolution fonts (142
// pixels), scaled for its texts, still fits the font layout's 255.
inline constexpr int32_t kMaxPictureScale = 8;

// The arguments of `skorvin --export` (without "--export" itself): MODE,
// SCHEMATIC (whatever its name; a vector format's --fat may come before
// it), then --library FILE and the options in any order. False with a
// one-line `error` (for "skorvin: ERROR") on a bad or missing argument or an
// option the format does not take.
bool parseExportArguments(const std::vector<std::string>& args, std::string& mode, std::string& schematic,
                          std::string& library, PictureOptions& options, std::string& error);
// The same for skorvin --export MODE SCHEMATIC... : one or more schematics
// (the first whatever its name, the others not beginning with "--").
bool parseExportArguments(const std::vector<std::string>& args, std::string& mode,
                          std::vector<std::string>& schematics, std::string& library, PictureOptions& options,
                          std::string& error);

// Prepares the schematic read for a picture: the worksheet frame taken out
// when asked (removeWorksheetFrame). When `embed`, `records` gets the text
// of the schematic file's bytes and of a library of the parts it uses
// (files/picture_records.h); false with a line on `err` when the schematic
// file cannot be read again or the text would be longer than --extract
// reads.
bool preparePicture(Editor& editor, const std::string& schematicFile, const PictureOptions& options,
                    std::string& records, std::ostream& err);

// The PNG export of mode L, H or F with the options: the export image at
// the scale, the frame left out, cut to the ink, the paper transparent, the
// records in a zTXt chunk. Messages and exit codes as exportFromCommandLine
// (2 also for a scale whose image no export could make).
// The fonts come from `shared` when given (export_cli.h).
class SharedFonts;
int exportPictureFromCommandLine(const std::string& mode, const std::string& schematicFile,
                                 const std::string& libraryFile, const PictureOptions& options, std::ostream& out,
                                 std::ostream& err, SharedFonts* shared = nullptr);

// skorvin --extract PICTURE [--force]: writes the schematic and the library
// that a picture exported with --embed holds, NAME.sks and NAME.skl beside
// it (NAME: the picture's name before the first dot of its file name), byte
// for byte, and prints "File NAME has been created." for each. Existing
// files are not overwritten without `force`. 0 when written; 1 with one
// clear line on `err` otherwise.
int extractFromCommandLine(const std::string& picture, bool force, std::ostream& out, std::ostream& err);

// skorvin --diff OLD NEW -o CHANGES.png [--library FILE] [--mode L|H]: a
// picture of both drawings at one resolution, ink only in the old one red,
// only in the new one blue, in both grey, on white; and on `out` a summary
// of the elements added, removed and moved. 0 when nothing changed, 1 when
// something did, 2 when the drawings cannot be compared or the picture
// cannot be written.
int diffFromCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "Nothing has changed." when the drawings are the same.
inline constexpr const char* kNoChangesMessage = "Nothing has changed.";

}  // namespace skorvin
