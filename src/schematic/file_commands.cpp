#include "schematic/file_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/files.h"
#include "files/locks.h"
#include "model/file_names.h"
#include "model/frame.h"
#include "shell/confirm.h"
#include "shell/cursor.h"
#include "shell/prompt.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

namespace {

// What a save has to tell besides its own message (a copy kept of a file
// that could not be read), on the second row.
void showNotice(Shell& shell, const std::string& notice) {
    if (notice.empty()) return;
    locateText(shell, 2, 1);
    printText(shell, notice);
}

// The first step of N and O: the open schematic is saved. When that fails
// the failure is shown over the redrawn worksheet and the command ends.
bool saveFirst(Shell& shell) {
    std::string notice;
    SaveReport report;
    confirmWrite(shell, shell.editor.schematicFile);
    if (saveSchematicFile(shell.editor, &notice, &report)) return true;
    drawWholeSchematic(shell);
    showStatus(shell, saveFailedMessage(shell.editor.schematicFile, saveFailureReason(report)));
    showNotice(shell, notice);
    drawCursor(shell, shell.editor.cursorX, shell.editor.cursorY);
    return false;
}

// The configuration names the schematic that the next start opens: when it
// cannot be written, the status line says so over what the command showed.
void writeConfigOrSay(Shell& shell) {
    SaveReport report;
    if (!writeConfig(shell.editor, kConfigFile, &report)) showStatus(shell, configSaveFailedMessage(report));
}

// Clears the window and shows a message (or question) on the status line.
void showOnClearedWindow(Shell& shell, const std::string& text) {
    shell.screen.clearScreen();
    showStatus(shell, text);
}

// The open schematic is now `name`: its lock goes with it, and another
// editor that holds the new one is told on the status line.
std::string moveLock(Editor& editor, const std::string& previous, const std::string& name) {
    if (previous == name) return "";
    if (previous != editor.libraryFile) releaseLock(editor, previous);
    const LockResult lock = takeLock(editor, name);
    return lock.heldElsewhere ? lockedElsewhereMessage(name, lock.holder) : "";
}

// The end of N and C: the configuration names the (possibly new) schematic,
// the title too, and the window is redrawn.
void finishNaming(Shell& shell, const std::string& lockNotice = "") {
    setTitle(shell);
    redraw(shell);
    if (!lockNotice.empty()) showStatus(shell, lockNotice);
    writeConfigOrSay(shell);
}

}  // namespace

std::string savedMessage(const std::string& name) {
    return "The schematic diagram has been saved to " + name + ".";
}

std::string saveFailedMessage(const std::string& name, const std::string& reason) {
    return "The schematic diagram could not be saved to " + name + " (" + reason + ")! The file is unchanged. ";
}

std::string fileExistsMessage(const std::string& name) {
    return "The file " + name + " already exists! Please invent a new filename: ";
}

std::string fileCannotBeMadeMessage(const std::string& name, const std::string& reason) {
    return "The file " + name + " cannot be made (" + reason + ")! Please invent a new filename: ";
}

std::string fileNotFoundMessage(const std::string& name) { return "The file " + name + " could not be found."; }

std::string fileUnreadableMessage(const std::string& name) {
    return "The file " + name + " could not be read as a schematic.";
}

bool fileCanBeOpened(const std::string& name) {
    // Without blocking: a named pipe would wait for a writer.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool nameIsTaken(const std::string& name) {
    struct stat st {};
    return fileCanBeOpened(name) || lstat(name.c_str(), &st) == 0;
}

std::string askFileName(Shell& shell) {
    for (;;) {
        ItemReader answer = itemPrompt(shell);
        const std::string name = completeSchematicName(answer.readString());
        // The configuration could not keep such a name: the next start
        // would look for another file.
        if (storableFileName(name)) return name;
        showOnClearedWindow(shell, kUnstorableFileNameMessage);
    }
}

