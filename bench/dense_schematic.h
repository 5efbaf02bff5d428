#pragma once
// The schematics the benchmarks draw: a dense one as a real worksheet is
// dense, and huge ones of random long lines, circles, arcs and texts, all the
// same every run; and the parts and wires that the dense schematics of the
// other benchmarks are made of.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "model/editor.h"
#include "support/elements.h"

namespace skorvin::bench {

using skorvin::testing::element;

// The words of the texts on the dense schematics.
inline const char* const kDenseWords[8] = {"VCC", "GND", "R12 4k7", "C3 100n", "OUT", "IN+", "U1A LM358", "Q2"};

// The ten library parts the dense schematics place, P0..P9: 64 x 32, a
// dozen elements each (lines, an arc, a circle, a junction, a text, a
// dashed line and a bus). With `fills`, each also holds a small triangle
// filled inside (as a transistor's arrow is), before its last elements.
inline void appendDenseParts(Library& library, bool fills = false) {
    for (int p = 0; p < 10; ++p) {
        LibraryPart part;
        part.handle = "P" + std::to_string(p);
        part.width = 64;
        part.height = 32;
        part.elements.append(element("l", 0, 16, 16, 16));
        part.elements.append(element("l", 48, 16, 64, 16));
        part.elements.append(element("l", 16, 8, 48, 8));
        part.elements.append(element("l", 16, 24, 48, 24));
        part.elements.append(element("l", 16, 8, 16, 24));
        part.elements.append(element("l", 48, 8, 48, 24));
        part.elements.append(element("a", 32, 16, 0, 0, 6, 0.0f, 3.1415927f));
        part.elements.append(element("c", 8, 16, 0, 0, 3));
        if (fills) {
            part.elements.append(element("l", 18, 10, 26, 10));
            part.elements.append(element("l", 26, 10, 22, 16));
            part.elements.append(element("l", 22, 16, 18, 10));
            part.elements.append(element("f", 22, 12));
        }
        part.elements.append(element("j", 0, 16));
        part.elements.append(element("t", 20, 0, 0, 0, 0, 0, 0, "R" + std::to_string(p)));
        part.elements.append(element("d", 16, 30, 48, 30));
        part.elements.append(element("b", 56, 4, 56, 28));
        library.append(part);
    }
}

// 2,000 short lines, horizontal and vertical in turn, and 200 buses, at
// grid points of the default 1920 x 1200 worksheet drawn from `rng`.
inline void appendDenseWires(List<Element>& schematic, std::mt19937& rng) {
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    auto grid = [&](int hi) { return uni(0, hi / 16) * 16; };
    for (int i = 0; i < 2000; ++i) {
        const int x = grid(1900), y = grid(1180);
        if (i % 2) schematic.append(element("l", x, y, std::min(1904, x + grid(160)), y));
        else schematic.append(element("l", x, y, x, std::min(1184, y + grid(160))));
    }
    for (int i = 0; i < 200; ++i) {
        const int x = grid(1900), y = grid(1180);
        schematic.append(element("b", x, y, std::min(1904, x + grid(320)), y));
    }
}

// About 2,000 lines, 200 buses, 500 junctions, 300 texts and 200 placed
// parts (of 10 library parts of a dozen elements each) on the default
// 1920 x 1200 worksheet; with `fills`, parts that hold a fill.
inline Editor denseSchematic(bool fills = false) {
    Editor ed;
    std::mt19937 rng(12345);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    auto grid = [&](int hi) { return uni(0, hi / 16) * 16; };
    appendDenseParts(ed.library, fills);
    ed.schematic.reserve(3200);
    appendDenseWires(ed.schematic, rng);
    for (int i = 0; i < 500; ++i) ed.schematic.append(element("j", grid(1900), grid(1180)));
    for (int i = 0; i < 300; ++i)
        ed.schematic.append(element(i % 4 ? "t" : "tl", grid(1800), grid(1160), 0, 0, 0, 0, 0, kDenseWords[i % 8]));
    for (int i = 0; i < 200; ++i) {
        Element e = element("p", grid(1840), grid(1160), 0, 0, uni(1, 8));
        e.text = "p" + std::to_string(i % 10);
        ed.schematic.append(e);
    }
    return ed;
}

// `count` elements on the default worksheet: a third long lines between
// two random points (solid, dashed and buses), a third circles of radius 1
// to 400, a third small and large texts; no library.
inline Editor randomLongSchematic(int count) {
    Editor ed;
    std::mt19937 rng(4242);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    ed.schematic.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int x = uni(0, 1919), y = uni(0, 1199);
        switch (i % 3) {
            case 0: {
                const char* kind = i % 7 == 0 ? "b" : i % 5 == 0 ? "d" : "l";
                ed.schematic.append(element(kind, x, y, uni(0, 1919), uni(0, 1199)));
                break;
            }
            case 1:
                ed.schematic.append(element("c", x, y, 0, 0, uni(1, 400)));
                break;
            default:
                ed.schematic.append(element(i % 4 ? "t" : "tl", x, y, 0, 0, 0, 0, 0, kDenseWords[i % 8]));
                break;
        }
    }
    return ed;
}

// The stress schematic of the export: `count` elements on the default
// worksheet, drawn from one fixed seed. Of every six: a solid line, a bus
// and a dashed line between two random points, a circle of radius 1 to 400,
// an arc of such a radius between two random angles, and a small or large
// text. No library. With `only` from 0 to 5, every element is of that one
// of the six (0 line, 1 bus, 2 dashed line, 3 circle, 4 arc, 5 text).
inline Editor stressSchematic(int count, int only = -1) {
    Editor ed;
    std::mt19937 rng(20261225);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    auto angle = [&] { return static_cast<float>(uni(0, 62831)) / 10000.0f; };
    const char* words[] = {"VCC", "GND", "R12 4k7", "C3 100n", "OUT", "IN+", "U1A LM358", "Q2"};
    ed.schematic.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int x = uni(0, 1919), y = uni(0, 1199);
        switch (only >= 0 && only < 6 ? only : i % 6) {
            case 0: ed.schematic.append(element("l", x, y, uni(0, 1919), uni(0, 1199))); break;
            case 1: ed.schematic.append(element("b", x, y, uni(0, 1919), uni(0, 1199))); break;
            case 2: ed.schematic.append(element("d", x, y, uni(0, 1919), uni(0, 1199))); break;
            case 3: ed.schematic.append(element("c", x, y, 0, 0, uni(1, 400))); break;
            case 4: {
                const float a1 = angle(), a2 = angle();
                ed.schematic.append(element("a", x, y, 0, 0, uni(1, 400), a1, a2));
                break;
            }
            default:
                ed.schematic.append(element(i % 4 ? "t" : "tl", x, y, 0, 0, 0, 0, 0, words[i % 8]));
                break;
        }
    }
    return ed;
}

}  // namespace skorvin::bench
