// The window module: the SDL backend built as a loadable module, reached
// only through this factory.
#include "platform/sdl_module.h"

#include "platform/sdl_platform.h"
#include "platform/termination.h"

extern "C" __attribute__((visibility("default"))) void (*skorvin_connect_sdl_saves(bool (*probe)()))() {
    skorvin::setSaveProbe(probe);
    return skorvin::endIfAskedDuringSave;
}

extern "C" __attribute__((visibility("default"))) skorvin::Platform* skorvin_create_sdl_platform(
    std::string* error) {
    auto* platform = new skorvin::SdlPlatform;
    if (!platform->initError().empty()) {
        if (error) *error = platform->initError();
        delete platform;
        return nullptr;
    }
    return platform;
}
