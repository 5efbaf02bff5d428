#include "platform/sdl_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/sdl_module.h"
#include "storage/atomic_file.h"

#ifndef SKORVIN_MODULE_DIR
#define SKORVIN_MODULE_DIR "/usr/local/lib/skorvin"
#endif
#ifndef SKORVIN_MODULE_RELATIVE_DIR
#define SKORVIN_MODULE_RELATIVE_DIR "lib/skorvin"
#endif

namespace skorvin {

std::vector<std::string> sdlModuleDirs() {
    std::vector<std::string> dirs;
    std::error_code ec;
    // With the error code, an unreadable link costs only the two program-relative entries. For
    // /opt/a/bin/prog they are /opt/a/bin and /opt/a/lib/skorvin.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) {
        dirs.push_back(exe.parent_path().string());
        // An installed program whose prefix moved after the build.
        dirs.push_back((exe.parent_path().parent_path() / SKORVIN_MODULE_RELATIVE_DIR).string());
    }
    dirs.emplace_back(SKORVIN_MODULE_DIR);
    return dirs;
}

LoadedPlatform loadSdlPlatform(const std::vector<std::string>& moduleDirs) {
    std::vector<std::string> candidates;
    for (const std::string& dir : moduleDirs.empty() ? sdlModuleDirs() : moduleDirs)
        candidates.push_back(dir + "/" + kSdlModuleFile);

    LoadedPlatform result;
    void* module = nullptr;
    for (const std::string& path : candidates) {
        module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module) break;
        const char* why = ::dlerror();
        if (result.error.empty() && why) result.error = why;
    }
    if (!module) return result;
    // Never closed: the window's callbacks live in the module until the end.
    auto create = reinterpret_cast<SdlPlatformFactory>(::dlsym(module, kSdlPlatformFactory));
    if (!create) {
        result.error = std::string("no ") + kSdlPlatformFactory + " in the window module";
        return result;
    }
    // The module's signal handlers learn of the program's saves, so that a
    // second Ctrl+C waits for a file being written.
    if (auto connect = reinterpret_cast<SdlSaveConnector>(::dlsym(module, kSdlSaveConnector)))
        setSaveEndedHook(connect(saveInProgress));
    result.error.clear();
    std::string error;
    Platform* platform = create(&error);
    if (!platform) {
        result.error = error.empty() ? "the window module could not start" : error;
        return result;
    }
    result.platform.reset(platform);
    return result;
}

}  // namespace skorvin
