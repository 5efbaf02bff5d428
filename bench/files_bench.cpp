// Writing and reading a schematic of 1,000,000 elements, in memory and
// through a file, with the throughput in MB/s.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "files/files.h"

using namespace skorvin;

namespace {

constexpr int kElements = 1000000;

Editor bigSchematic() {
    Editor editor;
    const ElementKind kinds[] = {ElementKind::Line,   ElementKind::Bus,      ElementKind::Dashed, ElementKind::Arc,
                                 ElementKind::Circle, ElementKind::Junction, ElementKind::Text,   ElementKind::Part};
    for (int i = 0; i < kElements; ++i) {
        Element& e = editor.schematic.append();
        e.kind = kinds[i % 8];
        e.x1 = (i * 16) % 1920;
        e.y1 = (i * 32) % 1200;
        e.x2 = e.x1 + 160;
        e.y2 = e.y1 - 48;
        if (e.kind == ElementKind::Arc) {
            e.angle1 = 1.5707964f;
            e.angle2 = 3.1415927f * static_cast<float>(i % 7) / 7.0f;
            e.param = 16;
        }
        if (e.kind == ElementKind::Text) e.text = "R" + std::to_string(i) + " 10k \"5%\"";
        if (e.kind == ElementKind::Part) {
            e.param = 1 + i % 8;
            e.text = "RES";
        }
    }
    return editor;
}

const Editor& sample() {
    static const Editor editor = bigSchematic();
    return editor;
}

std::string tempName() {
    return "/tmp/skorvin-files-bench-" + std::to_string(::getpid()) + ".sks";
}

void setRate(benchmark::State& state, std::size_t bytes) {
    state.counters["MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_EncodeSchematic(benchmark::State& state) {
    const Editor& editor = sample();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = encodeSchematic(editor);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state, bytes);
}

void BM_DecodeSchematic(benchmark::State& state) {
    const std::string file = encodeSchematic(sample());
    for (auto _ : state) {
        Editor editor;
        benchmark::DoNotOptimize(decodeSchematic(file, editor));
    }
    setRate(state, file.size());
}

void BM_WriteSchematicFile(benchmark::State& state) {
    Editor editor = sample();
    editor.schematicFile = tempName();
    const std::size_t bytes = encodeSchematic(editor).size();
    for (auto _ : state)
        if (!writeSchematic(editor)) state.SkipWithError("write failed");
    std::remove(editor.schematicFile.c_str());
    setRate(state, bytes);
}

void BM_ReadSchematicFile(benchmark::State& state) {
    Editor source = sample();
    source.schematicFile = tempName();
    if (!writeSchematic(source)) state.SkipWithError("write failed");
    const std::size_t bytes = encodeSchematic(source).size();
    for (auto _ : state) {
        Editor editor;
        editor.schematicFile = source.schematicFile;
        if (readSchematic(editor) != kElements) state.SkipWithError("read failed");
    }
    std::remove(source.schematicFile.c_str());
    setRate(state, bytes);
}

}  // namespace

BENCHMARK(BM_EncodeSchematic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSchematic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSchematicFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSchematicFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
