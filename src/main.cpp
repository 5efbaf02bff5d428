// The program's entry: parses the command line and hands over to the app.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/batch_cli.h"
#include "app/connect_cli.h"
#include "app/export_cli.h"
#include "app/picture_cli.h"
#include "app/vector_cli.h"
#include "model/editor.h"
#include "platform/sdl_loader.h"
#include "render/fonts.h"

namespace {

int usageError(const std::string& message) {
    std::cerr << "skorvin: " << message << "\nTry 'skorvin --help'.\n";
    return 2;
}

// skorvin --export MODE SCHEMATIC... [--library FILE] and the picture
// options (picture_cli.h); the vector formats also take --fat. Many
// schematics are exported at once, each as its single call would.
int runExport(const std::vector<std::string>& args) {
    std::string mode, library, error;
    std::vector<std::string> schematics;
    skorvin::PictureOptions options;
    if (!skorvin::parseExportArguments({args.begin() + 1, args.end()}, mode, schematics, library, options, error))
        return usageError(error);
    if (schematics.size() == 1)
        return skorvin::exportSchematicFromCommandLine(mode, schematics[0], library, options, std::cout, std::cerr);
    return skorvin::exportManyFromCommandLine(mode, schematics, library, options, std::cout, std::cerr,
                                              ::isatty(STDERR_FILENO) == 1);
}

// skorvin --extract PICTURE [--force]
int runExtract(const std::vector<std::string>& args) {
    const bool force = args.size() == 3 && args[2] == "--force";
    if (args.size() != 2 + (force ? 1 : 0)) return usageError("--extract needs PICTURE [--force]");
    return skorvin::extractFromCommandLine(args[1], force, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    if (!args.empty()) {
        const std::string& first = args[0];
        if (first == "--help" || first == "-h") {
            std::cout << skorvin::helpText();
            return 0;
        }
        if (first == "--version") {
            std::cout << skorvin::versionText();
            return 0;
        }
        if (first == "--export") return runExport(args);
        if (first == "--extract") return runExtract(args);
        if (first == "--diff") return skorvin::diffFromCommandLine({args.begin() + 1, args.end()}, std::cout, std::cerr);
        if (skorvin::isConnectCommand(first)) return skorvin::runConnectCommand(args, std::cout, std::cerr);
        if (first.size() > 2 && first.compare(0, 2, "--") == 0) return usageError("unknown option " + first);
    }

    // The window system is not touched, and nothing is written, for a name
    // that the configuration could not keep.
    const std::string argument = args.empty() ? std::string() : args[0];
    if (const std::string problem = skorvin::argumentProblem(argument); !problem.empty()) {
        std::cerr << "skorvin: " << problem << "\n";
        return skorvin::kExitBadArgument;
    }
    // The window backend is loaded only here, so the paths above never load
    // SDL. Nothing is read or written without a window to show it in.
    skorvin::LoadedPlatform loaded = skorvin::loadSdlPlatform();
    if (!loaded.platform) {
        std::cerr << "skorvin: " << skorvin::kNoWindowMessage << loaded.error << "\n";
        return skorvin::kExitNoWindow;
    }
    skorvin::Platform& platform = *loaded.platform;
    skorvin::Editor editor;
    skorvin::AppOptions options;
    // Only the first argument is used: the schematic to open.
    options.schematicArgument = argument;
    options.fontDirs = skorvin::fontSearchDirs();
    options.err = &std::cerr;
    int status = 1;
    try {
        status = skorvin::runApp(editor, platform, options);
    } catch (const std::exception& e) {
        std::cerr << "skorvin: " << e.what() << "\n";
    }
    if (platform.windowSystemLost()) {
        // Everything is saved; the X libraries, cut off from their server,
        // would crash in their own teardown.
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(status);
    }
    return status;
}
