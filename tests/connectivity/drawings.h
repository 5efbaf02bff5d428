#pragma once
// Tiny drawings for the connectivity tests: a library of three small parts
// with their pins file, and a schematic builder that starts after the eight
// elements of the worksheet frame.
#include <algorithm>
#include <string>
#include <vector>

#include "connectivity/connectivity.h"
#include "support/elements.h"

namespace skorvin::testing {

// R: 64 x 32, leads (0, 16) and (64, 16) around a box.
// Q: 48 x 64, base (0, 32), collector (48, 0), emitter (48, 64).
// G: a ground symbol, its one lead at (16, 0).
// S: a supply symbol named by the text beside it, its lead at (16, 48).
inline Library tinyLibrary() {
    Library lib;
    LibraryPart& r = lib.append();
    r.handle = "R";
    r.width = 64;
    r.height = 32;
    r.elements.append(element("l", 0, 16, 16, 16));
    r.elements.append(element("l", 16, 8, 48, 8));
    r.elements.append(element("l", 16, 24, 48, 24));
    r.elements.append(element("l", 16, 8, 16, 24));
    r.elements.append(element("l", 48, 8, 48, 24));
    r.elements.append(element("l", 48, 16, 64, 16));
    LibraryPart& q = lib.append();
    q.handle = "Q";
    q.width = 48;
    q.height = 64;
    q.elements.append(element("l", 0, 32, 20, 32));
    q.elements.append(element("b", 20, 20, 20, 44));
    q.elements.append(element("l", 20, 26, 48, 12));
    q.elements.append(element("l", 48, 12, 48, 0));
    q.elements.append(element("l", 20, 38, 48, 52));
    q.elements.append(element("l", 48, 52, 48, 64));
    LibraryPart& g = lib.append();
    g.handle = "G";
    g.width = 32;
    g.height = 32;
    g.elements.append(element("l", 16, 0, 16, 16));
    g.elements.append(element("l", 4, 16, 28, 16));
    LibraryPart& v = lib.append();
    v.handle = "S";
    v.width = 32;
    v.height = 48;
    v.elements.append(element("l", 16, 48, 16, 12));
    v.elements.append(element("l", 4, 12, 28, 12));
    return lib;
}

inline const char* kTinyPins =
    "# the tiny library's pins\n"
    "part R\npin 1 0 16\npin 2 64 16\nspice R{ref} {1} {2} {value}\n"
    "part Q\npin B 0 32\npin C 48 0\npin E 48 64\nspice Q{ref} {C} {B} {E} {value}\n"
    "part G\nnet 0\npart S\nnet *\n"
    ".model Q1234 NPN(BF=200)\n";

inline PinTable tinyPins() {
    PinTable table;
    std::string error;
    parsePinTable(kTinyPins, table, error);
    return table;
}

// A schematic of eight removed elements (the frame's places) and then
// `elements`, numbered from 9.
inline Schematic drawing(const std::vector<Element>& elements) {
    Schematic s;
    s.resize(8);
    for (const Element& e : elements) s.append(e);
    return s;
}

inline Element part(const char* handle, int32_t x, int32_t y, int orientation, const Library& lib) {
    const LibraryPart& p = lib[findPart(lib, handle)];
    const bool turned = orientation % 2 == 0;
    return element("p", x, y, x + (turned ? p.height : p.width), y + (turned ? p.width : p.height), orientation, 0,
                   0, handle);
}

inline Element text(int32_t x, int32_t y, const std::string& s) {
    return element("t", x, y, x + 7 * static_cast<int32_t>(s.size()), y + 13, 0, 0, 0, s);
}

// Each net as "NAME: #W ... PIN ...", wires by element and pins by label.
inline std::vector<std::string> describeNets(const Circuit& c) {
    std::vector<std::string> out;
    for (const Net& net : c.nets) {
        std::string s = net.name + ":";
        for (int w : net.wires) s += " #" + std::to_string(c.wires[static_cast<size_t>(w)].element);
        for (int p : net.pins) s += " " + pinLabel(c, c.pins[static_cast<size_t>(p)]);
        out.push_back(s);
    }
    return out;
}

// Each finding as "X,Y REASON".
inline std::vector<std::string> describeFindings(const Circuit& c) {
    std::vector<std::string> out;
    for (const Finding& f : c.findings) out.push_back(std::to_string(f.x) + "," + std::to_string(f.y) + " " + f.reason);
    return out;
}

}  // namespace skorvin::testing
