#pragma once
// The file commands of schematic drawing mode: S save, N new schematic, C
// copy to a new file, O open; and the file-name dialogues they share.
//
// Every one of them saves the open schematic first. When that save fails the
// status line says so, the file on disk keeps its old bytes, and N and O stop
// there so that the unsaved drawing is not replaced; C goes on (it keeps the
// drawing and only gives it a new name, which is how a drawing that cannot
// be saved where it is gets saved elsewhere).
#include <string>

#include "shell/shell.h"

namespace skorvin {

inline constexpr const char* kNewFileQuestion = "Enter filename for new schematic: ";
inline constexpr const char* kCopyFileQuestion = "Enter new filename: ";
inline constexpr const char* kOpenFileQuestion = "Enter filename of schematic to open: ";

// "The schematic diagram has been saved to " + name + "."
std::string savedMessage(const std::string& name);
// Shown instead when the save failed: the old file is unchanged.
// "The schematic diagram could not be saved to NAME (REASON)! The file is unchanged. "
std::string saveFailedMessage(const std::string& name, const std::string& reason);
// "The file " + name + " already exists! Please invent a new filename: "
std::string fileExistsMessage(const std::string& name);
// "The file " + name + " cannot be made (" + reason + ")! Please invent a new filename: "
std::string fileCannotBeMadeMessage(const std::string& name, const std::string& reason);
// "The file " + name + " could not be found."
std::string fileNotFoundMessage(const std::string& name);
// Shown by O when the file opens but cannot be read as a whole (a
// directory, a named pipe, a file too large to read) or is no schematic (its
// first line is not a schematic's header): nothing changes.
std::string fileUnreadableMessage(const std::string& name);

// S: saves the Schematic to schematicFile, redraws and reports the outcome.
void saveSchematic(Shell& shell);
// N: saves, asks for a new name and starts an empty schematic with the
// worksheet frame under it.
void newSchematic(Shell& shell);
// C: saves, asks for a new name and keeps the drawing under it.
void copySchematic(Shell& shell);
// O: saves, asks for a name and opens that schematic.
void openSchematic(Shell& shell);

// True when a file of that name can be opened for reading (it is opened and
// closed again).
bool fileCanBeOpened(const std::string& name);
// True when anything is there under that name: a file that can be opened,
// and also one that cannot (no read permission, a dangling link), which a
// later save would otherwise replace.
bool nameIsTaken(const std::string& name);

// The item prompt for one file name after the question the caller showed,
// completed by the name rule; "" when the answer was empty.
std::string askFileName(Shell& shell);
// The same, asked again after "The file ... already exists! ..." on a
// cleared window until the name is free, and after "The file ... cannot be
// made ..." while no file could be made under it (a missing folder, a name
// too long, a folder the user may not write), since every later save would
// fail; "" when the user gives up with an empty answer.
std::string askNewFileName(Shell& shell);

}  // namespace skorvin
