#include "app/commands.h"

#include "library/library.h"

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
    table.add('E', editLibrary);
    table.add('I', schematicLibraryIndex);
    table.add('V', schematicLibraryView);
    return table;
}

}  // namespace skorvin
