// The high-resolution export of a dense schematic: drawing, PNG writing and
// the whole export, beside the floor that any export of that size pays
// (clearing the 9600 x 6000 image and writing an all-white PNG of it).
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "dense_schematic.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/fonts.h"
#include "render/render.h"

namespace {

using namespace skorvin;

using bench::denseSchematic;

// Times the stages of a high-resolution export against a floor of clearing and writing white, and
// a zoomed window redraw against setting the same ink directly. The benchmarks take the schematic,
// fonts, drawing environment and output file from one object that the first call of shared()
// builds. The PNG writers overwrite that one file in turn. After the registered benchmarks, main
// prints its own summary with the ratio of export to floor.
struct Shared {
    Editor editor = denseSchematic();
    FontTable fonts;
    RenderEnv env;
    std::string pngFile;
    Shared() {
        const auto exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        if (loadFontTable(fonts, {".", exeDir.string(), exeDir.parent_path().string(), installedDataDir()}) != 0)
            std::cerr << "export_bench: drawing fonts not found; texts are left out\n";
        env.fonts = &fonts;
        env.report = [](const std::string& m) { std::cerr << m << "\n"; };
        // The process id in the name keeps two runs at the same time from writing over each
        // other's file.
        pngFile = (std::filesystem::temp_directory_path() / ("skorvin_export_bench_" + std::to_string(getpid()) + ".png"))
                      .string();
    }
    ~Shared() { std::remove(pngFile.c_str()); }
};
// env.fonts points into the object itself, so it is handed out by reference and stays at one
// address until the program exits, when its destructor deletes the PNG.
Shared& shared() {
    static Shared s;
    return s;
}

ImagePtr drawExport() { return renderExportImage(shared().editor, ExportMode::High, shared().env); }

// The floor: clear the image, write it all white with libpng, one reused row.
bool writeWhitePng(const Image& image, const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // One bit per pixel, rounded up to whole bytes: a width of 9600 needs 1200 bytes. Set bits are
    // white in one-bit grey. The vector is built before setjmp, so the error return below still
    // frees it.
    std::vector<uint8_t> row((static_cast<size_t>(image.width) + 7) / 8, 0xFF);
    // libpng reports an error by jumping back here, so this must come before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < image.height; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a failure here also counts as a failed write.
    return std::fclose(f) == 0;
}

void floorOnce(Image& image) {
    std::memset(image.pixels, 0, static_cast<size_t>(image.pitch) * static_cast<size_t>(image.height));
    // The white PNG never reads the pixels, so without this barrier the compiler could drop the
    // clearing.
    benchmark::ClobberMemory();
    writeWhitePng(image, shared().pngFile);
}

void BM_ExportDraw(benchmark::State& state) {
    for (auto _ : state) {
        ImagePtr img = drawExport();
        benchmark::DoNotOptimize(img->pixels);
    }
}
BENCHMARK(BM_ExportDraw)->Unit(benchmark::kMillisecond);

void BM_ExportPng(benchmark::State& state) {
    // Drawn once before the loop, so that only the writing is timed.
    ImagePtr img = drawExport();
    for (auto _ : state) savePng(*img, shared().pngFile);
}
BENCHMARK(BM_ExportPng)->Unit(benchmark::kMillisecond);

void BM_WholeExport(benchmark::State& state) {
    for (auto _ : state) {
        ImagePtr img = drawExport();
        savePng(*img, shared().pngFile);
    }
}
BENCHMARK(BM_WholeExport)->Unit(benchmark::kMillisecond);

void BM_Floor(benchmark::State& state) {
    // The 1920 x 1200 worksheet at 5 pixels per unit: 1920 * 5 = 9600 and 1200 * 5 = 6000.
    ImagePtr img = createImage(9600, 6000);
    for (auto _ : state) floorOnce(*img);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

// A redraw of the window (800 x 480) at zoom 5 over the middle of the dense
// schematic, as the library editor's zoom shows it, beside setting the same
// ink directly.
Scene windowScene() {
    Editor& ed = shared().editor;
    // The offset counts enlarged pixels: the 800 x 480 window starts at worksheet point 4000 / 5 =
    // 800, 2500 / 5 = 500.
    return Scene{ed.schematic, ed.library, RenderView{5, 1.0f, 4000, 2500}};
}

void BM_WindowRedrawZoom5(benchmark::State& state) {
    ImagePtr img = createImage(800, 480);
    const Scene scene = windowScene();
    RenderEnv env = shared().env;
    // Only this copy loses its report callback; the shared environment keeps it for the exports.
    env.report = nullptr;
    for (auto _ : state) {
        // Each round starts from blank paper. The same clearing is in the direct-ink benchmark, so
        // the two times differ by the drawing alone.
        std::memset(img->pixels, 0, static_cast<size_t>(img->pitch) * static_cast<size_t>(img->height));
        drawSchematic(scene, env, Target(*img));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowRedrawZoom5)->Unit(benchmark::kMicrosecond);

// Draws the scene once untimed, cuts its ink into horizontal runs, then times clearing the image
// and filling those runs.
void BM_WindowSameInkZoom5(benchmark::State& state) {
    ImagePtr img = createImage(800, 480);
    RenderEnv env = shared().env;
    env.report = nullptr;
    drawSchematic(windowScene(), env, Target(*img));
    struct Run {
        int32_t y, x1, n;
    };
    std::vector<Run> runs;
    for (int32_t y = 0; y < img->height; ++y)
        for (int32_t x = 0; x < img->width; ++x) {
            if (img->at(x, y) != kInk) continue;
            // Ends on the last ink pixel of the run: ink at 10 to 14 gives e = 14 and a length of
            // 5. Setting x to 14 lets the loop go on at 15. The width is tested first, so no pixel
            // past the row is read.
            int32_t e = x;
            while (e + 1 < img->width && img->at(e + 1, y) == kInk) ++e;
            runs.push_back({y, x, e - x + 1});
            x = e;
        }
    for (auto _ : state) {
        std::memset(img->pixels, 0, static_cast<size_t>(img->pitch) * static_cast<size_t>(img->height));
        for (const Run& r : runs) std::memset(img->row(r.y) + r.x1, kInk, static_cast<size_t>(r.n));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowSameInkZoom5)->Unit(benchmark::kMicrosecond);

double millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One plain timed run of each, printed side by side with the ratio.
void printSummary() {
    using clock = std::chrono::steady_clock;
    // The huge start values lose to the first measurement. Each stage keeps its own minimum of
    // three runs, so the printed sum may join a drawing and a PNG from different runs.
    double draw = 1e300, png = 1e300, floor = 1e300;
    ImagePtr clearImg = createImage(9600, 6000);
    for (int run = 0; run < 3; ++run) {
        auto t0 = clock::now();
        ImagePtr img = drawExport();
        auto t1 = clock::now();
        savePng(*img, shared().pngFile);
        auto t2 = clock::now();
        floorOnce(*clearImg);
        auto t3 = clock::now();
        draw = std::min(draw, millis(t1 - t0));
        png = std::min(png, millis(t2 - t1));
        floor = std::min(floor, millis(t3 - t2));
    }
    // With 30 ms of drawing, 50 ms of PNG and a floor of 40 ms, the ratio is (30 + 50) / 40 =
    // 2.00.
    std::printf("\nH export of %d elements: draw %.1f ms + PNG %.1f ms = %.1f ms; floor (clear + white PNG) %.1f ms;"
                " ratio %.2f (target <= 2)\n",
                shared().editor.schematic.upperBound(), draw, png, draw + png, floor, (draw + png) / floor);
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv; whatever is left over ends the program before
    // anything is timed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
