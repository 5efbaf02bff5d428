#pragma once
// The desktop backend is a module of its own, loaded only when the program
// opens its window: the headless export, --version and --help never load
// SDL or the window-system libraries behind it.
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace skorvin {

// The module's file name; it is looked for beside the running program, in
// ../lib/skorvin from it, then in the installed module directory.
inline constexpr const char* kSdlModuleFile = "skorvin-sdl.so";

struct LoadedPlatform {
    std::unique_ptr<Platform> platform;  // null when it could not be started
    std::string error;                   // why, when platform is null
};

// Loads the SDL backend and starts it (its video subsystem and the
// SIGTERM/SIGHUP handlers, as SdlPlatform's constructor does), from the
// first of `moduleDirs` that holds the module (none given: beside the
// running program, then the installed module directory). The module stays
// loaded for the rest of the run.
LoadedPlatform loadSdlPlatform(const std::vector<std::string>& moduleDirs = {});

// The directories loadSdlPlatform searches by default.
std::vector<std::string> sdlModuleDirs();

}  // namespace skorvin
