// U: takes back the last element of the list, whatever command added it.
#include "schematic/drawing_commands.h"
#include "shell/text.h"

namespace skorvin {

void undoLast(Shell& shell, Sheet& sheet) {
    if (!sheet.hasTarget(shell)) return;
    if (!sheet.begin(shell, SheetStart::Undo)) return;
    ChangeScope change(shell, sheet.rules().document);
    List<Element>& list = sheet.elements(shell);
    // The elements before the first editable one (the worksheet frame) are
    // never undone.
    const bool removed = list.upperBound() >= sheet.rules().firstEditable;
    if (removed) list.dropLast();
    change.commit("the U of the last element");
    sheet.refresh(shell);
    if (removed || sheet.rules().reportsEveryUndo) showStatus(shell, kUndoneMessage);
}

}  // namespace skorvin
