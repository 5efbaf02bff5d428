// The demo schematic and the library sheet, drawn with the starter library.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "model/frame.h"
#include "starter.h"
#include "starter/drawing.h"

namespace skorvin::starter {

namespace {

// Places part `handle` with its box's top-left corner at (x, y), as G does.
void place(Editor& editor, const std::string& handle, int32_t x, int32_t y, int orientation = 1) {
    const int k = findPart(editor.library, handle);
    if (k == 0) throw std::logic_error("no part " + handle + " in the starter library");
    const LibraryPart& part = editor.library[k];
    const bool turned = orientation % 2 == 0;
    Element& e = Drawing(editor.schematic).add(ElementKind::Part, x, y, x + (turned ? part.height : part.width),
                                               y + (turned ? part.width : part.height));
    e.param = orientation;
    e.text = part.handle;
}

// Orientations used below.
constexpr int kAsDrawn = 1;
constexpr int kTurned = 2;    // a quarter turn clockwise: left lead on top
constexpr int kMirrored = 5;  // mirrored left to right

}  // namespace

// An astable multivibrator: Q1 and Q2 switch each other over through C1 and
// C2, and each one lights its LED while it conducts. Columns: the collector
// of Q1 (x 224), its base feed R2 (320), the base feed of Q2 R3 (544), the
// collector of Q2 (640); supply rail at y 64, ground rail at y 384.
// Each half period is about R C ln((2 Vcc - Vled - Vbe) / (Vcc - Vbe)) with
// the base resistor and coupling capacitor: the LEDs in the collectors take
// about 2 V of the swing, so 56k and 10u give the 1.5 Hz of the title block.
Editor demoSchematic(const Library& library) {
    Editor editor;
    editor.library = library;
    editor.worksheetWidth = 800;
    editor.worksheetHeight = 480;
    editor.schematicFile = "testcircuit.sks";
    buildWorksheetFrame(editor);
    Drawing d(editor.schematic);

    const int32_t bat = 112, c1 = 224, c2 = 320, c3 = 544, c4 = 640;
    const int32_t top = 64, bottom = 384;

    // Battery and the two rails.
    place(editor, "BAT", bat - 16, 192);
    d.line(bat, top, bat, 192);
    d.line(bat, 256, bat, bottom);
    d.line(bat, top, c4, top);
    d.line(bat, bottom, c4, bottom);
    place(editor, "VCC", 384 - 16, top - 32);
    place(editor, "GND", 384 - 16, bottom);
    for (int32_t x : {c1, c2, 384, c3}) d.junction(x, top);
    for (int32_t x : {c1, 384}) d.junction(x, bottom);

    // Collector loads: resistor and LED from the supply to each collector.
    for (int32_t x : {c1, c4}) {
        d.line(x, top, x, 80);
        place(editor, "R", x - 16, 80, kTurned);
        place(editor, "LED", x - 16, 144, kTurned);
        d.line(x, 208, x, 288);
    }
    // Base resistors from the supply, down to the base wires.
    for (int32_t x : {c2, c3}) {
        d.line(x, top, x, 80);
        place(editor, "R", x - 16, 80, kTurned);
        d.line(x, 144, x, 320);
    }

    // The transistors: Q1 mirrored so that its base faces the middle.
    place(editor, "NPN", c1, 288, kMirrored);
    place(editor, "NPN", c4 - 48, 288, kAsDrawn);
    d.line(c1 + 48, 320, c2, 320);
    d.line(c4 - 48, 320, c3, 320);
    d.line(c1, 352, c1, bottom);
    d.line(c4, 352, c4, bottom);

    // The cross coupling: C1 from the collector of Q1 to the base of Q2,
    // C2 from the collector of Q2 to the base of Q1; plus sides at the
    // collectors. The wires cross the other base feed without a dot.
    place(editor, "CP", 400, 208, kAsDrawn);
    d.line(c1, 224, 400, 224);
    d.line(448, 224, c3, 224);
    d.junction(c1, 224);
    d.junction(c3, 224);
    place(editor, "CP", 432, 256, kMirrored);
    d.line(c2, 272, 432, 272);
    d.line(480, 272, c4, 272);
    d.junction(c2, 272);
    d.junction(c4, 272);

    // Labels.
    d.text(bat + 24, 208, "B1");
    d.text(bat + 24, 224, "9 V");
    d.text(404, 36, "+9 V");
    struct Label {
        int32_t x;
        const char* name;
        const char* value;
    };
    for (const Label& l : {Label{c1, "R1", "470"}, Label{c2, "R2", "56k"}, Label{c3, "R3", "56k"},
                           Label{c4, "R4", "470"}}) {
        d.text(l.x + 20, 96, l.name);
        d.text(l.x + 20, 112, l.value);
    }
    d.text(c1 + 32, 160, "LED1");
    d.text(c1 + 32, 176, "red");
    d.text(c4 + 32, 160, "LED2");
    d.text(c4 + 32, 176, "green");
    d.text(c1 - 56, 304, "Q1");
    d.text(c1 - 56, 320, "BC547");
    d.text(c4 + 16, 304, "Q2");
    d.text(c4 + 16, 320, "BC547");
    d.text(404, 188, "C1 10u");
    d.text(436, 290, "C2 10u");

    // Title block along the bottom of the sheet.
    d.rectangle(32, 416, 768, 464);
    d.line(432, 416, 432, 464);
    d.line(624, 416, 624, 464);
    d.largeText(44, 426, "Astable multivibrator");
    d.text(440, 420, "Two LEDs blink in turn");
    d.text(440, 440, "at about 1.5 Hz.");
    d.text(632, 420, "SKORVIN demo");
    d.text(632, 440, "Sheet 1 of 1");
    return editor;
}

// The starter library on one sheet: a heading per group, then its parts in
// rows, each with its handle below it.
Editor librarySheet(const Library& library) {
    std::vector<int> order;
    for (int i = 1; i <= library.upperBound(); ++i)
        if (!library[i].removed()) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const LibraryPart &pa = library[a], &pb = library[b];
        const std::string ga = upperCase(pa.group), gb = upperCase(pb.group);
        if (ga != gb) return ga < gb;
        return upperCase(pa.handle) < upperCase(pb.handle);
    });

    Editor editor;
    editor.library = library;
    editor.schematicFile = "library.sks";
    const int32_t width = 1120, cell = 112, left = 32;
    Schematic body;
    Drawing d(body);
    int32_t x = left, y = 32, rowHeight = 0;
    std::string group;
    bool first = true;
    for (int k : order) {
        const LibraryPart& part = library[k];
        if (first || upperCase(part.group) != upperCase(group)) {
            if (!first) y += rowHeight + 32;
            d.largeText(left, y, part.group);
            y += 40;
            x = left;
            rowHeight = 0;
            group = part.group;
            first = false;
        }
        const int32_t span = (part.width + 16 + cell - 1) / cell * cell;
        if (x + span > width - 32) {
            x = left;
            y += rowHeight + 32;
            rowHeight = 0;
        }
        Element& e = d.add(ElementKind::Part, x, y, x + part.width, y + part.height);
        e.param = 1;
        e.text = part.handle;
        d.text(x, y + part.height + 4, part.handle);
        rowHeight = std::max(rowHeight, part.height);
        x += span;
    }
    y += rowHeight + 32;

    editor.worksheetWidth = width;
    editor.worksheetHeight = (y + 15) / 16 * 16;
    buildWorksheetFrame(editor);
    for (int i = 1; i <= body.upperBound(); ++i) editor.schematic.append(body[i]);
    return editor;
}

}  // namespace skorvin::starter
