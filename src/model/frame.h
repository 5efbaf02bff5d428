#pragma once
// The worksheet frame: elements 1 to 8 of every schematic the program makes,
// four corner arcs of radius 16 and four side lines 2 pixels inside the edge.
#include <cstdint>

#include "model/editor.h"
#include "model/model.h"

namespace skorvin {

// Elements 1 to 8 of every schematic the program creates are the worksheet
// frame.
inline constexpr int kWorksheetFrameElements = 8;

// Makes elements 1 to 8 of `schematic` the frame of a worksheet of the given
// size. A schematic with fewer than 8 elements is first replaced by 8 empty
// ones; otherwise only the frame's fields of elements 1 to 8 are written
// (kind, the points it uses, the angles and radius of the arcs) and every
// other element and field is kept.
void buildWorksheetFrame(Schematic& schematic, int32_t worksheetWidth, int32_t worksheetHeight);

// True when elements 1 to 8 of `schematic` are the frame that
// buildWorksheetFrame makes for a worksheet of the given size: their kinds,
// points, angles and radii as it writes them (the fields it leaves alone
// are not looked at).
bool hasWorksheetFrame(const Schematic& schematic, int32_t worksheetWidth, int32_t worksheetHeight);

// Marks elements 1 to 8 removed when they are that frame (hasWorksheetFrame)
// and returns whether they were; any other schematic is left as it is.
bool removeWorksheetFrame(Schematic& schematic, int32_t worksheetWidth, int32_t worksheetHeight);

// The frame of the editor's current worksheet size, in its Schematic.
inline void buildWorksheetFrame(Editor& editor) {
    buildWorksheetFrame(editor.schematic, editor.worksheetWidth, editor.worksheetHeight);
}

}  // namespace skorvin
