#pragma once
// Helpers shared by the shell and app tests: reading the text overlay back
// from a frame, and a shell on the scripted platform (with the temporary
// working directory and the file helpers of support/files.h).
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "canvas/canvas.h"
#include "model/editor.h"
#include "platform/scripted_platform.h"
#include "shell/screen.h"
#include "shell/shell.h"
#include "support/files.h"
#include "text_font.inc"

namespace skorvin::testing {

// The byte whose glyph a text cell shows (printable ASCII wins where glyphs
// repeat); 0 when the cell is not a glyph in colours 15 on 0.
inline unsigned char cellByte(const Image& frame, int row, int column) {
    static const std::map<std::array<unsigned char, 16>, unsigned char> byGlyph = [] {
        std::map<std::array<unsigned char, 16>, unsigned char> m;
        auto add = [&m](int b) {
            std::array<unsigned char, 16> g{};
            for (int r = 0; r < 16; ++r) g[static_cast<size_t>(r)] = kTextFont[b][r];
            m.emplace(g, static_cast<unsigned char>(b));
        };
        for (int b = 32; b < 127; ++b) add(b);
        for (int b = 1; b < 256; ++b) add(b);
        return m;
    }();
    std::array<unsigned char, 16> g{};
    for (int r = 0; r < 16; ++r) {
        const int32_t y = (row - 1) * 16 + r;
        unsigned char bits = 0;
        for (int c = 0; c < 8; ++c) {
            const int32_t x = (column - 1) * 8 + c;
            if (!frame.contains(x, y)) return 0;
            const uint8_t v = frame.at(x, y);
            if (v == kTextForeground) bits = static_cast<unsigned char>(bits | (0x80 >> c));
            else if (v != kTextBackground) return 0;
        }
        g[static_cast<size_t>(r)] = bits;
    }
    auto it = byGlyph.find(g);
    return it == byGlyph.end() ? 0 : it->second;
}

// The text of `length` cells of a text row from `column` on; '~' marks a
// cell that holds no glyph.
inline std::string textAt(const Image& frame, int row, int column, int length) {
    std::string s;
    for (int c = column; c < column + length; ++c) {
        const unsigned char b = cellByte(frame, row, c);
        s.push_back(b ? static_cast<char>(b) : '~');
    }
    return s;
}

// True when the row starts with the text.
inline bool rowShows(const Image* frame, int row, const std::string& text) {
    return frame && textAt(*frame, row, 1, static_cast<int>(text.size())) == text;
}

// An editor, a scripted platform and a shell with its window open at the
// editor's window size.
struct ShellRig {
    explicit ShellRig(int32_t width = 800, int32_t height = 480) : shell(editor, platform) {
        editor.windowWidth = width;
        editor.windowHeight = height;
        openWorkingWindow(shell);
        shell.screen.clearScreen();
    }
    Editor editor;
    ScriptedPlatform platform;
    Shell shell;
};

}  // namespace skorvin::testing
