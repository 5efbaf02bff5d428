// The whole process of the vector export: `skorvin --export svg` and
// `--export pdf` of the dense vector schematic (the default worksheet, whose
// high-resolution raster is 9600 x 6000 pixels, with 20 fills) and of a
// sheet that one fill floods almost whole, each run's wall time and peak
// memory (the child's maximum resident set) taken, and the medians printed.
//
//   vector_export_bench [--runs R] [--binary SKORVIN]...
//   vector_export_bench --write DIR    only writes dense.sks, flooded.sks
//                                      and their libraries into DIR (for
//                                      timing by hand)
//
// Each --binary adds a program to time (default: the one built beside this
// benchmark); with two or more they are run in turn, one run of each at a
// time, so that the load of a shared machine falls on them alike. A program
// is run from a working directory holding the fonts, so an older build
// copied elsewhere is timed on the same files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dense_vector.h"
#include "spawn.h"
#include "files/files.h"
#include "render/fonts.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using namespace skorvin;

struct Run {
    double ms = 0;
    double mib = 0;
    bool ok = false;
};

// One whole-process run, its output thrown away.
Run runOnce(const std::vector<std::string>& args) {
    const bench::ProcessRun p = bench::runMeasured(args);
    return {p.ms, p.peakMiB, p.status == 0};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 9;
    std::vector<std::string> binaries;
    std::string writeTo;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--binary") binaries.push_back(fs::absolute(argv[i + 1]).string());
        else if (flag == "--write") writeTo = argv[i + 1];
    }
    if (binaries.empty()) binaries.push_back(SKORVIN_BENCH_BINARY);

    Editor dense = bench::denseVectorSchematic(), flooded = bench::floodedVectorSchematic();
    auto write = [](Editor& ed, const fs::path& dir, const std::string& name) {
        ed.schematicFile = (dir / (name + ".sks")).string();
        ed.libraryFile = (dir / (name + ".skl")).string();
        return writeSchematic(ed) && writeLibrary(ed);
    };
    if (!writeTo.empty()) return write(dense, writeTo, "dense") && write(flooded, writeTo, "flooded") ? 0 : 1;
    testing::TempWorkDir work;
    work.linkFiles(SKORVIN_BENCH_BUILD, kFontFiles);
    if (!write(dense, ".", "dense") || !write(flooded, ".", "flooded")) {
        std::fprintf(stderr, "vector_export_bench: the schematics could not be written\n");
        return 1;
    }

    std::printf("the default %d x %d worksheet (%d x %d pixels at H), median of %d runs\n", dense.worksheetWidth,
                dense.worksheetHeight, 5 * dense.worksheetWidth, 5 * dense.worksheetHeight, runs);
    std::printf("%-8s %-8s %-50s %10s %12s\n", "sheet", "format", "program", "time", "peak memory");
    bool failed = false;
    for (const char* sheet : {"dense", "flooded"}) {
        for (const char* format : {"svg", "pdf"}) {
            std::vector<std::vector<double>> ms(binaries.size()), mib(binaries.size());
            for (int r = 0; r < runs; ++r) {
                for (size_t b = 0; b < binaries.size(); ++b) {
                    const Run run = runOnce({binaries[b], "--export", format, std::string(sheet) + ".sks",
                                             "--library", std::string(sheet) + ".skl"});
                    if (!run.ok) failed = true;
                    ms[b].push_back(run.ms);
                    mib[b].push_back(run.mib);
                }
            }
            for (size_t b = 0; b < binaries.size(); ++b)
                std::printf("%-8s %-8s %-50s %7.1f ms %8.1f MiB\n", sheet, format, binaries[b].c_str(),
                            median(ms[b]), median(mib[b]));
        }
    }
    if (failed) {
        std::fprintf(stderr, "vector_export_bench: a run failed\n");
        return 1;
    }
    return 0;
}
