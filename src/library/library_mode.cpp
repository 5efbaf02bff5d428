// Entering library edit mode from schematic drawing mode, its mode (the
// command table and how its loop behaves) and leaving it with Q.
#include <memory>
#include <stdexcept>

#include "files/files.h"
#include "library/library.h"
#include "model/part_rules.h"
#include "schematic/file_commands.h"
#include "schematic/sheet_commands.h"
#include "shell/change.h"
#include "shell/command_loop.h"
#include "shell/confirm.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

namespace {

// The title of the window for the moment between leaving library edit mode
// and the schematic's own title.
constexpr const char* kPlainTitle = "SKORVIN";

void enterMode(Shell& shell, const std::string& message) {
    Editor& e = shell.editor;
    e.zoom = kLibraryZoom;
    e.inputMode = InputMode::Library;
    shell.platform.setTitle(kLibraryEditorTitle);
    drawLibraryGrid(shell);
    if (!message.empty()) showStatus(shell, message);
    // The cursor keeps its window position. It is drawn, so that the first
    // cursor key (which erases it where it was drawn) leaves no cross behind.
    drawCursor(shell, e.cursorX, e.cursorY);
}

// The part as undo and redo leave it, the status line free for their
// message.
void showPartAlone(Shell& shell) { showPart(shell, false); }

void leaveMode(Shell& shell) {
    Editor& e = shell.editor;
    normalizeLibrary(e.library);
    shell.screen.clearScreen();
    e.zoom = 1;
    shell.platform.setTitle(kPlainTitle);
}

}  // namespace

CommandTable libraryCommands(PartSheet& sheet) {
    CommandTable table;
    // The drawing, text and pick commands work on the current part. The
    // table does not own the sheet: the mode's sheet outlives it.
    addSheetCommands(table, std::shared_ptr<Sheet>(std::shared_ptr<Sheet>(), &sheet));
    table.add('G', getLibraryPart);
    table.add('C', copyLibraryPart);
    table.add('K', killLibraryPart);
    table.add('N', newLibraryPart);
    table.add('E', editPartFields);
    table.add('S', saveLibrary);
    table.add('R', resizeLibraryWindow);
    table.add('Z', switchZoom);
    table.add('I', libraryModeIndex);
    table.add('V', libraryModeView);
    table.add('H', showLibraryHelp);
    // Undo and redo need no current part: an undone kill brings one back.
    table.add(kUndoKey, [](Shell& shell) { undoChange(shell, Document::Library, showPartAlone); });
    table.add(kRedoKey, [](Shell& shell) { redoChange(shell, Document::Library, showPartAlone); });
    // Q leaves the mode; what leaving does is runLibraryEditor's.
    table.addLeaving('Q', [](Shell&) { return AfterCommand::Leave; });
    return table;
}

Mode libraryMode(PartSheet& sheet) {
    return Mode{.commands = libraryCommands(sheet),
                .idleInputMode = InputMode::Library,
                // Arrow keys move the cursor on the zoom grid; drag steps and
                // other extended keys do nothing.
                .cursorKeys = CursorKeys::Fine,
                .unknownKey = [](Shell& shell) { showPart(shell, true); },
                .beforeRedraw = {}};
}

void runLibraryEditor(Shell& shell, const std::string& message) {
    Editor& e = shell.editor;
    PartSheet sheet;
    const Mode mode = libraryMode(sheet);
    try {
        enterMode(shell, message);
        runCommandLoop(shell, mode);
    } catch (const TerminationRequest&) {
        // The program saves the library as it ends: it must be the library
        // that Q would have left.
        normalizeLibrary(e.library);
        throw;
    }
    leaveMode(shell);
}

void editLibrary(Shell& shell) {
    Editor& e = shell.editor;
    // The schematic is saved first; a failure loses nothing, since it stays
    // in memory and is written again at the next save and at quit. A file
    // that could not be read is copied aside first. What the save has to
    // tell is shown on the mode's first screen.
    std::string notice;
    SaveReport report;
    confirmWrite(shell, e.schematicFile);
    const bool saved = saveSchematicFile(e, &notice, &report);
    if (!saved) notice = saveFailedMessage(e.schematicFile, saveFailureReason(report)) + notice;
    else if (report.inPlace) notice += writtenInPlaceMessage(e.schematicFile);
    e.currentPart = 0;
    runLibraryEditor(shell, notice);
    e.zoom = 1;
    e.currentPart = 0;
    setTitle(shell);
    drawWholeSchematic(shell);
    centreCursor(shell);
    drawCursor(shell, e.cursorX, e.cursorY);
    // The Q that ended library edit mode is not the schematic's.
    e.cmdKey = "";
    e.inputMode = InputMode::Schematic;
}

}  // namespace skorvin
