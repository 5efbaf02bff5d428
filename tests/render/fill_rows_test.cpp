// The export drawn by rows against the same schematic drawn in plain index
// order, pixel for pixel and byte for byte, on schematics whose placed parts
// hold fills: a fill closed by its part's own lines, one that leaks out of
// its part, seeds on ink of other elements, overlapping parts, parts cut by
// the image's edges, and every orientation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "canvas/canvas.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/render.h"
#include "render/by_rows_check.h"
#include "render/test_util.h"
#include "storage/atomic_file.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using skorvin::testing::element;

// A triangle with its inside filled, a lead before it and one after the
// fill from a corner (so the fill's neighbours come on both sides of it).
LibraryPart arrowPart() {
    LibraryPart p;
    p.handle = "ARROW";
    p.width = 16;
    p.height = 12;
    p.elements.append(element("l", 0, 6, 2, 6));
    p.elements.append(element("l", 2, 2, 12, 2));
    p.elements.append(element("l", 12, 2, 7, 10));
    p.elements.append(element("l", 7, 10, 2, 2));
    p.elements.append(element("f", 7, 5));
    p.elements.append(element("l", 12, 2, 15, 11));
    return p;
}

// Two sides of a box and a fill between them: the fill runs out of the part.
LibraryPart openPart() {
    LibraryPart p;
    p.handle = "OPEN";
    p.width = 12;
    p.height = 10;
    p.elements.append(element("l", 2, 2, 10, 2));
    p.elements.append(element("l", 10, 2, 10, 8));
    p.elements.append(element("f", 6, 5));
    return p;
}

// A fill whose seed is on the part's own line, and a circle after it.
LibraryPart dotPart() {
    LibraryPart p;
    p.handle = "DOT";
    p.width = 10;
    p.height = 10;
    p.elements.append(element("l", 0, 4, 8, 4));
    p.elements.append(element("f", 4, 4));
    p.elements.append(element("c", 5, 5, 0, 0, 3));
    return p;
}

// A circle filled inside, then a second fill in the same part (which
// floods around the first's ink).
LibraryPart ringPart() {
    LibraryPart p;
    p.handle = "RING";
    p.width = 10;
    p.height = 10;
    p.elements.append(element("c", 5, 5, 0, 0, 3));
    p.elements.append(element("f", 5, 5));
    p.elements.append(element("c", 5, 5, 0, 0, 5));
    p.elements.append(element("f", 5, 1));
    return p;
}

// A circle filled inside.
LibraryPart discPart() {
    LibraryPart p;
    p.handle = "DISC";
    p.width = 8;
    p.height = 8;
    p.elements.append(element("c", 4, 4, 0, 0, 3));
    p.elements.append(element("f", 4, 4));
    return p;
}

// A large closed box with a fill inside and a long lead before it: the
// fill's flood is larger than a small window around its seed.
LibraryPart boxPart() {
    LibraryPart p;
    p.handle = "BOX";
    p.width = 40;
    p.height = 24;
    p.elements.append(element("l", 0, 12, 40, 12));
    p.elements.append(element("l", 4, 2, 36, 2));
    p.elements.append(element("l", 36, 2, 36, 22));
    p.elements.append(element("l", 36, 22, 4, 22));
    p.elements.append(element("l", 4, 22, 4, 2));
    p.elements.append(element("f", 20, 6));
    p.elements.append(element("c", 20, 17, 0, 0, 3));
    return p;
}

Element placed(const char* handle, int x, int y, int orientation) {
    Element e = element("p", x, y, 0, 0, orientation);
    e.text = handle;
    return e;
}

struct Case {
    const char* name;
    std::function<void(Editor&)> build;
};

