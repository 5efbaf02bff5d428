// The export of many schematics in one call beside as many single calls:
// 100 copies of the demo (or --count N) exported at each mode by 100 runs of
// `skorvin --export MODE FILE` and by one `skorvin --export MODE FILE...`,
// each the median of --runs R (default 3), and the ratio beside its goal of
// 0.7 x cores.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "spawn.h"

namespace {

namespace fs = std::filesystem;

// True when the program exits 0.
bool run(const std::vector<std::string>& args) { return skorvin::bench::runQuietly(args) == 0; }

template <typename F>
double medianSeconds(int runs, F&& f) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int count = 100, runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--count") count = std::max(1, std::atoi(argv[i + 1]));
        if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::string bin = SKORVIN_BENCH_BINARY;
    const fs::path data = SKORVIN_BENCH_DATA;
    const fs::path dir = fs::temp_directory_path() / ("skorvin-many-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back("d" + std::to_string(i) + ".sks");
        fs::copy_file(data / "testcircuit.sks", names.back(), fs::copy_options::overwrite_existing);
    }
    const std::string library = (data / "skorvinlib.skl").string();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("%d copies of the demo, %u cores, median of %d runs; goal: %.1f x (0.7 x cores)\n", count, cores,
                runs, 0.7 * cores);
    std::printf("%-5s %14s %14s %8s\n", "mode", "single calls", "one call", "ratio");
    bool ok = true;
    for (const char* mode : {"L", "H", "F", "svg", "pdf"}) {
        const double singles = medianSeconds(runs, [&] {
            for (const std::string& n : names) ok = run({bin, "--export", mode, n, "--library", library}) && ok;
        });
        const double many = medianSeconds(runs, [&] {
            std::vector<std::string> args = {bin, "--export", mode};
            args.insert(args.end(), names.begin(), names.end());
            args.push_back("--library");
            args.push_back(library);
            ok = run(args) && ok;
        });
        std::printf("%-5s %12.0f ms %12.0f ms %7.1fx\n", mode, singles * 1e3, many * 1e3, singles / many);
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    if (!ok) std::printf("some export failed\n");
    return ok ? 0 : 1;
}
