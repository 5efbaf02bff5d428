#include "shell/command_loop.h"

#include "model/model.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/screen.h"

namespace skorvin {

namespace {

// A cursor key between commands: the cross-hair moves, or the view
// scrolls and the window is drawn afresh.
void stepCursor(Shell& shell, const Mode& mode, int32_t key) {
    Editor& e = shell.editor;
    if (mode.cursorKeys == CursorKeys::Fine) {
        moveCursorFine(shell, key);
        moveCursor(shell, e.cursorX, e.cursorY);
        return;
    }
    moveCursorOrScroll(shell, key);
    if (!e.scrolled) {
        moveCursor(shell, e.cursorX, e.cursorY);
        return;
    }
    if (mode.beforeRedraw) mode.beforeRedraw();
    eraseCursor(shell);
    redraw(shell);
    e.scrolled = false;
}

// A wheel code in the mode that scrolls: the view moves, the window is
// drawn afresh.
void scrollView(Shell& shell, const Mode& mode, int32_t key) {
    Editor& e = shell.editor;
    if (mode.cursorKeys != CursorKeys::GridOrScroll) return;
    scrollByWheel(shell, key);
    if (!e.scrolled) return;
    if (mode.beforeRedraw) mode.beforeRedraw();
    eraseCursor(shell);
    redraw(shell);
    e.scrolled = false;
}

// What a command left on the window until the next key (the text that /
// found) goes before that key is handled.
void takeAwayMark(Shell& shell, const Mode& mode) {
    shell.markedUntilNextKey = false;
    if (mode.beforeRedraw) mode.beforeRedraw();
    redraw(shell);
}

}  // namespace

void runCommandLoop(Shell& shell, const Mode& mode) {
    Editor& e = shell.editor;
    e.inputMode = mode.idleInputMode;
    for (;;) {
        const int32_t key = readInput(shell);
        if (shell.markedUntilNextKey) takeAwayMark(shell, mode);
        if (key > 255 || key < 1) {
            if (isCursorKey(key)) stepCursor(shell, mode, key);
            else if (isWheelKey(key)) scrollView(shell, mode, key);
            continue;
        }
        const auto letter = static_cast<unsigned char>(upperCaseKey(key));
        e.cmdKey = std::string(1, static_cast<char>(letter));
        if (mode.beforeRedraw) mode.beforeRedraw();
        if (const Command* command = mode.commands.find(letter)) {
            if ((*command)(shell) == AfterCommand::Leave) return;
        } else if (mode.unknownKey) {
            mode.unknownKey(shell);
        }
    }
}

}  // namespace skorvin
