// The commands of library edit mode that do not edit a part: S (save), R
// (resize), Z (zoom), H (help), and I and V, which hand over to the library
// screens.
#include "files/files.h"
#include "library/library.h"
#include "model/part_rules.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

std::string librarySaveFailedMessage(const std::string& file) {
    return "The library file " + file + " could not be written! ";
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
    if (!unreadable) {
        // The file gets the library that leaving the mode would leave; the
        // parts being edited stay where they are on the grid.
        Library normalised = e.library;
        normalizeLibrary(normalised);
        // A damaged file read at start-up is copied aside first.
        saved = saveFile(e, e.libraryFile, encodeLibrary(normalised), &notice);
    }
    showPart(shell, false);
    if (saved) showStatus(shell, kLibrarySavedMessage);
    else if (unreadable) showStatus(shell, kLibraryUnreadableMessage);
    else showStatus(shell, librarySaveFailedMessage(e.libraryFile));
    if (!notice.empty()) {
        locateText(shell, 2, 1);
        printText(shell, notice);
    }
}

void resizeLibraryWindow(Shell& shell) {
    Editor& e = shell.editor;
    do {
        drawLibraryGrid(shell);
    } while (resizeStep(shell) != keys::Escape);
    e.cursorX = partOriginInWindow(e);
    e.cursorY = partOriginInWindow(e);
    showPart(shell, true);
}

void switchZoom(Shell& shell) {
    Editor& e = shell.editor;
    if (e.zoom == 5) {
        // The cursor keeps its window position.
        e.zoom = 1;
    } else {
        e.zoom = 5;
        e.cursorX = 80;  // the part's origin at zoom 5
        e.cursorY = 80;
    }
    showPart(shell, true);
}

void showLibraryHelp(Shell& shell) {
    ScreenBatch batch(shell.screen);
    shell.screen.clearScreen();
    // Each line at its own row: a line end after the last row would move
    // the whole screen up and push the first line out.
    int row = 1;
    for (const char* line : kLibraryHelp) {
        locateText(shell, row++, 1);
        printText(shell, line);
    }
}

namespace {
void libraryScreenInMode(Shell& shell, const char* which) {
    showLibrary(shell, which);
    shell.editor.zoom = 5;
    shell.platform.setTitle(kLibraryEditorTitle);
    showPart(shell, true);
}
}  // namespace

void libraryModeIndex(Shell& shell) { libraryScreenInMode(shell, "I"); }
void libraryModeView(Shell& shell) { libraryScreenInMode(shell, "V"); }

}  // namespace skorvin
