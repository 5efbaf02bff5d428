#include "app/commands.h"

#include <utility>

namespace skorvin {

void CommandTable::add(unsigned char key, Command command) { commands_[key] = std::move(command); }

const Command* CommandTable::find(unsigned char key) const {
    const Command& c = commands_[key];
    return c ? &c : nullptr;
}

CommandTable schematicCommands() {
    CommandTable table;
    // One line per command letter, as each command is built:
    //   table.add('L', drawPolyline);   line, bus, dashed line: 'L', 'B', 'D'
    //   'A' arc, 'F' fill, 'J' junction dots, 'U' undo, 'T' text,
    //   'G' get a part, 'P' pick, 'I'/'V' library index and view,
    //   'R' resize, 'S' save, 'N' new, 'C' copy, 'O' open, 'E' library edit
    //   mode, 'W' worksheet size, 'X' export, 'H' help.
    // Any letter without an entry, Q included, redraws (the command loop).
    return table;
}

}  // namespace skorvin
