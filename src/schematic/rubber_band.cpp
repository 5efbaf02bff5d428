/*
 * Draws loose elements into a window-sized image and puts it on the window by exclusive-or. The
 * image is kept while it is up, so hide() can put the same pixels again; show() calls hide()
 * first, so two previews never overlap. The free functions build elements to pass in.
 */
#include "schematic/rubber_band.h"

namespace skorvin {

void RubberBand::show(const List<Element>& elements) {
    hide();
    if (elements.upperBound() == 0) return;
    image_ = createImage(shell_.screen.width(), shell_.screen.height());
    if (!image_) return;
    sheet_.drawLooseElements(shell_, elements, kPreview, Target(*image_));
    putImage(Target(shell_.screen), 0.0f, 0.0f, *image_, nullptr, PutOp::Xor);
    wipes_ = shell_.screen.wipes();
}

void RubberBand::hide() {
    if (!image_) return;
    // On a window cleared or resized since, a second exclusive-or would draw the picture instead
    // of removing it.
    if (shell_.screen.wipes() == wipes_ && image_->width == shell_.screen.width() &&
        image_->height == shell_.screen.height())
        putImage(Target(shell_.screen), 0.0f, 0.0f, *image_, nullptr, PutOp::Xor);
    destroyImage(image_);
}

Element segmentBetween(ElementKind kind, SheetPoint from, SheetPoint to) {
    Element e;
    e.kind = kind;
    e.x1 = from.x;
    e.y1 = from.y;
    e.x2 = to.x;
    e.y2 = to.y;
    return e;
}

List<Element> rectangleBetween(SheetPoint a, SheetPoint b) {
    List<Element> sides;
    if (a == b) return sides;
    // For a = (0, 0) and b = (4, 2), c is (0, 2) and d is (4, 0); the sides run a, d, b, c, a.
    const SheetPoint c{a.x, b.y};
    const SheetPoint d{b.x, a.y};
    sides.append(segmentBetween(ElementKind::Line, a, d));
    sides.append(segmentBetween(ElementKind::Line, d, b));
    sides.append(segmentBetween(ElementKind::Line, b, c));
    sides.append(segmentBetween(ElementKind::Line, c, a));
    return sides;
}

}  // namespace skorvin
