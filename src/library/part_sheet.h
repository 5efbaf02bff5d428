#pragma once
// Library edit mode's target list: the current part's elements in part
// coordinates, drawn enlarged over the library grid, behind the one-time
// question "Are you sure you want to modify <handle>?".
#include <cstdint>
#include <string>

#include "schematic/sheet.h"
#include "shell/shell.h"

namespace skorvin {

// The zoom at which library edit mode shows the current part, and where the
// part's origin (0, 0) then lies in the window, in both directions.
inline constexpr int32_t kLibraryZoom = 5;
inline constexpr int32_t kPartOriginAtLibraryZoom = 16 * kLibraryZoom;

// Title of the working window while library edit mode runs.
inline constexpr const char* kLibraryEditorTitle = "SKORVIN library editor";

// The modification guard's question.
std::string modifyQuestion(const std::string& handle);
// The header line of showPart(true).
std::string partHeader(const LibraryPart& part);

// The current part, or null when there is none (0, out of range, or a
// removed slot).
LibraryPart* currentPartOf(Editor& editor);

// Where part point (0, 0) lies in the window: (16 * zoom, 16 * zoom).
int32_t partOriginInWindow(const Editor& editor);

// Clears the window and draws the library grid: fine lines in colour 30
// every 4 part units, rings of radius zoom in colour 32 every 16.
void drawLibraryGrid(Shell& shell);

// The library grid, the current part (if any) in ink at its origin, the
// header line "Handle:...   Name:...   Group:..." when `withHeader` and there
// is a current part, and the cursor at (cursorX, cursorY).
void showPart(Shell& shell, bool withHeader);

// Draws the whole current part in ink at its origin over what the window
// shows, without clearing it.
void drawCurrentPart(Shell& shell);

// A single-key answer: waits for one key press (keyboard only, not position
// input) and says whether it was y or Y. Throws TerminationRequest.
bool readYesKey(Shell& shell);

// round(v / zoom) with halves to even; a zoom below 1 counts as 1.
int64_t windowToPartUnits(int32_t v, int32_t zoom);

class PartSheet final : public Sheet {
public:
    PartSheet();
    bool hasTarget(Shell& shell) override;
    bool begin(Shell& shell, SheetStart how) override;
    void finish(Shell& shell, SheetFinish how) override;
    List<Element>& elements(Shell& shell) override;
    SheetPoint cursorToSheet(Shell& shell) override;
    SheetPoint cursorToReference(Shell& shell) override;
    void stepCursor(Shell& shell, int32_t key, SheetStep how) override;
    void refresh(Shell& shell) override;
    void showFinishedSegment(Shell& shell) override;
    void drawElement(Shell& shell, int index, int colour, const Target& target) override;
    void drawLooseElements(Shell& shell, const List<Element>& elements, int colour, const Target& target) override;
    void showPlacedText(Shell& shell) override;
    // A moving selection is put over the grid and the part.
    void showListUnderSelection(Shell& shell) override;
    void moveSelectionCursor(Shell& shell, int32_t key) override;
    SheetPoint ghostCornerInWindow(Shell& shell, SheetPoint anchor, SheetPoint reference) override;

private:
    // What elements() hands out when there is no current part, so that a
    // command that forgot hasTarget() finds an empty list instead of a
    // dangling one.
    List<Element> none_;
};

}  // namespace skorvin
