#pragma once
// References, values and the names of supply symbols, from the texts beside
// the placed parts (the rules are in connectivity.h and the manual).
#include <string>
#include <vector>

#include "connectivity/connectivity.h"
#include "connectivity/index.h"
#include "model/model.h"

namespace skorvin::connectivity_detail {

// A text of the schematic and its box; `used` once it names something.
struct TextRef {
    int element;
    Box box;
    bool used = false;
    bool belowReference = false;
};

// A text's box: its stored extent, or its anchor alone when the extent is
// not a plausible one (a damaged file).
Box textBox(const Element& e);

// The words of a text, split at spaces.
std::vector<std::string> splitWords(const std::string& s);
// The text without the spaces that begin and end it.
std::string trimmed(const std::string& s);

// Gives each placed part its reference and value from the texts, and each
// supply symbol named by the text beside it ("*") that name, marking the
// texts taken. Returns the net name each part gives its leads: the supply
// symbols' names, "" for every other part.
std::vector<std::string> readPartTexts(const Schematic& schematic, std::vector<PlacedPart>& parts,
                                       std::vector<TextRef>& texts);

}  // namespace skorvin::connectivity_detail
