#pragma once
// A small vocabulary for writing symbols and schematics as code: each call
// appends one element. Coordinates are whole units; angles are given in
// degrees and stored as single-precision radians (the quarter angles as the
// exact constants the editor itself stores).
#include <cmath>
#include <cstdint>
#include <string>

#include "model/model.h"

namespace skorvin::starter {

class Drawing {
public:
    explicit Drawing(List<Element>& elements) : elements_(elements) {}

    void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { add(ElementKind::Line, x1, y1, x2, y2); }
    void bus(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { add(ElementKind::Bus, x1, y1, x2, y2); }
    void dashed(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { add(ElementKind::Dashed, x1, y1, x2, y2); }

    // A polyline through the points (x0, y0), (x1, y1), ...: one line each.
    template <class... Coords>
    void path(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Coords... rest) {
        line(x0, y0, x1, y1);
        if constexpr (sizeof...(rest) > 0) path(x1, y1, rest...);
    }
    // The closed polygon through the points.
    template <class... Coords>
    void polygon(int32_t x0, int32_t y0, Coords... rest) {
        path(x0, y0, rest..., x0, y0);
    }

    void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        path(left, top, right, top, right, bottom, left, bottom, left, top);
    }

    // Arc of `radius` around (cx, cy), counter-clockwise on the screen from
    // `fromDegrees` to `toDegrees`.
    void arc(int32_t cx, int32_t cy, int32_t radius, double fromDegrees, double toDegrees) {
        Element& e = add(ElementKind::Arc, cx, cy, 0, 0);
        e.angle1 = radians(fromDegrees);
        e.angle2 = radians(toDegrees);
        e.param = radius;
    }
    // Arc around (cx, cy) whose ends point at (fx, fy) and (tx, ty).
    void arcToward(int32_t cx, int32_t cy, int32_t radius, int32_t fx, int32_t fy, int32_t tx, int32_t ty) {
        Element& e = add(ElementKind::Arc, cx, cy, 0, 0);
        e.angle1 = direction(cx, cy, fx, fy);
        e.angle2 = direction(cx, cy, tx, ty);
        e.param = radius;
    }
    void circle(int32_t cx, int32_t cy, int32_t radius) {
        Element& e = add(ElementKind::Circle, cx, cy, 0, 0);
        e.param = radius;
    }
    void fill(int32_t x, int32_t y) { add(ElementKind::Fill, x, y, 0, 0); }
    void junction(int32_t x, int32_t y) { add(ElementKind::Junction, x, y, 0, 0); }

    // Small and large texts with the editor's extent estimate.
    void text(int32_t x, int32_t y, const std::string& s) {
        Element& e = add(ElementKind::Text, x, y, x + 7 * static_cast<int32_t>(s.size()), y + 13);
        e.text = s;
    }
    void largeText(int32_t x, int32_t y, const std::string& s) {
        Element& e = add(ElementKind::LargeText, x, y, x + 14 * static_cast<int32_t>(s.size()), y + 27);
        e.text = s;
    }

    Element& add(ElementKind kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        Element& e = elements_.append();
        e.kind = kind;
        e.x1 = x1;
        e.y1 = y1;
        e.x2 = x2;
        e.y2 = y2;
        return e;
    }

    static float radians(double degrees) {
        double d = std::fmod(degrees, 360.0);
        if (d < 0) d += 360.0;
        if (degrees == 360.0) return kTwoPi;
        if (d == 0.0) return 0.0f;
        if (d == 90.0) return kHalfPi;
        if (d == 180.0) return kPi;
        if (d == 270.0) return kThreeHalfPi;
        return static_cast<float>(d * 3.14159265358979323846 / 180.0);
    }
    // The angle of (x, y) seen from (cx, cy), in [0, 2 pi), y pointing up.
    static float direction(int32_t cx, int32_t cy, int32_t x, int32_t y) {
        float a = static_cast<float>(std::atan2(static_cast<double>(cy - y), static_cast<double>(x - cx)));
        if (a < 0) a = static_cast<float>(static_cast<double>(a) + static_cast<double>(kTwoPi));
        return a;
    }

private:
    List<Element>& elements_;
};

}  // namespace skorvin::starter
