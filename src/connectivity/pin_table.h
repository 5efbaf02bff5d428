#pragma once
// What a drawing cannot say about its parts: the names of a part's leads,
// its SPICE template, whether it is a supply symbol, and the SPICE lines
// (models) a deck needs. The table is read from a plain-text file kept
// beside the library (the library's name with ".pins" for its extension);
// the format is in the manual:
//
//   # a comment
//   part R                 the part with this handle (letter case ignored)
//   pin 1 0 16             its lead at part point (0, 16) is named 1
//   spice R{ref} {1} {2} {value}
//   net 0                  a supply symbol: its leads are on net 0
//   net *                  a supply symbol named by the text beside it
//   .model BC547 NPN(...)  a SPICE line, copied into every deck
#include <cstdint>
#include <string>
#include <vector>

namespace skorvin {

struct PinName {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
};

struct PartPins {
    std::string handle;
    std::vector<PinName> pins;
    std::string spice;
    // Supply symbols: "" for an ordinary part, else the net of its leads
    // ("*": the text beside the symbol names it).
    std::string net;
};

struct PinTable {
    std::vector<PartPins> parts;
    std::vector<std::string> spiceLines;

    // The entry for `handle` (letter case ignored), or nullptr.
    const PartPins* find(const std::string& handle) const;
};

// Reads the table from the text of a pins file. False with `error` set to
// "line N: REASON" at the first line it cannot read.
bool parsePinTable(const std::string& text, PinTable& table, std::string& error);

// The pins file that belongs to a library file: its name with the
// extension (after the last dot of the last path component) replaced by
// ".pins", or ".pins" added when it has none.
std::string pinTableFileFor(const std::string& libraryFile);

}  // namespace skorvin
