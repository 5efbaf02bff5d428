// The starter data that ships: the parts library data/skorvinlib.skl and the
// demo data/testcircuit.sks. They are what the generator in tools/starter
// writes, every part is already in the shape that leaving library edit mode
// gives it, handles are unique, every part draws inside its box in every
// orientation, and the demo reads back as written and uses only parts that
// exist, with every lead on a wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "connectivity/connectivity.h"
#include "files/files.h"
#include "model/frame.h"
#include "model/part_rules.h"
#include "model/placement.h"
#include "render/export.h"
#include "render/fonts.h"
#include "render/render.h"
#include "starter/starter.h"
#include "support/files.h"
#include "support/png_read.h"

namespace skorvin {
namespace {

using testing::readFile;

const std::filesystem::path kData = SKORVIN_DATA_DIR;

const Library& committedLibrary() {
    static const Library library = decodeLibrary(readFile(kData / "skorvinlib.skl"));
    return library;
}

// --- part normalisation, as leaving library edit mode does it ----------------

LibraryPart normalised(LibraryPart part) {
    normalizePart(part);
    return part;
}

TEST(StarterNormalisation, FollowsTheRuleOnItsOwnExamples) {
    LibraryPart line;
    line.elements.append(Element{ElementKind::Line, 20, 36, 50, 40, 0, 0, 0, ""});
    const LibraryPart l = normalised(line);
    EXPECT_EQ(l.elements[1], (Element{ElementKind::Line, 4, 4, 34, 8, 0, 0, 0, ""}));
    EXPECT_EQ(l.width, 48);
    EXPECT_EQ(l.height, 16);

    LibraryPart circle;
    circle.elements.append(Element{ElementKind::Circle, 8, 8, 0, 0, 0, 0, 8, ""});
    const LibraryPart c = normalised(circle);
    EXPECT_EQ(c.elements[1], circle.elements[1]);
    EXPECT_EQ(c.width, 16);
    EXPECT_EQ(c.height, 16);

    // The upper half of a circle: the top extreme counts, the bottom does not.
    LibraryPart arc;
    arc.elements.append(Element{ElementKind::Arc, 40, 40, 0, 0, 0.0f, 3.1415927410125732f, 8, ""});
    const LibraryPart a = normalised(arc);
    EXPECT_EQ(a.elements[1].y1, 40 - 32);
    EXPECT_EQ(a.height, 16);
}

// --- the library ------------------------------------------------------------

TEST(StarterLibrary, IsWhatTheGeneratorWrites) {
    EXPECT_EQ(readFile(kData / "skorvinlib.skl"), encodeLibrary(starter::starterLibrary()))
        << "data/skorvinlib.skl is stale: build the target update_starter_data";
}

TEST(StarterLibrary, ReadsBackAsWritten) {
    EXPECT_EQ(encodeLibrary(committedLibrary()), readFile(kData / "skorvinlib.skl"));
    EXPECT_GE(committedLibrary().upperBound(), 40);
}

TEST(StarterLibrary, EveryPartNormalisesToItself) {
    const Library& library = committedLibrary();
    for (int i = 1; i <= library.upperBound(); ++i) {
        const LibraryPart& part = library[i];
        SCOPED_TRACE(part.handle);
        EXPECT_FALSE(part.elements.empty());
        EXPECT_EQ(normalised(part), part);
    }
}

TEST(StarterLibrary, HandlesAreShortAndUniqueIgnoringCase) {
    std::set<std::string> seen;
    const Library& library = committedLibrary();
    for (int i = 1; i <= library.upperBound(); ++i) {
        const std::string& h = library[i].handle;
        EXPECT_FALSE(h.empty());
        EXPECT_LE(h.size(), 5u) << h;
        EXPECT_TRUE(seen.insert(upperCase(h)).second) << "handle used twice: " << h;
    }
}

TEST(StarterLibrary, HoldsTheCommonSymbolsInTheirGroups) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> groups = {
        {"Passive", {"R", "RV", "POT", "C", "CP", "L", "T", "F", "XTAL", "LDR", "NTC"}},
        {"Semiconductor", {"D", "ZD", "SD", "LED", "PD", "NPN", "PNP", "NMOS", "PMOS", "JFET", "OPAMP", "COMP", "REG",
                           "NE555", "IC8", "IC14", "OPAS", "BR", "OPTO", "TRIAC"}},
        {"Source", {"BAT", "VDC", "VAC", "IDC", "GND", "CGND", "VCC", "+5V", "+12V", "-12V"}},
        {"Logic", {"AND", "OR", "NAND", "NOR", "XOR", "NOT"}},
        {"Connector", {"HDR2", "TP", "LABEL"}},
        {"Electromechanical", {"SW", "PB", "RLY", "LAMP", "SPK", "MIC", "M", "SPDT", "BUZ"}},
        {"Misc", {"ANT"}},
    };
    const Library& library = committedLibrary();
    std::set<std::string> names;
    for (const auto& [group, handles] : groups) {
        names.insert(group);
        for (const std::string& h : handles) {
            const int k = findPart(library, h);
            ASSERT_NE(k, 0) << h;
            EXPECT_EQ(library[k].group, group) << h;
        }
    }
    for (int i = 1; i <= library.upperBound(); ++i)
        EXPECT_TRUE(names.count(library[i].group)) << library[i].handle << " in " << library[i].group;
}

// A part's connection points are the free ends of its leads (leadEnds, the
// rule the connectivity layer reads drawings by). They must lie on grid
// points so that a placed part meets the worksheet grid in every
// orientation.
TEST(StarterPins, AreWhatTheGeneratorWritesAndNameEveryLeadOfEveryPart) {
    const std::string bytes = readFile(kData / "skorvinlib.pins");
    EXPECT_EQ(bytes, starter::starterPins(starter::starterLibrary()))
        << "data/skorvinlib.pins is stale: build the target update_starter_data";
    PinTable pins;
    std::string error;
    ASSERT_TRUE(parsePinTable(bytes, pins, error)) << error;
    const Library& library = committedLibrary();
    for (int i = 1; i <= library.upperBound(); ++i) {
        const LibraryPart& part = library[i];
        SCOPED_TRACE(part.handle);
        const PartPins* entry = pins.find(part.handle);
        ASSERT_NE(entry, nullptr);
        std::vector<LeadEnd> named;
        for (const PinName& p : entry->pins) named.push_back(LeadEnd{p.x, p.y});
        EXPECT_EQ(named, leadEnds(part));
    }
}

// The supply symbols and net labels of the starter library name their nets:
// a resistor from +5V to a label OUT, and a second one from another label
// OUT to ground, are two nets.
TEST(StarterPins, SupplySymbolsAndLabelsNameTheirNets) {
    PinTable pins;
    std::string error;
    ASSERT_TRUE(parsePinTable(readFile(kData / "skorvinlib.pins"), pins, error)) << error;
    const Library& library = committedLibrary();
    auto place = [&](const char* handle, int32_t x, int32_t y) {
        const LibraryPart& p = library[findPart(library, handle)];
        Element e{ElementKind::Part, x, y, x + p.width, y + p.height, 0, 0, 1, handle};
        return e;
    };
    auto text = [](int32_t x, int32_t y, const std::string& s) {
        return Element{ElementKind::Text, x, y, x + 7 * static_cast<int32_t>(s.size()), y + 13, 0, 0, 0, s};
    };
    Schematic s;
    s.resize(8);
    // +5V's lead (32, 48) on R1's left lead at (96, 112); R1's right lead
    // (160, 112) on the label's lead.
    s.append(place("+5V", 64, 64));
    s.append(place("R", 96, 96));
    s.append(text(100, 76, "R1 1k"));
    s.append(place("LABEL", 160, 96));
    s.append(text(180, 100, "OUT"));
    s.append(place("LABEL", 160, 288));
    s.append(text(180, 292, "OUT"));
    s.append(Element{ElementKind::Line, 160, 304, 240, 304, 0, 0, 0, ""});
    s.append(place("R", 240, 288));
    s.append(text(244, 268, "R2 2k"));
    s.append(place("GND", 288, 304));
    const Circuit c = connect(s, library, pins);
    std::vector<std::string> nets;
    for (const Net& n : c.nets) {
        std::string line = n.name;
        for (int p : n.pins) line += " " + pinLabel(c, c.pins[static_cast<size_t>(p)]);
        nets.push_back(line);
    }
    EXPECT_EQ(nets, (std::vector<std::string>{"+5V R1.1", "OUT R1.2 R2.1", "0 R2.2"}));
    EXPECT_TRUE(c.findings.empty()) << c.findings.front().x << "," << c.findings.front().y << " "
                                    << c.findings.front().reason;
}

TEST(StarterLibrary, LeadsEndOnGridPoints) {
    const Library& library = committedLibrary();
    for (int i = 1; i <= library.upperBound(); ++i) {
        const LibraryPart& part = library[i];
        SCOPED_TRACE(part.handle);
        EXPECT_EQ(part.width % 16, 0);
        EXPECT_EQ(part.height % 16, 0);
        const auto ends = leadEnds(part);
        if (part.handle != "NC") {
            EXPECT_FALSE(ends.empty());
        }
        for (auto [x, y] : ends) {
            EXPECT_EQ(x % 16, 0) << x << "," << y;
            EXPECT_EQ(y % 16, 0) << x << "," << y;
        }
    }
}

// --- drawing inside the box -----------------------------------------------

const FontTable& fonts() {
    static FontTable table;
    static const int failed = loadFontTable(table, {SKORVIN_TEST_FONT_DIR});
    EXPECT_EQ(failed, 0);
    return table;
}

struct Rendering {
    const char* name;
    int32_t zoom;
    float lineWidth;
};
const Rendering kRenderings[] = {{"screen", 1, 1.0f}, {"high", 5, 1.0f}, {"fat", 5, 1.5f}};

class StarterPartDrawing : public ::testing::TestWithParam<Rendering> {};

// Draws each part alone, in each orientation, with a margin of paper around
// its (oriented) box: no ink may fall outside the box widened by the disc
// radius of the thickest line. A fill that leaks out of its outline floods
// the margin and fails here too. Texts of a part are never turned, so they
// are held to the box only as the part is drawn (orientation 1).
TEST_P(StarterPartDrawing, StaysInsideTheBoxInEveryOrientation) {
    const Rendering r = GetParam();
    const Library& library = committedLibrary();
    Schematic none;
    RenderEnv env;
    env.fonts = &fonts();
    const int64_t slack = std::max<int64_t>(busDiscRadius(r.zoom, r.lineWidth), r.zoom == 1 ? 1 : 0);
    const int32_t margin = 16 * r.zoom;
    for (int k = 1; k <= library.upperBound(); ++k) {
        const LibraryPart& part = library[k];
        for (int o = 1; o <= 8; ++o) {
            SCOPED_TRACE(part.handle + " orientation " + std::to_string(o));
            const int32_t w = (o % 2 ? part.width : part.height) * r.zoom;
            const int32_t h = (o % 2 ? part.height : part.width) * r.zoom;
            ImagePtr image = createImage(w + 2 * margin + 1, h + 2 * margin + 1);
            ASSERT_TRUE(image);
            const Scene scene{none, library, RenderView{r.zoom, r.lineWidth, 0, 0}};
            for (int i = 1; i <= part.elements.upperBound(); ++i) {
                if (o == 1 || !isText(part.elements[i].kind))
                    drawPartElement(scene, env, k, i, margin, margin, o, kInk, Target(*image));
            }
            int64_t inkPixels = 0, outside = 0;
            for (int32_t y = 0; y < image->height; ++y)
                for (int32_t x = 0; x < image->width; ++x) {
                    if (image->at(x, y) != kInk) continue;
                    ++inkPixels;
                    if (x < margin - slack || x > margin + w + slack || y < margin - slack || y > margin + h + slack)
                        ++outside;
                }
            EXPECT_GT(inkPixels, 0);
            EXPECT_EQ(outside, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderings, StarterPartDrawing, ::testing::ValuesIn(kRenderings),
                         [](const ::testing::TestParamInfo<Rendering>& info) { return std::string(info.param.name); });

// --- the demo ---------------------------------------------------------------

Editor committedDemo() {
    Editor editor;
    editor.library = committedLibrary();
    decodeSchematic(readFile(kData / "testcircuit.sks"), editor);
    return editor;
}

TEST(StarterDemo, IsWhatTheGeneratorWritesAndReadsBackIdentically) {
    const std::string bytes = readFile(kData / "testcircuit.sks");
    EXPECT_EQ(bytes, encodeSchematic(starter::demoSchematic(starter::starterLibrary())))
        << "data/testcircuit.sks is stale: build the target update_starter_data";
    const Editor demo = committedDemo();
    EXPECT_EQ(encodeSchematic(demo), bytes);
}

TEST(StarterDemo, BeginsWithTheWorksheetFrame) {
    const Editor demo = committedDemo();
    ASSERT_GT(demo.schematic.upperBound(), 8);
    // The frame as a file stores it: angles to 7 significant digits.
    Editor frameOnly;
    frameOnly.worksheetWidth = demo.worksheetWidth;
    frameOnly.worksheetHeight = demo.worksheetHeight;
    buildWorksheetFrame(frameOnly);
    Editor stored;
    decodeSchematic(encodeSchematic(frameOnly), stored);
    EXPECT_EQ(stored.worksheetWidth, 800);
    EXPECT_EQ(stored.worksheetHeight, 480);
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(demo.schematic[i], stored.schematic[i]) << "element " << i;
}

TEST(StarterDemo, PlacesOnlyPartsThatExistWithTheirBoxes) {
    const Editor demo = committedDemo();
    int placed = 0;
    for (int i = 9; i <= demo.schematic.upperBound(); ++i) {
        const Element& e = demo.schematic[i];
        if (e.kind != ElementKind::Part) continue;
        ++placed;
        const int k = findPart(demo.library, e.text);
        ASSERT_NE(k, 0) << e.text;
        const LibraryPart& part = demo.library[k];
        EXPECT_EQ(e.text, part.handle);
        ASSERT_GE(e.param, 1);
        ASSERT_LE(e.param, 8);
        const bool turned = e.param % 2 == 0;
        EXPECT_EQ(e.x2 - e.x1, turned ? part.height : part.width) << e.text;
        EXPECT_EQ(e.y2 - e.y1, turned ? part.width : part.height) << e.text;
        EXPECT_EQ(e.x1 % 16, 0);
        EXPECT_EQ(e.y1 % 16, 0);
        EXPECT_LE(e.x2, demo.worksheetWidth);
        EXPECT_LE(e.y2, demo.worksheetHeight);
    }
    EXPECT_GE(placed, 12);

    // Drawing it reports no missing part.
    std::vector<std::string> reports;
    RenderEnv env;
    env.fonts = &fonts();
    env.report = [&](const std::string& m) { reports.push_back(m); };
    ImagePtr image = createImage(demo.worksheetWidth, demo.worksheetHeight);
    drawSchematic(demo, env, Target(*image));
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST(StarterDemo, TheReadmePictureIsItsLowResolutionExport) {
    const Editor demo = committedDemo();
    RenderEnv env;
    env.fonts = &fonts();
    ImagePtr image = renderExportImage(demo, ExportMode::Low, env);
    ASSERT_TRUE(image);
    testing::PngData png;
    ASSERT_TRUE(testing::readPng(SKORVIN_DOCS_DIR "/demo.png", png));
    ASSERT_EQ(png.width, static_cast<png_uint_32>(image->width));
    ASSERT_EQ(png.height, static_cast<png_uint_32>(image->height));
    int64_t differing = 0;
    for (int32_t y = 0; y < image->height; ++y)
        for (int32_t x = 0; x < image->width; ++x)
            differing += png.black(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != (image->at(x, y) == kInk);
    EXPECT_EQ(differing, 0) << "docs/demo.png is stale: build the target update_readme_picture";
}

bool onSegment(const Element& l, int64_t x, int64_t y) {
    const int64_t cross = (int64_t{l.x2} - l.x1) * (y - l.y1) - (int64_t{l.y2} - l.y1) * (x - l.x1);
    return cross == 0 && x >= std::min(l.x1, l.x2) && x <= std::max(l.x1, l.x2) && y >= std::min(l.y1, l.y2) &&
           y <= std::max(l.y1, l.y2);
}

// Every lead of every placed part ends on a wire or on another part's lead,
// and every wire of the circuit runs on the grid.
TEST(StarterDemo, EveryLeadMeetsAWire) {
    const Editor demo = committedDemo();
    std::vector<Element> wires;
    std::vector<std::pair<int64_t, int64_t>> leads;
    for (int i = 9; i <= demo.schematic.upperBound(); ++i) {
        const Element& e = demo.schematic[i];
        if (e.kind == ElementKind::Line) {
            wires.push_back(e);
            for (int32_t v : {e.x1, e.y1, e.x2, e.y2}) EXPECT_EQ(v % 16, 0) << "wire off the grid";
        } else if (e.kind == ElementKind::Part) {
            const LibraryPart& part = demo.library[findPart(demo.library, e.text)];
            for (auto [x, y] : leadEnds(part))
                leads.emplace_back(int64_t{e.x1} + orientX(x, y, e.param, part.width, part.height),
                                   int64_t{e.y1} + orientY(x, y, e.param, part.width, part.height));
        }
    }
    for (size_t i = 0; i < leads.size(); ++i) {
        const auto [x, y] = leads[i];
        bool met = std::any_of(wires.begin(), wires.end(), [&](const Element& w) { return onSegment(w, x, y); });
        for (size_t j = 0; j < leads.size() && !met; ++j) met = j != i && leads[j] == leads[i];
        EXPECT_TRUE(met) << "lead at " << x << "," << y << " meets nothing";
    }
}

}  // namespace
}  // namespace skorvin
