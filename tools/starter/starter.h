#pragma once
// The starter data that ships with the editor, written as code so that it can
// be read and reviewed: the parts library, the demo schematic, and the
// library sheet (every part placed in a grid with its handle) that the manual
// shows.
#include <string>

#include "model/editor.h"
#include "model/model.h"

namespace skorvin::starter {

// The starter library: every symbol on the 16-unit grid with its connection
// points on grid points, already in the shape that leaving library edit mode
// gives it (drawing within 15 units of (0, 0), box a multiple of 16).
// Throws std::logic_error when a symbol breaks those rules.
Library starterLibrary();

// The demo: an astable multivibrator with its title block, on an 800 x 480
// worksheet inside the worksheet frame, drawn with the starter library.
Editor demoSchematic(const Library& library);

// The pins file of the starter library (skorvinlib.pins): every part's lead
// names, SPICE templates, supply symbols and the models the demo needs.
// Throws std::logic_error when a part's leads and its names disagree.
std::string starterPins(const Library& library);

// Every part of `library` placed in a grid, sorted by group and handle, with
// its handle below it and a heading per group.
Editor librarySheet(const Library& library);

}  // namespace skorvin::starter
