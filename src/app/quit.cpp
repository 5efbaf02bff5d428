#include "app/quit.h"

#include "app/app.h"
#include "files/files.h"
#include "storage/atomic_file.h"
#include "shell/confirm.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

namespace {

// Shown when Q could not write every file; a second Q while it is shown
// quits. It names only the files that failed, each with the reason, and
// says whether the others were written.
std::string saveFailedMessage(const std::vector<std::string>& failed, bool othersSaved) {
    std::string names;
    for (const std::string& f : failed) names += (names.empty() ? "" : ", ") + f;
    if (othersSaved) return "Could not write " + names + "! The other files were saved. Press Q again to quit. ";
    return "Could not write " + names + "! Press Q again to quit without saving. ";
}

}  // namespace

void Quit::screenRedrawn() {
    secondPress_ = armed_;
    armed_ = false;
}

AfterCommand Quit::operator()(Shell& shell) {
    const bool second = secondPress_;
    secondPress_ = false;
    // Q first takes the redraw of a key without a command.
    redraw(shell);
    if (second) {
        exitStatus_ = endUnsaved(unsaved_);
        return AfterCommand::Leave;
    }
    int written = 0;
    // Names from the configuration outside the working folder are asked
    // about first; a file not confirmed is not written and named below.
    if (libraryWritable_) confirmWrite(shell, shell.editor.libraryFile);
    confirmWrite(shell, shell.editor.schematicFile);
    const std::vector<std::string> failed = saveAll(shell, &written);
    if (failed.empty()) {
        exitStatus_ = 0;
        return AfterCommand::Leave;
    }
    unsaved_ = failed;
    showStatus(shell, saveFailedMessage(failed, written > 0));
    armed_ = true;
    return AfterCommand::Stay;
}

int Quit::saveAndEnd(Shell& shell) {
    const std::vector<std::string> failed = saveAll(shell);
    return failed.empty() ? 0 : endUnsaved(failed);
}

// A library file that could not be read is left as it is, and a write to an
// empty name is skipped silently (there is no such file to write; it is no
// failure).
std::vector<std::string> Quit::saveAll(Shell& shell, int* written) {
    Editor& editor = shell.editor;
    // The files are written as one save: a second Ctrl+C waits for all.
    const SaveInProgress saving;
    std::vector<std::string> failed;
    int done = 0;
    // A failed file is named with the reason.
    auto save = [&](bool ok, const std::string& name, std::string notice, const SaveReport& report) {
        if (ok) ++done;
        else failed.push_back(name + " (" + saveFailureReason(report) + ")");
        if (report.inPlace) notice += writtenInPlaceMessage(name);
        // The program ends: a copy kept of a file it could not read, and a
        // file written in place, are told on the terminal.
        if (!notice.empty() && err_)
            *err_ << "skorvin: " << notice.substr(0, notice.find_last_not_of(' ') + 1) << "\n";
    };
    std::string notice;
    SaveReport report;
    if (libraryWritable_ && !editor.libraryFile.empty()) {
        const bool ok = saveLibraryFile(editor, &notice, &report);
        save(ok, editor.libraryFile, notice, report);
    }
    notice.clear();
    report = SaveReport();
    if (!editor.schematicFile.empty()) {
        const bool ok = saveSchematicFile(editor, &notice, &report);
        save(ok, editor.schematicFile, notice, report);
    }
    report = SaveReport();
    const bool configWritten = writeConfig(editor, kConfigFile, &report);
    save(configWritten, kConfigFile, "", report);
    if (written) *written = done;
    return failed;
}

// The files that could not be written are named on the terminal too.
int Quit::endUnsaved(const std::vector<std::string>& failed) {
    if (err_) *err_ << unsavedFilesReport(failed);
    return kExitSaveFailed;
}

}  // namespace skorvin
