#pragma once
// The entry point of the window module (skorvin-sdl.so).
#include <string>

#include "platform/platform.h"

namespace skorvin {

// Makes an SdlPlatform; null, with SDL's reason in *error, when SDL's video
// subsystem cannot start.
using SdlPlatformFactory = Platform* (*)(std::string* error);
inline constexpr const char* kSdlPlatformFactory = "skorvin_create_sdl_platform";

}  // namespace skorvin
