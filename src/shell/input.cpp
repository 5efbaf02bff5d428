/*
 * Turns the platform's key queue and mouse state into one stream of key codes, and applies those
 * codes to the cursor and the view. readInput loops over pollInput, which compares the mouse with
 * what the previous poll left in shell.pointer; that tells a held button from a fresh press. The
 * key-only waits share the loop's shape: look, check for termination, run the idle hook, block on
 * the platform. The movers change the editor's cursor and view fields without drawing, and flag a
 * scroll in editor.scrolled, which is not cleared here.
 */
#include "shell/input.h"

#include <cstdint>
#include <limits>
#include <string>

#include "shell/cursor.h"
#include "model/numbers.h"

namespace skorvin {

namespace {

// The longest a wait blocks before it looks again. Any input event ends the
// wait at once, and nothing that is reported depends on the time that
// passed, so a long timeout changes no behaviour; it only bounds how late a
// termination request that arrives without an event is noticed.
constexpr int kIdleWaitMs = 100;
// After a poll that saw the mouse change, the next poll follows at once:
// the platform may hold further changes of a quick click for it.
constexpr int kBusyWaitMs = 1;

// Rounds the quotient down, where C++ division rounds toward zero. For -1 and 16 the plain
// quotient is 0 with remainder -1; the signs differ, so the result is -1. b must not be zero.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool isDragMode(InputMode mode) {
    switch (mode) {
        case InputMode::LibraryMove:
        case InputMode::LibraryCopy:
        case InputMode::SchematicMoveText:
        case InputMode::SchematicCopyText:
        case InputMode::SchematicMove:
        case InputMode::SchematicCopy: return true;
        case InputMode::Library:
        case InputMode::Schematic:
        case InputMode::MoveApplied:
        case InputMode::Overview: return false;
    }
    return false;
}

bool isTextMoveMode(InputMode mode) {
    return mode == InputMode::SchematicMoveText || mode == InputMode::SchematicCopyText;
}

}  // namespace

bool isCursorKey(int32_t key) {
    switch (key) {
        case keys::Up:
        case keys::Down:
        case keys::Left:
        case keys::Right:
        case keys::CtrlUp:
        case keys::CtrlDown:
        case keys::CtrlLeft:
        case keys::CtrlRight:
            return true;
        default:
            return false;
    }
}

bool isWheelKey(int32_t key) {
    return key == keys::WheelUp || key == keys::WheelDown || key == keys::WheelLeft || key == keys::WheelRight;
}

// The exception leaves the wait loop that called this. The loops call it only after finding no
// input, so keys already queued are delivered first.
void checkTermination(Shell& shell) {
    if (shell.platform.terminationRequested()) throw TerminationRequest();
}

// Reads the key first and lets the mouse override it, so one poll gives one code and a key taken
// together with a reported mouse action is lost. Buttons are compared as whole values; a state
// other than 0, 1 or 2 matches no case.
int32_t pollInput(Shell& shell) {
    Editor& editor = shell.editor;
    PointerState& p = shell.pointer;

    int32_t k = shell.platform.takeKey();

    const MouseState m = shell.platform.mouse();
    p.mouseX = m.x;
    p.mouseY = m.y;
    p.mouseButtons = m.buttons;

    const InputMode mode = editor.inputMode;
    if (isDragMode(mode)) {
        const bool textGrid = mode == InputMode::LibraryMove || mode == InputMode::LibraryCopy || isTextMoveMode(mode);
        const int32_t grid = textGrid ? editor.zoom : 16;
        // The press only records the snapped anchor that later steps are measured from. Nothing is
        // reported until the pointer leaves that grid position or the button is released.
        if (p.mouseButtons == 1 && p.prevButtons == 0) {
            p.dragX = snapToGrid(p.mouseX, grid);
            p.dragY = snapToGrid(p.mouseY, grid);
            k = 0;  // a key read in the same poll is dropped
        }
        // Runs from the poll after the press. Both differences start at zero, so an axis that kept
        // its grid position reports no movement, and a diagonal step gives one DragStep carrying
        // both.
        if (p.mouseButtons == 1 && p.prevButtons == 1 && (p.mouseX != p.prevMouseX || p.mouseY != p.prevMouseY)) {
            p.dragDX = 0;
            p.dragDY = 0;
            const int32_t sx = snapToGrid(p.mouseX, grid);
            if (sx != p.dragX) {
                // Subtracted in 64 bits, since two int32 positions can differ by more than int32
                // holds. The anchor then moves to sx, so the next difference counts from there.
                p.dragDX = saturateToInt32(static_cast<int64_t>(sx) - p.dragX);
                p.dragX = sx;
                k = keys::DragStep;
            }
            const int32_t sy = snapToGrid(p.mouseY, grid);
            if (sy != p.dragY) {
                p.dragDY = saturateToInt32(static_cast<int64_t>(sy) - p.dragY);
                p.dragY = sy;
                k = keys::DragStep;
            }
        }
        if (p.mouseButtons == 0 && p.prevButtons == 1) k = keys::Enter;
        if (p.mouseButtons == 2 && p.prevButtons == 0) k = keys::Escape;
        p.prevMouseX = p.mouseX;
        p.prevMouseY = p.mouseY;
    } else if (mode == InputMode::Overview) {
        // The click is where the pointer is; the cursor stays.
        if (p.mouseButtons == 1 && p.prevButtons == 0) k = keys::Click;
        else if (p.mouseButtons == 2 && p.prevButtons == 0) k = keys::Escape;
    } else {
        // Schematic drawing mode clicks on the 16-pixel grid; every other mode
        // on the zoom grid.
        const int32_t grid = mode == InputMode::Schematic ? 16 : editor.zoom;
        // The cursor is snapped and moved before the click turns into Enter, so the code that
        // handles the Enter finds the cursor already in place.
        if (p.mouseButtons == 1 && p.prevButtons == 0) {
            editor.cursorX = snapToGrid(p.mouseX, grid);
            editor.cursorY = snapToGrid(p.mouseY, grid);
            moveCursor(shell, editor.cursorX, editor.cursorY);
            k = keys::Enter;
        } else if (p.mouseButtons == 2 && p.prevButtons == 0) {
            k = keys::Escape;
        }
    }
    // Stored in every mode, so a button still held when the mode changes is not taken for a new
    // press. Without it a held button would click again at each poll.
    p.prevButtons = p.mouseButtons;
    return k;
}

