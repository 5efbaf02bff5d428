// Speed of the canvas primitives on their hot paths: the small discs of thick
// lines, a fill over a high-resolution export raster, a long line and the
// exclusive-or put of a preview over the window.
#include <benchmark/benchmark.h>

#include "canvas/canvas.h"

namespace {

using namespace skorvin;

void BM_Disc(benchmark::State& state) {
    const float radius = static_cast<float>(state.range(0));
    ImagePtr image = createImage(1920, 1200);
    float x = 100.3f;
    for (auto _ : state) {
        drawCircle(*image, x, 600.7f, radius, kInk, 0.0f, kFullCircleEnd, true);
        x = x > 1800 ? 100.3f : x + 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Disc)->Arg(2)->Arg(7)->Arg(15);

void BM_FloodFillExport(benchmark::State& state) {
    ImagePtr image = createImage(9600, 6000);
    // A frame and a few walls, as on a worksheet.
    for (int x = 1000; x < 9600; x += 1000) drawLine(*image, x, 0, x, 5000, kInk);
    drawLine(*image, 0, 5500, 9599, 5500, kInk);
    uint8_t colour = 1;
    for (auto _ : state) {
        // Alternate the paint colour so each round fills the whole region again.
        floodFill(*image, 5, 5, colour, colour);
        state.PauseTiming();
        for (int32_t y = 0; y < image->height; ++y)
            for (int32_t x = 0; x < image->width; ++x)
                if (image->at(x, y) != kInk) image->at(x, y) = 0;
        state.ResumeTiming();
        colour = colour == 1 ? 2 : 1;
    }
    state.SetBytesProcessed(state.iterations() * 9600LL * 6000LL);
}
BENCHMARK(BM_FloodFillExport)->Unit(benchmark::kMillisecond);

void BM_Line1000(benchmark::State& state) {
    ImagePtr image = createImage(1920, 1200);
    for (auto _ : state) {
        drawLine(*image, 10, 20, 1010, 420, kInk, static_cast<uint16_t>(state.range(0)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Line1000)->Arg(kSolid)->Arg(kDashed);

void BM_XorPut800x480(benchmark::State& state) {
    ImagePtr window = createImage(1920, 1200);
    ImagePtr preview = createImage(800, 480);
    for (int y = 0; y < 480; y += 3) drawLine(*preview, 0, y, 799, 479 - y, 39);
    for (auto _ : state) {
        putImage(*window, 333, 222, *preview);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 800LL * 480LL);
}
BENCHMARK(BM_XorPut800x480);

}  // namespace

BENCHMARK_MAIN();
