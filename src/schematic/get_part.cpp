#include "schematic/get_part.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/part_rules.h"
#include "model/placement.h"
#include "platform/platform.h"
#include "schematic/pending.h"
#include "shell/action.h"
#include "shell/change.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/prompt.h"
#include "shell/screen.h"
#include "shell/text.h"
#include "model/numbers.h"

namespace skorvin {

namespace {

constexpr InputMode kPlacingMode = InputMode::SchematicCopy;
constexpr InputMode kCommandLoopMode = InputMode::Schematic;
// A preview side never needs more pixels than this (or the window's side):
// the rest would lie beyond the window's far edge.
constexpr int64_t kPreviewSideCap = 4096;

// One G between finding the part and Escape.
class Placing {
public:
    Placing(Shell& shell, int part)
        : shell_(shell), editor_(shell.editor), part_(part), change_(shell, Document::Schematic) {}

    void run() {
        drawWholeSchematic(shell_);
        orientation_ = 1;
        preview_ = buildPartPreview(shell_, part_, orientation_);
        showPreview();
        showStatus(shell_, kRotateOrPlace);
        editor_.inputMode = kPlacingMode;

        for (bool placing = true; placing;) {
            const InputAction in = readAction(shell_);
            switch (in.action) {
                case Action::Cursor:
                    moveCursorOrScroll(shell_, in.key);
                    editor_.scrolled = false;
                    followCursor();
                    break;
                case Action::Drag:
                    editor_.cursorX = saturateToInt32(int64_t{editor_.cursorX} + shell_.pointer.dragDX);
                    editor_.cursorY = saturateToInt32(int64_t{editor_.cursorY} + shell_.pointer.dragDY);
                    followCursor();
                    break;
                case Action::Key:
                    if (in.key == 'R' || in.key == 'r') turn();
                    break;
                case Action::Enter: place(); break;
                case Action::Escape: placing = false; break;
            }
        }
        destroyImage(preview_);
        editor_.inputMode = kCommandLoopMode;
        redraw(shell_);
    }

private:
    // The preview at the cursor by exclusive-or: shows it, or takes it away
    // when it is shown there already.
    void showPreview() {
        if (preview_)
            putImage(shell_.screen, static_cast<float>(editor_.cursorX), static_cast<float>(editor_.cursorY),
                     *preview_, nullptr, PutOp::Xor);
    }

    // After the cursor moved: the worksheet afresh, the preview on top. The
    // preview's corner stands in for the cross-hair, so the edge tests of the
    // next cursor key look at where it is now (the redraw has cleared the
    // window: no sprite is left to erase).
    void followCursor() {
        shell_.cursorDrawnX = editor_.cursorX;
        shell_.cursorDrawnY = editor_.cursorY;
        ScreenBatch batch(shell_.screen);
        drawWholeSchematic(shell_);
        showPreview();
    }

    // R: the preview taken away, the next orientation, its preview shown.
    void turn() {
        ScreenBatch batch(shell_.screen);
        showPreview();
        destroyImage(preview_);
        orientation_ = nextOrientation(orientation_);
        preview_ = buildPartPreview(shell_, part_, orientation_);
        showPreview();
    }

    // Enter: one "p" element at the drawing position; the part just placed
    // stands out in colour 36 under the preview until the next movement.
    void place() {
        const int32_t x = saturateToInt32(int64_t{editor_.viewX} + editor_.cursorX);
        const int32_t y = saturateToInt32(int64_t{editor_.viewY} + editor_.cursorY);
        editor_.schematic.append(placedPartElement(editor_.library[part_], x, y, orientation_));
        // Each placement is a change of its own.
        change_.commit("the placement of " + editor_.library[part_].handle);
        ScreenBatch batch(shell_.screen);
        drawWholeSchematic(shell_);
        drawPart(editor_, renderEnv(shell_), part_, editor_.cursorX, editor_.cursorY, orientation_, kPlacing,
                 Target(shell_.screen));
        showPreview();
        showStatus(shell_, kPlaceAnotherPart);
    }

    Shell& shell_;
    Editor& editor_;
    const int part_;
    int orientation_ = 1;
    ImagePtr preview_;
    ChangeScope change_;
};

}  // namespace

std::string noSuchPartMessage(const std::string& reply) { return "There is no " + reply + " in the library!"; }

ImagePtr buildPartPreview(Shell& shell, int part, int orientation) {
    const Library& library = shell.editor.library;
    if (part < 1 || part > library.upperBound()) return nullptr;
    const BoxExtent box = orientedExtent(library[part], orientation);
    const int64_t capX = std::max<int64_t>(kPreviewSideCap, shell.editor.windowWidth);
    const int64_t capY = std::max<int64_t>(kPreviewSideCap, shell.editor.windowHeight);
    const int64_t width = std::min(box.width + 1, capX);
    const int64_t height = std::min(box.height + 1, capY);
    if (width < 1 || height < 1) return nullptr;
    ImagePtr preview = createImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (preview) drawPart(shell.editor, renderEnv(shell), part, 0, 0, orientation, kPreview, Target(*preview));
    return preview;
}

PartAnswer askForPart(Shell& shell) {
    showStatus(shell, kGetWhichSymbol);
    PartAnswer answer;
    answer.reply = itemPrompt(shell).readString();
    if (answer.reply.empty()) return answer;
    answer.part = lastPartWithHandle(shell.editor.library, answer.reply);
    if (answer.part == 0) showStatus(shell, noSuchPartMessage(answer.reply));
    return answer;
}

void getPart(Shell& shell) {
    Editor& editor = shell.editor;
    // However G ends, the command loop's input mode is back.
    InputModeScope mode(shell, kCommandLoopMode);

    // Asking for the handle.
    drawWholeSchematic(shell);
    const PartAnswer answer = askForPart(shell);
    if (answer.part == 0) {
        drawCursor(shell, editor.cursorX, editor.cursorY);
        return;
    }
    // Placing, until Escape.
    Placing(shell, answer.part).run();
}

}  // namespace skorvin