namespace {
void whileIdle(Shell& shell) {
    if (shell.onIdle) shell.onIdle(shell);
}

enum class ScrollSide { Left, Right, Up, Down };

// The view moves `step` pixels toward `side`, stopping at the worksheet's
// edge; nothing moves when it is there already. The Ctrl scrolls at the
// window's edge and the wheel both go this way.
void scrollToward(Editor& e, ScrollSide side, int64_t step) {
    const int64_t W = e.windowWidth, H = e.windowHeight;
    const int64_t WW = e.worksheetWidth, WH = e.worksheetHeight;
    const int64_t vx = e.viewX, vy = e.viewY;
    switch (side) {
        case ScrollSide::Left:
            if (vx <= 0) return;
            e.viewX = saturateToInt32(vx - step < 0 ? 0 : vx - step);
            break;
        // With a window of 640 on a worksheet of 1000 and the view at 300, a step of 160 would
        // reach 1100, so the view stops at 1000 - 640 = 360. From there the next call returns
        // early.
        case ScrollSide::Right:
            if (W + vx >= WW) return;
            e.viewX = saturateToInt32(W + vx + step > WW ? WW - W : vx + step);
            break;
        case ScrollSide::Up:
            if (vy <= 0) return;
            e.viewY = saturateToInt32(vy - step < 0 ? 0 : vy - step);
            break;
        case ScrollSide::Down:
            if (H + vy >= WH) return;
            e.viewY = saturateToInt32(H + vy + step > WH ? WH - H : vy + step);
            break;
    }
    // Reached only when the view moved; the early returns leave the flag as it was.
    e.scrolled = true;
}
}  // namespace

int32_t readInput(Shell& shell) {
    for (;;) {
        // A copy, not a reference: pollInput overwrites shell.pointer, and the comparison below
        // needs the old values.
        const PointerState before = shell.pointer;
        const int32_t k = pollInput(shell);
        if (k != 0) {
            ++shell.inputsRead;
            return k;
        }
        checkTermination(shell);
        whileIdle(shell);
        const PointerState& now = shell.pointer;
        const bool mouseChanged = now.mouseX != before.mouseX || now.mouseY != before.mouseY ||
                                  now.mouseButtons != before.mouseButtons;
        shell.platform.waitForEvent(mouseChanged ? kBusyWaitMs : kIdleWaitMs);
    }
}

int32_t readKeyWaiting(Shell& shell) {
    for (;;) {
        const int32_t k = shell.platform.takeKey();
        // Goes straight to the next key without waiting or counting, so a run of wheel codes is
        // drained before the loop blocks.
        if (isWheelKey(k)) continue;  // the mouse, not a key
        if (k != 0) {
            ++shell.inputsRead;
            return k;
        }
        checkTermination(shell);
        whileIdle(shell);
        shell.platform.waitForEvent(kIdleWaitMs);
    }
}

