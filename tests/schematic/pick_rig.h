#pragma once
// A rig for the placing and picking commands: a shell on the scripted
// platform with the frame schematic, the cursor sprite and the drawing
// fonts, and a watcher that notes what the status line showed (and, when
// asked, keeps the frames) at every wait of the command.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/frame.h"
#include "platform/scripted_platform.h"
#include "render/fonts.h"
#include "shell/cursor.h"
#include "shell/screen.h"
#include "shell/test_support.h"
#include "support/elements.h"

namespace skorvin {

// Elements in test messages: kind, the four coordinates, angles, param, text.
inline void PrintTo(const Element& e, std::ostream* os) {
    *os << '"' << e.kind << "\" (" << e.x1 << ", " << e.y1 << ")-(" << e.x2 << ", " << e.y2 << ") angles " << e.angle1
        << ", " << e.angle2 << " param " << e.param << " \"" << e.text << '"';
}

}  // namespace skorvin

namespace skorvin::testing {

class StatusWatcher final : public Platform {
public:
    explicit StatusWatcher(ScriptedPlatform& inner) : inner_(inner) {}

    bool openWindow(Screen& screen, int32_t width, int32_t height) override {
        return inner_.openWindow(screen, width, height);
    }
    void present(const Screen& screen) override { inner_.present(screen); }
    void setTitle(const std::string& title) override { inner_.setTitle(title); }
    int32_t takeKey() override { return inner_.takeKey(); }
    bool keyWaiting() override { return inner_.keyWaiting(); }
    MouseState mouse() override { return inner_.mouse(); }
    void waitForEvent(int milliseconds) override {
        if (const Image* frame = inner_.frame()) {
            const std::string shown = textAt(*frame, 1, 1, frame->width / 8);
            if (rows.empty() || rows.back() != shown) rows.push_back(shown);
            if (keepFrames) {
                ImagePtr copy = createImage(frame->width, frame->height);
                for (int32_t y = 0; y < frame->height; ++y)
                    for (int32_t x = 0; x < frame->width; ++x) copy->at(x, y) = frame->at(x, y);
                frames.push_back(std::move(copy));
            }
        }
        inner_.waitForEvent(milliseconds);
    }
    bool terminationRequested() override { return inner_.terminationRequested(); }
    WindowSize largestWindow() const override { return inner_.largestWindow(); }

    // True when the status line showed `text` from column 1 at some wait.
    bool sawStatus(const std::string& text) const {
        for (const std::string& s : rows)
            if (s.compare(0, text.size(), text) == 0) return true;
        return false;
    }

    std::vector<std::string> rows;
    bool keepFrames = false;
    std::vector<ImagePtr> frames;

private:
    ScriptedPlatform& inner_;
};

struct WatchedRig {
    explicit WatchedRig(int32_t width = 800, int32_t height = 480) : shell(editor, watch) {
        editor.windowWidth = width;
        editor.windowHeight = height;
        openWorkingWindow(shell);
        shell.screen.clearScreen();
        loadFontTable(shell.fonts, {SKORVIN_TEST_FONT_DIR});
        shell.cursorSprite = createCursorSprite();
        editor.library = Library();
        buildWorksheetFrame(editor);
        editor.inputMode = "sch";
    }

    // Puts the cursor at window (x, y) as the command loop leaves it: drawn.
    void cursorAt(int32_t x, int32_t y) {
        editor.cursorX = x;
        editor.cursorY = y;
        redraw(shell);
    }
    void play(const std::vector<ScriptItem>& items) {
        for (const ScriptItem& item : items) platform.append(item);
    }
    LibraryPart& addPart(const std::string& handle, int32_t width, int32_t height,
                         const std::vector<Element>& elements = {}) {
        LibraryPart& p = editor.library.append();
        p.handle = handle;
        p.name = handle + " part";
        p.width = width;
        p.height = height;
        for (const Element& e : elements) p.elements.append(e);
        return p;
    }
    const Image& frame() const { return *platform.frame(); }

    Editor editor;
    ScriptedPlatform platform;
    StatusWatcher watch{platform};
    Shell shell;
};

}  // namespace skorvin::testing
