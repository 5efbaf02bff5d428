#pragma once
// The text overlay: the status line, prompts and text screens, printed in
// cells of 8 x 16 pixels with the text font. Each printed cell covers what
// was drawn there (glyph pixels in colour 15, the rest in colour 0).
#include <cstdint>
#include <string>

#include "shell/shell.h"

namespace skorvin {

// How printText leaves the text position after the text.
enum class TextEnding {
    None,     // right after the text
    LineEnd,  // column 1 of the next row
    Zone,     // the first start of a 14-column print zone (1, 15, 29, ...)
              // right of the present column; past the last column, a line end
};

// The text grid for a window size: width / 8 columns by height / 16 rows,
// halves rounded up, at least 1 each.
TextGrid textGridFor(int32_t width, int32_t height);

// Sets the text position (1-based row and column).
void locateText(Shell& shell, int row, int column);
// The column of the text position (1-based).
int textColumn(const Shell& shell);
// The row of the text position (1-based).
int textRow(const Shell& shell);

// Prints the bytes of text from the text position onward, advancing it; a
// character that would fall past the last column goes to column 1 of the
// next row. A line end or a wrap below the last row moves the window content
// up one text row and continues on a blank last row.
void printText(Shell& shell, const std::string& text, TextEnding ending = TextEnding::None);

// Prints text at row 1, column 1 without clearing the rest of the row.
void showStatus(Shell& shell, const std::string& text);

// Draws one 8 x 16 cell of the text font at window pixel (x, y), clipped to
// the raster; the caller holds the screen lock.
void drawTextCell(Image& raster, int32_t x, int32_t y, unsigned char byte);

}  // namespace skorvin
