#pragma once
// The connections a drawing makes, read from the schematic as it is drawn:
// which wires, part leads and junction dots form one net, the reference and
// value of each placed part from the texts beside it, the name of each net,
// and what looks wrong (the drawing check).
//
// The rules, in short (the manual has them in full):
//  - Wires are lines and buses after the worksheet frame (elements 1 to 8);
//    dashed lines, arcs, circles, fills and texts are not wires.
//  - A part's connection points are the free ends of its leads (leadEnds),
//    placed in the part's orientation.
//  - Two wires connect where an end of one meets an end of the other, where
//    an end lies on the other (a T), and where a dot lies on both; wires that
//    cross connect only through a dot. A lead end connects to every wire it
//    meets or lies on, and to the leads it meets.
//  - Wires that meet no lead and leave no free end (a box, a title block)
//    are a figure, not a net.
//  - Nets with the same name (a label, a supply symbol) are one net.
// The work is linear in the number of elements (hash tables by point and by
// line), apart from sorting the findings.
#include <cstdint>
#include <string>
#include <vector>

#include "connectivity/pin_table.h"
#include "model/model.h"

namespace skorvin {

struct LeadEnd {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const LeadEnd&) const = default;
};

// A part's connection points, in part coordinates and element order: the
// ends of its lines that lie on the edge of its box and that no other line,
// bus, dashed line or arc end of the part shares (connectionPoints of
// model/placement.h).
std::vector<LeadEnd> leadEnds(const LibraryPart& part);

struct Pin {
    int part = 0;  // index into Circuit::parts
    std::string name;
    int64_t x = 0;
    int64_t y = 0;
    int net = -1;  // index into Circuit::nets, -1 when none (a figure)
};

struct PlacedPart {
    int element = 0;       // the placed-part element in the schematic
    int libraryPart = 0;   // 0 when the library lacks the handle
    std::string handle;    // as the element spells it
    std::string reference;
    std::string value;
    int referenceText = 0;  // the texts they came from (0: none)
    int valueText = 0;
    int pinsEntry = -1;     // its entry in the pins table's parts, -1 for none
    std::string supplyNet;  // a supply symbol's net ("*": named by a text), else ""
    std::vector<int> pins;           // indices into Circuit::pins
};

struct Wire {
    int element = 0;
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int net = -1;
};

struct Net {
    std::string name;
    bool generated = false;  // no label or supply named it
    std::vector<int> wires;  // indices into Circuit::wires
    std::vector<int> pins;   // indices into Circuit::pins, in part order
};

// One thing the drawing check reports, at a worksheet position.
struct Finding {
    int64_t x = 0;
    int64_t y = 0;
    std::string reason;
    int element = 0;  // the element it is about (0: a point only)
};

struct Circuit {
    std::vector<PlacedPart> parts;
    std::vector<Pin> pins;
    std::vector<Wire> wires;
    std::vector<Net> nets;        // in order of their first element
    std::vector<Finding> findings;  // by position: top to bottom, left to right
};

// The reasons of the findings, as the check prints them.
inline constexpr const char* kDanglingEnd = "wire end touches nothing";
inline constexpr const char* kUnconnectedLead = "lead of %s is not connected";
inline constexpr const char* kJoinWithoutDot = "wires join without a dot";
inline constexpr const char* kDotOnNothing = "dot on nothing";
inline constexpr const char* kDotOnOneWire = "dot on one wire only";
inline constexpr const char* kNoReference = "part %s has no reference";
inline constexpr const char* kSameReference = "reference %s is used twice";
inline constexpr const char* kOverlap = "wires overlap along their length";
inline constexpr const char* kMissingPart = "part %s is not in the library";

// True when the word looks like a part reference: one to four letters and
// then digits, such as R1, Q12, LED2 or U3.
bool looksLikeReference(const std::string& word);

// Reads the connections of `schematic` drawn with `library`.
Circuit connect(const Schematic& schematic, const Library& library, const PinTable& pins);

// "R1.1", or "?E.1" for a part without a reference (E its element index).
std::string pinLabel(const Circuit& circuit, const Pin& pin);

}  // namespace skorvin
