#pragma once
// The vector export: skorvin --export svg|pdf SCHEMATIC [--library FILE] [--fat]
#include <ostream>
#include <string>

#include "app/picture_cli.h"

namespace skorvin {

// True for the vector formats "svg" and "pdf" (either case).
bool isVectorFormat(const std::string& mode);

// Reads the schematic and the library as the PNG export does, draws the
// worksheet as vector strokes, arcs, dots, traced fills and texts with the
// stroke widths of the high-resolution export (`fat`: those of the fat-line
// export), writes NAME.svg or NAME.pdf by the PNG's name rule and prints
// "File NAME has been created." on `out`. Failures get one clear line on
// `err` and the PNG export's exit codes (2 for a bad format, 1 otherwise).
int exportVectorFromCommandLine(const std::string& format, const std::string& schematicFile,
                                const std::string& libraryFile, bool fat, std::ostream& out, std::ostream& err);
// The same with the picture options (their fat for `fat`): the frame left
// out, the page cut to the box of the ink that the high-resolution raster
// draws plus the margin, no paper, the records in the SVG's metadata.
// The fonts come from `shared` when given (export_cli.h).
class SharedFonts;
int exportVectorFromCommandLine(const std::string& format, const std::string& schematicFile,
                                const std::string& libraryFile, const PictureOptions& options, std::ostream& out,
                                std::ostream& err, SharedFonts* shared = nullptr);

}  // namespace skorvin
