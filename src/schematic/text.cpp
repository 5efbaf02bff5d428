// T: places texts, one after another, each as a movable preview first.
#include <cstdint>
#include <limits>
#include <string>

#include "canvas/canvas.h"
#include "files/items.h"
#include "platform/platform.h"
#include "render/fonts.h"
#include "schematic/drawing_commands.h"
#include "schematic/pending.h"
#include "shell/action.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/prompt.h"
#include "shell/text.h"
#include "model/numbers.h"

namespace skorvin {

namespace {

constexpr ElementKind kSmallText = ElementKind::Text;
constexpr ElementKind kLargeText = ElementKind::LargeText;

// The preview of the text being placed: an image put onto the window by
// exclusive-or, so putting it again at the same place removes it. The
// image point `anchor` lies at the cursor.
struct Preview {
    ImagePtr image;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
};

// A small preview holds the text alone: 12 x length by 18 pixels for a small
// text, 25 x length by 30 for a large one, anchored at its top-left corner.
// A window-sized preview holds the text at its zoomed size where the cursor
// is now, anchored there, so it is always taken away where it was shown.
// The glyphs fall where the renderer will draw the placed text.
Preview buildPreview(Shell& shell, Sheet& sheet, ElementKind kind, const std::string& text) {
    const Editor& e = shell.editor;
    Preview p;
    if (sheet.rules().textPlacing.windowSizedPreview) {
        p.image = createImage(shell.screen.width(), shell.screen.height());
        p.anchorX = e.cursorX;
        p.anchorY = e.cursorY;
    } else {
        const bool large = kind == kLargeText;
        const int64_t width = static_cast<int64_t>(text.size()) * (large ? 25 : 12);
        p.image = createImage(saturateToInt32(width), large ? 30 : 18);
    }
    const Image* font = selectFont(shell.fonts, kind, e.zoom, kPreview);
    if (p.image && font) {
        const Point64 inset = textOrigin(kind, 0, 0);
        const int64_t zoom = e.zoom;
        drawText(*p.image, static_cast<float>(p.anchorX + inset.x * zoom),
                 static_cast<float>(p.anchorY + inset.y * zoom), text, *font);
    }
    return p;
}

void putPreview(Shell& shell, const Preview& p) {
    if (!p.image) return;
    const Editor& e = shell.editor;
    putImage(Target(shell.screen), static_cast<float>(static_cast<int64_t>(e.cursorX) - p.anchorX),
             static_cast<float>(static_cast<int64_t>(e.cursorY) - p.anchorY), *p.image);
}

// Without a cross-hair on the window the preview's corner stands in for it:
// the edge tests of the next cursor key look at where the cursor is now.
void previewFollowsCursor(Shell& shell) {
    shell.cursorDrawnX = shell.editor.cursorX;
    shell.cursorDrawnY = shell.editor.cursorY;
}

// Places one text. Returns true when Enter placed it, false after Escape.
bool placeOneText(Shell& shell, Sheet& sheet, const std::string& text) {
    Editor& e = shell.editor;
    PendingElement pending(shell, sheet);
    pending.start().text = text;
    ElementKind kind = kSmallText;

    // Dragging moves the preview by whole zoom steps; the release is Enter.
    InputModeScope mode(shell, InputMode::LibraryMove, sheet.rules().inputModes.idle);
    const TextPlacing placing = sheet.rules().textPlacing;
    Preview preview = buildPreview(shell, sheet, kind, text);
    putPreview(shell, preview);
    showStatus(shell, nowPlaceMessage(text));

    for (;;) {
        const InputAction in = readAction(shell);
        switch (in.action) {
            case Action::Cursor:
                putPreview(shell, preview);
                moveCursorFine(shell, in.key);
                if (placing.crossHairFollows) moveCursor(shell, e.cursorX, e.cursorY);
                else previewFollowsCursor(shell);
                putPreview(shell, preview);
                break;
            case Action::Drag:
                putPreview(shell, preview);
                e.cursorX = saturateToInt32(static_cast<int64_t>(e.cursorX) + shell.pointer.dragDX);
                e.cursorY = saturateToInt32(static_cast<int64_t>(e.cursorY) + shell.pointer.dragDY);
                if (!placing.crossHairFollows) previewFollowsCursor(shell);
                putPreview(shell, preview);
                break;
            case Action::Key:
                if (in.key == 'R' || in.key == 'r') {
                    putPreview(shell, preview);
                    preview = {};
                    kind = kind == kSmallText ? kLargeText : kSmallText;
                    preview = buildPreview(shell, sheet, kind, text);
                    putPreview(shell, preview);
                    showStatus(shell, nowPlaceMessage(text));
                }
                break;
            case Action::Enter: {
                // The box reckons 7 x 13 units per character for a small
                // text and 14 x 27 for a large one.
                const bool large = kind == kLargeText;
                const int64_t length = static_cast<int64_t>(text.size());
                const SheetPoint at = sheet.cursorToSheet(shell);
                Element& t = pending.get();
                t.x1 = at.x;
                t.y1 = at.y;
                t.x2 = saturateToInt32(at.x + length * (large ? 14 : 7));
                t.y2 = saturateToInt32(static_cast<int64_t>(at.y) + (large ? 27 : 13));
                pending.finish(kind);
                return true;
            }
            case Action::Escape: return false;
        }
    }
}

}  // namespace

std::string nowPlaceMessage(const std::string& text) { return "Now place " + text + ". Use R to resize. "; }

void placeText(Shell& shell, Sheet& sheet) {
    if (!sheet.hasTarget(shell)) return;
    if (!sheet.begin(shell, SheetStart::WithoutCursor)) return;
    // Each text placed is a change of its own.
    ChangeScope change(shell, sheet.rules().document);
    for (;;) {
        showStatus(shell, kEnterTextMessage);
        const std::string line = linePrompt(shell);
        if (line.empty()) break;
        const std::string text = substituteBacktick(line);
        if (!placeOneText(shell, sheet, text)) break;
        change.commit("the text " + text);
        sheet.showPlacedText(shell);
    }
    sheet.finish(shell, SheetFinish::SnapToGrid);
}

}  // namespace skorvin
