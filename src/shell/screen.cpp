/*
 * Opens the working window, paints the worksheet into it, and runs the resize dialogue, help
 * screens and schematic loading. The window size lives in the editor: openWorkingWindow reads it
 * as a request, writes back what really opened, and rebuilds the text grid to match. Painting goes
 * from back to front: grid dots if they are on, then the schematic, then the cursor. Opening a
 * window draws none of these, so a redraw has to follow.
 */
#include "shell/screen.h"

#include <algorithm>

#include "files/files.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/text.h"

namespace skorvin {

namespace {
// Paper white and ink black (packed 6-bit values).
constexpr uint32_t kPaperColour = 0x3F3F3F;
constexpr uint32_t kInkColour = 0x000000;
}  // namespace

// The report callback and the pointers in env refer to shell, so the result must not outlive it.
RenderEnv renderEnv(Shell& shell) {
    RenderEnv env;
    env.fonts = &shell.fonts;
    env.window = &shell.screen;
    env.report = [&shell](const std::string& message) {
        locateText(shell, 2, 1);
        printText(shell, message, TextEnding::LineEnd);
    };
    return env;
}

WindowSize clampWindowSize(int32_t width, int32_t height, WindowSize largest) {
    // std::clamp needs a lower bound no greater than the upper one, so a reported size below 1 is
    // raised to 1 first.
    const int32_t maxW = std::max<int32_t>(1, largest.width);
    const int32_t maxH = std::max<int32_t>(1, largest.height);
    return {std::clamp<int32_t>(width, 1, maxW), std::clamp<int32_t>(height, 1, maxH)};
}

// The desktop limit is applied last and wins over the minimum. A desktop side reported below 1 is
// replaced by the minimum, which then is both bounds and therefore the result.
WindowSize usableWindowSize(int32_t width, int32_t height, WindowSize desktop) {
    const int32_t maxW = desktop.width >= 1 ? desktop.width : kMinWindowWidth;
    const int32_t maxH = desktop.height >= 1 ? desktop.height : kMinWindowHeight;
    return {std::min(std::max(width, kMinWindowWidth), maxW), std::min(std::max(height, kMinWindowHeight), maxH)};
}

void openWorkingWindow(Shell& shell) {
    Editor& e = shell.editor;
    WindowSize size = clampWindowSize(e.windowWidth, e.windowHeight, shell.platform.largestWindow());
    // A size the platform or the memory cannot take shrinks step by step
    // towards the largest one that opens.
    while (!(shell.screen.openScreen(size.width, size.height) &&
             shell.platform.openWindow(shell.screen, size.width, size.height))) {
        if (size.width == 1 && size.height == 1) throw std::runtime_error("cannot open a window: the window system refused every size");
        // Takes off an eighth but at least one pixel: 640 goes to 560, and 5 goes to 4. A side at
        // 1 stays there while the other shrinks.
        size.width = std::max<int32_t>(1, size.width - std::max<int32_t>(1, size.width / 8));
        size.height = std::max<int32_t>(1, size.height - std::max<int32_t>(1, size.height / 8));
    }
    e.windowWidth = size.width;
    e.windowHeight = size.height;
    shell.screen.setPaletteEntry(kPaper, kPaperColour);
    shell.screen.setPaletteEntry(kInk, kInkColour);
    // The counter is carried over the replaced grid because the line editor measures scrolling as
    // a difference between two of its values.
    const int64_t scrolls = shell.text.scrolls;
    shell.text = textGridFor(size.width, size.height);
    shell.text.scrolls = scrolls;
}

void setTitle(Shell& shell) { shell.platform.setTitle(kTitlePrefix + shell.editor.schematicFile); }

void drawGridDots(Shell& shell) {
    const Editor& e = shell.editor;
    Image* raster = shell.screen.raster();
    if (!raster) return;
    ScreenBatch batch(shell.screen);
    // The first multiple of 16 at or right of the window's left edge, in
    // worksheet pixels, and the last one that is still on the worksheet and
    // in the window.
    auto firstOnGrid = [](int64_t v) { return v <= 0 ? 0 : (v + 15) / 16 * 16; };
    // Rounds up, 17 to 32 but 16 to 16, and gives 0 for a negative view, so no dot lies before the
    // worksheet's origin.
    const int64_t left = firstOnGrid(e.viewX), top = firstOnGrid(e.viewY);
    const int64_t right = std::min<int64_t>(e.worksheetWidth, int64_t{e.viewX} + raster->width - 1);
    const int64_t bottom = std::min<int64_t>(e.worksheetHeight, int64_t{e.viewY} + raster->height - 1);
    for (int64_t y = top; y <= bottom; y += 16) {
        uint8_t* row = raster->row(static_cast<int32_t>(y - e.viewY));
        for (int64_t x = left; x <= right; x += 16) row[x - e.viewX] = static_cast<uint8_t>(kGridDot);
    }
}

void drawWholeSchematic(Shell& shell) {
    ScreenBatch batch(shell.screen);
    RenderEnv env = renderEnv(shell);
    if (shell.gridDots) {
        // Cleared here, so the drawing goes over the dots.
        shell.screen.clearScreen();
        drawGridDots(shell);
        env.window = nullptr;
    }
    drawSchematic(shell.editor, env, Target(shell.screen));
}

void redraw(Shell& shell) {
    ScreenBatch batch(shell.screen);
    drawWholeSchematic(shell);
    drawCursor(shell, shell.editor.cursorX, shell.editor.cursorY);
}

// Dividing before multiplying keeps the cursor on the 16-pixel grid: 600 gives 18 * 16 = 288, not
// 300. The sprite is not moved.
void centreCursor(Shell& shell) {
    shell.editor.cursorX = static_cast<int32_t>(shell.editor.windowWidth / 32 * 16);
    shell.editor.cursorY = static_cast<int32_t>(shell.editor.windowHeight / 32 * 16);
}

// A key other than the eight cursor keys becomes Escape, which ends runResizeDialogue. Even then
// the window is opened again and cleared.
int32_t resizeStep(Shell& shell) {
    Editor& e = shell.editor;
    showStatus(shell, kResizeMessage);
    int32_t k = readKeyWaiting(shell);
    auto grow = [](int32_t& side, int32_t step) {
        side = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(side) + step, INT32_MIN, INT32_MAX));
    };
    switch (k) {
        case keys::Left: grow(e.windowWidth, -16); break;
        case keys::Right: grow(e.windowWidth, 16); break;
        case keys::Up: grow(e.windowHeight, -16); break;
        case keys::Down: grow(e.windowHeight, 16); break;
        case keys::CtrlLeft: grow(e.windowWidth, -160); break;
        case keys::CtrlRight: grow(e.windowWidth, 160); break;
        case keys::CtrlUp: grow(e.windowHeight, -160); break;
        case keys::CtrlDown: grow(e.windowHeight, 160); break;
        default: k = keys::Escape; break;
    }
    const WindowSize usable = usableWindowSize(e.windowWidth, e.windowHeight, shell.platform.largestWindow());
    e.windowWidth = usable.width;
    e.windowHeight = usable.height;
    openWorkingWindow(shell);
    shell.screen.clearScreen();
    return k;
}

