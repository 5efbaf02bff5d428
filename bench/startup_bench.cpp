// The whole process of the program's short runs beside the floor of a
// program that links only libpng: `skorvin --version` beside png_floor
// started without arguments (it prints its usage and ends), and
// `skorvin --export L` of the dense benchmark schematic beside png_floor
// writing the same picture from its ink. Each figure is the median of --runs
// R (default 51) whole-process runs, the program's and the floor's in turn
// (each ratio the median of the pairs). Then the exports at H and F of the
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

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The program's run and the floor's, in turn, `runs` times: so that both
// meet the same drift of a shared machine, each ratio is taken pair by pair.
struct Pair {
    double program, floor, ratio;  // medians
};
Pair medianPair(int runs, const std::vector<std::string>& program, const std::vector<std::string>& floor) {
    auto time = [](const std::vector<std::string>& args) {
        const auto start = std::chrono::steady_clock::now();
        run(args);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    time(program);  // the first runs fill the caches
    time(floor);
    std::vector<double> a, b, r;
    for (int i = 0; i < runs; ++i) {
        a.push_back(time(program));
        b.push_back(time(floor));
        r.push_back(a.back() / b.back());
    }
    return {median(a), median(b), median(r)};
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
    std::printf("median of %d whole-process runs of each, in turn with the floor (ratio: the median of the pairs)\n",
                runs);
    std::printf("%-28s %10s %10s %7s\n", "figure", "skorvin", "floor", "ratio");
    const Pair version = medianPair(runs, {bin, "--version"}, {floor});
    std::printf("%-28s %7.2f ms %7.2f ms %6.2fx\n", "--version", version.program, version.floor, version.ratio);
    const Pair exportL = medianPair(runs, {bin, "--export", "L", "dense.sks"}, {floor, "dense-L.ink", "floor-L.png"});
    std::printf("%-28s %7.2f ms %7.2f ms %6.2fx\n", "--export L, dense schematic", exportL.program, exportL.floor,
                exportL.ratio);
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
            const Pair p = medianPair(exportRuns, {bin, "--export", mode, sks, "--library", skl},
                                         {floor, "--deflate", ink, "limit.z"});
            const std::string figure = std::string("--export ") + mode + ", " + name;
            std::printf("%-28s %7.2f ms %7.2f ms %6.2fx\n", figure.c_str(), p.program, p.floor, p.ratio);
        }
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
