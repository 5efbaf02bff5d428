// The vector export of a dense schematic: building the drawing, writing the
// SVG, making the PDF, and tracing the fills from the high-resolution raster.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "model/editor.h"
#include "render/export.h"
#include "render/fonts.h"
#include "support/elements.h"
#include "vector/vector.h"

namespace {

using namespace skorvin;
using testing::element;

// About 3,000 lines and buses, 300 arcs and circles, 400 junctions, 300
// texts, 200 placed parts and 20 fills on the default worksheet, the same
// every run.
Editor denseVectorSchematic() {
    Editor ed;
    std::mt19937 rng(4242);
    auto grid = [&](int hi) { return static_cast<int>(rng() % static_cast<unsigned>(hi / 16)) * 16; };
    LibraryPart part = testing::resistorPart();
    part.elements.append(element("a", 24, 8, 0, 0, 6, 0.0f, 3.1415927f));
    part.elements.append(element("t", 12, 2, 0, 0, 0, 0, 0, "R"));
    ed.library.clear();
    ed.library.append(part);
    for (int i = 0; i < 3000; ++i) {
        const int x = grid(1920), y = grid(1200);
        const bool across = rng() % 2;
        ed.schematic.append(element(i % 10 == 0 ? "b" : (i % 7 == 0 ? "d" : "l"), x, y, across ? grid(1920) : x,
                                    across ? y : grid(1200)));
    }
    for (int i = 0; i < 300; ++i)
        ed.schematic.append(element(i % 2 ? "a" : "c", grid(1920), grid(1200), 0, 0, 8 + grid(64), 0.5f, 2.5f));
    for (int i = 0; i < 400; ++i) ed.schematic.append(element("j", grid(1920), grid(1200)));
    for (int i = 0; i < 300; ++i)
        ed.schematic.append(element(i % 3 ? "t" : "tl", grid(1920), grid(1200), 0, 0, 0, 0, 0, "Q" + std::to_string(i)));
    for (int i = 0; i < 200; ++i)
        ed.schematic.append(element("p", grid(1920), grid(1200), 0, 0, 1 + static_cast<int>(rng() % 8), 0, 0, "R"));
    for (int i = 0; i < 20; ++i) {
        const int x = grid(1900) + 8, y = grid(1180) + 8;
        ed.schematic.append(element("c", x, y, 0, 0, 6));
        ed.schematic.append(element("f", x, y));
    }
    return ed;
}

const Editor& dense() {
    static const Editor ed = denseVectorSchematic();
    return ed;
}

void BM_BuildDrawing(benchmark::State& state) {
    for (auto _ : state) {
        VectorDrawing d = buildVectorDrawing(dense().schematic, dense().library, 1920, 1200, 1.0f);
        benchmark::DoNotOptimize(d.lines.data());
    }
}
BENCHMARK(BM_BuildDrawing)->Unit(benchmark::kMillisecond);

void BM_Svg(benchmark::State& state) {
    const VectorDrawing d = buildVectorDrawing(dense().schematic, dense().library, 1920, 1200, 1.0f);
    for (auto _ : state) {
        std::string svg = svgDocument(d);
        benchmark::DoNotOptimize(svg.data());
    }
}
BENCHMARK(BM_Svg)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state) {
    const VectorDrawing d = buildVectorDrawing(dense().schematic, dense().library, 1920, 1200, 1.0f);
    for (auto _ : state) {
        std::string pdf, error;
        pdfDocument(d, vectorFontFile(), pdf, error);
        benchmark::DoNotOptimize(pdf.data());
    }
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

// The fills: two high-resolution rasters and the tracing of their
// difference, the part of the vector export that costs most.
void BM_TraceFills(benchmark::State& state) {
    FontTable fonts;
    if (loadFontTable(fonts, fontSearchDirs()) != 0) {
        state.SkipWithError("the drawing fonts are not found");
        return;
    }
    RenderEnv env;
    env.fonts = &fonts;
    Editor bare = dense();
    for (int i = 1; i <= bare.schematic.upperBound(); ++i)
        if (bare.schematic[i].kind == ElementKind::Fill) bare.schematic[i].kind = ElementKind::Removed;
    for (auto _ : state) {
        VectorDrawing d;
        ImagePtr with = renderExportImage(dense(), ExportMode::High, env);
        ImagePtr without = renderExportImage(bare, ExportMode::High, env);
        traceFills(d, *with, *without, 5);
        benchmark::DoNotOptimize(d.fills.data());
    }
}
BENCHMARK(BM_TraceFills)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
