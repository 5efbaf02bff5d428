/*
 * Records changes to a document and steps through its history. A ChangeScope picks its recorder
 * when it is made, and commit passes what that recorder took to the matching history in the shell.
 * Undo and redo share one routine and differ by a flag.
 */
#include "shell/change.h"

#include "shell/text.h"

namespace skorvin {

std::string undoneMessage(const std::string& what) { return "Undone: " + what + ". "; }
std::string redoneMessage(const std::string& what) { return "Redone: " + what + ". "; }

// Exactly one of the two recorders is filled here; commit relies on that and takes an empty
// schematic_ to mean the library.
ChangeScope::ChangeScope(Shell& shell, Document document) : shell_(shell) {
    if (document == Document::Schematic)
        schematic_.emplace(shell.editor);
    else
        library_.emplace(shell.editor);
}

void ChangeScope::commit(const std::string& what) {
    if (schematic_)
        shell_.schematicHistory.record(schematic_->take(shell_.editor, what));
    else
        shell_.libraryHistory.record(library_->take(shell_.editor, what));
}

namespace {

void step(Shell& shell, Document document, bool undo, void (*show)(Shell&)) {
    Editor& e = shell.editor;
    std::optional<std::string> what;
    if (document == Document::Schematic)
        what = undo ? shell.schematicHistory.undo(e) : shell.schematicHistory.redo(e);
    else
        what = undo ? shell.libraryHistory.undo(e) : shell.libraryHistory.redo(e);
    // Drawn even when there was nothing to step to, and before the message, so that the fresh
    // drawing cannot cover it.
    show(shell);
    if (!what)
        showStatus(shell, undo ? kNothingToUndo : kNothingToRedo);
    else
        showStatus(shell, undo ? undoneMessage(*what) : redoneMessage(*what));
}

}  // namespace

void undoChange(Shell& shell, Document document, void (*show)(Shell&)) { step(shell, document, true, show); }
void redoChange(Shell& shell, Document document, void (*show)(Shell&)) { step(shell, document, false, show); }

}  // namespace skorvin
