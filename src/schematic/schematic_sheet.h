#pragma once
// The Schematic as the target list of the drawing, text and pick commands:
// worksheet coordinates, the view origin, the 16-pixel grid and the
// worksheet frame that no command may take back.
#include <cstdint>
#include <string>

#include "model/frame.h"
#include "schematic/sheet.h"

namespace skorvin {

// Input modes of schematic drawing mode.
inline constexpr InputMode kSchematicIdleMode = InputMode::Schematic;

// c := 16 * floor((c + 8) / 16): the nearest point of the 16-pixel grid,
// halves up.
int32_t snapToGrid16(int32_t c);

class SchematicSheet final : public Sheet {
public:
    SchematicSheet();
    bool hasTarget(Shell& shell) override;
    bool begin(Shell& shell, SheetStart how) override;
    void finish(Shell& shell, SheetFinish how) override;
    List<Element>& elements(Shell& shell) override;
    SheetPoint cursorToSheet(Shell& shell) override;
    SheetPoint cursorToReference(Shell& shell) override;
    void stepCursor(Shell& shell, int32_t key, SheetStep how) override;
    void refresh(Shell& shell) override;
    void showFinishedSegment(Shell& shell) override;
    void showListUnderSelection(Shell& shell) override;
    void moveSelectionCursor(Shell& shell, int32_t key) override;
    SheetPoint ghostCornerInWindow(Shell& shell, SheetPoint anchor, SheetPoint reference) override;
    void drawElement(Shell& shell, int index, int colour, const Target& target) override;
    void drawLooseElements(Shell& shell, const List<Element>& elements, int colour, const Target& target) override;
    void showPlacedText(Shell& shell) override;
};

}  // namespace skorvin
