#pragma once
// The command rig with what the placing and picking tests add: a library
// of their own parts and the cursor put where the command loop leaves it
// (watch.keepFrames() keeps the frames at every wait).
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "platform/scripted_platform.h"
#include "sheet_rig.h"
#include "shell/screen.h"
#include "support/elements.h"

namespace skorvin::testing {

// A script of keys and clicks, joined with +.
using Keys = std::vector<ScriptItem>;
inline Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// An area given by two clicks (each puts the cursor on the nearest grid point
// and acts as Enter).
inline Keys area(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {script::click(x1, y1), script::click(x2, y2)};
}

struct WatchedRig : CommandRig {
    explicit WatchedRig(int32_t width = 800, int32_t height = 480) : CommandRig(width, height) {
        editor.library = Library();
    }

    // Puts the cursor at window (x, y) as the command loop leaves it: drawn.
    void cursorAt(int32_t x, int32_t y) {
        editor.cursorX = x;
        editor.cursorY = y;
        redraw(shell);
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
    // True when the status line showed `text` at some wait or shows it now.
    bool showedStatus(const std::string& text) const {
        return watch.sawStatus(text) || rowShows(platform.frame(), 1, text);
    }
    const Image& frame() const { return *platform.frame(); }
};

}  // namespace skorvin::testing
