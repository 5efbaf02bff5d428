// Start-up of the window program to its first full frame, and its memory.
//
//   window_start_bench LAUNCH_TIME SCHEMATIC
//
// LAUNCH_TIME is the wall-clock time (seconds, with a fraction: bash's
// $EPOCHREALTIME) at which the caller started this process. The program
// runs the editor's start-up on the real SDL window (it needs a display)
// in the working directory; when the command loop first asks for a key the
// worksheet has been drawn and shown, and it prints the time since launch
// and the peak memory so far, then ends at once (nothing is saved).
// scripts/startup-time runs it under a private Xvfb.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "platform/sdl_loader.h"

namespace {

using namespace skorvin;

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The real platform, with the first question for a key taken as the end of
// start-up.
class FirstFrame final : public Platform {
public:
    FirstFrame(Platform& real, double launch) : real_(real), launch_(launch) {}
    bool openWindow(Screen& s, int32_t w, int32_t h) override { return real_.openWindow(s, w, h); }
    void present(const Screen& s) override { real_.present(s); }
    void setTitle(const std::string& t) override { real_.setTitle(t); }
    int32_t takeKey() override { return mark(); }
    bool keyWaiting() override { return mark() != 0; }
    MouseState mouse() override { return real_.mouse(); }
    void waitForEvent(int) override { mark(); }
    bool terminationRequested() override { return real_.terminationRequested(); }
    WindowSize largestWindow() const override { return real_.largestWindow(); }

private:
    int32_t mark() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("start to first frame %.1f ms, peak memory %.1f MiB\n", (nowSeconds() - launch_) * 1000.0,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
        std::fflush(stdout);
        // Saving a million elements on the way out is no part of start-up.
        std::_Exit(0);
    }
    Platform& real_;
    double launch_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_start_bench LAUNCH_TIME SCHEMATIC\n");
        return 2;
    }
    const double launch = std::strtod(argv[1], nullptr);
    // The module and the fonts are built one folder above this program.
    const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    LoadedPlatform loaded = loadSdlPlatform({build.string()});
    if (!loaded.platform) {
        std::fprintf(stderr, "window_start_bench: %s\n", loaded.error.c_str());
        return 1;
    }
    FirstFrame platform(*loaded.platform, launch);
    Editor editor;
    AppOptions options;
    options.schematicArgument = argv[2];
    options.fontDirs = {"", build.string()};
    return runApp(editor, platform, options);
}
