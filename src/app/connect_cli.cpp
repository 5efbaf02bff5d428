/*
 * Runs the command-line jobs that need the connections of a schematic: the check, the netlist and
 * the bill of materials. runConnectCommand sorts the arguments and calls one function per job.
 * Each of these has readCircuit load the files and build the circuit, then turns it into text. The
 * check prints its report on the output stream, while the other two go through writeOutput, which
 * can also write a file. Messages about failures go to the error stream.
 */
#include "app/connect_cli.h"

#include "app/export_cli.h"
#include "connectivity/connectivity.h"
#include "connectivity/netlist.h"
#include "connectivity/pin_table.h"
#include "files/files.h"
#include "model/editor.h"
#include "schematic/check_command.h"

namespace skorvin {

namespace {

// Reads the schematic, the library and the pins file beside the library.
bool readCircuit(const std::string& schematicFile, const std::string& libraryFile, Circuit& circuit,
                 PinTable& pins, std::ostream& err) {
    Editor editor;
    if (!readExportInput(editor, schematicFile, libraryFile, err)) return false;
    std::string problem;
    // The name comes from the editor after readExportInput has run, not from the argument, which
    // is empty when --library was not given.
    if (!readPinsBeside(editor.libraryFile, pins, problem)) {
        err << "skorvin: " << problem << "\n";
        return false;
    }
    circuit = connect(editor.schematic, editor.library, pins);
    return true;
}

// An empty outputFile sends the text to the stream. The result serves directly as the exit status
// of the command.
int writeOutput(const std::string& text, const std::string& outputFile, std::ostream& out, std::ostream& err) {
    if (outputFile.empty()) {
        out << text;
        return 0;
    }
    if (!writeFileAtomically(outputFile, text)) {
        err << "skorvin: " << outputFile << " could not be written\n";
        return kExitUnreadable;
    }
    return 0;
}

}  // namespace

bool isConnectCommand(const std::string& option) {
    return option == "--check" || option == "--netlist" || option == "--bom";
}

int runConnectCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? std::string() : args[0];
    const bool netlist = command == "--netlist";
    const char* usage = command == "--check"  ? "--check needs SCHEMATIC [--library FILE]"
                        : netlist             ? "--netlist needs plain|spice SCHEMATIC [--library FILE] [-o FILE]"
                                              : "--bom needs SCHEMATIC [--library FILE] [-o FILE]";
    // Every refusal of the arguments ends here with status 2, before any file is read.
    auto usageError = [&]() {
        err << "skorvin: " << usage << "\nTry 'skorvin --help'.\n";
        return 2;
    };
    std::string format, schematic, library, output;
    bool haveLibrary = false, haveOutput = false;
    size_t i = 1;
    if (netlist) {
        if (args.size() < 2) return usageError();
        // Taken as it stands, whatever it is; netlistFromCommandLine refuses an unknown format.
        // The loop below then starts at index 2 instead of 1.
        format = args[i++];
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that is repeated, or that comes last without its value, fails this test and,
        // because of its dash, also the one for a schematic name, so it ends in the usage error.
        // The flag, not the text, records that it was given, so an empty value counts too.
        if (a == "--library" && !haveLibrary && i + 1 < args.size()) {
            library = args[++i];
            haveLibrary = true;
        } else if (a == "-o" && command != "--check" && !haveOutput && i + 1 < args.size()) {
            output = args[++i];
            haveOutput = true;
        } else if (schematic.empty() && !a.empty() && a[0] != '-') {
            // For --bom a.sks -o b.txt, a.sks lands here and b.txt is used up as the value of -o.
            // A second plain name finds schematic filled and is refused.
            schematic = a;
        } else {
            return usageError();
        }
    }
    if (schematic.empty()) return usageError();
    if (command == "--check") return checkFromCommandLine(schematic, library, out, err);
    if (netlist) return netlistFromCommandLine(format, schematic, library, output, out, err);
    return bomFromCommandLine(schematic, library, output, out, err);
}

int checkFromCommandLine(const std::string& schematicFile, const std::string& libraryFile, std::ostream& out,
                         std::ostream& err) {
    Circuit circuit;
    PinTable pins;
    if (!readCircuit(schematicFile, libraryFile, circuit, pins, err)) return kExitUnreadable;
    out << checkReport(circuit, schematicFile);
    // Findings give 1 and a circuit without any gives 0, so a script can tell the result without
    // reading the report.
    return circuit.findings.empty() ? 0 : 1;
}

int netlistFromCommandLine(const std::string& format, const std::string& schematicFile,
                           const std::string& libraryFile, const std::string& outputFile, std::ostream& out,
                           std::ostream& err) {
    // Tested before the files are read, so a wrong format is reported even when the schematic
    // could not be read either.
    if (format != "plain" && format != "spice") {
        err << "skorvin: unknown netlist format \"" << format << "\": use plain or spice\n";
        return kExitUnreadable;
    }
    Circuit circuit;
    PinTable pins;
    if (!readCircuit(schematicFile, libraryFile, circuit, pins, err)) return kExitUnreadable;
    const std::string text = format == "plain" ? plainNetlist(circuit)
                                               : spiceNetlist(circuit, pins, schematicFile + ", drawn with SKORVIN");
    return writeOutput(text, outputFile, out, err);
}

int bomFromCommandLine(const std::string& schematicFile, const std::string& libraryFile,
                       const std::string& outputFile, std::ostream& out, std::ostream& err) {
    Circuit circuit;
    PinTable pins;
    if (!readCircuit(schematicFile, libraryFile, circuit, pins, err)) return kExitUnreadable;
    return writeOutput(billOfMaterials(circuit), outputFile, out, err);
}

}  // namespace skorvin
