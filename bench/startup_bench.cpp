// The whole process of the program's short runs beside the floor of a
// program that links only libpng: `skorvin --version` beside png_floor
// started without arguments (it prints its usage and ends), and
// `skorvin --export L` of the dense benchmark schematic beside png_floor
// writing the same picture from its ink. Each figure is the median of --runs
// R (default 51) whole-process runs. Then the exports at H and F of the
// dense schematic, the same with parts holding a fill, and the demo, each
// beside the deflate-only limit of its rows (png_floor --deflate), run in
// turn (at most 21 runs each).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "spawn.h"

namespace {

namespace fs = std::filesystem;

int run(const std::vector<std::string>& args) { return skorvin::bench::runQuietly(args); }

double medianMs(int runs, const std::vector<std::string>& args) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        run(args);
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The medians of two commands run in turn, A B A B ..., and of the ratio
// A / B pair by pair (the pairs share whatever load the machine has then).
struct Pair {
    double a, b, ratio;
};
Pair pairedMedians(int runs, const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<double> ta, tb, r;
    auto time = [](const std::vector<std::string>& args) {
        const auto start = std::chrono::steady_clock::now();
        run(args);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < runs; ++i) {
        ta.push_back(time(a));
        tb.push_back(time(b));
        r.push_back(ta.back() / tb.back());
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(ta), median(tb), median(r)};
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 51;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    const std::string bin = SKORVIN_BENCH_BINARY, floor = SKORVIN_BENCH_FLOOR;
    const fs::path dir = fs::temp_directory_path() / ("skorvin-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (run({SKORVIN_BENCH_WRITER, "--write", dir.string()}) != 0) {
        std::fprintf(stderr, "startup_bench: the dense schematic could not be written\n");
        return 1;
    }
    fs::current_path(dir);
    std::printf("median of %d whole-process runs\n", runs);
    std::printf("%-28s %10s %10s %7s\n", "figure", "skorvin", "floor", "ratio");
    const double version = medianMs(runs, {bin, "--version"});
    const double bare = medianMs(runs, {floor});
    std::printf("%-28s %7.2f ms %7.2f ms %6.2fx\n", "--version", version, bare, version / bare);
    const double exportL = medianMs(runs, {bin, "--export", "L", "dense.sks"});
    const double floorL = medianMs(runs, {floor, "dense-L.ink", "floor-L.png"});
    std::printf("%-28s %7.2f ms %7.2f ms %6.2fx\n", "--export L, dense schematic", exportL, floorL,
                exportL / floorL);
    // The exports at H and F beside the deflate-only limit: the same rows
    // packed from the ink file and deflated in one call.
    const int exportRuns = std::min(runs, 21);
    std::printf("\nmedian of %d whole-process runs in turn, beside the deflate-only limit (png_floor --deflate)\n",
                exportRuns);
    std::printf("%-28s %10s %10s %7s\n", "figure", "skorvin", "limit", "ratio");
    for (const char* name : {"densefill", "dense", "demo"}) {
        for (const char* mode : {"H", "F"}) {
            const std::string sks = std::string(name) + ".sks", skl = std::string(name) + ".skl";
            const std::string ink = std::string(name) + "-" + mode + ".ink";
            const Pair p = pairedMedians(exportRuns, {bin, "--export", mode, sks, "--library", skl},
                                         {floor, "--deflate", ink, "limit.z"});
            const std::string figure = std::string("--export ") + mode + ", " + name;
            std::printf("%-28s %7.2f ms %7.2f ms %6.2fx\n", figure.c_str(), p.a, p.b, p.ratio);
        }
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
