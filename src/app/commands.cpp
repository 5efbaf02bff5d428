/*
 * Binds the keys of schematic drawing to their commands and wraps the table in the mode that the
 * command loop runs. One Quit object is shared by the Q command and the hook before each redraw,
 * so what the hook tells it is there when Q is pressed. Undo and redo go through the shell's
 * change functions, with the schematic as their document.
 */
#include "app/commands.h"

#include "library/library.h"
#include "schematic/check_command.h"
#include "schematic/export_command.h"
#include "schematic/file_commands.h"
#include "schematic/get_part.h"
#include "schematic/overview.h"
#include "schematic/schematic_sheet.h"
#include "schematic/sheet_commands.h"
#include "schematic/view_commands.h"
#include "shell/change.h"
#include "shell/screen.h"

namespace skorvin {

CommandTable schematicCommands(std::shared_ptr<Quit> quit) {
    CommandTable table;
    // L B D A F J U T P work on the Schematic; every binding shares the one
    // sheet, which lives as long as the table.
    addSheetCommands(table, std::make_shared<SchematicSheet>());
    table.add('G', getPart);
    table.add('E', editLibrary);
    table.add('I', schematicLibraryIndex);
    table.add('V', schematicLibraryView);
    table.add('R', resizeWindow);
    table.add('S', saveSchematic);
    table.add('N', newSchematic);
    table.add('C', copySchematic);
    table.add('O', openSchematic);
    table.add('W', setWorksheetSize);
    table.add('H', showHelp);
    table.add('X', exportToPng);
    table.add('Z', showOverview);
    table.add('.', toggleGridDots);
    table.add('/', findTextCommand());
    table.add('!', checkSchematic);
    table.add(kUndoKey, [](Shell& shell) { undoChange(shell, Document::Schematic, redraw); });
    table.add(kRedoKey, [](Shell& shell) { redoChange(shell, Document::Schematic, redraw); });
    // The lambda holds a share of quit, which keeps the object alive as long as the table. Q is
    // added through addLeaving because its result is passed back to the caller, unlike that of the
    // undo and redo bindings.
    table.addLeaving('Q', [quit](Shell& shell) { return (*quit)(shell); });
    return table;
}

Mode schematicMode(const std::shared_ptr<Quit>& quit) {
    // The same pointer goes into the table and into beforeRedraw; two separate objects would leave
    // Q without news of the redraws.
    return Mode{.commands = schematicCommands(quit),
                .idleInputMode = kSchematicIdleMode,
                .cursorKeys = CursorKeys::GridOrScroll,
                .unknownKey = redraw,
                .beforeRedraw = [quit] { quit->screenRedrawn(); }};
}

}  // namespace skorvin
