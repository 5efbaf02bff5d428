// One full redraw of the working window (800 x 480, zoom 1) of a dense
// schematic: what every drawing command does once an element is finished.
// About 2,000 lines, 200 buses, 100 dashed lines, 60 arcs and circles, 500
// junctions, 300 texts, 40 filled boxes and 200 placed parts (10 library
// parts of a dozen elements each) on the default 1920 x 1200 worksheet, the
// same every run; the window shows the top-left corner and the middle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "model/editor.h"
#include "model/frame.h"
#include "platform/scripted_platform.h"
#include "render/fonts.h"
#include "shell/cursor.h"
#include "shell/screen.h"
#include "shell/shell.h"
#include "dense_schematic.h"
#include "support/elements.h"

namespace {

using namespace skorvin;
using testing::element;

// Everything random here comes from one generator with a fixed seed, and appendDenseWires draws
// from it too. Adding, removing or reordering a draw shifts all later elements, so timings from
// before and after such a change are of different pictures.
void fillDenseSchematic(Editor& ed) {
    buildWorksheetFrame(ed);
    std::mt19937 rng(2468);
    // Both ends are included: uni(1, 8) takes the remainder by 8 and adds 1. hi must not be below
    // lo.
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    // Multiples of 16 from 0 up to at most hi: grid(1900) gives 0 to 118 steps, so 1888 at the
    // most.
    auto grid = [&](int hi) { return uni(0, hi / 16) * 16; };
    ed.library.clear();
    bench::appendDenseParts(ed.library);
    bench::appendDenseWires(ed.schematic, rng);
    for (int i = 0; i < 100; ++i) {
        const int x = grid(1900), y = grid(1180);
        // The line runs straight down and is cut at 1184, itself a multiple of 16, so the end
        // stays on the grid: y 1168 plus 320 ends at 1184.
        ed.schematic.append(element("d", x, y, x, std::min(1184, y + grid(320))));
    }
    for (int i = 0; i < 60; ++i) {
        if (i % 2) ed.schematic.append(element("c", grid(1900), grid(1180), 0, 0, uni(4, 48)));
        else ed.schematic.append(element("a", grid(1900), grid(1180), 0, 0, uni(4, 48), 0.0f, 3.1415927f));
    }
    // Small closed boxes, each filled from inside.
    for (int i = 0; i < 40; ++i) {
        const int x = grid(1860), y = grid(1150);
        ed.schematic.append(element("l", x, y, x + 32, y));
        ed.schematic.append(element("l", x + 32, y, x + 32, y + 16));
        ed.schematic.append(element("l", x + 32, y + 16, x, y + 16));
        ed.schematic.append(element("l", x, y + 16, x, y));
        // The seed lies 3 units in from the top-left corner, clear of the four lines of the 32 x
        // 16 box.
        ed.schematic.append(element("f", x + 3, y + 3));
    }
    for (int i = 0; i < 500; ++i) ed.schematic.append(element("j", grid(1900), grid(1180)));
    const auto& words = bench::kDenseWords;
    for (int i = 0; i < 300; ++i) {
        const char* w = words[i % 8];
        // Since 4 divides 8, the large texts only ever use words 0 and 4.
        const bool large = i % 4 == 0;
        const int x = grid(1800), y = grid(1160);
        const int n = static_cast<int>(std::string(w).size());
        // The box grows with the word: five letters take 35 x 13 small and 70 x 27 large.
        ed.schematic.append(
            element(large ? "tl" : "t", x, y, x + (large ? 14 : 7) * n, y + (large ? 27 : 13), 0, 0, 0, w));
    }
    for (int i = 0; i < 200; ++i) {
        const int o = uni(1, 8);
        const int x = grid(1840), y = grid(1160);
        // Odd orientations lie 64 x 32, even ones stand 32 x 64.
        const bool odd = o % 2 == 1;
        ed.schematic.append(
            element("p", x, y, x + (odd ? 64 : 32), y + (odd ? 32 : 64), o, 0, 0, "p" + std::to_string(i % 10)));
    }
}

// Members are built in the order declared, so editor and platform must stay above the shell that
// is constructed from them.
struct Rig {
    Editor editor;
    ScriptedPlatform platform;
    Shell shell{editor, platform};
    Rig() {
        fillDenseSchematic(editor);
        openWorkingWindow(shell);
        const auto exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        if (loadFontTable(shell.fonts, {".", exeDir.string(), exeDir.parent_path().string(), installedDataDir()}) != 0)
            std::cerr << "redraw_bench: drawing fonts not found; texts are left out\n";
        shell.cursorSprite = createCursorSprite();
        centreCursor(shell);
        editor.inputMode = InputMode::Schematic;
    }
};

// Built on the first call and shared by both benchmarks, so the set-up is paid once and outside
// the timed loops.
Rig& rig() {
    static Rig r;
    return r;
}

void redrawAt(benchmark::State& state, int32_t viewX, int32_t viewY) {
    Rig& r = rig();
    // The rig keeps the view of the previous benchmark, so both coordinates are set each time.
    r.editor.viewX = viewX;
    r.editor.viewY = viewY;
    for (auto _ : state) {
        redraw(r.shell);
        benchmark::DoNotOptimize(r.shell.screen.raster()->pixels);
    }
    state.counters["elements"] = r.editor.schematic.upperBound();
}

void BM_RedrawTopLeft(benchmark::State& state) { redrawAt(state, 0, 0); }
// The window centred on the sheet: (1920 - 800) / 2 = 560 and (1200 - 480) / 2 = 360.
void BM_RedrawMiddle(benchmark::State& state) { redrawAt(state, 560, 360); }
BENCHMARK(BM_RedrawTopLeft)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawMiddle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
