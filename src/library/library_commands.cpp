// The commands of library edit mode that do not edit a part: S (save), R
// (resize), Z (zoom) and H (help).
#include "files/files.h"
#include "library/library.h"
#include "model/part_rules.h"
#include "shell/confirm.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

std::string librarySaveFailedMessage(const std::string& file, const std::string& reason) {
    return "The library file " + file + " could not be written (" + reason + ")! ";
}

std::string libraryNotSavedUnreadableMessage(const std::string& file) {
    return "The library was not saved: " + file + " cannot be read, so it is not overwritten. ";
}

void saveLibrary(Shell& shell) {
    Editor& e = shell.editor;
    // A file that is there but could not be read (so it could not have been
    // loaded) is not replaced, as at quit.
    std::string existing;
    const bool unreadable = readFileBytes(e.libraryFile, existing) == FileRead::Unreadable;
    existing.clear();
    bool saved = false;
    std::string notice;
    SaveReport report;
    if (!unreadable) {
        // The file gets the library that leaving the mode would leave; the
        // parts being edited stay where they are on the grid.
        Library normalised = e.library;
        normalizeLibrary(normalised);
        // A damaged file read at start-up is copied aside first.
        confirmWrite(shell, e.libraryFile);
        saved = saveFile(e, e.libraryFile, encodeLibrary(normalised), &notice, &report);
    }
    showPart(shell, false);
    if (saved) showStatus(shell, kLibrarySavedMessage);
    else if (unreadable) showStatus(shell, libraryNotSavedUnreadableMessage(e.libraryFile));
    else showStatus(shell, librarySaveFailedMessage(e.libraryFile, saveFailureReason(report)));
    if (report.inPlace) notice += writtenInPlaceMessage(e.libraryFile);
    if (!notice.empty()) {
        locateText(shell, 2, 1);
        printText(shell, notice);
    }
}

void resizeLibraryWindow(Shell& shell) {
    Editor& e = shell.editor;
    runResizeDialogue(shell, [&shell] { drawLibraryGrid(shell); });
    e.cursorX = partOriginInWindow(e);
    e.cursorY = partOriginInWindow(e);
    showPart(shell, true);
}

void switchZoom(Shell& shell) {
    Editor& e = shell.editor;
    if (e.zoom == kLibraryZoom) {
        // The cursor keeps its window position.
        e.zoom = 1;
    } else {
        e.zoom = kLibraryZoom;
        e.cursorX = kPartOriginAtLibraryZoom;
        e.cursorY = kPartOriginAtLibraryZoom;
    }
    showPart(shell, true);
}

// Each line at its own row: a line end after the last row would move the
// whole screen up and push the first line out.
void showLibraryHelp(Shell& shell) {
    printHelpScreen(shell, kLibraryHelp.data(), kLibraryHelp.size(), HelpLayout::OneRowEach);
}

}  // namespace skorvin