// Only peeks, so unlike readKeyWaiting it does not add to inputsRead.
void waitForKey(Shell& shell) {
    for (;;) {
        if (shell.platform.keyWaiting()) return;
        checkTermination(shell);
        whileIdle(shell);
        shell.platform.waitForEvent(kIdleWaitMs);
    }
}

// Decides by the drawn position whether the cursor has room. If it has, the cursor moves;
// otherwise the view does, and at the worksheet's edge nothing changes. The values are copied up
// front, so a combined scroll and cursor step works from the state before the key.
void moveCursorOrScroll(Shell& shell, int32_t key) {
    Editor& e = shell.editor;
    // The tests look at where the cursor was last drawn.
    const int64_t x = shell.cursorDrawnX;
    const int64_t y = shell.cursorDrawnY;
    const int64_t W = e.windowWidth;
    const int64_t H = e.windowHeight;
    const int64_t WW = e.worksheetWidth;
    const int64_t WH = e.worksheetHeight;
    const int64_t cx = e.cursorX;
    const int64_t cy = e.cursorY;
    const int64_t vx = e.viewX;
    const int64_t vy = e.viewY;

    auto setCursorX = [&](int64_t v) {
        shell.cursorDrawnX = e.cursorX;
        e.cursorX = saturateToInt32(v);
    };
    auto setCursorY = [&](int64_t v) {
        shell.cursorDrawnY = e.cursorY;
        e.cursorY = saturateToInt32(v);
    };
    // Does not clamp, unlike scrollToward: a plain arrow moves the view by a full 16, so a view at
    // 5 goes to -11.
    auto scrollX = [&](int64_t v) {
        e.viewX = saturateToInt32(v);
        e.scrolled = true;
    };
    auto scrollY = [&](int64_t v) {
        e.viewY = saturateToInt32(v);
        e.scrolled = true;
    };
    // The Ctrl scrolls stop at the worksheet's edges.
    auto scrollLeft = [&](int64_t step) { scrollToward(e, ScrollSide::Left, step); };
    auto scrollUp = [&](int64_t step) { scrollToward(e, ScrollSide::Up, step); };
    auto scrollRight = [&](int64_t step) { scrollToward(e, ScrollSide::Right, step); };
    auto scrollDown = [&](int64_t step) { scrollToward(e, ScrollSide::Down, step); };

    if (isTextMoveMode(e.inputMode)) {
        // 1-pixel steps; a plain scroll moves the view by 16 and the cursor
        // back by 15, so the worksheet position changes by one pixel.
        switch (key) {
            case keys::Left:
                if (x > 0) setCursorX(cx - 1);
                else if (vx > 0) { scrollX(vx - 16); setCursorX(cx + 15); }
                break;
            case keys::Right:
                if (x < W - 1) setCursorX(cx + 1);
                else if (W + vx < WW) { scrollX(vx + 16); setCursorX(cx - 15); }
                break;
            case keys::Up:
                if (y > 0) setCursorY(cy - 1);
                else if (vy > 0) { scrollY(vy - 16); setCursorY(cy + 15); }
                break;
            case keys::Down:
                if (y < H - 1) setCursorY(cy + 1);
                else if (H + vy < WH) { scrollY(vy + 16); setCursorY(cy - 15); }
                break;
            case keys::CtrlLeft:
                // Ctrl leaves the single-pixel positions for the grid: from 37, 21 / 16 rounds
                // down to 1 and the cursor lands on 16.
                if (x > 15) setCursorX(16 * floorDiv(cx - 16, 16));
                else if (vx > 0) scrollLeft(16);
                break;
            case keys::CtrlRight:
                if (x < W - 16) setCursorX(16 * floorDiv(cx + 16, 16));
                else if (W + vx < WW) scrollRight(16);
                break;
            case keys::CtrlUp:
                if (y > 15) setCursorY(16 * floorDiv(cy - 16, 16));
                else if (vy > 0) scrollUp(16);
                break;
            case keys::CtrlDown:
                if (y < H - 16) setCursorY(16 * floorDiv(cy + 16, 16));
                else if (H + vy < WH) scrollDown(16);
                break;
            default:
                break;
        }
        return;
    }

    // The 16-pixel grid; the cursor keeps its window position when the view
    // scrolls.
    switch (key) {
        case keys::Left:
            // Lands on the next multiple of 16 to the left: 37 gives 36 / 16 = 2, so 32, and 32
            // gives 31 / 16 = 1, so 16. Without the -1 a cursor already on the grid would not
            // move.
            if (x > 0) setCursorX(16 * floorDiv(cx - 1, 16));
            else if (vx > 0) scrollX(vx - 16);
            break;
        case keys::Right:
            if (x < W - 15) setCursorX(16 * floorDiv(cx + 16, 16));
            else if (W + vx < WW) scrollX(vx + 16);
            break;
        case keys::Up:
            if (y > 0) setCursorY(16 * floorDiv(cy - 1, 16));
            else if (vy > 0) scrollY(vy - 16);
            break;
        case keys::Down:
            if (y < H - 15) setCursorY(16 * floorDiv(cy + 16, 16));
            else if (H + vy < WH) scrollY(vy + 16);
            break;
        case keys::CtrlLeft:
            // 145 is 160 - 15, which rounds the target up to the grid: 176 gives 31 / 16 = 1 and
            // lands on 16, and so does 170. At 145 or less the view scrolls instead, if it can.
            if (x > 145) setCursorX(16 * floorDiv(cx - 145, 16));
            else if (vx > 0) scrollLeft(160);
            break;
        case keys::CtrlRight:
            // Rounds the target down, so an off-grid cursor moves less than 160: 165 gives 325 /
            // 16 = 20 and lands on 320.
            if (x < W - 145) setCursorX(16 * floorDiv(cx + 160, 16));
            else if (W + vx < WW) scrollRight(160);
            break;
        case keys::CtrlUp:
            if (y > 145) setCursorY(16 * floorDiv(cy - 145, 16));
            else if (vy > 0) scrollUp(160);
            break;
        case keys::CtrlDown:
            if (y < H - 145) setCursorY(16 * floorDiv(cy + 160, 16));
            else if (H + vy < WH) scrollDown(160);
            break;
        default:
            break;
    }
}

