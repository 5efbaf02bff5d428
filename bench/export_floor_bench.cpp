// The whole export of a dense schematic beside its floors: the same picture
// (exactly the export's ink) set into a raster and written with libpng's
// defaults, and one deflate call over the export's packed rows. Prints each
// figure and the ratios export / floor for L, H and F, for the dense
// schematic, the same with parts that hold a fill, and the demo.
//
//   export_floor_bench                 Google Benchmark runs, then the summary
//   export_floor_bench --huge          also 1,000,000 random long lines,
//                                      circles and texts at H (one run each)
//   export_floor_bench --write DIR     writes dense.sks, dense.skl and the
//                                      ink files dense-L.ink, dense-H.ink,
//                                      dense-F.ink (for png_floor), the same
//                                      for densefill (its parts holding a
//                                      fill) and for demo (the demo), and a
//                                      skorvin.cfg naming the dense library
//                                      into DIR
//   export_floor_bench --write-huge DIR    the same for huge.sks, huge-H.ink
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/export_cli.h"
#include "dense_schematic.h"
#include "files/files.h"
#include "png_floor.h"
#include "render/export.h"
#include "render/fonts.h"
#include "render/render.h"
#include "support/files.h"
#include "timing.h"

namespace {

using namespace skorvin;
namespace fs = std::filesystem;

const char* const kModes[3] = {"L", "H", "F"};

ExportMode modeOf(const std::string& m) {
    ExportMode mode = ExportMode::Low;
    exportModeForKey(m[0], mode);
    return mode;
}

// Writes NAME.sks and NAME.skl into dir and returns the schematic's path.
std::string writeFiles(Editor ed, const fs::path& dir, const std::string& name) {
    ed.schematicFile = (dir / (name + ".sks")).string();
    ed.libraryFile = (dir / (name + ".skl")).string();
    if (!writeSchematic(ed) || !writeLibrary(ed)) {
        std::cerr << "export_floor_bench: cannot write into " << dir << "\n";
        std::exit(1);
    }
    return ed.schematicFile;
}

// The drawing fonts of the build tree, wherever this program is started:
// without them the floor's picture would lack the texts the export draws.
void loadBuildFonts(FontTable& fonts, const FontNeeds& needs = {}) {
    if (loadFontTable(fonts, {skorvin::testing::buildDirectory().string()}, needs) != 0) {
        std::cerr << "export_floor_bench: the drawing fonts are not in " << skorvin::testing::buildDirectory()
                  << "\n";
        std::exit(1);
    }
}

// The ink of an export, drawn by the program itself.
bench::Ink exportInk(const Editor& ed, ExportMode mode) {
    FontTable fonts;
    loadBuildFonts(fonts);
    RenderEnv env;
    env.fonts = &fonts;
    ImagePtr img = renderExportImage(ed, mode, env);
    return bench::inkOf(img->pixels, img->width, img->height, img->pitch);
}

// The demo and its library, as the data folder holds them.
Editor demoSchematic() {
    Editor demo;
    demo.schematicFile = std::string(SKORVIN_BENCH_DATA) + "/testcircuit.sks";
    demo.libraryFile = std::string(SKORVIN_BENCH_DATA) + "/skorvinlib.skl";
    bool opened = false;
    readSchematic(demo, &opened);
    if (!opened || readLibrary(demo) != LibraryRead::Ok) {
        std::cerr << "export_floor_bench: cannot read the demo\n";
        std::exit(1);
    }
    return demo;
}

// The schematics of the summary: the dense one, the same with parts that
// hold a fill, and the demo with its library.
const char* const kSchematics[3] = {"dense", "densefill", "demo"};

// A working directory holding the fonts and the files, removed at the end.
struct Workspace {
    skorvin::testing::TempWorkDir work;
    fs::path dir = work.path();
    std::string dense;
    std::string file[3];
    bench::Ink ink[3][3];  // by schematic, then mode

