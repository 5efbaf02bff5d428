#include "shell/command_table.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace skorvin {

namespace {

unsigned char upperCased(unsigned char key) {
    return key >= 'a' && key <= 'z' ? static_cast<unsigned char>(key - 'a' + 'A') : key;
}

}  // namespace

void CommandTable::add(unsigned char key, Command command) {
    const unsigned char k = upperCased(key);
    // A key given twice is a slip in a mode's table; it must fail as the
    // table is built, not leave the first command silently replaced.
    if (commands_[k]) throw std::logic_error("the command key '" + std::string(1, static_cast<char>(k)) +
                                             "' is registered twice");
    commands_[k] = std::move(command);
}

const Command* CommandTable::find(unsigned char key) const {
    const Command& c = commands_[key];
    return c ? &c : nullptr;
}

}  // namespace skorvin