const Case kCases[] = {
    {"a closed fill in every orientation, with wires before and after",
     [](Editor& ed) {
         ed.schematic.append(element("l", 0, 8, 60, 8));
         for (int o = 1; o <= 8; ++o) ed.schematic.append(placed("arrow", 2 + (o - 1) % 4 * 14, o <= 4 ? 4 : 22, o));
         ed.schematic.append(element("l", 0, 30, 60, 26));
         ed.schematic.append(element("b", 30, 0, 30, 40));
     }},
    {"a fill that leaks out of its part floods the sheet around the ink before it",
     [](Editor& ed) {
         ed.schematic.append(element("l", 0, 20, 60, 20));
         ed.schematic.append(placed("arrow", 30, 24, 3));
         ed.schematic.append(placed("open", 10, 4, 1));
         ed.schematic.append(placed("arrow", 40, 4, 1));
         ed.schematic.append(element("c", 20, 30, 0, 0, 6));
     }},
    {"a seed on the ink of an element drawn before the part",
     [](Editor& ed) {
         ed.schematic.append(element("l", 0, 9, 60, 9));  // through the seed of the first arrow
         ed.schematic.append(placed("arrow", 2, 4, 1));
         ed.schematic.append(element("c", 33, 9, 0, 0, 2));
         ed.schematic.append(placed("arrow", 26, 4, 1));
     }},
    {"a line drawn after the part across its fill",
     [](Editor& ed) {
         ed.schematic.append(placed("arrow", 10, 10, 1));
         ed.schematic.append(element("l", 10, 16, 30, 14));
         ed.schematic.append(placed("arrow", 30, 10, 6));
         ed.schematic.append(element("j", 37, 15));
     }},
    {"overlapping parts, in both orders",
     [](Editor& ed) {
         ed.schematic.append(placed("arrow", 10, 10, 1));
         ed.schematic.append(placed("arrow", 13, 12, 2));
         ed.schematic.append(placed("arrow", 11, 11, 5));
         ed.schematic.append(placed("dot", 14, 13, 1));
         ed.schematic.append(placed("arrow", 34, 20, 7));
         ed.schematic.append(placed("arrow", 31, 18, 8));
     }},
    {"a large closed box, whose flood outgrows the first windows, in every orientation",
     [](Editor& ed) {
         for (int o = 1; o <= 8; ++o) ed.schematic.append(placed("box", -6 + (o - 1) % 3 * 26, (o - 1) / 3 * 14 - 4, o));
         ed.schematic.append(element("l", 0, 4, 60, 36));
     }},
    {"parts cut by each edge of the image",
     [](Editor& ed) {
         for (int o = 1; o <= 8; ++o) {
             ed.schematic.append(placed("arrow", -8, 2 + 4 * o, o));
             ed.schematic.append(placed("arrow", 52, 2 + 4 * o, o));
             ed.schematic.append(placed("arrow", 6 * o, -7, o));
             ed.schematic.append(placed("arrow", 6 * o, 34, o));
         }
         ed.schematic.append(placed("arrow", -14, -10, 1));  // only its last line shows
     }},
    {"seeds on the part's own ink and outside the image",
     [](Editor& ed) {
         ed.schematic.append(placed("dot", 5, 5, 1));
         ed.schematic.append(placed("dot", 30, 20, 4));
         ed.schematic.append(placed("ring", 40, 5, 1));
         ed.schematic.append(placed("dot", -5, 10, 1));
         ed.schematic.append(placed("dot", 55, 30, 1));
     }},
    {"a fill on the sheet before parts with fills",
     [](Editor& ed) {
         ed.schematic.append(element("l", 0, 20, 60, 20));
         ed.schematic.append(placed("arrow", 5, 4, 1));
         ed.schematic.append(element("f", 30, 10));
         ed.schematic.append(placed("arrow", 30, 24, 2));
     }},
    {"many parts with fills among lines, circles and texts",
     [](Editor& ed) {
         std::mt19937 rng(77);
         auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
         for (int i = 0; i < 600; ++i) {
             const int x = uni(-10, 62), y = uni(-10, 42);
             switch (i % 6) {
                 case 0: ed.schematic.append(element("l", x, y, x + uni(-12, 12), y + uni(-12, 12))); break;
                 case 1: ed.schematic.append(element(i % 4 == 1 ? "b" : "d", x, y, x + uni(-12, 12), y)); break;
                 case 2: ed.schematic.append(element("c", x, y, 0, 0, uni(1, 6))); break;
                 case 3: ed.schematic.append(element("t", x, y, 0, 0, 0, 0, 0, "Ab")); break;
                 default: ed.schematic.append(placed(i % 5 ? "arrow" : i % 3 ? "disc" : "dot", x, y, uni(1, 8)));
             }
         }
     }},
};

class FillRows : public ::testing::TestWithParam<int> {};

TEST_P(FillRows, DrawByRowsAsInIndexOrder) {
    const Case& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    const FontTable fonts = test::makeFontTable();
    Editor ed;
    ed.worksheetWidth = 60;
    ed.worksheetHeight = 40;
    ed.library.append(arrowPart());
    ed.library.append(openPart());
    ed.library.append(dotPart());
    ed.library.append(ringPart());
    ed.library.append(discPart());
    ed.library.append(boxPart());
    c.build(ed);
    test::expectByRowsAsInOrder(ed, fonts, "fillrows_" + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FillRows, ::testing::Range(0, static_cast<int>(std::size(kCases))));

}  // namespace
}  // namespace skorvin

namespace skorvin {
namespace {

// Thousands of parts with fills crossed by thousands of lines over the whole
// sheet: too many meetings to group, so what is left is drawn in index
// order, with the same pixels.
TEST(FillRowsMany, FillsAmongLinesAcrossTheSheetDrawAsInIndexOrder) {
    Editor ed;
    ed.worksheetWidth = 4000;
    ed.worksheetHeight = 4000;
    ed.library.append(arrowPart());
    std::mt19937 rng(5);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    for (int i = 0; i < 5000; ++i) {
        if (i % 5 < 2) ed.schematic.append(placed("arrow", uni(0, 3990), uni(0, 3990), uni(1, 8)));
        else ed.schematic.append(element("l", uni(0, 100), uni(0, 100), uni(3900, 3999), uni(3900, 3999)));
    }
    RenderEnv env;
    ImagePtr inOrder = renderExportImage(ed, ExportMode::Low, env);
    ASSERT_TRUE(inOrder);
    ImagePtr byRows = createImage(4000, 4000);
    RowGate gate;
    drawSchematicByRows(Scene{ed.schematic, ed.library, RenderView{1, 1.0f, 0, 0}}, env, *byRows, gate);
    EXPECT_EQ(test::differences(*byRows, *inOrder), 0);
}

}  // namespace
}  // namespace skorvin
