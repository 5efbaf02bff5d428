#pragma once
// Yes/no questions of schematic mode on the status line, and the one that
// comes before a file outside the working folder is written.
#include <string>

#include "shell/shell.h"

namespace skorvin {

// Shows `question` on the status line (and `detail`, if any, on the second
// row) and waits for one key press (keyboard only): true for y or Y, false
// for any other key. Throws TerminationRequest.
bool askYesNo(Shell& shell, const std::string& question, const std::string& detail = "");

// Asked before a file outside the working folder that the configuration
// named is written; the second row shows the name.
inline constexpr const char* kOutsideWriteQuestion =
    "skorvin.cfg names a file outside the working folder. Write it? (y/n) ";

// Asked before a file is written that changed on disk since this run read
// or wrote it (another editor saved it); the second row shows the name.
inline constexpr const char* kChangedOnDiskQuestion =
    "The file has changed on disk since it was read (another editor?). Write over it? (y/n) ";

// Before `path` is written: when it is one of editor.unconfirmedFiles (a
// name from the configuration that leads out of the working folder), asks
// kOutsideWriteQuestion with the name below it; y takes it off the list for
// the rest of the run, so that this save and every later one write it. When
// the file changed on disk since this run read or wrote it, asks
// kChangedOnDiskQuestion; y takes the file as it is now for the one this
// run read, so that this save writes over it. Returns whether the file may
// be written now (saveFile refuses it otherwise).
bool confirmWrite(Shell& shell, const std::string& path);

// Forgets that `path` needs a confirmation: the user typed it.
void nameChosen(Editor& editor, const std::string& path);

}  // namespace skorvin
