#pragma once
// What a command would make of the next point, shown while it waits for
// it: the segment of L, B or D from the last point to the cursor, the
// rectangle of the area P is picking, the circle or arc of A. The picture
// is drawn in colour 39 into an image of the window's size and put onto
// the window by exclusive-or, as the ghost of a move is, so that putting it
// again takes it away and leaves the window (the cross-hair included)
// exactly as it was. It lives only on the window: the list, the files and
// the exports never see it.
#include <cstdint>

#include "canvas/canvas.h"
#include "model/model.h"
#include "schematic/sheet.h"
#include "shell/shell.h"

namespace skorvin {

class RubberBand {
public:
    RubberBand(Shell& shell, Sheet& sheet) : shell_(shell), sheet_(sheet) {}
    RubberBand(const RubberBand&) = delete;
    RubberBand& operator=(const RubberBand&) = delete;

    // Takes away what is shown, then shows `elements` (in the sheet's
    // positions, drawn as the sheet draws them there). An empty list shows
    // nothing.
    void show(const List<Element>& elements);
    // Takes away what is shown. Nothing when the window was cleared or
    // opened afresh since it was put: it is gone already.
    void hide();

private:
    Shell& shell_;
    Sheet& sheet_;
    ImagePtr image_;
    uint64_t wipes_ = 0;
};

// A line element of `kind` from `from` to `to`.
Element segmentBetween(ElementKind kind, SheetPoint from, SheetPoint to);

// The four sides of the rectangle with corners `a` and `b`, as lines; none
// when the corners are the same point.
List<Element> rectangleBetween(SheetPoint a, SheetPoint b);

}  // namespace skorvin
