#pragma once
// A shell on the scripted platform for the library commands: the window
// open at 800 x 480, the cursor sprite made, zoom 5, an empty Library, and
// the status lines seen at every wait noted (and, when asked, the frame
// handed to a test at every wait: watch.onWait).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/journey.h"
#include "library/library.h"
#include "render/fonts.h"
#include "shell/cursor.h"
#include "shell/text.h"
#include "support/elements.h"

namespace skorvin::testing {

inline Element lineEl(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return Element{ElementKind::Line, x1, y1, x2, y2, 0.0f, 0.0f, 0, ""};
}

struct LibraryRig {
    explicit LibraryRig(int32_t width = 800, int32_t height = 480) {
        editor.windowWidth = width;
        editor.windowHeight = height;
        openWorkingWindow(shell);
        shell.screen.clearScreen();
        shell.cursorSprite = createCursorSprite();
        editor.library = Library();
        editor.zoom = 5;
        editor.schematicFile = "plan.sks";
        // Clear of the status line, which the cross-hair would cover.
        editor.cursorX = 400;
        editor.cursorY = 240;
    }

    // Appends a part and returns its index.
    int addPart(const std::string& handle, const std::string& name = "", const std::string& group = "",
                std::vector<Element> elements = {}, int32_t width = 0, int32_t height = 0) {
        LibraryPart& p = editor.library.append();
        p.handle = handle;
        p.name = name;
        p.group = group;
        p.width = width;
        p.height = height;
        for (const Element& e : elements) p.elements.append(e);
        return editor.library.upperBound();
    }

    // The elements of part k, for comparing with EXPECT_EQ.
    std::vector<Element> elementsOf(int k) const {
        std::vector<Element> out;
        const List<Element>& list = editor.library[k].elements;
        for (int i = 1; i <= list.upperBound(); ++i) out.push_back(list[i]);
        return out;
    }

    // Plays the items, in order, after what is already scripted.
    void type(const std::vector<ScriptItem>& items) {
        for (const ScriptItem& item : items) platform.append(item);
    }

    // The first `length` cells of a text row of the last frame.
    std::string row(int r, int length = 100) const { return textAt(*platform.frame(), r, 1, length); }
    // True when the status line of the last frame starts with the text.
    bool status(const std::string& text) const { return rowShows(platform.frame(), 1, text); }
    // True when the status line showed the text at some wait.
    bool sawStatus(const std::string& text) const { return watch.sawStatus(text); }
    uint8_t pixel(int32_t x, int32_t y) const { return platform.framePixel(x, y); }
    // Loads the drawing fonts of the build (texts are drawn only with them).
    void loadFonts() { EXPECT_EQ(loadFontTable(shell.fonts, {SKORVIN_TEST_FONT_DIR}), 0) << "fonts missing"; }

    Editor editor;
    ScriptedPlatform platform;
    WatchingPlatform watch{platform};
    Shell shell{editor, watch};
};

// A copy of a frame's pixels, kept after the frame has changed.
struct Snapshot {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Snapshot() = default;
    explicit Snapshot(const Image& frame) : width(frame.width), height(frame.height) {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) pixels.push_back(frame.at(x, y));
    }
    uint8_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Snapshot&) const = default;
};

// The text typed at a prompt, then Enter.
inline ScriptItem answer(const std::string& typed) {
    std::vector<ScriptStep> steps = script::text(typed).steps;
    steps.push_back(script::key(keys::Enter).steps.front());
    return ScriptItem(steps);
}

}  // namespace skorvin::testing
