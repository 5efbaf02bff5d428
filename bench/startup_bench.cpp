// The whole process of the program's short runs beside the floor of a
// program that links only libpng: `skorvin --version` beside png_floor
// started without arguments (it prints its usage and ends), and
// `skorvin --export L` of the dense benchmark schematic beside png_floor
// writing the same picture from its ink. Each figure is the median of --runs
// R (default 51) whole-process runs.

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
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
