// Writing and reading a schematic of 1,000,000 elements, in memory and
// through a file, with the throughput in MB/s; then reading beside its floor,
// a minimal reader of the same records, and the memory an element takes.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "model/history.h"

using namespace skorvin;

namespace {

constexpr int kElements = 1000000;

// Kinds repeat every eight elements, 125,000 of each. Coordinates come from the index alone, so
// each run encodes the same records: element 6, a text, runs from (96, 192) to (256, 144). Where
// y1 is below 48, y2 turns negative, as in element 0 with -48, so signs are read too.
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
            // Seven does not divide the cycle of eight, so the arcs meet all seven fractions:
            // element 3 gets 3/7 of pi, about 1.346, element 11 gets 4/7. Most of these are long
            // decimals, which cost more to write and parse than whole numbers.
            e.angle2 = 3.1415927f * static_cast<float>(i % 7) / 7.0f;
            e.param = 16;
        }
        // The quotes inside the text make the encoder and the readers take the path for escaped
        // characters; element 6 holds R6 10k "5%", 11 bytes.
        if (e.kind == ElementKind::Text) e.text = "R" + std::to_string(i) + " 10k \"5%\"";
        if (e.kind == ElementKind::Part) {
            e.param = 1 + i % 8;
            e.text = "RES";
        }
    }
    return editor;
}

// Built on the first call and shared by the benchmarks and the summary. It is const, so whoever
// needs a file name set in it works on a copy.
const Editor& sample() {
    static const Editor editor = bigSchematic();
    return editor;
}

// The process id keeps two simultaneous runs apart. Within one process the name is the same on
// each call, so each user removes the file when done.
std::string tempName() {
    return "/tmp/skorvin-files-bench-" + std::to_string(::getpid()) + ".sks";
}

// Takes the bytes of one iteration: the library multiplies the first counter by the iterations and
// divides by the time, so 40 MB in 0.02 s shows as 2000 MB/s. The second counter is the plain
// size.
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
        // A new editor each round keeps elements from piling up. Its construction and destruction
        // count in this time, unlike in printSummary.
        Editor editor;
        benchmark::DoNotOptimize(decodeSchematic(file, editor));
    }
    setRate(state, file.size());
}

void BM_WriteSchematicFile(benchmark::State& state) {
    Editor editor = sample();
    editor.schematicFile = tempName();
    // The size comes from a separate encoding before the loop, so measuring it adds nothing to the
    // timed writes.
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
        // The count returned must match what was written, so a reading that stops early is
        // reported as an error and not as a fast time.
        if (readSchematic(editor) != kElements) state.SkipWithError("read failed");
    }
    std::remove(source.schematicFile.c_str());
    setRate(state, bytes);
}

// The floor: a minimal reader of the records this program writes, a plain
// loop over the bytes that fills a plain array. It knows the one layout the
// writer gives (quoted strings, numbers, commas, CR LF) and checks nothing;
// texts go to one shared buffer, their quotes decoded as the editor does.
struct FloorElement {
    // Unused bytes are 0; a kind of two letters fills both and leaves no terminator.
    char kind[2];
    int32_t x1, y1, x2, y2;
    float angle1, angle2;
    int32_t param;
    // An offset into the shared text buffer, not a pointer, since that buffer may move as it
    // grows.
    uint32_t textAt, textSize;
};
struct FloorSchematic {
    int32_t width = 0, height = 0;
    std::vector<FloorElement> elements;
    std::string texts;
};

