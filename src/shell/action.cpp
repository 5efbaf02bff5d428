#include "shell/action.h"

#include "platform/platform.h"
#include "shell/input.h"

namespace skorvin {

Action actionOf(int32_t key) {
    switch (key) {
        case keys::Enter:
        case keys::CtrlEnter: return Action::Enter;
        case keys::Escape:
        // Ctrl+Z inside a command gives up what is under way, as Escape
        // does, and nothing more: what the command finished stays.
        case keys::CtrlZ: return Action::Escape;
        case keys::DragStep: return Action::Drag;
        default: return isCursorKey(key) ? Action::Cursor : Action::Key;
    }
}

InputAction readAction(Shell& shell) {
    const int32_t key = readInput(shell);
    return {actionOf(key), key};
}

}  // namespace skorvin