std::string askNewFileName(Shell& shell) {
    for (;;) {
        const std::string name = askFileName(shell);
        if (name.empty()) return name;
        if (nameIsTaken(name)) {
            showOnClearedWindow(shell, fileExistsMessage(name));
            continue;
        }
        const std::string problem = newFileProblem(name);
        if (problem.empty()) return name;
        showOnClearedWindow(shell, fileCannotBeMadeMessage(name, problem));
    }
}

void saveSchematic(Shell& shell) {
    Editor& e = shell.editor;
    std::string notice;
    SaveReport report;
    confirmWrite(shell, e.schematicFile);
    const bool saved = saveSchematicFile(e, &notice, &report);
    drawWholeSchematic(shell);
    showStatus(shell, saved ? savedMessage(e.schematicFile)
                            : saveFailedMessage(e.schematicFile, saveFailureReason(report)));
    if (report.inPlace) notice += writtenInPlaceMessage(e.schematicFile);
    showNotice(shell, notice);
    drawCursor(shell, e.cursorX, e.cursorY);
}

void newSchematic(Shell& shell) {
    Editor& e = shell.editor;
    if (!saveFirst(shell)) return;
    showOnClearedWindow(shell, kNewFileQuestion);
    const std::string name = askNewFileName(shell);
    std::string lockNotice;
    if (!name.empty()) {
        lockNotice = moveLock(e, e.schematicFile, name);
        e.schematicFile = name;
        nameChosen(e, name);
        noteStamp(e, name);  // not there yet: another editor may make it
        e.schematic.clear();
        // The frame of the current worksheet size, which N keeps.
        buildWorksheetFrame(e);
        // A new schematic starts a history of its own.
        shell.schematicHistory.clear();
    }
    finishNaming(shell, lockNotice);
}

void copySchematic(Shell& shell) {
    Editor& e = shell.editor;
    std::string notice;
    SaveReport report;
    confirmWrite(shell, e.schematicFile);
    const bool saved = saveSchematicFile(e, &notice, &report);
    drawWholeSchematic(shell);
    if (saved && notice.empty()) {
        showStatus(shell, kCopyFileQuestion);
    } else if (saved) {
        showStatus(shell, notice);
        locateText(shell, 2, 1);
        printText(shell, kCopyFileQuestion);
    } else {
        // The drawing is still only in memory: say so, and ask for the new
        // name on the next row.
        showStatus(shell, saveFailedMessage(e.schematicFile, saveFailureReason(report)));
        locateText(shell, 2, 1);
        printText(shell, kCopyFileQuestion);
    }
    const std::string name = askNewFileName(shell);
    std::string lockNotice;
    if (!name.empty()) {
        lockNotice = moveLock(e, e.schematicFile, name);
        e.schematicFile = name;  // the drawing is kept as it is
        nameChosen(e, name);
        noteStamp(e, name);
    }
    finishNaming(shell, lockNotice);
}

void openSchematic(Shell& shell) {
    Editor& e = shell.editor;
    if (!saveFirst(shell)) return;
    showOnClearedWindow(shell, kOpenFileQuestion);
    const std::string name = askFileName(shell);
    // An empty answer leaves the cleared window with the question on it.
    if (name.empty()) return;
    if (!fileCanBeOpened(name)) {
        showOnClearedWindow(shell, fileNotFoundMessage(name));
        return;
    }
    const std::string previous = e.schematicFile;
    e.schematicFile = name;
    setTitle(shell);
    bool opened = false;
    // A file that is no schematic would become the open one, and the next
    // save would replace it: it is refused as one that cannot be read.
    readSchematic(e, &opened, true);
    if (opened) nameChosen(e, name);
    if (!opened) {
        // Nothing was read, so the open drawing stays under its own name: a
        // later save must not write it over the file that could not be read.
        e.schematicFile = previous;
        setTitle(shell);
        showOnClearedWindow(shell, fileUnreadableMessage(name));
        return;
    }
    shell.schematicHistory.clear();
    const std::string lockNotice = moveLock(e, previous, name);
    redraw(shell);  // the view origin is kept
    if (!lockNotice.empty()) showStatus(shell, lockNotice);
    writeConfigOrSay(shell);
}

}  // namespace skorvin
