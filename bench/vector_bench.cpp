// The vector export of a dense schematic: building the drawing, writing the
// SVG, making the PDF, and tracing the fills from the high-resolution raster
// (drawn whole, and in bounded pieces as the export draws it).
#include <benchmark/benchmark.h>

#include <string>

#include "model/editor.h"
#include "render/export.h"
#include "render/fill_mask.h"
#include "render/fonts.h"
#include "dense_vector.h"
#include "vector/vector.h"

namespace {

using namespace skorvin;
using bench::denseVectorSchematic;

// Built once, on the first call, and const because all the benchmarks here share it; BM_TraceFills
// changes a copy.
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
    // Made ahead of the loop so that the figure covers writing the SVG and not building the
    // drawing.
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
        // The font file lookup sits inside the loop and is part of the measured time.
        pdfDocument(d, vectorFontFile(), pdf, error);
        benchmark::DoNotOptimize(pdf.data());
    }
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

// The fills as the export found them before: two high-resolution rasters
// and the tracing of their difference.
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

// The same fills as the export finds them: each flooded in a box drawn in
// bounded pieces, then traced.
void BM_TraceFillsInPieces(benchmark::State& state) {
    FontTable fonts;
    if (loadFontTable(fonts, fontSearchDirs(), fontNeedsForInk(5)) != 0) {
        state.SkipWithError("the drawing fonts are not found");
        return;
    }
    RenderEnv env;
    env.fonts = &fonts;
    for (auto _ : state) {
        VectorDrawing d;
        BitRaster fills;
        if (!exportFillPixels(dense().schematic, dense().library, 1920, 1200, exportSettings(ExportMode::High), env,
                              fills)) {
            state.SkipWithError("the fills cannot be found in pieces");
            return;
        }
        traceFills(d, fills, 5);
        benchmark::DoNotOptimize(d.fills.data());
    }
}
BENCHMARK(BM_TraceFillsInPieces)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