    Workspace() {
        work.linkFiles(skorvin::testing::buildDirectory(), kFontFiles);
        file[0] = dense = writeFiles(bench::denseSchematic(), dir, "dense");
        file[1] = writeFiles(bench::denseSchematic(true), dir, "densefill");
        // The demo beside a copy of its library of the same name.
        const Editor demo = demoSchematic();
        file[2] = writeFiles(demo, dir, "demo");
        const Editor eds[3] = {bench::denseSchematic(), bench::denseSchematic(true), demo};
        for (int s = 0; s < 3; ++s)
            for (int m = 0; m < 3; ++m) ink[s][m] = exportInk(eds[s], modeOf(kModes[m]));
    }
};
Workspace& workspace() {
    static Workspace w;
    return w;
}

bool runExport(const std::string& mode, const std::string& schematic) {
    std::ostringstream out, err;
    const std::string library = schematic.substr(0, schematic.size() - 4) + ".skl";
    const int rc = exportFromCommandLine(mode, schematic, library, out, err);
    if (rc != 0) std::cerr << err.str();
    return rc == 0;
}

void BM_Export(benchmark::State& state) {
    const std::string mode = kModes[state.range(0)];
    for (auto _ : state) runExport(mode, workspace().dense);
    state.SetLabel(mode);
}
BENCHMARK(BM_Export)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_Floor(benchmark::State& state) {
    const std::string png = (workspace().dir / "floor.png").string();
    for (auto _ : state) bench::writeInkPng(workspace().ink[0][state.range(0)], png);
    state.SetLabel(kModes[state.range(0)]);
}
BENCHMARK(BM_Floor)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

using bench::bestOf;
using bench::millis;

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void printSummary() {
    Workspace& w = workspace();
    std::printf("\nWhole export in one process beside its floors, best of 5: the same ink written with libpng's"
                " defaults, and the deflate-only limit (one deflate call over the export's packed rows with"
                " libpng's settings).\n"
                "  dense: %d elements; densefill: the same, its parts holding a fill; demo: data/testcircuit.sks\n",
                bench::denseSchematic().schematic.upperBound());
    const std::string png = (w.dir / "floor.png").string();
    for (int s = 0; s < 3; ++s) {
        for (int m = 0; m < 3; ++m) {
            const std::vector<uint8_t> rows = bench::packedRows(w.ink[s][m]);
            std::vector<uint8_t> out;
            size_t deflated = 0;
            const double exp = bestOf(5, [&] { runExport(kModes[m], w.file[s]); });
            const double floor = bestOf(5, [&] { bench::writeInkPng(w.ink[s][m], png); });
            const double limit = bestOf(5, [&] { deflated = bench::deflateRows(rows, out); });
            const std::string written = w.file[s].substr(0, w.file[s].size() - 4) + ".png";
            const bool same = deflated == bench::idatLength(slurp(written));
            std::printf("  %-9s %s: export %6.1f ms, libpng floor %6.1f ms (%.2f), deflate only %6.1f ms (%.2f)%s\n",
                        kSchematics[s], kModes[m], exp, floor, exp / floor, limit, exp / limit,
                        same ? "" : "  [the deflated length is not the file's]");
        }
    }
}

// The ink of one element drawn alone, as runs: it is drawn into the scratch
// image (all paper), the rows of its box are read back and cleared.
void elementInk(const Element& e, Image& scratch, const FontTable& fonts, std::vector<bench::InkRun>& runs) {
    Editor one;
    one.schematic.append(e);
    RenderEnv env;
    env.fonts = &fonts;
    drawSchematic(Scene{one.schematic, one.library, RenderView{5, 1.0f, 0, 0}}, env, Target(scratch));
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (e.kind == ElementKind::Circle) {
        const int64_t reach = int64_t{5} * e.param + 4;
        x1 = e.x1 * 5 - reach, x2 = e.x1 * 5 + reach, y1 = e.y1 * 5 - reach, y2 = e.y1 * 5 + reach;
    } else if (e.kind == ElementKind::Text || e.kind == ElementKind::LargeText) {
        x1 = (e.x1 + 2) * 5 - 1, y1 = (e.y1 + 2) * 5 - 1;
        x2 = x1 + static_cast<int64_t>(e.text.size()) * 255, y2 = y1 + 200;
    } else {
        x1 = std::min(e.x1, e.x2) * 5 - 12, x2 = std::max(e.x1, e.x2) * 5 + 12;
        y1 = std::min(e.y1, e.y2) * 5 - 12, y2 = std::max(e.y1, e.y2) * 5 + 12;
    }
    x1 = std::max<int64_t>(x1, 0), y1 = std::max<int64_t>(y1, 0);
    x2 = std::min<int64_t>(x2, scratch.width - 1), y2 = std::min<int64_t>(y2, scratch.height - 1);
    for (int64_t y = y1; y <= y2; ++y) {
        uint8_t* row = scratch.row(static_cast<int32_t>(y));
        for (int64_t x = x1; x <= x2; ++x) {
            if (row[x] != kInk) continue;
            int64_t end = x;
            while (end + 1 <= x2 && row[end + 1] == kInk) ++end;
            runs.push_back({static_cast<int32_t>(y), static_cast<int32_t>(x), static_cast<int32_t>(end)});
            std::memset(row + x, 0, static_cast<size_t>(end - x + 1));
            x = end;
        }
    }
}

// 1,000,000 random long lines, circles and texts at H: the whole export,
// and on a sample of its elements the drawing beside setting each element's
// own ink directly (its runs, precomputed, written one after another), the
// floor of any renderer that draws elements one by one.
void printHuge() {
    Workspace& w = workspace();
    const int count = 1000000, every = 2000;
    const Editor ed = bench::randomLongSchematic(count);
    const std::string file = writeFiles(ed, w.dir, "huge");
    const double whole = bestOf(1, [&] { runExport("H", file); });

    Editor sample;
    for (int i = 1; i <= ed.schematic.upperBound(); i += every) sample.schematic.append(ed.schematic[i]);
    FontTable fonts;
    loadBuildFonts(fonts, fontNeedsForInk(5));
    ImagePtr scratch = createImage(9600, 6000);
    std::vector<bench::InkRun> runs;
    for (int i = 1; i <= sample.schematic.upperBound(); ++i) elementInk(sample.schematic[i], *scratch, fonts, runs);
    RenderEnv env;
    env.fonts = &fonts;
    const double draw = bestOf(3, [&] {
        drawSchematic(Scene{sample.schematic, sample.library, RenderView{5, 1.0f, 0, 0}}, env, Target(*scratch));
    });
    const double direct = bestOf(3, [&] {
        for (const bench::InkRun& r : runs)
            std::memset(scratch->row(r.y) + r.x1, kInk, static_cast<size_t>(r.x2 - r.x1 + 1));
        benchmark::ClobberMemory();
    });
    // The sample is every 2000th element of a uniform random drawing, so
    // 2000 times its figures are those of all the elements.
    std::printf("\nH export of %d random long lines, circles and texts: %.0f ms.\n"
                "  On every %dth element (%d): drawing %.1f ms, setting each element's ink directly %.1f ms"
                " (%zu runs), ratio %.2f\n"
                "  For all %d, as %d times the sample: drawing every element %.0f ms, setting every element's"
                " ink directly %.0f ms; the export (which leaves out what lands on ink) is %.2f times that\n",
                count, whole, every, sample.schematic.upperBound(), draw, direct, runs.size(), draw / direct,
                count, every, draw * every, direct * every, whole / (direct * every));
}

void writeInks(const Editor& ed, const fs::path& dir, const std::string& name, int from, int to) {
    writeFiles(ed, dir, name);
    for (int m = from; m < to; ++m) {
        if (!bench::saveInk(exportInk(ed, modeOf(kModes[m])), (dir / (name + "-" + kModes[m] + ".ink")).string()))
            std::exit(1);
    }
}

int writeAll(const fs::path& dir, bool huge) {
    fs::create_directories(dir);
    const std::string name = huge ? "huge" : "dense";
    if (huge) {
        writeInks(bench::randomLongSchematic(1000000), dir, name, 1, 2);
    } else {
        writeInks(bench::denseSchematic(), dir, name, 0, 3);
        writeInks(bench::denseSchematic(true), dir, "densefill", 0, 3);
        writeInks(demoSchematic(), dir, "demo", 0, 3);
    }
    // A configuration naming the library, for the window program.
    Editor cfg;
    cfg.schematicFile = name + ".sks";
    cfg.libraryFile = name + ".skl";
    if (!writeConfig(cfg, (dir / kConfigFile).string())) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::strcmp(argv[1], "--write") == 0 || std::strcmp(argv[1], "--write-huge") == 0))
        return writeAll(fs::absolute(argv[2]), std::strcmp(argv[1], "--write-huge") == 0);
    bool huge = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--huge") == 0) huge = true;
        else args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    if (huge) printHuge();
    return 0;
}
