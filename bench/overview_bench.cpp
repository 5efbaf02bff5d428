// Times the overview of Z: the whole worksheet drawn small for the default
// 800 x 480 window (743 x 464 below the status line).
//
//   overview_bench            1,000,000 random long elements on the default
//                             worksheet (drawn whole at zoom 1, scaled down),
//                             and the dense schematic tiled to about 1,000,000
//                             elements on a 30720 x 24000 worksheet (drawn
//                             element by element at the scale)
//   overview_bench --runs N   best of N runs (default 3)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "dense_schematic.h"
#include "render/overview.h"
#include "timing.h"

using namespace skorvin;

namespace {

// The dense schematic repeated over a grid of tiles, each 1920 x 1200.
Editor tiledDense(int across, int down) {
    const Editor one = bench::denseSchematic();
    Editor ed;
    // Placed parts name their library entry, so the tiles need the same library as the schematic
    // they repeat.
    ed.library = one.library;
    ed.worksheetWidth = 1920 * across;
    ed.worksheetHeight = 1200 * down;
    // The final count is known beforehand, copies times elements, so the list need not grow step
    // by step while about a million elements go in.
    ed.schematic.reserve(one.schematic.upperBound() * across * down);
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx)
            for (int i = 1; i <= one.schematic.upperBound(); ++i) {
                // Elements count from 1 up to and including upperBound(). Each is copied before it
                // is shifted, so every tile starts from the unshifted original.
                Element e = one.schematic[i];
                // Tile (1, 2), for example, shifts its elements by 1920 across and 2400 down.
                const int32_t dx = 1920 * tx, dy = 1200 * ty;
                e.x1 += dx;
                e.y1 += dy;
                // For these four kinds x2 and y2 are not a second point on the sheet, so shifting
                // them with the tile would change the element itself. A new kind without a second
                // point belongs in this list too.
                if (e.kind != ElementKind::Circle && e.kind != ElementKind::Arc && e.kind != ElementKind::Junction &&
                    e.kind != ElementKind::Fill) {
                    e.x2 += dx;
                    e.y2 += dy;
                }
                ed.schematic.append(e);
            }
    return ed;
}

// Returns the best time in milliseconds of drawing the overview, and sets ink to the pixels equal
// to kInk in the image left by the last run. Scale and image are made once, outside the timed
// part.
double timeOverview(const Editor& ed, const FontTable& fonts, int runs, OverviewMethod method, int64_t& ink) {
    // The tighter side sets the scale: for 1920 x 1200, 464/1200 is less than 800/1920, hence an
    // image of 743 x 464.
    const OverviewScale s = overviewScale(ed.worksheetWidth, ed.worksheetHeight, 800, 464);
    ImagePtr image = createImage(static_cast<int32_t>(overviewSide(ed.worksheetWidth, s)),
                                 static_cast<int32_t>(overviewSide(ed.worksheetHeight, s)));
    const double ms = bench::bestOf(runs, [&] {
        drawOverview(sceneOf(ed), &fonts, ed.worksheetWidth, ed.worksheetHeight, s, *image, method);
    });
    // Counted after the timing, and from zero, as callers pass the same variable again.
    ink = 0;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x) ink += image->at(x, y) == kInk;
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            // Zero, a negative number or a word gives one run, so there is a time to report.
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: overview_bench [--runs N]\n");
            return 2;
        }
    }
    const std::filesystem::path exeDir = std::filesystem::absolute(argv[0]).parent_path();
    FontTable fonts;
    // Without fonts the texts would be missing from the work measured, so the program stops here.
    if (loadFontTable(fonts, {".", exeDir.string(), exeDir.parent_path().string(), installedDataDir()},
                      fontNeedsForInk(1)) != 0) {
        std::fprintf(stderr, "overview_bench: the drawing fonts were not found\n");
        return 1;
    }
    int64_t ink = 0;
    const Editor random = bench::randomLongSchematic(1000000);
    double ms = timeOverview(random, fonts, runs, OverviewMethod::BySize, ink);
    std::printf("1,000,000 random long elements, 1920 x 1200, drawn whole and scaled down: %.1f ms (%lld ink pixels)\n",
                ms, static_cast<long long>(ink));
    // The same schematic with the method forced, to set beside the time above.
    ms = timeOverview(random, fonts, runs, OverviewMethod::ElementByElement, ink);
    std::printf("the same, element by element at the scale: %.1f ms (%lld ink pixels)\n", ms,
                static_cast<long long>(ink));
    const Editor tiled = tiledDense(16, 20);
    ms = timeOverview(tiled, fonts, runs, OverviewMethod::BySize, ink);
    std::printf("%d elements (the dense schematic 16 x 20 times), 30720 x 24000, element by element: %.1f ms "
                "(%lld ink pixels)\n",
                tiled.schematic.upperBound(), ms, static_cast<long long>(ink));
    // Four tiles keep the 1.6 proportion of the single worksheet.
    const Editor dense = tiledDense(2, 2);
    ms = timeOverview(dense, fonts, runs, OverviewMethod::BySize, ink);
    std::printf("%d elements (the dense schematic 2 x 2 times), 3840 x 2400, drawn whole and scaled down: %.1f ms\n",
                dense.schematic.upperBound(), ms);
    return 0;
}
