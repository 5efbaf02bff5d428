#pragma once
// The commands both modes bind to their sheet: L, B, D, A, F, J, U, T and P.
// Each mode's table takes them from here, so a command of this family is
// registered in one place for both.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "schematic/sheet.h"
#include "shell/command_table.h"
#include "shell/shell.h"

namespace skorvin {

using SheetCommand = std::function<void(Shell&, Sheet&)>;

// The commands of the family, each with its letter (upper case).
const std::vector<std::pair<char, SheetCommand>>& sheetCommands();

// The command of `letter` (upper case) in the family; empty when it is none.
SheetCommand sheetCommand(char letter);

// Adds every command of the family to `table`, bound to `sheet`; the table's
// commands share the pointer, so a sheet the table alone holds lives as long
// as the table.
void addSheetCommands(CommandTable& table, const std::shared_ptr<Sheet>& sheet);

}  // namespace skorvin
