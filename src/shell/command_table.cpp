#include "shell/command_table.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "model/model.h"

namespace skorvin {

void CommandTable::add(unsigned char key, std::function<void(Shell&)> command) {
    addLeaving(key, [run = std::move(command)](Shell& shell) {
        run(shell);
        return AfterCommand::Stay;
    });
}

void CommandTable::addLeaving(unsigned char key, Command command) {
    const auto k = static_cast<unsigned char>(upperCaseKey(key));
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
