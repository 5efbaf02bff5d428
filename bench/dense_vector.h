#pragma once
// The dense schematic of the vector benchmarks, the same every run.
#include <random>
#include <string>

#include "model/editor.h"
#include "support/elements.h"

namespace skorvin::bench {

// About 3,000 lines and buses, 300 arcs and circles, 400 junctions, 300
// texts, 200 placed parts and 20 fills on the default worksheet, the same
// every run.
inline Editor denseVectorSchematic() {
    using testing::element;
    Editor ed;
    std::mt19937 rng(4242);
    auto grid = [&](int hi) { return static_cast<int>(rng() % static_cast<unsigned>(hi / 16)) * 16; };
    LibraryPart part = testing::resistorPart();
    part.elements.append(element("a", 24, 8, 0, 0, 6, 0.0f, 3.1415927f));
    part.elements.append(element("t", 12, 2, 0, 0, 0, 0, 0, "R"));
    ed.library.clear();
    ed.library.append(part);
    for (int i = 0; i < 3000; ++i) {
        const int x = grid(1920), y = grid(1200);
        const bool across = rng() % 2;
        ed.schematic.append(element(i % 10 == 0 ? "b" : (i % 7 == 0 ? "d" : "l"), x, y, across ? grid(1920) : x,
                                    across ? y : grid(1200)));
    }
    for (int i = 0; i < 300; ++i)
        ed.schematic.append(element(i % 2 ? "a" : "c", grid(1920), grid(1200), 0, 0, 8 + grid(64), 0.5f, 2.5f));
    for (int i = 0; i < 400; ++i) ed.schematic.append(element("j", grid(1920), grid(1200)));
    for (int i = 0; i < 300; ++i)
        ed.schematic.append(element(i % 3 ? "t" : "tl", grid(1920), grid(1200), 0, 0, 0, 0, 0, "Q" + std::to_string(i)));
    for (int i = 0; i < 200; ++i)
        ed.schematic.append(element("p", grid(1920), grid(1200), 0, 0, 1 + static_cast<int>(rng() % 8), 0, 0, "R"));
    for (int i = 0; i < 20; ++i) {
        const int x = grid(1900) + 8, y = grid(1180) + 8;
        ed.schematic.append(element("c", x, y, 0, 0, 6));
        ed.schematic.append(element("f", x, y));
    }
    return ed;
}

// 3,000 short strokes and 200 texts that enclose nothing much, and a fill
// in the middle that floods almost the whole default worksheet around them.
inline Editor floodedVectorSchematic() {
    using testing::element;
    Editor ed;
    std::mt19937 rng(77);
    auto at = [&](int hi) { return static_cast<int>(rng() % static_cast<unsigned>(hi)); };
    ed.library.clear();
    for (int i = 0; i < 3000; ++i) {
        const int x = at(1920), y = at(1200);
        ed.schematic.append(element(i % 10 == 0 ? "b" : "l", x, y, x + at(60) - 30, y + at(60) - 30));
    }
    for (int i = 0; i < 200; ++i)
        ed.schematic.append(element("t", at(1900), at(1180), 0, 0, 0, 0, 0, "R" + std::to_string(i)));
    ed.schematic.append(element("f", 960, 600));
    return ed;
}

}  // namespace skorvin::bench
