// Entering library edit mode from schematic drawing mode, its command loop,
// its dispatch table and leaving it with Q.
#include <stdexcept>

#include "files/files.h"
#include "library/library.h"
#include "model/part_rules.h"
#include "schematic/drawing_commands.h"
#include "schematic/pick.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/screen.h"

namespace skorvin {

namespace {

// The title of the window for the moment between leaving library edit mode
// and the schematic's own title.
constexpr const char* kPlainTitle = "SKORVIN";

int32_t upperKey(int32_t key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

void enterMode(Shell& shell) {
    Editor& e = shell.editor;
    e.zoom = 5;
    e.inputMode = "";
    shell.platform.setTitle(kLibraryEditorTitle);
    drawLibraryGrid(shell);
    // The cursor keeps its window position. It is drawn, so that the first
    // cursor key (which erases it where it was drawn) leaves no cross behind.
    drawCursor(shell, e.cursorX, e.cursorY);
}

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
    // The drawing and text commands work on the current part.
    auto onPart = [&sheet](void (*command)(Shell&, Sheet&)) {
        return [&sheet, command](Shell& shell) { command(shell, sheet); };
    };
    table.add('L', onPart(drawPolyline));
    table.add('B', onPart(drawPolyline));
    table.add('D', onPart(drawPolyline));
    table.add('A', onPart(drawArc));
    table.add('F', onPart(fillArea));
    table.add('J', onPart(addJunctions));
    table.add('U', onPart(undoLast));
    table.add('T', onPart(placeText));
    table.add('P', onPart(pickArea));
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
    // Leaving is the loop's: it ends after the Q has been dispatched.
    table.add('Q', [](Shell&) {});
    return table;
}

void runLibraryEditor(Shell& shell) {
    Editor& e = shell.editor;
    PartSheet sheet;
    const CommandTable commands = libraryCommands(sheet);
    try {
        enterMode(shell);
        for (;;) {
            const int32_t key = readInput(shell);
            if (key > 255 || key < 1) {
                // Arrow keys move the cursor on the zoom grid; drag steps and
                // other extended keys do nothing.
                if (isCursorKey(key)) sheet.stepCursor(shell, key, SheetStep::Fine);
                continue;
            }
            e.cmdKey = std::string(1, static_cast<char>(upperKey(key)));
            if (const Command* command = commands.find(static_cast<unsigned char>(e.cmdKey[0]))) {
                (*command)(shell);
            } else {
                showPart(shell, true);
            }
            if (e.cmdKey == "Q") break;
        }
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
    // that could not be read is copied aside first.
    saveSchematicFile(e);
    e.currentPart = 0;
    runLibraryEditor(shell);
    e.zoom = 1;
    e.currentPart = 0;
    setTitle(shell);
    drawWholeSchematic(shell);
    centreCursor(shell);
    drawCursor(shell, e.cursorX, e.cursorY);
    e.cmdKey = "";
    e.inputMode = "sch";
}

}  // namespace skorvin
