// A: an arc or a full circle from a centre and two points.
#include <cmath>
#include <cstdint>
#include <limits>

#include "schematic/drawing_commands.h"
#include "schematic/pending.h"
#include "schematic/rubber_band.h"
#include "shell/screen.h"
#include "shell/action.h"
#include "shell/text.h"

namespace skorvin {

namespace {

enum class Phase { Radius, EndPoint };

// The direction of `p` seen from `centre`, counter-clockwise from the
// positive x axis with y pointing up on the screen, kept in single
// precision.
float directionOf(SheetPoint centre, SheetPoint p) {
    const double dy = static_cast<double>(centre.y) - p.y;
    const double dx = static_cast<double>(p.x) - centre.x;
    return static_cast<float>(std::atan2(dy, dx));
}

// The distance of `p` from `centre`, rounded to the nearest integer; a
// distance beyond the int32 range is kept at its largest value.
int32_t radiusOf(SheetPoint centre, SheetPoint p) {
    const double dx = static_cast<double>(p.x) - centre.x;
    const double dy = static_cast<double>(p.y) - centre.y;
    const double r = std::round(std::sqrt(dx * dx + dy * dy));
    if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

// An angle below 0 gets 2 pi added, so it lies in [0, 2 pi]: a tiny negative
// angle (a far point just below the axis) rounds up to 2 pi itself, which
// the renderer draws as the end of a full turn.
float toFullTurn(float a) { return a < 0.0f ? a + kTwoPi : a; }

// What Enter would make with the cursor where it is: while the radius is
// asked, the circle through the cursor; while the end is asked, the arc
// from the start direction to the cursor's (the circle when they agree).
// Nothing while the cursor stands on the centre.
List<Element> arcUnderWay(const Element& pending, SheetPoint cursor, bool radiusAsked) {
    List<Element> shown;
    const SheetPoint centre{pending.x1, pending.y1};
    if (cursor == centre) return shown;
    Element e;
    e.x1 = centre.x;
    e.y1 = centre.y;
    if (radiusAsked) {
        e.kind = ElementKind::Circle;
        e.param = radiusOf(centre, cursor);
    } else {
        e.param = pending.param;
        const float end = directionOf(centre, cursor);
        if (end == pending.angle1) {
            e.kind = ElementKind::Circle;
        } else {
            e.kind = ElementKind::Arc;
            e.angle1 = toFullTurn(pending.angle1);
            e.angle2 = toFullTurn(end);
        }
    }
    shown.append(e);
    return shown;
}

}  // namespace

void drawArc(Shell& shell, Sheet& sheet) {
    if (!sheet.hasTarget(shell)) return;
    if (!sheet.begin(shell, SheetStart::WithCursor)) return;
    showStatus(shell, kArcRadiusMessage);

    ChangeScope change(shell, sheet.rules().document);
    const char* made = "";
    PendingElement pending(shell, sheet);
    {
        Element& e = pending.start();
        const SheetPoint centre = sheet.cursorToSheet(shell);
        e.x1 = centre.x;
        e.y1 = centre.y;
    }
    Phase phase = Phase::Radius;
    RubberBand band(shell, sheet);
    while (pending.pending()) {
        const InputAction in = readAction(shell);
        if (in.action == Action::Cursor) {
            ScreenBatch batch(shell.screen);
            band.hide();
            sheet.stepCursor(shell, in.key, SheetStep::Grid);
            band.show(arcUnderWay(pending.get(), sheet.cursorToSheet(shell), phase == Phase::Radius));
            continue;
        }
        if (in.action == Action::Escape || in.action == Action::Enter) band.hide();
        // Escape gives up an arc under way, as it gives up a polyline
        // segment.
        if (in.action == Action::Escape) break;
        if (in.action != Action::Enter) continue;

        Element& e = pending.get();
        const SheetPoint centre{e.x1, e.y1};
        const SheetPoint p = sheet.cursorToSheet(shell);
        if (p == centre) break;  // Enter on the centre gives the arc up
        switch (phase) {
            case Phase::Radius:
                e.param = radiusOf(centre, p);
                e.angle1 = directionOf(centre, p);
                phase = Phase::EndPoint;
                showStatus(shell, kArcEndMessage);
                break;
            case Phase::EndPoint: {
                e.angle2 = directionOf(centre, p);
                const bool fullCircle = e.angle2 == e.angle1;
                if (fullCircle) {
                    e.angle1 = 0.0f;
                    e.angle2 = 0.0f;
                }
                e.angle2 = toFullTurn(e.angle2);
                e.angle1 = toFullTurn(e.angle1);
                pending.finish(fullCircle ? ElementKind::Circle : ElementKind::Arc);
                made = fullCircle ? "the circle" : "the arc";
                break;
            }
        }
    }
    band.hide();
    pending.drop();
    change.commit(made);
    sheet.finish(shell, SheetFinish::Plain);
}

}  // namespace skorvin
