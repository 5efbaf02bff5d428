#pragma once
// The rig of the command tests: a shell on the scripted platform with the
// drawing fonts of the build and the cursor sprite, watched at every wait;
// and a fake sheet with the answers of library edit mode over a list of its
// own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/frame.h"
#include "render/fonts.h"
#include "schematic/sheet.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/test_support.h"
#include "support/elements.h"
#include "support/watching_platform.h"

namespace skorvin::testing {

// An editor with a frame-only schematic on the default worksheet, the
// cursor at the centre, schematic drawing mode's input mode.
struct CommandRig {
    explicit CommandRig(int32_t width = 800, int32_t height = 480) : shell(editor, watch) {
        editor.windowWidth = width;
        editor.windowHeight = height;
        openWorkingWindow(shell);
        shell.screen.clearScreen();
        const int failed = loadFontTable(shell.fonts, {SKORVIN_TEST_FONT_DIR});
        EXPECT_EQ(failed, 0) << "the drawing fonts of the build are missing";
        shell.cursorSprite = createCursorSprite();
        buildWorksheetFrame(editor);
        editor.inputMode = InputMode::Schematic;
        editor.cursorX = 400;
        editor.cursorY = 240;
    }
    void play(const std::vector<ScriptItem>& items) {
        for (const ScriptItem& item : items) platform.append(item);
    }

    Editor editor;
    ScriptedPlatform platform;
    WatchingPlatform watch{platform};
    Shell shell;
};

// The fixed rules of library edit mode's sheet.
inline SheetRules partLikeRules() {
    return SheetRules{.firstEditable = 1,
                      .reportsEveryUndo = true,
                      .ghostFollowsByRedraw = false,
                      .textPlacing = {.windowSizedPreview = true, .crossHairFollows = true},
                      .inputModes = {.idle = InputMode::Library,
                                     .moving = InputMode::LibraryMove,
                                     .copying = InputMode::LibraryCopy,
                                     .movingTexts = InputMode::LibraryMove,
                                     .copyingTexts = InputMode::LibraryCopy}};
}

// The answers of library edit mode at zoom 1 over a list of its own, with
// what the commands asked of it counted: the first editable index is 1,
// the drawing position is the cursor less (16, 16), cursor steps are fine,
// every undo is reported, the text preview fills the window and the
// cross-hair follows it. It can refuse the change, or have no target.
class FakePartSheet : public Sheet {
public:
    FakePartSheet()
        : Sheet(partLikeRules()) {}
    bool hasTarget(Shell&) override { return target; }
    bool begin(Shell& shell, SheetStart how) override {
        ++begins;
        lastStart = how;
        drawCursor(shell, shell.editor.cursorX, shell.editor.cursorY);
        return confirm;
    }
    void finish(Shell&, SheetFinish how) override {
        ++finishes;
        lastFinish = how;
    }
    List<Element>& elements(Shell&) override { return list; }
    SheetPoint cursorToSheet(Shell& shell) override {
        if (!positions.empty()) {
            const SheetPoint p = positions.front();
            positions.erase(positions.begin());
            return p;
        }
        const int32_t z = shell.editor.zoom;
        return {shell.editor.cursorX / z - 16, shell.editor.cursorY / z - 16};
    }
    SheetPoint cursorToReference(Shell& shell) override {
        return {shell.editor.cursorX / shell.editor.zoom, shell.editor.cursorY / shell.editor.zoom};
    }
    void stepCursor(Shell& shell, int32_t key, SheetStep) override {
        if (!isCursorKey(key)) return;
        moveCursorFine(shell, key);
        moveCursor(shell, shell.editor.cursorX, shell.editor.cursorY);
    }
    void refresh(Shell&) override { ++refreshes; }
    void showFinishedSegment(Shell&) override { ++segmentsShown; }
    void showListUnderSelection(Shell&) override {}
    void moveSelectionCursor(Shell& shell, int32_t key) override { moveCursorFine(shell, key); }
    SheetPoint ghostCornerInWindow(Shell& shell, SheetPoint, SheetPoint reference) override {
        return {shell.editor.cursorX - reference.x * shell.editor.zoom,
                shell.editor.cursorY - reference.y * shell.editor.zoom};
    }
    void drawElement(Shell&, int, int, const Target&) override {}
    void drawLooseElements(Shell&, const List<Element>&, int, const Target&) override {}
    void showPlacedText(Shell&) override { ++textsShown; }

    List<Element> list;
    // When not empty, the drawing positions given out one by one instead.
    std::vector<SheetPoint> positions;
    bool target = true;
    bool confirm = true;
    int begins = 0, finishes = 0, refreshes = 0, segmentsShown = 0, textsShown = 0;
    SheetStart lastStart = SheetStart::Undo;
    SheetFinish lastFinish = SheetFinish::Pick;
};

}  // namespace skorvin::testing
