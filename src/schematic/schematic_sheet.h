#pragma once
// The Schematic as the target list of the drawing, text and pick commands:
// worksheet coordinates, the view origin, the 16-pixel grid and the
// worksheet frame that no command may take back.
#include <cstdint>
#include <string>

#include "schematic/sheet.h"

namespace skorvin {

// Input modes of schematic drawing mode.
inline constexpr const char* kSchematicIdleMode = "sch";

// Elements 1 to 8 of every schematic the program creates are the worksheet
// frame.
inline constexpr int kWorksheetFrameElements = 8;

// c := 16 * floor((c + 8) / 16): the nearest point of the 16-pixel grid,
// halves up.
int32_t snapToGrid16(int32_t c);

class SchematicSheet final : public Sheet {
public:
    bool hasTarget(Shell& shell) override;
    bool begin(Shell& shell, SheetStart how) override;
    void finish(Shell& shell, SheetFinish how) override;
    List<Element>& elements(Shell& shell) override;
    int firstEditable() const override;
    SheetPoint drawingPosition(Shell& shell) override;
    SheetPoint referencePosition(Shell& shell) override;
    void stepCursor(Shell& shell, int32_t key, SheetStep how) override;
    void refresh(Shell& shell) override;
    void showFinishedSegment(Shell& shell) override;
    bool reportsEveryUndo() const override;
    std::string idleInputMode() const override;
    std::string movingInputMode(bool copy, bool textsOnly) const override;
    void showListUnderSelection(Shell& shell) override;
    bool ghostFollowsByRedraw() const override;
    void moveSelectionCursor(Shell& shell, int32_t key) override;
    SheetPoint ghostPosition(Shell& shell, SheetPoint anchor, SheetPoint reference) override;
    void drawElement(Shell& shell, int index, int colour, const Target& target) override;
    SheetPoint windowOrigin(Shell& shell) override;
    TextPlacing textPlacing() const override;
    void showPlacedText(Shell& shell) override;
};

}  // namespace skorvin
