// The window program's start-up to its first full frame, and its memory.
//
//   window_startup LAUNCH_TIME [SCHEMATIC]
//
// LAUNCH_TIME is the wall-clock time (seconds, with a fraction: bash's
// $EPOCHREALTIME) at which the caller started this process. The program
// runs the editor's start-up as the program does, on the real SDL window
// (it needs a display), in the working directory: the module loaded, the
// configuration, the fonts, the library and the schematic read, the
// worksheet drawn and shown. When the command loop first asks for a key
// that is done; it prints the time since launch and the peak memory so far
// (the same line as sdl_window_floor), then answers q. scripts/startup-time
// runs it beside sdl_window_floor under a private Xvfb.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "platform/sdl_loader.h"
#include "render/fonts.h"

namespace {

using namespace skorvin;

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The real platform, with the first question for a key taken as the end of
// start-up and answered by q.
class FirstFrame final : public Platform {
public:
    FirstFrame(Platform& real, double launch) : real_(real), launch_(launch) {}
    bool openWindow(Screen& s, int32_t w, int32_t h) override { return real_.openWindow(s, w, h); }
    void present(const Screen& s) override { real_.present(s); }
    void setTitle(const std::string& t) override { real_.setTitle(t); }
    int32_t takeKey() override {
        mark();
        if (!quitSent_) {
            quitSent_ = true;
            return 'q';
        }
        return real_.takeKey();
    }
    bool keyWaiting() override {
        mark();
        return !quitSent_ || real_.keyWaiting();
    }
    MouseState mouse() override { return real_.mouse(); }
    void waitForEvent(int ms) override {
        mark();
        if (quitSent_) real_.waitForEvent(ms);
    }
    bool terminationRequested() override { return real_.terminationRequested(); }
    WindowSize largestWindow() const override { return real_.largestWindow(); }
    bool windowSystemLost() const override { return real_.windowSystemLost(); }

private:
    void mark() {
        if (marked_) return;
        marked_ = true;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("start to first frame %.2f ms, peak memory %.1f MiB\n", (nowSeconds() - launch_) * 1000.0,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
        std::fflush(stdout);
    }
    Platform& real_;
    double launch_;
    bool marked_ = false;
    bool quitSent_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: window_startup LAUNCH_TIME [SCHEMATIC]\n");
        return 2;
    }
    const double launch = std::strtod(argv[1], nullptr);
    // The module and the fonts are built one folder above this program.
    const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    LoadedPlatform loaded = loadSdlPlatform({build.string()});
    if (!loaded.platform) {
        std::fprintf(stderr, "window_startup: %s\n", loaded.error.c_str());
        return 1;
    }
    FirstFrame platform(*loaded.platform, launch);
    Editor editor;
    AppOptions options;
    options.schematicArgument = argc == 3 ? argv[2] : "";
    options.fontDirs = {"", build.string()};
    return runApp(editor, platform, options);
}
