/*
 * Keeps one table of letters and commands that both the lookup by letter and the registration
 * read, so an entry added there reaches both. L, B and D share drawPolyline and differ only in the
 * element kind.
 */
#include "schematic/sheet_commands.h"

#include "schematic/drawing_commands.h"
#include "schematic/pick.h"

namespace skorvin {

const std::vector<std::pair<char, SheetCommand>>& sheetCommands() {
    static const std::vector<std::pair<char, SheetCommand>> commands = {
        {'L', [](Shell& shell, Sheet& sheet) { drawPolyline(shell, sheet, ElementKind::Line); }},
        {'B', [](Shell& shell, Sheet& sheet) { drawPolyline(shell, sheet, ElementKind::Bus); }},
        {'D', [](Shell& shell, Sheet& sheet) { drawPolyline(shell, sheet, ElementKind::Dashed); }},
        {'A', drawArc},
        {'F', fillArea},
        {'J', addJunctions},
        {'U', undoLast},
        {'T', placeText},
        {'P', pickArea},
    };
    return commands;
}

SheetCommand sheetCommand(char letter) {
    for (const auto& [key, command] : sheetCommands())
        if (key == letter) return command;
    // Lower-case letters end here too; calling the empty function throws std::bad_function_call,
    // so test it first.
    return {};
}

void addSheetCommands(CommandTable& table, const std::shared_ptr<Sheet>& sheet) {
    for (const auto& entry : sheetCommands()) {
        const SheetCommand& command = entry.second;
        // Capturing by copy gives each table entry its own share of the sheet.
        table.add(static_cast<unsigned char>(entry.first), [sheet, command](Shell& shell) { command(shell, *sheet); });
    }
}

}  // namespace skorvin
