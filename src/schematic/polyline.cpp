// L, B and D: one polyline command, given its kind where it is registered.
#include <string>

#include "schematic/drawing_commands.h"
#include "schematic/pending.h"
#include "schematic/rubber_band.h"
#include "shell/action.h"
#include "shell/cursor.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

namespace {

struct PolylineKind {
    ElementKind kind;
    const char* message;
    const char* name;  // of the change: "the line of 2 segments"
};

PolylineKind polylineKindFor(ElementKind kind) {
    if (kind == ElementKind::Bus) return {ElementKind::Bus, kDrawingBusMessage, "bus"};
    if (kind == ElementKind::Dashed) return {ElementKind::Dashed, kDrawingDashedMessage, "dashed line"};
    return {ElementKind::Line, kDrawingLineMessage, "line"};
}

void startSegment(PendingElement& pending, SheetPoint from) {
    Element& e = pending.start();
    e.x1 = from.x;
    e.y1 = from.y;
}

// The finished segment goes under the cross-hair: a sheet that draws it over
// the picture (a part) gets the cross-hair drawn afresh on top, one that
// redraws everything (the Schematic) has drawn it itself.
void showSegmentUnderCrossHair(Shell& shell, Sheet& sheet) {
    ScreenBatch batch(shell.screen);
    eraseCursor(shell);
    sheet.showFinishedSegment(shell);
    if (!crossHairShown(shell)) drawCursor(shell, shell.editor.cursorX, shell.editor.cursorY);
}

// The segment under way, from its first point to the cursor: nothing while
// the cursor stands on that point.
void showSegmentUnderWay(Shell& shell, Sheet& sheet, RubberBand& band, const Element& pending, ElementKind kind) {
    const SheetPoint from{pending.x1, pending.y1};
    const SheetPoint to = sheet.cursorToSheet(shell);
    List<Element> segment;
    if (to != from) segment.append(segmentBetween(kind, from, to));
    band.show(segment);
}

}  // namespace

void drawPolyline(Shell& shell, Sheet& sheet, ElementKind elementKind) {
    if (!sheet.hasTarget(shell)) return;
    const PolylineKind kind = polylineKindFor(elementKind);
    if (!sheet.begin(shell, SheetStart::WithCursor)) return;
    showStatus(shell, kind.message);

    ChangeScope change(shell, sheet.rules().document);
    int segments = 0;
    PendingElement pending(shell, sheet);
    startSegment(pending, sheet.cursorToSheet(shell));
    RubberBand band(shell, sheet);
    for (bool drawing = true; drawing;) {
        const InputAction in = readAction(shell);
        switch (in.action) {
            case Action::Cursor: {
                ScreenBatch batch(shell.screen);
                band.hide();
                sheet.stepCursor(shell, in.key, SheetStep::Grid);
                showSegmentUnderWay(shell, sheet, band, pending.get(), kind.kind);
                break;
            }
            case Action::Enter: {
                band.hide();
                const SheetPoint at = sheet.cursorToSheet(shell);
                Element& e = pending.get();
                if (at == SheetPoint{e.x1, e.y1}) {
                    // A second Enter on the last point ends the polyline.
                    drawing = false;
                    break;
                }
                e.x2 = at.x;
                e.y2 = at.y;
                pending.finish(kind.kind);
                ++segments;
                showSegmentUnderCrossHair(shell, sheet);
                startSegment(pending, at);
                showStatus(shell, kNextSegmentMessage);
                break;
            }
            case Action::Escape:
                band.hide();
                drawing = false;
                break;
            case Action::Drag:
            case Action::Key: break;
        }
    }
    band.hide();
    pending.drop();
    // The whole polyline is one change.
    change.commit(std::string("the ") + kind.name + " of " + countOf(static_cast<std::size_t>(segments), "segment"));
    sheet.finish(shell, SheetFinish::Plain);
}

}  // namespace skorvin
