#pragma once
// Finding one's way on a large worksheet in schematic drawing mode: Z the
// whole worksheet at a glance, . the grid dots, / a text by what it says.
#include <functional>
#include <string>

#include "shell/shell.h"

namespace skorvin {

// Shown while the overview is on the window.
inline constexpr const char* kOverviewMessage =
    "Overview: arrows or a click move the view, Enter or Z keeps it, Escape goes back. ";
// The question of /.
inline constexpr const char* kFindTextQuestion = "Find text: ";
// "Not found: " + text + " "
std::string notFoundMessage(const std::string& text);

// Where the overview lies in the window: the area below the status line,
// the worksheet centred in it at overviewScale.
struct OverviewLayout {
    int64_t num = 1, den = 1;  // the scale (render/overview.h)
    int64_t left = 0, top = 0;  // the overview's top-left corner in the window
    int64_t width = 1, height = 1;  // the overview image's size
};
OverviewLayout overviewLayout(const Editor& editor);

// The view origin nearest to (x, y) that the arrow keys could scroll to:
// each coordinate held between 0 and worksheet side - window side (0 when
// the window is the larger).
int32_t viewWithinWorksheetX(const Editor& editor, int64_t x);
int32_t viewWithinWorksheetY(const Editor& editor, int64_t y);

// Z: the whole worksheet scaled down to the window, the view as a
// rectangle. The arrow keys move the rectangle (Ctrl: by a window), a left
// click centres it on the clicked place; Enter or Z draws the schematic at
// the new view, Escape at the view there was. The cursor keeps its place in
// the window.
void showOverview(Shell& shell);

// .: shows or hides the grid dots under the schematic, and redraws.
void toggleGridDots(Shell& shell);

// /: asks "Find text: " and looks for the next text of the Schematic after
// the one found last (wrapping) whose text holds the answer, ignoring the
// case of letters; the view scrolls to it when it is not in the window, the
// cursor goes onto its anchor and it is highlighted until the next key.
// "Not found: ..." otherwise. An empty answer repeats the last search. The
// command made here keeps the last answer and the last found element.
std::function<void(Shell&)> findTextCommand();

}  // namespace skorvin
