#pragma once
// The export of many schematics in one call:
// skorvin --export MODE SCHEMATIC... [--library FILE] [options]
#include <ostream>
#include <string>
#include <vector>

#include "app/export_cli.h"
#include "app/picture_cli.h"

namespace skorvin {

// The export of one schematic as `skorvin --export MODE SCHEMATIC` with the
// options runs it: the vector formats, the plain PNG export of the X command
// or the PNG with options. Messages on `out` and `err` and the exit status
// are that call's; the fonts come from `shared` when given.
int exportSchematicFromCommandLine(const std::string& mode, const std::string& schematicFile,
                                   const std::string& libraryFile, const PictureOptions& options,
                                   std::ostream& out, std::ostream& err, SharedFonts* shared = nullptr);

// Exports every schematic as exportSchematicFromCommandLine would, each its
// own independent export, on `workers` threads (0: one per core), sharing
// the fonts. Each writes exactly the files and messages of its single call;
// the messages are printed on `out` and `err` in the order of the
// schematics, each schematic's whole once it is done, and a failure stops
// none of the others. With `progress` (for a terminal), a line
// "\r[n/N] NAME" on `err` tells how far it has come, and is cleared at the
// end. Returns 0 when every export succeeded, else the highest status.
int exportManyFromCommandLine(const std::string& mode, const std::vector<std::string>& schematicFiles,
                              const std::string& libraryFile, const PictureOptions& options, std::ostream& out,
                              std::ostream& err, bool progress = false, unsigned workers = 0);

}  // namespace skorvin
