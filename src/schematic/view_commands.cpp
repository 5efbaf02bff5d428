/*
 * Builds the worksheet-size messages, reads command keys back out of help lines, and runs the
 * resize, worksheet and help commands. The commands work on shell.editor and leave the drawing to
 * the shell's functions. A new worksheet size goes from the typed answer through rounding and a
 * size check into one ChangeScope, and the resulting message is held back until the sheet has been
 * drawn afresh.
 */
#include "schematic/view_commands.h"

#include <vector>

#include "files/items.h"
#include "model/frame.h"
#include "model/worksheet_size.h"
#include "shell/change.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/prompt.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

namespace {

std::string sizeText(int32_t width, int32_t height) { return formatInt(width) + "*" + formatInt(height); }

}  // namespace

std::string helpLetters(const char* const* lines, std::size_t count) {
    std::string letters;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string line = lines[i];
        if (line.size() < 3) continue;
        // An entry starts the line, or follows two blanks (several short
        // entries share a line so that the screen keeps its rows).
        std::vector<std::size_t> starts{0};
        // Each search resumes behind the two blanks just found, so entries must stand exactly two
        // blanks apart: with three, the start falls on the third blank and the entry is missed.
        for (std::size_t p = line.find("  "); p != std::string::npos; p = line.find("  ", p + 2))
            starts.push_back(p + 2);
        for (const std::size_t at : starts) {
            // An entry needs at least three characters: key, colon and blank. A line that ends in
            // two blanks gives a start equal to its size, which stops here.
            if (at + 3 > line.size()) continue;
            const char c = line[at];
            const bool key = (c >= 'A' && c <= 'Z') || (c > ' ' && c < 'A') || (c > 'Z' && c < 'a') ||
                             (c > 'z' && c < 127);
            if (key && line.compare(at + 1, 2, ": ") == 0) letters.push_back(c);
        }
        if (line.rfind("Ctrl+", 0) != 0) continue;
        for (std::size_t at = line.find("Ctrl+"); at != std::string::npos; at = line.find("Ctrl+", at + 1)) {
            const std::size_t k = at + 5;
            // A lower-case letter after the capital means a longer key name, so the S of
            // Ctrl+Shift+Z is passed over, while Ctrl+Z gives 26 and Ctrl+Y gives 25.
            const bool alone = k + 1 >= line.size() || !(line[k + 1] >= 'a' && line[k + 1] <= 'z');
            if (k < line.size() && line[k] >= 'A' && line[k] <= 'Z' && alone)
                letters.push_back(static_cast<char>(line[k] - 'A' + 1));
        }
    }
    return letters;
}

std::string worksheetSizeQuestion(int32_t width, int32_t height) {
    return "Current worksheet size: " + sizeText(width, height) + " pixels. Enter new size (x,y): ";
}

std::string worksheetSizeSetMessage(int32_t width, int32_t height) {
    return "Worksheet size has been set to " + sizeText(width, height) + " pixels. ";
}

std::string worksheetTooLargeMessage(int32_t width, int32_t height) {
    return "A worksheet of " + sizeText(width, height) +
           " pixels is too large to be exported! The size has not been changed. ";
}

void resizeWindow(Shell& shell) {
    Editor& e = shell.editor;
    e.viewX = 0;
    e.viewY = 0;
    runResizeDialogue(shell, [&shell] { drawWholeSchematic(shell); });
    e.viewX = 0;
    e.viewY = 0;
    centreCursor(shell);
    redraw(shell);
}

void setWorksheetSize(Shell& shell) {
    Editor& e = shell.editor;
    drawWholeSchematic(shell);
    showStatus(shell, worksheetSizeQuestion(e.worksheetWidth, e.worksheetHeight));
    ItemReader answer = itemPrompt(shell);
    const int32_t x = answer.readInt();
    const int32_t y = answer.readInt();
    redraw(shell);
    // Tested on the numbers as typed; rounding follows, so an answer of 1000,700 goes on as
    // 992*688.
    if (x == 0 || y == 0) return;
    const int32_t width = roundDownToGrid(x);
    const int32_t height = roundDownToGrid(y);
    std::string message;
    if (worksheetSizeAllowed(width, height)) {
        ChangeScope change(shell, Document::Schematic);
        e.worksheetWidth = width;
        e.worksheetHeight = height;
        // The frame is rebuilt before the commit so that it falls into the same recorded change as
        // the size.
        buildWorksheetFrame(e);
        change.commit("the worksheet size " + sizeText(width, height));
        message = worksheetSizeSetMessage(width, height);
    } else {
        message = worksheetTooLargeMessage(width, height);
    }
    drawWholeSchematic(shell);
    showStatus(shell, message);
    drawCursor(shell, e.cursorX, e.cursorY);
}

void showHelp(Shell& shell) {
    printHelpScreen(shell, kSchematicHelpLines.data(), kSchematicHelpLines.size(), HelpLayout::LineEnds);
}

}  // namespace skorvin
