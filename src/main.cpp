// The program's entry: parses the command line and hands over to the app.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/exportCli.h"
#include "model/editor.h"
#include "platform/sdl_loader.h"
#include "render/fonts.h"

namespace {

int usageError(const std::string& message) {
    std::cerr << "skorvin: " << message << "\nTry 'skorvin --help'.\n";
    return 2;
}

// skorvin --export MODE SCHEMATIC [--library FILE]
int runExport(const std::vector<std::string>& args) {
    if (args.size() != 3 && !(args.size() == 5 && args[3] == "--library"))
        return usageError("--export needs MODE SCHEMATIC [--library FILE]");
    const std::string library = args.size() == 5 ? args[4] : std::string();
    return skorvin::exportFromCommandLine(args[1], args[2], library, std::cout, std::cerr);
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
        if (first.size() > 2 && first.compare(0, 2, "--") == 0) return usageError("unknown option " + first);
    }

    // The window backend is loaded only here, so the paths above never load
    // SDL.
    skorvin::LoadedPlatform loaded = skorvin::loadSdlPlatform();
    if (!loaded.platform) {
        std::cerr << "skorvin: cannot start the window system: " << loaded.error << "\n";
        return 1;
    }
    skorvin::Platform& platform = *loaded.platform;
    skorvin::Editor editor;
    skorvin::AppOptions options;
    // Only the first argument is used: the schematic to open.
    if (!args.empty()) options.schematicArgument = args[0];
    options.fontDirs = skorvin::fontSearchDirs();
    try {
        return skorvin::runApp(editor, platform, options);
    } catch (const std::exception& e) {
        std::cerr << "skorvin: " << e.what() << "\n";
        return 1;
    }
}
