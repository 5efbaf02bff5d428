// Undo and redo on a 100,000-element schematic: the time of one undo and
// one redo of changes of every size (one placement, a move of 1,000
// elements, a kill of 1,000, a move of everything), each beside the frame
// of 16 ms; what watching a command costs (the copy a change is told from,
// and the comparison when it is committed); and the memory the history
// holds after 1,000 changes, and at its bound.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/frame.h"
#include "model/history.h"
#include "model/selection.h"
#include "model/stretch.h"

namespace {

using namespace skorvin;
using Clock = std::chrono::steady_clock;

constexpr int kElements = 100000;

// Lines, junctions, texts and placed parts over a large worksheet, the same
// every run.
void buildSchematic(Editor& e) {
    std::mt19937 rng(1234);
    auto grid = [&](int hi) { return static_cast<int32_t>(rng() % static_cast<unsigned>(hi / 16)) * 16; };
    e.worksheetWidth = 16000;
    e.worksheetHeight = 16000;
    buildWorksheetFrame(e);
    const char* words[] = {"R1", "C12", "VCC", "a longer label of a net"};
    while (e.schematic.upperBound() < kElements) {
        const int32_t x = grid(16000), y = grid(16000);
        switch (e.schematic.upperBound() % 8) {
            case 0: e.schematic.append({ElementKind::Junction, x, y, 0, 0, 0, 0, 0, ""}); break;
            case 1: e.schematic.append({ElementKind::Text, x, y, x + 21, y + 13, 0, 0, 0, words[rng() % 4]}); break;
            case 2: e.schematic.append({ElementKind::Part, x, y, x + 48, y + 16, 0, 0, 1, "R1"}); break;
            default: e.schematic.append({ElementKind::Line, x, y, x + 64, y, 0, 0, 0, ""}); break;
        }
    }
}

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every `step`-th element from the first editable one on, `count` of them.
Selection spread(int count, int step) {
    Selection s;
    for (int i = 0; i < count; ++i) s.add(kWorksheetFrameElements + 1 + i * step);
    return s;
}

struct Figures {
    double watch = 0, undo = 0, redo = 0;
};

// One change made `runs` times over: watched as a command is (the copy at
// its start, the comparison at its commit), then undone and redone.
Figures measure(Editor& e, const std::function<void(Editor&)>& change, int runs = 9) {
    std::vector<double> watch, undo, redo;
    for (int r = 0; r < runs; ++r) {
        SchematicHistory history;
        auto t = Clock::now();
        ChangeRecorder<SchematicDocument> recorder(e);
        change(e);
        history.record(recorder.take(e, "the change"));
        watch.push_back(msSince(t));
        t = Clock::now();
        history.undo(e);
        undo.push_back(msSince(t));
        t = Clock::now();
        history.redo(e);
        redo.push_back(msSince(t));
        history.undo(e);  // the schematic as it was, for the next run
    }
    return {median(watch), median(undo), median(redo)};
}

void report(const char* what, const Figures& f) {
    std::printf("%-34s undo %8.3f ms  redo %8.3f ms  (frame 16 ms)  watching the command %7.2f ms\n", what, f.undo,
                f.redo, f.watch);
}

}  // namespace

int main() {
    Editor e;
    buildSchematic(e);
    std::printf("schematic of %d elements\n", e.schematic.upperBound());

    report("one placed part", measure(e, [](Editor& ed) {
               ed.schematic.append({ElementKind::Part, 320, 320, 368, 336, 0, 0, 1, "R1"});
           }));
    report("a polyline of 3 segments", measure(e, [](Editor& ed) {
               for (int i = 0; i < 3; ++i) ed.schematic.append({ElementKind::Line, 0, i * 16, 16, i * 16, 0, 0, 0, ""});
           }));
    const Selection thousand = spread(1000, 97);
    report("a move of 1,000 elements", measure(e, [&](Editor& ed) { moveSelection(ed.schematic, thousand, 16, 32); }));
    report("a kill of 1,000 elements", measure(e, [&](Editor& ed) { killSelection(ed.schematic, thousand); }));
    report("a copy of 1,000 elements", measure(e, [&](Editor& ed) { appendCopies(ed.schematic, thousand, 16, 0); }));
    const Selection all = spread(kElements - kWorksheetFrameElements, 1);
    report("a move of every element", measure(e, [&](Editor& ed) { moveSelection(ed.schematic, all, 16, 0); }, 5));
    report("the worksheet size", measure(e, [](Editor& ed) {
               ed.worksheetWidth = 992;
               buildWorksheetFrame(ed);
           }));

    // The memory of a working session: 1,000 changes of the sizes above
    // but the move of everything, mixed.
    {
        SchematicHistory history;
        const std::vector<std::function<void(Editor&)>> changes = {
            [](Editor& ed) { ed.schematic.append({ElementKind::Part, 320, 320, 368, 336, 0, 0, 1, "R1"}); },
            [](Editor& ed) { ed.schematic.append({ElementKind::Line, 0, 0, 16, 0, 0, 0, 0, ""}); },
            [](Editor& ed) { moveSelection(ed.schematic, spread(20, 3001), 16, 0); },
            [](Editor& ed) { ed.schematic.append({ElementKind::Text, 0, 0, 21, 13, 0, 0, 0, "label"}); },
        };
        Editor copy = e;
        const auto t = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            ChangeRecorder<SchematicDocument> recorder(copy);
            changes[static_cast<size_t>(i) % changes.size()](copy);
            history.record(recorder.take(copy, "change"));
        }
        std::printf("1,000 changes of a session:       history holds %zu changes, %.2f MiB (%.1f s to make them)\n",
                    history.undoable(), static_cast<double>(history.bytes()) / (1 << 20), msSince(t) / 1000);
    }
    // At its bound: moves of every element until the oldest go.
    {
        SchematicHistory history;
        Editor copy = e;
        for (int i = 0; i < 16; ++i) {
            ChangeRecorder<SchematicDocument> recorder(copy);
            moveSelection(copy.schematic, all, 16, 0);
            history.record(recorder.take(copy, "move"));
        }
        std::printf("16 moves of every element:        history holds %zu changes, %.1f MiB (bound %zu MiB)\n",
                    history.undoable(), static_cast<double>(history.bytes()) / (1 << 20), HistoryLimits{}.bytes >> 20);
    }
    return 0;
}