void scrollByWheel(Shell& shell, int32_t key) {
    // A notch scrolls as a Ctrl cursor key at the window's edge.
    constexpr int64_t kStep = 160;
    switch (key) {
        // Unlike the Ctrl arrows, no cursor position is tested, so the wheel scrolls wherever the
        // cursor stands.
        case keys::WheelUp: scrollToward(shell.editor, ScrollSide::Up, kStep); break;
        case keys::WheelDown: scrollToward(shell.editor, ScrollSide::Down, kStep); break;
        case keys::WheelLeft: scrollToward(shell.editor, ScrollSide::Left, kStep); break;
        case keys::WheelRight: scrollToward(shell.editor, ScrollSide::Right, kStep); break;
        default: break;
    }
}

void moveCursorFine(Shell& shell, int32_t key) {
    Editor& e = shell.editor;
    // A zoom below 1 counts as 1, because Z and S are divisors below and must not be zero.
    const int64_t Z = e.zoom < 1 ? 1 : e.zoom;
    const int64_t S = 16 * Z;
    const int64_t x = shell.cursorDrawnX;
    const int64_t y = shell.cursorDrawnY;
    const int64_t W = e.windowWidth;
    const int64_t H = e.windowHeight;
    const int64_t cx = e.cursorX;
    const int64_t cy = e.cursorY;

    auto setCursorX = [&](int64_t v) {
        shell.cursorDrawnX = e.cursorX;
        e.cursorX = saturateToInt32(v);
    };
    auto setCursorY = [&](int64_t v) {
        shell.cursorDrawnY = e.cursorY;
        e.cursorY = saturateToInt32(v);
    };

    switch (key) {
        case keys::Left:
            if (x > 0) setCursorX(Z * floorDiv(cx - Z, Z));
            break;
        case keys::Right:
            if (x < W - Z) setCursorX(Z * floorDiv(cx + Z, Z));
            break;
        case keys::Up:
            if (y > 0) setCursorY(Z * floorDiv(cy - Z, Z));
            break;
        case keys::Down:
            if (y < H - Z) setCursorY(Z * floorDiv(cy + Z, Z));
            break;
        case keys::CtrlLeft:
            // With Z = 4, S is 64: 100 gives 99 / 64 = 1 and lands on 64, and the next press gives
            // 63 / 64 = 0.
            if (x > 0) setCursorX(S * floorDiv(cx - 1, S));
            break;
        case keys::CtrlRight:
            // The bound is the last multiple of S that fits in the width, 576 for W = 600 and S =
            // 64. From 570 the cursor still goes to 576; from 576 it stays.
            if (x < S * floorDiv(W, S)) setCursorX(S * (floorDiv(cx, S) + 1));
            break;
        case keys::CtrlUp:
            if (y > 0) setCursorY(S * floorDiv(cy - 1, S));
            break;
        case keys::CtrlDown:
            if (y < S * floorDiv(H, S)) setCursorY(S * (floorDiv(cy, S) + 1));
            break;
        default:
            break;
    }
}

}  // namespace skorvin
