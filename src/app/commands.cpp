#include "app/commands.h"

#include <memory>

#include "schematic/drawing_commands.h"
#include "schematic/get_part.h"
#include "schematic/pick.h"
#include "schematic/schematic_sheet.h"
#include "library/library.h"
#include "schematic/export_command.h"
#include "schematic/file_commands.h"
#include "schematic/view_commands.h"

namespace skorvin {

namespace {

using SheetCommand = void (*)(Shell&, Sheet&);

// A command of the drawing, text and pick family bound to the Schematic;
// every binding shares the one sheet, which lives as long as the table.
Command onSchematic(const std::shared_ptr<SchematicSheet>& sheet, SheetCommand command) {
    return [sheet, command](Shell& shell) { command(shell, *sheet); };
}

}  // namespace

CommandTable schematicCommands() {
    CommandTable table;
    const auto sheet = std::make_shared<SchematicSheet>();
    table.add('L', onSchematic(sheet, drawPolyline));  // line
    table.add('B', onSchematic(sheet, drawPolyline));  // bus
    table.add('D', onSchematic(sheet, drawPolyline));  // dashed line
    table.add('A', onSchematic(sheet, drawArc));
    table.add('F', onSchematic(sheet, fillArea));
    table.add('J', onSchematic(sheet, addJunctions));
    table.add('U', onSchematic(sheet, undoLast));
    table.add('T', onSchematic(sheet, placeText));
    table.add('G', getPart);
    table.add('P', onSchematic(sheet, pickArea));
    // One line per command letter, as each command is built:
    //   'I'/'V' library index and view,
    //   'R' resize, 'S' save, 'N' new, 'C' copy, 'O' open, 'E' library edit
    //   mode, 'W' worksheet size, 'X' export, 'H' help.
    // Any letter without an entry, Q included, redraws (the command loop).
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
    return table;
}

}  // namespace skorvin
