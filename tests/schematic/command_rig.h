#pragma once
// A schematic-mode command on the scripted platform: a shell with its window
// and cursor in a temporary working directory, a frame schematic named
// circuit.sks, and a record of every status line the window showed.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/frame.h"
#include "render/fonts.h"
#include "shell/cursor.h"
#include "shell/test_support.h"
#include "shell/text.h"

namespace skorvin::testing {

// Passes everything to the scripted platform and notes the status line (text
// row 1) each time the window is presented.
class StatusRecorder final : public Platform {
public:
    explicit StatusRecorder(ScriptedPlatform& inner) : inner_(inner) {}

    bool openWindow(Screen& screen, int32_t width, int32_t height) override {
        if (!inner_.openWindow(screen, width, height)) return false;
        screen.onPresent = [this](const Screen& s) { present(s); };
        note();
        return true;
    }
    void present(const Screen& screen) override {
        inner_.present(screen);
        note();
    }
    void setTitle(const std::string& title) override { inner_.setTitle(title); }
    int32_t takeKey() override { return inner_.takeKey(); }
    bool keyWaiting() override { return inner_.keyWaiting(); }
    MouseState mouse() override { return inner_.mouse(); }
    void waitForEvent(int milliseconds) override { inner_.waitForEvent(milliseconds); }
    bool terminationRequested() override { return inner_.terminationRequested(); }
    WindowSize largestWindow() const override { return inner_.largestWindow(); }

    // True when the status line showed `text` from column 1 at some present.
    bool saw(const std::string& text) const {
        for (const std::string& s : statuses)
            if (s.compare(0, text.size(), text) == 0) return true;
        return false;
    }

    // The status lines shown, each once in a row.
    std::vector<std::string> statuses;
    // Called with each new status line as it is shown.
    std::function<void(const std::string&)> onStatus;

private:
    void note() {
        const Image* frame = inner_.frame();
        if (!frame) return;
        const std::string shown = textAt(*frame, 1, 1, frame->width / 8);
        if (!statuses.empty() && statuses.back() == shown) return;
        statuses.push_back(shown);
        if (onStatus) onStatus(shown);
    }
    ScriptedPlatform& inner_;
};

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
        editor.inputMode = "sch";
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
    StatusRecorder watch{platform};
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

// The frame-only schematic files of two worksheet sizes, as the program
// writes them.
inline const char kFrame1920x1200[] =
    "1920,1200,8\r\n"
    "\"a\",18,18,0,0,1.570796,3.141593,16,\"\"\r\n"
    "\"a\",1902,18,0,0,0,1.570796,16,\"\"\r\n"
    "\"a\",1902,1182,0,0,4.712389,6.283185,16,\"\"\r\n"
    "\"a\",18,1182,0,0,3.141593,4.712389,16,\"\"\r\n"
    "\"l\",18,2,1902,2,0,0,0,\"\"\r\n"
    "\"l\",18,1198,1902,1198,0,0,0,\"\"\r\n"
    "\"l\",2,18,2,1182,0,0,0,\"\"\r\n"
    "\"l\",1918,18,1918,1182,0,0,0,\"\"\r\n";
inline const char kFrame992x688[] =
    "992,688,8\r\n"
    "\"a\",18,18,0,0,1.570796,3.141593,16,\"\"\r\n"
    "\"a\",974,18,0,0,0,1.570796,16,\"\"\r\n"
    "\"a\",974,670,0,0,4.712389,6.283185,16,\"\"\r\n"
    "\"a\",18,670,0,0,3.141593,4.712389,16,\"\"\r\n"
    "\"l\",18,2,974,2,0,0,0,\"\"\r\n"
    "\"l\",18,686,974,686,0,0,0,\"\"\r\n"
    "\"l\",2,18,2,670,0,0,0,\"\"\r\n"
    "\"l\",990,18,990,670,0,0,0,\"\"\r\n";

// The configuration that names `schematic` with the default library and
// window.
inline std::string configNaming(const std::string& schematic, const std::string& window = "800,480") {
    return "\"" + schematic + "\"\r\n\"skorvinlib.skl\"\r\n" + window + "\r\n";
}

}  // namespace skorvin::testing
