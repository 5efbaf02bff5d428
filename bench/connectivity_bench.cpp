// Reading the connections of a drawing of 100,000 elements: a grid of
// wires with dots at their joins, parts on the wires, references beside
// them and labels on some wires.
#include <benchmark/benchmark.h>

#include <string>

#include "connectivity/connectivity.h"
#include "support/elements.h"

using namespace skorvin;
using testing::element;

namespace {

constexpr int kElements = 100000;

Library library() {
    Library lib;
    LibraryPart& r = lib.append();
    r.handle = "R";
    r.width = 64;
    r.height = 32;
    r.elements.append(element("l", 0, 16, 16, 16));
    r.elements.append(element("l", 16, 8, 48, 8));
    r.elements.append(element("l", 16, 24, 48, 24));
    r.elements.append(element("l", 48, 16, 64, 16));
    return lib;
}

// Cells of 128 x 128 units, each adding a wire right, a wire down, a dot
// where they start, a part on the wire right, and a reference text: five
// elements a cell, plus a label in every tenth cell.
Schematic drawing() {
    Schematic s;
    s.resize(8);
    const int32_t columns = 150;
    for (int i = 0; s.upperBound() < kElements + 8; ++i) {
        const int32_t x = (i % columns) * 128, y = (i / columns) * 128;
        s.append(element("l", x, y + 16, x + 128, y + 16));
        s.append(element("l", x, y + 16, x, y + 144));
        s.append(element("j", x, y + 16));
        s.append(element("p", x + 32, y + 32, x + 64, y + 96, 2, 0, 0, "R"));  // turned: leads at y 32 and 96
        const std::string ref = "R" + std::to_string(i + 1);
        s.append(element("t", x + 70, y + 50, x + 70 + 7 * static_cast<int32_t>(ref.size()), y + 63, 0, 0, 0, ref));
        if (i % 10 == 0) {
            const std::string label = "N" + std::to_string(i);
            s.append(element("t", x + 8, y + 4, x + 8 + 7 * static_cast<int32_t>(label.size()), y + 17, 0, 0, 0, label));
        }
    }
    return s;
}

void BM_Connect100k(benchmark::State& state) {
    const Schematic s = drawing();
    const Library lib = library();
    const PinTable pins;
    size_t nets = 0;
    for (auto _ : state) {
        const Circuit c = connect(s, lib, pins);
        nets = c.nets.size();
        benchmark::DoNotOptimize(c.findings.data());
    }
    state.counters["elements"] = static_cast<double>(s.upperBound());
    state.counters["nets"] = static_cast<double>(nets);
}
BENCHMARK(BM_Connect100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
