#pragma once
// Changes as the commands make them, and their undo and redo. A command
// that changes a document holds a ChangeScope and commits each finished
// change (a whole polyline, one placement, one move) under a name; it never
// sees how the change is kept. Ctrl+Z and Ctrl+Y of each mode take the
// changes back and make them again.
#include <optional>
#include <string>

#include "model/history.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace skorvin {

// The documents that keep a history: the Schematic (schematic drawing mode)
// and the Library (library edit mode).
enum class Document { Schematic, Library };

// The keys of undo and redo in both modes: Ctrl+Z, and Ctrl+Y (the platform
// gives Ctrl+Shift+Z the same code).
inline constexpr unsigned char kUndoKey = keys::CtrlZ;
inline constexpr unsigned char kRedoKey = keys::CtrlY;

inline constexpr const char* kNothingToUndo = "Nothing to undo. ";
inline constexpr const char* kNothingToRedo = "Nothing to redo. ";
// "Undone: " + what + ". " and "Redone: " + what + ". "
std::string undoneMessage(const std::string& what);
std::string redoneMessage(const std::string& what);

// Watches one document from its making on. commit() records what changed
// since then (or since the last commit) as one change; nothing is recorded
// when nothing changed, nor for what was left uncommitted when the scope
// ends.
class ChangeScope {
public:
    ChangeScope(Shell& shell, Document document);
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

    void commit(const std::string& what);

private:
    Shell& shell_;
    std::optional<ChangeRecorder<SchematicDocument>> schematic_;
    std::optional<ChangeRecorder<LibraryDocument>> library_;
};

// Ctrl+Z: takes back the last change of the document, then `show` draws
// the window afresh and the status line says what was undone ("Nothing to
// undo. " when nothing was).
void undoChange(Shell& shell, Document document, void (*show)(Shell&));
// Ctrl+Y: makes the change undone last again.
void redoChange(Shell& shell, Document document, void (*show)(Shell&));

}  // namespace skorvin
