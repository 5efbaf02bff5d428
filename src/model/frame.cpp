#include "model/frame.h"

#include <cmath>

namespace skorvin {

namespace {
// Worksheet sizes come from files and prompts unchecked; the offsets wrap
// like 32-bit machine arithmetic instead of overflowing.
int32_t offset(int32_t v, int32_t d) {
    return static_cast<int32_t>(static_cast<uint32_t>(v) - static_cast<uint32_t>(d));
}

void setArc(Element& e, int32_t x, int32_t y, float from, float to) {
    e.kind = ElementKind::Arc;
    e.x1 = x;
    e.y1 = y;
    e.angle1 = from;
    e.angle2 = to;
    e.param = 16;
}

void setLine(Element& e, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    e.kind = ElementKind::Line;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
}
// The files keep angles to six decimals, so a frame read back holds the
// nearest single-precision value of its written angle, not the built one.
bool sameAngle(float a, float b) { return std::fabs(a - b) < 1e-5f; }
}  // namespace

void buildWorksheetFrame(Schematic& schematic, int32_t w, int32_t h) {
    if (schematic.upperBound() < kWorksheetFrameElements) {
        schematic.clear();
        schematic.resize(kWorksheetFrameElements);
    }
    // Corner arcs run counter-clockwise as seen on the screen: element 1 from
    // straight up to straight left.
    setArc(schematic[1], 18, 18, kHalfPi, kPi);
    setArc(schematic[2], offset(w, 18), 18, 0.0f, kHalfPi);
    setArc(schematic[3], offset(w, 18), offset(h, 18), kThreeHalfPi, kTwoPi);
    setArc(schematic[4], 18, offset(h, 18), kPi, kThreeHalfPi);
    setLine(schematic[5], 18, 2, offset(w, 18), 2);
    setLine(schematic[6], 18, offset(h, 2), offset(w, 18), offset(h, 2));
    setLine(schematic[7], 2, 18, 2, offset(h, 18));
    setLine(schematic[8], offset(w, 2), 18, offset(w, 2), offset(h, 18));
}

bool hasWorksheetFrame(const Schematic& schematic, int32_t w, int32_t h) {
    if (schematic.upperBound() < kWorksheetFrameElements) return false;
    Schematic frame;
    buildWorksheetFrame(frame, w, h);
    for (int i = 1; i <= kWorksheetFrameElements; ++i) {
        const Element& a = schematic[i];
        const Element& b = frame[i];
        if (a.kind != b.kind || a.x1 != b.x1 || a.y1 != b.y1) return false;
        if (b.kind == ElementKind::Arc) {
            if (!sameAngle(a.angle1, b.angle1) || !sameAngle(a.angle2, b.angle2) || a.param != b.param) return false;
        } else if (a.x2 != b.x2 || a.y2 != b.y2) {
            return false;
        }
    }
    return true;
}

bool removeWorksheetFrame(Schematic& schematic, int32_t w, int32_t h) {
    if (!hasWorksheetFrame(schematic, w, h)) return false;
    for (int i = 1; i <= kWorksheetFrameElements; ++i) schematic[i].kind = ElementKind::Removed;
    return true;
}

}  // namespace skorvin
