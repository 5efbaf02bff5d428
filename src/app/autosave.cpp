/*
 * Turns idle time into autosaves and, at start-up, autosaves back into the editor. tick compares
 * the shell's input count with the last one it saw, starts a wait, and hands over to update once
 * the wait is over; end goes through update as well. offerRecovery reads the copies that update
 * replaces or removes, so it has to run before the first update.
 */
#include "app/autosave.h"

#include <algorithm>
#include <vector>

#include "files/autosave.h"
#include "files/files.h"
#include "shell/confirm.h"
#include "shell/screen.h"

namespace skorvin {

namespace {

// The list holds the exceptions: a path that is not in it counts as confirmed, so an empty list
// lets both files through.
bool confirmed(const Editor& editor, const std::string& path) {
    const auto& unconfirmed = editor.unconfirmedFiles;
    return std::find(unconfirmed.begin(), unconfirmed.end(), path) == unconfirmed.end();
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

std::string recoveryListMessage(const std::string& names) { return "Unsaved work newer than its file: " + names; }

std::string recoveredMessage(const std::string& names) { return "Recovered unsaved work from " + names + ". "; }

void Autosave::tick(Shell& shell) {
    const int64_t now = shell.platform.elapsedMilliseconds();
    if (shell.inputsRead != inputsSeen_) {
        inputsSeen_ = shell.inputsRead;
        // Later input does not restart the wait: keys at 1000 and 15000 ms give an autosave at the
        // first tick from 21000 ms on, so steady typing cannot put it off.
        if (pendingSince_ < 0) pendingSince_ = now;
    }
    if (pendingSince_ < 0 || now - pendingSince_ < kDelayMs) return;
    pendingSince_ = -1;
    update(shell.editor);
}

void Autosave::update(const Editor& editor) const {
    if (!editor.schematicFile.empty() && confirmed(editor, editor.schematicFile))
        updateAutosave(editor.schematicFile, encodeSchematic(editor));
    if (libraryWritable_ && !editor.libraryFile.empty() && confirmed(editor, editor.libraryFile))
        updateAutosave(editor.libraryFile, encodeLibrary(editor.library));
}

std::string Autosave::offerRecovery(Shell& shell) const {
    Editor& e = shell.editor;
    const bool schematic = !e.schematicFile.empty() && autosaveIsNewer(e.schematicFile);
    const bool library = libraryWritable_ && !e.libraryFile.empty() && autosaveIsNewer(e.libraryFile);
    std::vector<std::string> names;
    if (schematic) names.push_back(autosaveName(e.schematicFile));
    if (library) names.push_back(autosaveName(e.libraryFile));
    if (names.empty()) return "";
    // Asked over the drawing as the files hold it.
    drawWholeSchematic(shell);
    if (!askYesNo(shell, kRecoverQuestion, recoveryListMessage(joined(names)))) return "";
    std::vector<std::string> recovered;
    std::string bytes;
    // A copy that cannot be read is left out of the returned names, and the editor keeps what it
    // held for that document.
    if (schematic && readFileBytes(autosaveName(e.schematicFile), bytes) == FileRead::Ok) {
        decodeSchematic(std::move(bytes), e);
        recovered.push_back(autosaveName(e.schematicFile));
    }
    if (library && readFileBytes(autosaveName(e.libraryFile), bytes) == FileRead::Ok) {
        e.library = decodeLibrary(std::move(bytes));
        recovered.push_back(autosaveName(e.libraryFile));
    }
    return joined(recovered);
}

void Autosave::end(const Editor& editor) const {
    if (!kept_) update(editor);
}

}  // namespace skorvin
