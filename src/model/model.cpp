/*
 * Maps part points and arc angles into the eight orientations and finds parts by handle.
 * Orientations 5 to 8 mirror left to right and then turn clockwise like 1 to 4. Points and angles
 * follow this scheme in separate functions, so a change to one needs the matching change in the
 * others, or arcs would come apart from the lines they join.
 */
#include "model/model.h"

namespace skorvin {

namespace {
// a - b with two's-complement wrap-around: a damaged part's huge box must
// not make the subtraction undefined.
int32_t minus(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
}  // namespace

// For a 32 x 48 part, point (10, 0) in orientation 2 lands at (48, 10): the top edge becomes the
// right edge.
int32_t orientX(int32_t x, int32_t y, int orientation, int32_t width, int32_t height) {
    switch (orientation) {
        case 1: return x;
        case 2: return minus(height, y);
        case 3: return minus(width, x);
        case 4: return y;
        case 5: return minus(width, x);
        case 6: return minus(height, y);
        case 7: return x;
        case 8: return y;
        default: return 0;
    }
}

int32_t orientY(int32_t x, int32_t y, int orientation, int32_t width, int32_t height) {
    switch (orientation) {
        case 1: return y;
        case 2: return x;
        case 3: return minus(height, y);
        case 4: return minus(width, x);
        case 5: return y;
        case 6: return minus(width, x);
        case 7: return minus(height, y);
        case 8: return x;
        default: return 0;
    }
}

namespace {
// Every computed angle is kept in single precision and raised by 2*pi when
// it falls below 0.
float keepPositive(float a) {
    if (a < 0.0f) a = a + kTwoPi;
    return a;
}
}  // namespace

ArcAngles orientArc(float angle1, float angle2, int orientation) {
    float s = angle1;
    float e = angle2;
    // The mirror maps an angle a to pi - a, which reverses the sweep, so the new start comes from
    // the old end.
    if (orientation >= 5 && orientation <= 8) {
        s = keepPositive(kPi - angle2);
        e = keepPositive(kPi - angle1);
    }
    float turn = 0.0f;
    switch (orientation) {
        case 2: case 6: turn = kHalfPi; break;
        case 3: case 7: turn = kPi; break;
        case 4: case 8: turn = kThreeHalfPi; break;
        default: break;
    }
    // An arc from 0 to pi/2 in orientation 2 becomes 3*pi/2 to 0; a start above the end means the
    // sweep crosses angle 0.
    if (turn != 0.0f) {
        s = keepPositive(s - turn);
        e = keepPositive(e - turn);
    }
    return {s, e};
}

std::string upperCase(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool sameHandle(const std::string& a, const std::string& b) {
    return upperCase(a) == upperCase(b);
}

// Removed parts are skipped, so an empty handle gives 0.
int findPart(const Library& library, const std::string& handle) {
    const std::string key = upperCase(handle);
    for (int i = 1; i <= library.upperBound(); ++i)
        if (!library[i].removed() && upperCase(library[i].handle) == key) return i;
    return 0;
}

}  // namespace skorvin
