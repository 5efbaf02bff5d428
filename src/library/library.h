#pragma once
// Library edit mode: the E command of schematic drawing mode that enters it,
// its mode (command table and loop behaviour), the part management commands,
// and the library index and view of both modes.
#include <array>
#include <string>

#include "library/part_sheet.h"
#include "shell/command_loop.h"
#include "shell/command_table.h"
#include "shell/shell.h"

namespace skorvin {

// ---------------------------------------------------------------------------
// Entering and leaving (library_mode.cpp).

// Schematic-mode E: saves the schematic, runs library edit mode until its Q,
// then returns to schematic drawing mode (zoom 1, title, the schematic
// redrawn, the cursor centred, cmdKey "", inputMode Schematic).
void editLibrary(Shell& shell);

// Library edit mode: entry (zoom 5, input mode Library, title, grid), the command
// loop on `libraryMode`, and Q (every part normalised in index order, the
// window cleared, zoom 1, title "SKORVIN"). A termination request that ends
// the mode early normalises every part the same way before it passes on, so
// the library saved at the end is the one Q would have left. A message (a
// failed save of the schematic on the way in) is shown on the first screen.
void runLibraryEditor(Shell& shell, const std::string& message = "");

// The commands of library edit mode, bound to `sheet` where a command works
// on the current part. Q does nothing but tell the loop to leave.
CommandTable libraryCommands(PartSheet& sheet);

// Library edit mode as the command loop runs it: its commands, input mode
// "", the cursor keys on the zoom grid, and showPart(true) for a key without
// a command.
Mode libraryMode(PartSheet& sheet);

// ---------------------------------------------------------------------------
// Part management (part_commands.cpp).

// G: fetches a part by its handle (letter case ignored; the last match).
void getLibraryPart(Shell& shell);
// C: copies the current part to a new part with a new handle.
void copyLibraryPart(Shell& shell);
// K: kills the current part after a y.
void killLibraryPart(Shell& shell);
// N: creates a new, empty part.
void newLibraryPart(Shell& shell);
// E: edits the handle, name or group of the current part.
void editPartFields(Shell& shell);

// ---------------------------------------------------------------------------
// Library-mode commands (library_commands.cpp).

// S: writes the library, every part normalised as Q would leave it (the parts
// in memory are not moved), and says whether that worked.
void saveLibrary(Shell& shell);
// R: the window-size dialogue over the library grid.
void resizeLibraryWindow(Shell& shell);
// Z: switches zoom between 5 and 1.
void switchZoom(Shell& shell);
// H: the help screen of library edit mode.
void showLibraryHelp(Shell& shell);

inline constexpr const char* kLibrarySavedMessage = "Library file saved!";
// Shown instead when the library file could not be written:
// "The library file FILE could not be written (REASON)! "
std::string librarySaveFailedMessage(const std::string& file, const std::string& reason);
// Shown instead when the library file is there but cannot be read (it may
// have become so since start-up): the save did not happen, and why.
std::string libraryNotSavedUnreadableMessage(const std::string& file);

// The lines of the help screen, from text row 1 on ("" is an empty line).
inline constexpr std::array<const char*, 30> kLibraryHelp = {
    "SKORVIN survival guide:",
    "",
    "You are in library edit mode. The commands available in this mode are:",
    "A: Draw an ARC.",
    "B: Draw a BUS.",
    "C: Copy a part.",
    "D: Draw a DASHED line.",
    "E: EDIT the handle, name or group of the current part.",
    "F: FILL an area with black.",
    "G: GET a part (by its handle), for viewing, editing, copying or killing it.",
    "H: See this HELP.",
    "I: See a text INDEX of the parts library.",
    "J: Draw JUNCTION dots.",
    "K: Kill a part.",
    "L: Draw a LINE.",
    "N: Create a NEW part from scratch.",
    "P: PICK some elements from the part, then MOVE, STRETCH, COPY, KILL, or E edit a text.",
    "Q: QUIT library edit mode, return to schematic drawing mode.",
    "R: RESIZE the working window.",
    "S: SAVE the library.",
    "T: Add a TEXT to the current part.",
    "U: UNDO the last element added to the current part.",
    "V: VIEW the library (text and drawings).",
    "Z: Switch ZOOM level.",
    "Ctrl+Z: UNDO the last change. Ctrl+Y or Ctrl+Shift+Z: REDO it.",
    "Use the cursor keys to move around. CTRL with cursor keys moves in larger steps.",
    "The mouse can replace the cursor keys in many operations.",
    "Left mouse key equals ENTER, right key equals ESCAPE.",
    "",
    "Read the SKORVIN.pdf file for full instructions.",
};

// ---------------------------------------------------------------------------
// The library index and view (library_view.cpp).

inline constexpr const char* kLibraryIndexTitle = "SKORVIN library index";
inline constexpr const char* kLibraryViewTitle = "SKORVIN library";

// The library screens: "V" the view (every part normalised first, then each
// part's line and drawing), anything else the index (one line per part).
// Pages on at each key, leaves after the last page or at Escape; the title is
// then "SKORVIN: " + schematicFile and the window cleared. The view leaves
// zoom at 1.
void showLibrary(Shell& shell, const std::string& which);

// How a mode takes the window back after a full-window screen: its zoom,
// its title and its picture.
struct ModeView {
    int32_t zoom;
    void (*showTitle)(Shell&);
    void (*show)(Shell&);
};

// I and V of both modes: showLibrary, then the window back as `mode` shows
// it.
void showLibraryFrom(Shell& shell, const std::string& which, const ModeView& mode);

// I and V of schematic drawing mode: back at zoom 1, with the schematic's
// title and the redraw.
void schematicLibraryIndex(Shell& shell);
void schematicLibraryView(Shell& shell);
// I and V of library edit mode: back at zoom 5, with the library editor's
// title and showPart(true).
void libraryModeIndex(Shell& shell);
void libraryModeView(Shell& shell);

}  // namespace skorvin
