// One full redraw of the working window (800 x 480, zoom 1, top-left of the
// worksheet) over the 1,000,000 random long lines, circles and texts of the
// window start-up benchmark, headless, beside its floor: clearing the window
// and setting the same frame's ink directly (its runs of equal pixels,
// precomputed, written one after another).
//
//   huge_redraw_bench [RUNS]
//
// The two are run in turn RUNS times (default 21); it prints each one's
// median and minimum, and a checksum of the frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "dense_schematic.h"
#include "model/editor.h"
#include "platform/scripted_platform.h"
#include "render/fonts.h"
#include "shell/cursor.h"
#include "shell/screen.h"
#include "shell/shell.h"
#include "timing.h"

namespace {

using namespace skorvin;

struct Run {
    int32_t y, x1, x2;
    uint8_t value;
};

std::vector<Run> inkRuns(const Image& image) {
    std::vector<Run> runs;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.row(y);
        for (int32_t x = 0; x < image.width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            int32_t end = x;
            while (end + 1 < image.width && row[end + 1] == row[x]) ++end;
            runs.push_back({y, x, end, row[x]});
            x = end + 1;
        }
    }
    return runs;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    Editor editor = bench::randomLongSchematic(1000000);
    ScriptedPlatform platform;
    Shell shell{editor, platform};
    openWorkingWindow(shell);
    const auto exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    if (loadFontTable(shell.fonts, {".", exeDir.string(), exeDir.parent_path().string(), installedDataDir()}) != 0)
        std::fprintf(stderr, "huge_redraw_bench: drawing fonts not found; texts are left out\n");
    shell.cursorSprite = createCursorSprite();
    centreCursor(shell);
    editor.inputMode = InputMode::Schematic;

    redraw(shell);
    Image& raster = *shell.screen.raster();
    const std::vector<Run> ink = inkRuns(raster);
    uint64_t sum = 1469598103934665603ull;
    for (int32_t y = 0; y < raster.height; ++y)
        for (int32_t x = 0; x < raster.width; ++x) sum = (sum ^ raster.at(x, y)) * 1099511628211ull;

    std::vector<double> drawn, floor;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        redraw(shell);
        drawn.push_back(bench::millis(std::chrono::steady_clock::now() - t0));
        t0 = std::chrono::steady_clock::now();
        {
            ScreenBatch batch(shell.screen);
            shell.screen.clearScreen();
            for (const Run& r : ink)
                std::memset(raster.row(r.y) + r.x1, r.value, static_cast<size_t>(r.x2 - r.x1 + 1));
        }
        floor.push_back(bench::millis(std::chrono::steady_clock::now() - t0));
    }
    std::printf("full redraw of the %d x %d window over %d elements: median %.1f ms (min %.1f); "
                "setting the same ink directly: median %.2f ms (min %.2f, %zu runs); frame checksum %016llx\n",
                raster.width, raster.height, editor.schematic.upperBound(), median(drawn),
                *std::min_element(drawn.begin(), drawn.end()), median(floor),
                *std::min_element(floor.begin(), floor.end()), ink.size(), static_cast<unsigned long long>(sum));
    return 0;
}
