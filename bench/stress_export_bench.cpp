// The export of the stress schematic (random long lines, buses, dashed
// lines, circles, arcs and texts over the whole worksheet) beside its floor:
// the time to set exactly the same ink directly into a cleared raster and
// write the PNG. Prints both and the ratio.
//
//   stress_export_bench                  100,000 elements at H
//   stress_export_bench --huge           1,000,000 elements
//   stress_export_bench --count N        N elements
//   stress_export_bench --mode L|H|F     another rendering
//   stress_export_bench --runs N         best of N runs (default 3, 1 with --huge)
//   stress_export_bench --kind K         every element of one kind: l b d c a t
//                                        (line, bus, dashed, circle, arc, text)
//   stress_export_bench --export-only    times the export alone (for profiling)
//   stress_export_bench --check          also checks that the PNG equals the
//                                        one drawn in plain index order
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "dense_schematic.h"
#include "png_floor.h"
#include "render/export.h"
#include "render/fonts.h"
#include "render/render.h"
#include "storage/atomic_file.h"
#include "timing.h"

namespace {

using namespace skorvin;
namespace fs = std::filesystem;

using bench::bestOf;
using bench::millis;

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int usage() {
    std::cerr << "usage: stress_export_bench [--huge] [--count N] [--mode L|H|F] [--runs N] [--kind l|b|d|c|a|t] [--export-only] [--check]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 100000, runs = -1, only = -1;
    bool check = false, exportOnly = false;
    ExportMode mode = ExportMode::High;
    char modeName = 'H';
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--huge") {
            count = 1000000;
        } else if (a == "--count" && i + 1 < argc) {
            count = std::atoi(argv[++i]);
        } else if (a == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (a == "--mode" && i + 1 < argc) {
            modeName = argv[++i][0];
            if (!exportModeForKey(modeName, mode)) return usage();
        } else if (a == "--kind" && i + 1 < argc) {
            const std::string kinds = "lbdcat";
            const size_t k = kinds.find(argv[++i][0]);
            if (k == std::string::npos) return usage();
            only = static_cast<int>(k);
        } else if (a == "--export-only") {
            exportOnly = true;
        } else if (a == "--check") {
            check = true;
        } else {
            return usage();
        }
    }
    if (count < 0) return usage();
    if (runs < 1) runs = count >= 1000000 ? 1 : 3;

    const auto t0 = std::chrono::steady_clock::now();
    Editor ed = bench::stressSchematic(count, only);
    FontTable fonts;
    std::vector<std::string> dirs = fontSearchDirs();
    dirs.push_back(fs::read_symlink("/proc/self/exe").parent_path().parent_path().string());  // the build tree
    if (loadFontTable(fonts, dirs, fontNeedsForInk(exportSettings(mode).zoom)) != 0)
        std::cerr << "stress_export_bench: drawing fonts not found; texts are left out\n";
    RenderEnv env;
    env.fonts = &fonts;
    std::printf("%d elements generated and fonts loaded in %.0f ms\n", count,
                millis(std::chrono::steady_clock::now() - t0));

    const fs::path dir = fs::temp_directory_path() / ("skorvin_stress_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string exported = (dir / "export.png").string(), floorPng = (dir / "floor.png").string();

    // The export as the program makes it: image, drawing beside the PNG writer.
    const double exportMs = bestOf(runs, [&] {
        AtomicFile file(exported);
        if (renderAndSavePng(ed.schematic, ed.library, ed.worksheetWidth, ed.worksheetHeight, mode, env, file) !=
            PngWrite::Written)
            std::cerr << "stress_export_bench: the export failed\n";
    });

    // The floor: exactly that ink, as runs, set into a cleared raster and
    // written with libpng's defaults.
    if (exportOnly) {
        std::printf("%c export of %d stress elements: %.0f ms\n", modeName, count, exportMs);
        std::error_code ec;
        fs::remove_all(dir, ec);
        return 0;
    }
    bench::Ink ink;
    {
        // The export's own pixels (drawn as the export draws them).
        const ExportSettings st = exportSettings(mode);
        ImagePtr img = createImage(ed.worksheetWidth * st.zoom, ed.worksheetHeight * st.zoom);
        if (!img) {
            std::cerr << "stress_export_bench: no export image\n";
            return 1;
        }
        RowGate gate;
        drawSchematicByRows(Scene{ed.schematic, ed.library, RenderView{st.zoom, st.lineWidth, 0, 0}}, env, *img, gate);
        ink = bench::inkOf(img->pixels, img->width, img->height, img->pitch);
        if (check) {
            // The plain drawing, in index order, written by the plain writer.
            ImagePtr plainImage = renderExportImage(ed, mode, env);
            const std::string plain = (dir / "plain.png").string();
            const bool same = plainImage && savePng(*plainImage, plain) && slurp(plain) == slurp(exported);
            std::printf("PNG of the export %s the plain drawing's\n", same ? "equals" : "DIFFERS FROM");
            if (!same) return 1;
        }
    }
    const double floorMs = bestOf(runs, [&] { bench::writeInkPng(ink, floorPng); });
    std::printf("%c export of %d stress elements: %.0f ms; floor (the same %zu ink runs set directly and written): "
                "%.0f ms; ratio %.2f\n",
                modeName, count, exportMs, ink.runs.size(), floorMs, exportMs / floorMs);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
