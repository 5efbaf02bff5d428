#pragma once
// What the connections are written as: the check's report, a plain
// netlist, a SPICE deck and a parts list. Pure text from a Circuit.
#include <string>

#include "connectivity/connectivity.h"
#include "connectivity/pin_table.h"
#include "model/model.h"

namespace skorvin {

// One line per finding: "FILE:X,Y: REASON".
std::string checkReport(const Circuit& circuit, const std::string& fileName);

// One line per net that connects a lead: its name (spaces written as _)
// and then its connections as REFERENCE.PIN, separated by spaces.
std::string plainNetlist(const Circuit& circuit);

// A SPICE deck: a title line, each part by its template ({ref}, {value} and
// {PIN} for the net of the pin named PIN), a comment for each part without
// one, the pins file's SPICE lines, and .end. A supply symbol's template
// (its source) is written once per net, with {ref} the net's node name. Net names keep letters,
// digits and _, + and - become P and N, any other byte _; ground is 0.
// `pins` is the table the circuit was read with.
std::string spiceNetlist(const Circuit& circuit, const PinTable& pins, const std::string& title);

// The parts list as CSV (RFC 4180, CR LF): Reference,Value,Part,Count, one
// row per part handle and value, references in natural order. Supply
// symbols and parts without leads are left out.
std::string billOfMaterials(const Circuit& circuit);

}  // namespace skorvin
