#pragma once
// A schematic-mode command on the scripted platform: a shell with its window
// and cursor in a temporary working directory, a frame schematic named
// circuit.sks, and a record of every status line the window showed.
#include <algorithm>
#include <string>
#include <vector>

#include "model/frame.h"
#include "render/fonts.h"
#include "shell/cursor.h"
#include "shell/test_support.h"
#include "shell/text.h"
#include "support/frame_schematics.h"
#include "support/watching_platform.h"

namespace skorvin::testing {

struct FileCommandRig {
    explicit FileCommandRig(int32_t width = 800, int32_t height = 480) {
        editor.windowWidth = width;
        editor.windowHeight = height;
        editor.schematicFile = "circuit.sks";
        buildWorksheetFrame(editor);
        openWorkingWindow(shell);
        shell.screen.clearScreen();
        shell.cursorSprite = createCursorSprite();
        centreCursor(shell);
        drawCursor(shell, editor.cursorX, editor.cursorY);
        editor.inputMode = InputMode::Schematic;
    }

    // Loads the drawing fonts of the build, for texts (they take a while to
    // load under the sanitizers, so only tests that draw texts load them).
    bool loadFonts() { return loadFontTable(shell.fonts, {SKORVIN_TEST_FONT_DIR}) == 0; }

    // Adds steps to the script: keys, typed answers (text then Enter).
    void script(const std::vector<ScriptItem>& items) {
        for (const ScriptItem& item : items) platform.append(item);
    }
    // Runs a command with the script given, which it must use up.
    void run(void (*command)(Shell&), const std::vector<ScriptItem>& items = {}) {
        script(items);
        command(shell);
    }

    // The status line of the last frame starts with `text`.
    bool statusShows(const std::string& text) const { return rowShows(platform.frame(), 1, text); }
    // The window pixel of the last frame.
    uint8_t pixel(int32_t x, int32_t y) const { return platform.framePixel(x, y); }
    // The cursor is drawn at (x, y) (its arms 20 pixels out, on paper).
    bool cursorAt(int32_t x, int32_t y) const {
        return pixel(x, y - 20) == kPreview && pixel(x, y + 20) == kPreview && pixel(x - 20, y) == kPreview &&
               pixel(x + 20, y) == kPreview;
    }

    std::string file(const std::string& name) const { return readFile(dir.path() / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    void put(const std::string& name, const std::string& bytes) const { writeFile(dir.path() / name, bytes); }
    // The names in the working directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    TempWorkDir dir;
    ScriptedPlatform platform;
    WatchingPlatform watch{platform, WatchingPlatform::NoteAt::Presents};
    Editor editor;
    Shell shell{editor, watch};
};

// A typed answer at a prompt: the text, then Enter.
inline std::vector<ScriptItem> answer(const std::string& text) {
    return {script::text(text), script::key(keys::Enter)};
}

// Joins script pieces into one list.
inline std::vector<ScriptItem> steps(std::initializer_list<std::vector<ScriptItem>> parts) {
    std::vector<ScriptItem> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The configuration that names `schematic` with the default library and
// window.
inline std::string configNaming(const std::string& schematic, const std::string& window = "800,480") {
    return "\"" + schematic + "\"\r\n\"skorvinlib.skl\"\r\n" + window + "\r\n";
}

}  // namespace skorvin::testing
