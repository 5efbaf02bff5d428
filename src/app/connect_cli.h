#pragma once
// What the drawing connects, from the command line:
//   skorvin --check SCHEMATIC [--library FILE]
//   skorvin --netlist plain|spice SCHEMATIC [--library FILE] [-o FILE]
//   skorvin --bom SCHEMATIC [--library FILE] [-o FILE]
// The schematic and library are read as the export reads them; the pins
// file beside the library (pinTableFileFor) is read when it exists.
#include <ostream>
#include <string>
#include <vector>

namespace skorvin {

// True for the first arguments of these commands.
bool isConnectCommand(const std::string& option);
// Runs one of them from the whole command line (`args` without the program
// name): the schematic and --library FILE, -o FILE (not for --check) in
// any order. A wrong command line is told on `err` as the other options
// do, with status 2.
int runConnectCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Exit status of the three commands for input that cannot be read (the
// schematic, a library given by name, a pins file that exists), or an output
// file that cannot be written.
inline constexpr int kExitUnreadable = 2;

// Prints one line per finding of the drawing check on `out`
// ("FILE:X,Y: REASON"). Returns 0 when there is nothing to report, 1 when
// there is, 2 (with one line on `err`) when the input cannot be read.
int checkFromCommandLine(const std::string& schematicFile, const std::string& libraryFile, std::ostream& out,
                         std::ostream& err);

// Writes the netlist of `format` ("plain" or "spice") on `out`, or into
// `outputFile` when it is not empty. 0 on success, 2 for a bad format, input
// that cannot be read or an output that cannot be written.
int netlistFromCommandLine(const std::string& format, const std::string& schematicFile,
                           const std::string& libraryFile, const std::string& outputFile, std::ostream& out,
                           std::ostream& err);

// Writes the parts list as CSV, like the netlist.
int bomFromCommandLine(const std::string& schematicFile, const std::string& libraryFile,
                       const std::string& outputFile, std::ostream& out, std::ostream& err);

}  // namespace skorvin
