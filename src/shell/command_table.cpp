#include "shell/command_table.h"

#include <utility>

namespace skorvin {

void CommandTable::add(unsigned char key, Command command) { commands_[key] = std::move(command); }

const Command* CommandTable::find(unsigned char key) const {
    const Command& c = commands_[key];
    return c ? &c : nullptr;
}

}  // namespace skorvin
