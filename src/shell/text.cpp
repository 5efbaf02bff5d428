#include "shell/text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "shell/cursor.h"
#include "text_font.inc"

namespace skorvin {

namespace {

constexpr int32_t kCellWidth = 8;
constexpr int32_t kCellHeight = 16;
constexpr int kZoneWidth = 14;

// The eight pixels of a cell row for each glyph row byte, leftmost pixel
// from the high bit: glyph pixels in the text colour, the rest background.
constexpr std::array<std::array<uint8_t, kCellWidth>, 256> cellRowPixels() {
    std::array<std::array<uint8_t, kCellWidth>, 256> rows{};
    for (int bits = 0; bits < 256; ++bits)
        for (int col = 0; col < kCellWidth; ++col)
            rows[bits][col] = static_cast<uint8_t>((bits >> (7 - col)) & 1 ? kTextForeground : kTextBackground);
    return rows;
}
constexpr auto kCellRowPixels = cellRowPixels();

// Moves the whole window content up one text row and blanks the bottom.
void scrollWindowUp(Shell& shell) {
    ++shell.text.scrolls;
    Image* raster = shell.screen.raster();
    if (!raster || !raster->pixels) return;
    const int64_t pitch = raster->pitch;
    const int32_t keep = raster->height > kCellHeight ? raster->height - kCellHeight : 0;
    if (keep > 0) std::memmove(raster->row(0), raster->row(kCellHeight), static_cast<size_t>(keep * pitch));
    std::memset(raster->row(keep), kTextBackground, static_cast<size_t>((raster->height - keep) * pitch));
    crossHairMovedUp(shell, kCellHeight);
}

// Column 1 of the next row; below the last row the content moves up instead.
void newLine(Shell& shell) {
    Screen& s = shell.screen;
    s.textColumn = 1;
    ++s.textRow;
    if (s.textRow > shell.text.rows) {
        scrollWindowUp(shell);
        s.textRow = shell.text.rows;
    }
}

}  // namespace

TextGrid textGridFor(int32_t width, int32_t height) {
    TextGrid grid;
    grid.columns = static_cast<int>(std::max<int64_t>(1, (static_cast<int64_t>(width) + kCellWidth / 2) / kCellWidth));
    grid.rows = static_cast<int>(std::max<int64_t>(1, (static_cast<int64_t>(height) + kCellHeight / 2) / kCellHeight));
    return grid;
}

void locateText(Shell& shell, int row, int column) {
    shell.screen.textRow = std::max(1, row);
    shell.screen.textColumn = std::max(1, column);
}

int textColumn(const Shell& shell) { return shell.screen.textColumn; }
int textRow(const Shell& shell) { return shell.screen.textRow; }

void drawTextCell(Image& raster, int32_t x, int32_t y, unsigned char byte) {
    const unsigned char* glyph = kTextFont[byte];
    const int64_t first = std::max<int64_t>(0, -static_cast<int64_t>(y));
    const int64_t last = std::min<int64_t>(kCellHeight, static_cast<int64_t>(raster.height) - y);
    const int64_t left = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t right = std::min<int64_t>(kCellWidth, static_cast<int64_t>(raster.width) - x);
    if (first >= last || left >= right) return;
    for (int64_t row = first; row < last; ++row) {
        uint8_t* line = raster.row(static_cast<int32_t>(y + row)) + (x + left);
        std::memcpy(line, kCellRowPixels[glyph[row]].data() + left, static_cast<size_t>(right - left));
    }
}

void printText(Shell& shell, const std::string& text, TextEnding ending) {
    Screen& s = shell.screen;
    ScreenBatch batch(s);
    for (unsigned char c : text) {
        // The wrap waits for the next character, so a text that fills the row
        // exactly followed by a line end advances one row, not two.
        if (s.textColumn > shell.text.columns) newLine(shell);
        if (Image* raster = s.raster()) {
            const int64_t x = static_cast<int64_t>(s.textColumn - 1) * kCellWidth;
            const int64_t y = static_cast<int64_t>(s.textRow - 1) * kCellHeight;
            drawTextCell(*raster, static_cast<int32_t>(x), static_cast<int32_t>(y), c);
            // The cell covers what of the cross-hair was under it, so the
            // next erase leaves the cell as printed.
            crossHairCovered(shell, x, y, kCellWidth, kCellHeight);
        }
        ++s.textColumn;
    }
    switch (ending) {
        case TextEnding::None:
            break;
        case TextEnding::LineEnd:
            newLine(shell);
            break;
        case TextEnding::Zone: {
            const int next = kZoneWidth * ((s.textColumn - 1) / kZoneWidth) + kZoneWidth + 1;
            if (next > shell.text.columns) newLine(shell);
            else s.textColumn = next;
            break;
        }
    }
}

void showStatus(Shell& shell, const std::string& text) {
    locateText(shell, 1, 1);
    printText(shell, text, TextEnding::None);
}

}  // namespace skorvin
