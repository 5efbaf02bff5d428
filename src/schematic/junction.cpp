// J: junction dots, one per Enter, until Escape.
#include "schematic/drawing_commands.h"
#include "schematic/pending.h"
#include "shell/action.h"
#include "shell/text.h"

namespace skorvin {

void addJunctions(Shell& shell, Sheet& sheet) {
    if (!sheet.hasTarget(shell)) return;
    if (!sheet.begin(shell, SheetStart::WithCursor)) return;
    showStatus(shell, kJunctionMessage);
    // The dots of one J are one change.
    ChangeScope change(shell, sheet.rules().document);
    std::size_t dots = 0;
    for (;;) {
        const InputAction in = readAction(shell);
        if (in.action == Action::Escape) break;
        if (in.action == Action::Cursor) {
            sheet.stepCursor(shell, in.key, SheetStep::Grid);
        } else if (in.action == Action::Enter) {
            // No look for a junction already there: two Enters on one point
            // store two.
            const SheetPoint at = sheet.cursorToSheet(shell);
            sheet.elements(shell).append(elementAt(ElementKind::Junction, at));
            ++dots;
            sheet.refresh(shell);
            showStatus(shell, kJunctionMessage);
        }
    }
    change.commit(dots == 1 ? std::string("the junction dot") : "the " + countOf(dots, "junction dot"));
    sheet.finish(shell, SheetFinish::Plain);
}

}  // namespace skorvin
