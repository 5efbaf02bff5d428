#pragma once
// The entry point of the window module (skorvin-sdl.so).
#include <string>

#include "platform/platform.h"

namespace skorvin {

// Makes an SdlPlatform; null, with SDL's reason in *error, when SDL's video
// subsystem cannot start.
using SdlPlatformFactory = Platform* (*)(std::string* error);
inline constexpr const char* kSdlPlatformFactory = "skorvin_create_sdl_platform";

// Connects the module's termination handlers to the program's saves: they
// ask `probe` whether a file is being written, and the function returned is
// the one the program calls when its last save ends (termination.h).
using SdlSaveConnector = void (*(*)(bool (*probe)()))();
inline constexpr const char* kSdlSaveConnector = "skorvin_connect_sdl_saves";

}  // namespace skorvin