// A cursor over bytes it does not own. Each call takes one field with the separator after it, so
// calls must follow the order of the fields in the file.
class FloorReader {
public:
    explicit FloorReader(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    // from_chars stops at the first byte that is not part of the number: on "96,192" it gives 96
    // and leaves the cursor on the comma, which separator() then skips.
    template <class T>
    T number() {
        T v{};
        p_ = std::from_chars(p_, end_, v).ptr;
        separator();
        return v;
    }
    // The bytes between the quotes.
    std::string_view quoted() {
        // The cursor stands on the opening quote. The next quote must be the closing one, which
        // holds because quotes within a text are stored as byte 5. An empty text gives a view of
        // size 0.
        const char* start = p_ + 1;
        const char* close = static_cast<const char*>(std::memchr(start, '"', static_cast<size_t>(end_ - start)));
        p_ = close + 1;
        separator();
        return {start, static_cast<size_t>(close - start)};
    }

private:
    // A comma is one byte; anything else is taken for the two bytes of CR LF.
    void separator() { p_ += *p_ == ',' ? 1 : 2; }
    const char* p_;
    const char* end_;
};

// The header is width, height and element count, then come nine fields for each element. The count
// lets the array be sized once, before the loop takes references into it.
void floorRead(std::string_view bytes, FloorSchematic& s) {
    FloorReader r(bytes);
    s.width = r.number<int32_t>();
    s.height = r.number<int32_t>();
    const int32_t n = r.number<int32_t>();
    s.elements.resize(static_cast<size_t>(n));
    for (FloorElement& e : s.elements) {
        const std::string_view kind = r.quoted();
        e.kind[0] = kind.empty() ? 0 : kind[0];
        e.kind[1] = kind.size() < 2 ? 0 : kind[1];
        e.x1 = r.number<int32_t>();
        e.y1 = r.number<int32_t>();
        e.x2 = r.number<int32_t>();
        e.y2 = r.number<int32_t>();
        e.angle1 = r.number<float>();
        e.angle2 = r.number<float>();
        e.param = r.number<int32_t>();
        const std::string_view text = r.quoted();
        // Taken before the text is appended, so it marks where this text starts. In the sample,
        // element 6 gets offset 0 and size 11, and element 7, "RES", gets offset 11 and size 3.
        e.textAt = static_cast<uint32_t>(s.texts.size());
        e.textSize = static_cast<uint32_t>(text.size());
        // One byte in gives one byte out, so the size taken from the encoded text also fits the
        // decoded one.
        for (char c : text) s.texts += c == 5 ? '"' : c;
    }
}

// The floor of reading the file: its bytes read whole, then floorRead.
bool floorReadFile(const std::string& path, FloorSchematic& s) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    ::fstat(fd, &st);
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    std::size_t have = 0;
    // A read may return less than asked, so it goes on from what it has until the buffer is full,
    // the file ends or a read fails.
    for (ssize_t got; have < bytes.size() && (got = ::read(fd, bytes.data() + have, bytes.size() - have)) > 0;)
        have += static_cast<size_t>(got);
    ::close(fd);
    // The texts are copied into s, so nothing in it refers to the local buffer once this returns.
    floorRead(bytes, s);
    return true;
}

void BM_DecodeFloor(benchmark::State& state) {
    const std::string file = encodeSchematic(sample());
    for (auto _ : state) {
        FloorSchematic s;
        floorRead(file, s);
        benchmark::DoNotOptimize(s.elements.data());
    }
    setRate(state, file.size());
}

using Clock = std::chrono::steady_clock;

// Takes a copy because it sorts. The list must not be empty; with 9 values the result is the fifth
// smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs `ours` and `floor` in turn, `runs` times each; the medians of their
// times in milliseconds. Each prepares what it reads into outside the timing
// and drops it after, so both time the reading alone.
template <class Ours, class Floor>
std::pair<double, double> inTurn(int runs, Ours ours, Floor floor) {
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        // Alternating the two spreads a slow spell of the machine over both. The floor runs first,
        // yet the result holds ours first.
        b.push_back(floor());
        a.push_back(ours());
    }
    return {median(a), median(b)};
}

// Only the body of fn is timed; what the caller declared before the call is destroyed after the
// clock has been read.
template <class Fn>
double timed(Fn fn) {
    const auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void printSummary() {
    constexpr int kRuns = 9;
    const Editor& source = sample();
    const std::string file = encodeSchematic(source);
    const auto decode = inTurn(
        kRuns,
        [&] {
            Editor editor;
            return timed([&] { decodeSchematic(file, editor); });
        },
        [&] {
            FloorSchematic s;
            return timed([&] { floorRead(file, s); });
        });
    Editor written = source;
    written.schematicFile = tempName();
    const bool ok = writeSchematic(written);
    const auto read = inTurn(
        kRuns,
        [&] {
            Editor editor;
            editor.schematicFile = written.schematicFile;
            return timed([&] { readSchematic(editor); });
        },
        [&] {
            FloorSchematic s;
            return timed([&] { floorReadFile(written.schematicFile, s); });
        });
    std::remove(written.schematicFile.c_str());
    std::size_t held = 0;
    for (const Element& e : source.schematic) held += heldBytes(e);
    std::printf("\nreading %d elements (%.1f MB), median of %d runs in turn with the floor (a minimal reader):\n",
                kElements, static_cast<double>(file.size()) / 1e6, kRuns);
    std::printf("  from memory  %7.1f ms   floor %7.1f ms   ratio %.2f (goal <= 1.5)\n", decode.first, decode.second,
                decode.first / decode.second);
    // If the file could not be written, the file timings mean nothing and their line is left out.
    if (ok)
        std::printf("  from a file  %7.1f ms   floor %7.1f ms   ratio %.2f\n", read.first, read.second,
                    read.first / read.second);
    std::printf("an element: %zu bytes (goal <= 48), %.1f bytes with its texts on average here\n", sizeof(Element),
                static_cast<double>(held) / kElements);
}

}  // namespace

BENCHMARK(BM_EncodeSchematic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSchematic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeFloor)->Unit(benchmark::kMillisecond);
// Benchmarks run one after another in this order, so the two that use the temporary file can share
// its name.
BENCHMARK(BM_WriteSchematicFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSchematicFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever remains is an unknown argument.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Does its own timing outside the library, so a benchmark filter on the command line does not
    // skip it.
    printSummary();
    return 0;
}
