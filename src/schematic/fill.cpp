// F: a flood-fill seed; the renderer floods up to the ink drawn before it.
#include "schematic/drawing_commands.h"
#include "schematic/pending.h"
#include "shell/action.h"
#include "shell/text.h"

namespace skorvin {

void fillArea(Shell& shell, Sheet& sheet) {
    if (!sheet.hasTarget(shell)) return;
    if (!sheet.begin(shell, SheetStart::WithCursor)) return;
    showStatus(shell, kFillMessage);
    ChangeScope change(shell, sheet.rules().document);
    for (;;) {
        const InputAction in = readAction(shell);
        if (in.action == Action::Cursor) {
            // Fine steps reach a seed point between grid lines, inside small
            // closed shapes.
            sheet.stepCursor(shell, in.key, SheetStep::Fine);
        } else if (in.action == Action::Enter) {
            const SheetPoint seed = sheet.cursorToSheet(shell);
            sheet.elements(shell).append(elementAt(ElementKind::Fill, seed));
            break;
        } else if (in.action == Action::Escape) {
            break;
        }
    }
    change.commit("the fill");
    sheet.finish(shell, SheetFinish::SnapToGrid);
}

}  // namespace skorvin
