// Moving a 1,000-element selection over a dense schematic with P: the time
// of one cursor step (the whole schematic drawn again, the ghost image put
// once by exclusive-or) in an 800 x 480 window. The steps are played as a
// user would, through the scripted platform: a P journey with many steps is
// timed against the same journey without them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "model/frame.h"
#include "model/selection.h"
#include "platform/scripted_platform.h"
#include "render/fonts.h"
#include "schematic/pick.h"
#include "schematic/schematic_sheet.h"
#include "shell/cursor.h"
#include "shell/screen.h"
#include "dense_schematic.h"
#include "support/elements.h"

namespace {

using namespace skorvin;
using testing::element;

// The area that the journey picks, in window pixels at view (0, 0).
constexpr int32_t kLeft = 64, kTop = 48, kRight = 736, kBottom = 432;

// About 3,000 elements over the whole 1920 x 1200 worksheet, then exactly
// 1,000 inside the picked area: lines, junctions, texts and placed parts of
// ten library parts of a dozen elements each; the same every run.
void buildDenseSchematic(Editor& ed) {
    std::mt19937 rng(2718);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    auto grid = [&](int lo, int hi) { return uni(lo / 16, hi / 16) * 16; };
    ed.library = Library();
    bench::appendDenseParts(ed.library);
    buildWorksheetFrame(ed);
    const auto& words = bench::kDenseWords;
    // The background: outside the picked area.
    int background = 0;
    while (background < 3000) {
        const int x = grid(0, 1900), y = grid(0, 1180);
        if (x >= kLeft - 200 && x <= kRight + 200 && y >= kTop - 200 && y <= kBottom + 200) continue;
        switch (background % 10) {
            case 0: ed.schematic.append(element("j", x, y)); break;
            case 1: ed.schematic.append(element("t", x, y, x + 21, y + 13, 0, 0, 0, words[background % 8])); break;
            case 2: ed.schematic.append(element("p", x, y, x + 64, y + 32, 1 + background % 8, 0, 0,
                                                "P" + std::to_string(background % 10)));
                break;
            default: ed.schematic.append(element("l", x, y, x + 64, y)); break;
        }
        ++background;
    }
    // The selection: 1,000 elements with both points inside the area.
    for (int i = 0; i < 1000; ++i) {
        const int x = grid(kLeft, kRight - 80), y = grid(kTop, kBottom - 48);
        switch (i % 10) {
            case 0: ed.schematic.append(element("j", x, y)); break;
            case 1: ed.schematic.append(element("t", x, y, x + 21, y + 13, 0, 0, 0, words[i % 8])); break;
            case 2: ed.schematic.append(element("p", x, y, x + 64, y + 32, 1 + i % 8, 0, 0, "P" + std::to_string(i % 10)));
                break;
            case 3: ed.schematic.append(element("c", x, y, 0, 0, 8)); break;
            default: ed.schematic.append(element("l", x, y, x + 32, y + 16 * (i % 3))); break;
        }
    }
}

// One P journey: the area, M, `steps` cursor steps right and left in turn,
// Escape. Returns the seconds it took.
double timeJourney(int steps, const std::vector<std::string>& fontDirs, int& picked) {
    using namespace script;
    Editor editor;
    buildDenseSchematic(editor);
    ScriptedPlatform platform;
    Shell shell(editor, platform);
    openWorkingWindow(shell);
    if (loadFontTable(shell.fonts, fontDirs) != 0) std::cerr << "pick_bench: drawing fonts not found; texts are left out\n";
    shell.cursorSprite = createCursorSprite();
    editor.inputMode = InputMode::Schematic;
    editor.cursorX = 400;
    editor.cursorY = 240;
    redraw(shell);
    platform.append(click(kLeft, kTop));
    platform.append(click(kRight, kBottom));
    platform.append(key('m'));
    for (int i = 0; i < steps; ++i) platform.append(key(i % 2 ? keys::Left : keys::Right));
    platform.append(key(keys::Escape));

    Selection selection;
    selection.scan(editor.schematic, 9, Area::between(kLeft, kTop, kRight, kBottom));
    picked = selection.size();

    SchematicSheet sheet;
    const auto start = std::chrono::steady_clock::now();
    pickArea(shell, sheet);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    const auto exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::vector<std::string> fontDirs = {".", exeDir.string(), exeDir.parent_path().string(), installedDataDir()};
    constexpr int kSteps = 400;
    int picked = 0;
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const double without = timeJourney(0, fontDirs, picked);
        const double with = timeJourney(kSteps, fontDirs, picked);
        best = std::min(best, (with - without) / kSteps);
    }
    std::printf("P move step, %d-element selection over a schematic of %d elements, 800 x 480: %.3f ms per step "
                "(best of 5 runs of %d steps; target 5 ms)\n",
                picked, 8 + 3000 + 1000, best * 1e3, kSteps);
    return 0;
}