// show runs before each step because the previous one left the window blank. It does not run after
// the last, so the caller must draw again.
void runResizeDialogue(Shell& shell, const std::function<void()>& show) {
    int32_t key = 0;
    do {
        show();
        key = resizeStep(shell);
    } while (key != keys::Escape);
}

// With LineEnds the lines flow on from row 1; otherwise line i is placed on row i + 1. lines must
// hold at least count pointers.
void printHelpScreen(Shell& shell, const char* const* lines, std::size_t count, HelpLayout layout) {
    if (layout == HelpLayout::LineEnds) {
        shell.screen.clearScreen();
        locateText(shell, 1, 1);
        for (std::size_t i = 0; i < count; ++i) printText(shell, lines[i], TextEnding::LineEnd);
        return;
    }
    ScreenBatch batch(shell.screen);
    shell.screen.clearScreen();
    for (std::size_t i = 0; i < count; ++i) {
        locateText(shell, static_cast<int>(i + 1), 1);
        printText(shell, lines[i]);
    }
}

// The count is returned whether or not the file opened; a failure also replaces the screen's
// content with the message.
int32_t loadSchematic(Shell& shell) {
    bool opened = true;
    const int32_t count = readSchematic(shell.editor, &opened);
    if (!opened) {
        shell.screen.clearScreen();
        showStatus(shell, kSchematicNotFoundMessage);
    }
    return count;
}

}  // namespace skorvin
