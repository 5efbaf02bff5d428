#include "app/commands.h"

#include "schematic/export_command.h"
#include "schematic/file_commands.h"
#include "schematic/view_commands.h"

namespace skorvin {

CommandTable schematicCommands() {
    CommandTable table;
    // One line per command letter, as each command is built:
    //   table.add('L', drawPolyline);   line, bus, dashed line: 'L', 'B', 'D'
    //   'A' arc, 'F' fill, 'J' junction dots, 'U' undo, 'T' text,
    //   'G' get a part, 'P' pick, 'I'/'V' library index and view,
    //   'R' resize, 'S' save, 'N' new, 'C' copy, 'O' open, 'E' library edit
    //   mode, 'W' worksheet size, 'X' export, 'H' help.
    // Any letter without an entry, Q included, redraws (the command loop).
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
