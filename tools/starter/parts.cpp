// The starter parts library. Every symbol is drawn in part units on the
// 16-unit grid: its connection points (the ends of its leads) lie on
// multiples of 16, so that a part placed on the worksheet's grid meets the
// grid with every lead, in all eight orientations. The box (width, height) is
// worked out from the drawing by the rule that leaving library edit mode
// applies, and the drawing must already start within 15 units of (0, 0).
//
// Two-terminal parts lie horizontally with their leads at (0, 16) and
// (width, 16) unless said otherwise; turn them with R when placing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "starter.h"
#include "starter/drawing.h"

namespace skorvin::starter {

namespace {

using Draw = std::function<void(Drawing&)>;

// One row of the table in symbols(). The handle ties the row to its entry in pins.cpp, and
// starterPins throws if either side lacks the other. The order in which draw puts down the leads
// matters too, since the pins table names them in drawing order.
struct Symbol {
    const char* group;
    const char* handle;
    const char* name;
    Draw draw;
};

// --- pieces that several symbols share -------------------------------------

// US resistor zigzag between (x, y) and (x + 32, y), 6 units to either side.
void zigzag(Drawing& d, int32_t x, int32_t y) {
    // The two end strokes are 2 units wide and the strokes between them 4, so the line starts and
    // ends on the axis. Called with (16, 16), it runs to (48, 16), peaks at y = 10 and y = 22, and
    // joins the leads the callers draw.
    d.path(x, y, x + 2, y - 6, x + 6, y + 6, x + 10, y - 6, x + 14, y + 6, x + 18, y - 6, x + 22, y + 6,
           x + 26, y - 6, x + 30, y + 6, x + 32, y);
}

// Open arrow head at (tx, ty), its two barbs ending at the given points.
void barbs(Drawing& d, int32_t tx, int32_t ty, int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    d.line(tx, ty, ax, ay);
    d.line(tx, ty, bx, by);
}

// Filled triangle; the seed must lie inside it, away from its edges.
void solidTriangle(Drawing& d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                   int32_t seedX, int32_t seedY) {
    d.polygon(x1, y1, x2, y2, x3, y3);
    d.fill(seedX, seedY);
}

// Diode body on the axis y between x = 24 and x = 40, leads to 0 and 64;
// the cathode bar is left to the caller.
void diodeBody(Drawing& d, int32_t y) {
    // The left lead comes before the right one, which makes the anode the first lead and the
    // cathode the second, as the pins table has them for the five diodes built on this body.
    d.line(0, y, 24, y);
    solidTriangle(d, 24, y - 10, 24, y + 10, 40, y, 29, y);
    d.line(40, y, 64, y);
}

// Bipolar transistor body: base lead from (0, 32), bar at x = 20,
// collector and emitter leads ending at (48, 0) and (48, 64).
void bipolarBody(Drawing& d) {
    // The base is the first lead of both transistors. The caller adds the upper lead and then the
    // lower one, which the pins table reads as C, E for the NPN and as E, C for the PNP.
    d.line(0, 32, 20, 32);
    d.bus(20, 20, 20, 44);
}

// Field-effect transistor with an insulated gate: gate lead from (0, 32),
// gate plate at x = 16, three channel pieces at x = 22, drain and source
// leads ending at (48, 0) and (48, 64), the body line at y = 32.
void mosBody(Drawing& d) {
    // Lead order is gate, upper, lower. The pins table calls the upper lead D for the NMOS and S
    // for the PMOS, so swapping the two paths below would exchange drain and source in the netlist
    // templates.
    d.line(0, 32, 16, 32);
    d.line(16, 18, 16, 46);
    d.line(22, 13, 22, 23);
    d.line(22, 27, 22, 37);
    d.line(22, 41, 22, 51);
    d.path(22, 18, 48, 18, 48, 0);
    d.path(22, 46, 48, 46, 48, 64);
}

// Amplifier triangle with inputs at (0, 16) (inverting) and (0, 48), output
// at (80, 32).
void amplifierBody(Drawing& d) {
    d.polygon(16, 0, 64, 32, 16, 64);
    // Inverting input, other input, output: the pins table counts on this order for OPAMP, COMP
    // and OPAS, and a symbol that needs more leads must add them after this call.
    d.line(0, 16, 16, 16);
    d.line(0, 48, 16, 48);
    d.line(64, 32, 80, 32);
    d.line(20, 16, 28, 16);  // minus
    d.line(20, 48, 28, 48);  // plus
    d.line(24, 44, 24, 52);
}

// Round source body: circle of radius 12 around (16, 32), leads to (16, 0)
// and (16, 64).
void roundSource(Drawing& d) {
    d.circle(16, 32, 12);
    // The leads stop on the circle, at 32 - 12 = 20 and 32 + 12 = 44. The top lead is drawn first
    // and is therefore lead 1, the + of the DC source.
    d.line(16, 0, 16, 20);
    d.line(16, 44, 16, 64);
}

// Logic gate outlines: inputs at (0, 16) and (0, 48), output at (80, 32).
// The AND body: flat back at x = 16, round front reaching x = 68.
void andBody(Drawing& d) {
    // Both inputs are drawn here, before the caller draws the output, which gives the order A, B,
    // Y of the pins table.
    d.line(0, 16, 16, 16);
    d.line(0, 48, 16, 48);
    d.path(40, 4, 16, 4, 16, 60, 40, 60);
    // Angles run anticlockwise on the screen, so 270 to 90 goes from (40, 60) through the
    // rightmost point (68, 32) to (40, 4) and closes the path above.
    d.arc(40, 32, 28, 270, 90);
}
// The OR body: a hollow back (an arc of radius 53 around (-33 + shift, 32))
// and two front arcs of radius 70 meeting at the tip (68, 32).
void orBack(Drawing& d, int32_t shift) { d.arcToward(-33 + shift, 32, 53, 12 + shift, 60, 12 + shift, 4); }
void orBody(Drawing& d) {
    // The input leads end at 17, not at the flat back's 16, because the back is curved: at y = 16
    // it lies at -33 + sqrt(53 * 53 - 16 * 16), about 17.5.
    d.line(0, 16, 17, 16);
    d.line(0, 48, 17, 48);
    // The corners are exact: 28 units above or below the centre, the arc is sqrt(53 * 53 - 28 *
    // 28) = 45 to its right, and -33 + 45 = 12.
    orBack(d, 0);
    // Both ends lie exactly on the circle: (12, 4) is 70 above the centre, and the tip is 56
    // across and 42 up, where 56 * 56 + 42 * 42 = 70 * 70. The second arc mirrors this about y =
    // 32, so changing one centre or radius breaks the joint at the tip.
    d.arcToward(12, 74, 70, 68, 32, 12, 4);
    d.arcToward(12, -10, 70, 12, 60, 68, 32);
}
// Negation bubble at the output, lead to (80, 32).
void bubbleOutput(Drawing& d) {
    // The bubble spans x = 68 to 76, touching the tip of the AND and OR bodies on the left and the
    // lead on the right.
    d.circle(72, 32, 4);
    d.line(76, 32, 80, 32);
}

// A generic IC: a box with `pins` / 2 leads on each side, numbered as a
// DIP package is, down the left side from pin 1 and up the right side, and
// a notch of pin 1 at the top.
void icBox(Drawing& d, int pins) {
    // The count must be even, since the division drops an odd pin. With 8 pins, side is 4 and
    // bottom is 80, so the rectangle ends at y = 76 and the leads lie at y = 16 to 64.
    const int32_t side = pins / 2;
    const int32_t bottom = 16 * side + 16;
    d.rectangle(16, 4, 80, bottom - 4);
    // The notch is the lower half of a circle centred on the top edge, so it dips into the box as
    // far as y = 10.
    d.arc(48, 4, 6, 180, 360);
    for (int32_t i = 1; i <= side; ++i) d.line(0, 16 * i, 16, 16 * i);
    // Counting upwards here is what produces the DIP numbering, because leads are numbered as they
    // are drawn. With 8 pins, pin 5 is at (96, 64) and pin 8 at (96, 16).
    for (int32_t i = side; i >= 1; --i) d.line(80, 16 * i, 96, 16 * i);
}

// A small diode on the line from (ax, ay) to (kx, ky) around its middle:
// an open triangle pointing at the cathode end and its bar.
void smallDiode(Drawing& d, int32_t ax, int32_t ay, int32_t kx, int32_t ky) {
    // The two points must differ, as the length is a divisor in the next line.
    const double len = std::hypot(kx - ax, ky - ay);
    // (ux, uy) is the unit vector from anode to cathode and (nx, ny) the one at right angles to
    // it, so the same sums serve a diode lying in any direction.
    const double ux = (kx - ax) / len, uy = (ky - ay) / len, nx = -uy, ny = ux;
    const double mx = (ax + kx) / 2.0, my = (ay + ky) / 2.0;
    // Rounding is left to the final coordinates, so that errors do not add up along the way.
    auto at = [](double v) { return static_cast<int32_t>(std::lround(v)); };
    // The base centre b and the tip t lie 4 units either side of the middle. From (16, 48) to (48,
    // 16) the middle is (32, 32), the triangle becomes (33, 38), (26, 31), (35, 29), and the bar
    // runs from (38, 33) to (31, 26).
    const double bx = mx - 4 * ux, by = my - 4 * uy, tx = mx + 4 * ux, ty = my + 4 * uy;
    d.polygon(at(bx + 5 * nx), at(by + 5 * ny), at(bx - 5 * nx), at(by - 5 * ny), at(tx), at(ty));
    d.line(at(tx + 5 * nx), at(ty + 5 * ny), at(tx - 5 * nx), at(ty - 5 * ny));
}

// A supply rail with its voltage written above the bar; the lead at the
// bottom. The box is wider than the bar, so that the text fits in it.
void supplyUp(Drawing& d, const char* text) {
    // The text's two corner points count in extent(), so a longer voltage can widen the part.
    d.text(8, 0, text);
    d.line(18, 20, 46, 20);
    d.line(32, 20, 32, 48);
}

// Pin header of `pins` pins at (0, 16), (0, 32), ...
void header(Drawing& d, int pins) {
    d.rectangle(16, 4, 32, 16 * pins + 12);
    for (int i = 1; i <= pins; ++i) {
        // The lead stops at 21, the left edge of the ring of radius 3 around x = 24, which keeps
        // the ring open. Going down the pins gives lead i the number i.
        d.line(0, 16 * i, 21, 16 * i);
        d.circle(24, 16 * i, 3);
    }
}

// --- the symbols -----------------------------------------------------------

std::vector<Symbol> symbols() {
    // Parts enter the library in the order of these rows. A new row also needs one in pins.cpp
    // with as many names as the symbol has leads, or starterPins throws. Reordering the lead lines
    // inside a symbol renames its pins without an error if the count stays the same.
    return {
        // Passive
        {"Passive", "R", "Resistor",
         [](Drawing& d) {
             d.line(0, 16, 16, 16);
             zigzag(d, 16, 16);
             d.line(48, 16, 64, 16);
         }},
        {"Passive", "RV", "Variable resistor",
         [](Drawing& d) {
             d.line(0, 16, 16, 16);
             zigzag(d, 16, 16);
             d.line(48, 16, 64, 16);
             d.line(20, 28, 45, 4);
             barbs(d, 45, 4, 38, 6, 43, 11);
         }},
        {"Passive", "POT", "Potentiometer (wiper at the top)",
         [](Drawing& d) {
             d.line(0, 32, 16, 32);
             zigzag(d, 16, 32);
             d.line(48, 32, 64, 32);
             // The wiper is drawn last and is thus the third lead, W. The resistor sits at y = 32
             // to make room for it, and the arrow tip at y = 25 stays just above the zigzag's
             // peaks at 26.
             d.line(32, 0, 32, 24);
             solidTriangle(d, 32, 25, 28, 17, 36, 17, 32, 20);
         }},
        {"Passive", "C", "Capacitor",
         [](Drawing& d) {
             d.line(0, 16, 20, 16);
             d.line(20, 4, 20, 28);
             d.line(28, 4, 28, 28);
             d.line(28, 16, 48, 16);
         }},
        {"Passive", "CP", "Polarised capacitor (+ on the left)",
         [](Drawing& d) {
             d.line(0, 16, 20, 16);
             d.line(20, 4, 20, 28);
             // The curved plate is the left part of a circle around (40, 16). Its leftmost point
             // is 40 - 12 = 28, where the right lead begins.
             d.arc(40, 16, 12, 140, 220);
             d.line(28, 16, 48, 16);
             d.line(8, 6, 14, 6);  // plus
             d.line(11, 3, 11, 9);
         }},
        {"Passive", "CV", "Variable capacitor",
         [](Drawing& d) {
             d.line(0, 16, 20, 16);
             d.line(20, 4, 20, 28);
             d.line(28, 4, 28, 28);
             d.line(28, 16, 48, 16);
             d.line(10, 28, 37, 3);
             barbs(d, 37, 3, 30, 5, 35, 10);
         }},
        {"Passive", "L", "Inductor",
         [](Drawing& d) {
             d.line(0, 16, 8, 16);
             // The centres are 12 apart, twice the radius, so the four half circles join without
             // gaps from x = 8 to x = 56, where the leads end.
             for (int i = 0; i < 4; ++i) d.arc(14 + 12 * i, 16, 6, 0, 180);
             d.line(56, 16, 64, 16);
         }},
        {"Passive", "T", "Transformer (primary left, secondary right)",
         [](Drawing& d) {
             d.path(0, 16, 26, 16);
             d.path(0, 64, 26, 64);
             // Four arcs of radius 6 spaced by 12 cover y = 16 to 64, exactly between the two
             // leads. These bulge right towards the core, and those of the secondary bulge left.
             for (int i = 0; i < 4; ++i) d.arc(26, 22 + 12 * i, 6, 270, 90);
             d.line(38, 8, 38, 72);
             d.line(42, 8, 42, 72);
             for (int i = 0; i < 4; ++i) d.arc(54, 22 + 12 * i, 6, 90, 270);
             d.path(54, 16, 80, 16);
             d.path(54, 64, 80, 64);
         }},
        {"Passive", "F", "Fuse",
         [](Drawing& d) {
             d.rectangle(16, 10, 48, 22);
             d.line(0, 16, 64, 16);
         }},
        {"Passive", "XTAL", "Quartz crystal",
         [](Drawing& d) {
             d.line(0, 16, 20, 16);
             d.line(20, 6, 20, 26);
             d.rectangle(26, 8, 38, 24);
             d.line(44, 6, 44, 26);
             d.line(44, 16, 64, 16);
         }},

        // Semiconductor
        {"Semiconductor", "D", "Diode (anode left)",
         [](Drawing& d) {
             diodeBody(d, 16);
             d.line(40, 6, 40, 26);
         }},
        {"Semiconductor", "ZD", "Zener diode (anode left)",
         [](Drawing& d) {
             diodeBody(d, 16);
             d.path(44, 3, 40, 6, 40, 26, 36, 29);
         }},
        {"Semiconductor", "SD", "Schottky diode (anode left)",
         [](Drawing& d) {
             diodeBody(d, 16);
             d.path(44, 10, 44, 6, 40, 6, 40, 26, 36, 26, 36, 22);
         }},
        {"Semiconductor", "LED", "Light-emitting diode (anode left)",
         [](Drawing& d) {
             // The axis is at 32 to leave room for the arrows. On an axis of 16, the arrow top at
             // y = 10 would move to -6, the box would start at -16, and starterLibrary would
             // throw.
             diodeBody(d, 32);
             d.line(40, 22, 40, 42);
             d.line(30, 18, 38, 10);
             barbs(d, 38, 10, 33, 11, 37, 15);
             d.line(37, 21, 45, 13);
             barbs(d, 45, 13, 40, 14, 44, 18);
         }},
        {"Semiconductor", "PD", "Photodiode (anode left)",
         [](Drawing& d) {
             diodeBody(d, 32);
             d.line(40, 22, 40, 42);
             d.line(41, 5, 33, 13);
             barbs(d, 33, 13, 34, 8, 38, 12);
             d.line(48, 8, 40, 16);
             barbs(d, 40, 16, 41, 11, 45, 15);
         }},
        {"Semiconductor", "NPN", "NPN transistor (collector top)",
         [](Drawing& d) {
             bipolarBody(d);
             d.path(20, 26, 48, 12, 48, 0);
             // The emitter is drawn in two pieces around its arrow head: this one ends at the
             // middle of the head's back edge, and the path below goes on from the tip at (42,
             // 49).
             d.line(20, 38, 36, 46);
             solidTriangle(d, 42, 49, 37, 43, 34, 49, 38, 47);
             d.path(42, 49, 48, 52, 48, 64);
         }},
        {"Semiconductor", "PNP", "PNP transistor (emitter top)",
         [](Drawing& d) {
             bipolarBody(d);
             d.line(20, 26, 24, 24);
             // The tip is at the bar's end of the emitter, so the arrow points inwards, and the
             // lead goes on from the back edge near (30, 21).
             solidTriangle(d, 24, 24, 32, 24, 29, 18, 28, 22);
             d.path(30, 21, 48, 12, 48, 0);
             d.path(20, 38, 48, 52, 48, 64);
         }},
        {"Semiconductor", "NMOS", "N-channel MOSFET (drain top)",
         [](Drawing& d) {
             mosBody(d);
             solidTriangle(d, 23, 32, 31, 28, 31, 36, 28, 32);
             // Ties the body line to the lower lead, the source. The PMOS ties it to the upper
             // lead instead, as its source is at the top. The SPICE templates agree, giving {S}
             // for both source and body.
             d.path(31, 32, 48, 32, 48, 46);
         }},
        {"Semiconductor", "PMOS", "P-channel MOSFET (source top)",
         [](Drawing& d) {
             mosBody(d);
             solidTriangle(d, 31, 32, 24, 28, 24, 36, 27, 32);
             d.path(31, 32, 48, 32, 48, 18);
         }},
        {"Semiconductor", "JFET", "N-channel JFET (drain top)",
         [](Drawing& d) {
             d.line(0, 32, 11, 32);
             solidTriangle(d, 19, 32, 11, 28, 11, 36, 14, 32);
             d.bus(20, 14, 20, 50);
             d.path(20, 18, 48, 18, 48, 0);
             d.path(20, 46, 48, 46, 48, 64);
         }},
        {"Semiconductor", "OPAMP", "Operational amplifier",
         [](Drawing& d) { amplifierBody(d); }},
        {"Semiconductor", "COMP", "Comparator",
         [](Drawing& d) {
             amplifierBody(d);
             d.path(30, 38, 36, 38, 36, 26, 44, 26);  // a step for a comparator
         }},
        {"Semiconductor", "REG", "Voltage regulator (in, ground, out)",
         [](Drawing& d) {
             d.rectangle(16, 0, 112, 48);
             d.line(0, 16, 16, 16);
             // The leads are drawn as input, output, ground, and the pins table follows this
             // order, not the one in the part's name.
             d.line(112, 16, 128, 16);
             d.line(64, 48, 64, 64);
             d.text(20, 9, "IN");
             d.text(76, 9, "OUT");
             d.text(50, 29, "GND");
         }},

        // Source
        {"Source", "BAT", "Battery (+ at the top)",
         [](Drawing& d) {
             d.line(16, 0, 16, 24);
             d.line(4, 24, 28, 24);
             d.bus(10, 30, 22, 30);
             d.line(4, 38, 28, 38);
             d.bus(10, 44, 22, 44);
             d.line(16, 44, 16, 64);
             d.line(24, 12, 30, 12);  // plus
             d.line(27, 9, 27, 15);
         }},
        {"Source", "CELL", "Single cell (+ at the top)",
         [](Drawing& d) {
             d.line(16, 0, 16, 20);
             d.line(4, 20, 28, 20);
             d.bus(10, 28, 22, 28);
             d.line(16, 28, 16, 48);
             d.line(24, 8, 30, 8);  // plus
             d.line(27, 5, 27, 11);
         }},
        {"Source", "VDC", "DC voltage source (+ at the top)",
         [](Drawing& d) {
             roundSource(d);
             d.line(13, 26, 19, 26);
             d.line(16, 23, 16, 29);
             d.line(13, 38, 19, 38);
         }},
        {"Source", "VAC", "AC voltage source",
         [](Drawing& d) {
             roundSource(d);
             // The two half circles, one arched up and one down, meet at (16, 32) and make one
             // period of a sine.
             d.arc(12, 32, 4, 0, 180);
             d.arc(20, 32, 4, 180, 360);
         }},
        {"Source", "IDC", "Current source (current upward)",
         [](Drawing& d) {
             roundSource(d);
             // Runs from the bottom to the tip at the top. The SPICE template names lead 2, the
             // lower one, first, because a SPICE current source drives its current from its first
             // node through itself to its second.
             d.line(16, 40, 16, 24);
             barbs(d, 16, 24, 12, 29, 20, 29);
         }},
        {"Source", "GND", "Ground",
         [](Drawing& d) {
             d.line(16, 0, 16, 16);
             d.line(4, 16, 28, 16);
             d.line(9, 20, 23, 20);
             d.line(13, 24, 19, 24);
         }},
        {"Source", "CGND", "Chassis ground",
         [](Drawing& d) {
             d.line(16, 0, 16, 16);
             d.line(4, 16, 28, 16);
             d.line(6, 16, 2, 24);
             d.line(16, 16, 12, 24);
             d.line(26, 16, 22, 24);
         }},
        {"Source", "VCC", "Supply rail",
         [](Drawing& d) {
             // The box need not begin at 0: the drawing starts at (4, 12), which still rounds down
             // to (0, 0).
             d.line(16, 32, 16, 12);
             d.line(4, 12, 28, 12);
         }},

        // Logic
        {"Logic", "AND", "AND gate",
         [](Drawing& d) {
             andBody(d);
             d.line(68, 32, 80, 32);
         }},
        {"Logic", "NAND", "NAND gate",
         [](Drawing& d) {
             andBody(d);
             bubbleOutput(d);
         }},
        {"Logic", "OR", "OR gate",
         [](Drawing& d) {
             orBody(d);
             d.line(68, 32, 80, 32);
         }},
        {"Logic", "NOR", "NOR gate",
         [](Drawing& d) {
             orBody(d);
             bubbleOutput(d);
         }},
        {"Logic", "XOR", "Exclusive-OR gate",
         [](Drawing& d) {
             orBody(d);
             // The same back again, 6 units to the left, makes the second curve of the XOR. The
             // input leads from orBody run across it.
             orBack(d, -6);
             d.line(68, 32, 80, 32);
         }},
        {"Logic", "NOT", "Inverter",
         [](Drawing& d) {
             d.line(0, 32, 16, 32);
             d.polygon(16, 8, 60, 32, 16, 56);
             d.circle(64, 32, 4);
             d.line(68, 32, 80, 32);
         }},

        // Connector
        {"Connector", "HDR2", "Pin header, 2 pins", [](Drawing& d) { header(d, 2); }},
        {"Connector", "HDR3", "Pin header, 3 pins", [](Drawing& d) { header(d, 3); }},
        {"Connector", "HDR4", "Pin header, 4 pins", [](Drawing& d) { header(d, 4); }},
        {"Connector", "TP", "Test point (lead at the bottom)",
         [](Drawing& d) {
             d.circle(16, 8, 5);
             d.line(16, 13, 16, 32);
         }},

        // Electromechanical
        {"Electromechanical", "SW", "Switch (normally open)",
         [](Drawing& d) {
             d.line(0, 16, 16, 16);
             d.circle(18, 16, 2);
             // The lever ends at (44, 4), well above the right contact ring at y = 16, which shows
             // the switch open.
             d.line(20, 15, 44, 4);
             d.circle(46, 16, 2);
             d.line(48, 16, 64, 16);
         }},
        {"Electromechanical", "PB", "Push button (normally open)",
         [](Drawing& d) {
             d.line(0, 32, 16, 32);
             d.circle(18, 32, 2);
             d.circle(46, 32, 2);
             d.line(48, 32, 64, 32);
             d.line(14, 22, 50, 22);
             d.line(32, 22, 32, 8);
             d.line(26, 8, 38, 8);
         }},
        {"Electromechanical", "RLY", "Relay (coil left, contact right)",
         [](Drawing& d) {
             d.line(16, 0, 16, 20);
             d.rectangle(4, 20, 28, 44);
             d.line(4, 44, 28, 20);
             d.line(16, 44, 16, 64);
             // The coil leads come first and the contact leads after them, matching A1, A2, 1, 2
             // in the pins table.
             d.line(64, 0, 64, 18);
             d.circle(64, 20, 2);
             d.line(64, 64, 64, 46);
             d.circle(64, 44, 2);
             d.line(65, 42, 74, 22);
             // The dashed link ends at x = 68, just short of the lever, which is at x = 69.5 at
             // this height.
             d.dashed(28, 32, 68, 32);
         }},
        {"Electromechanical", "LAMP", "Lamp",
         [](Drawing& d) {
             d.line(0, 16, 20, 16);
             d.circle(32, 16, 12);
             d.line(24, 8, 40, 24);
             d.line(24, 24, 40, 8);
             d.line(44, 16, 64, 16);
         }},
        {"Electromechanical", "SPK", "Loudspeaker",
         [](Drawing& d) {
             d.line(0, 16, 16, 16);
             d.line(0, 48, 16, 48);
             d.rectangle(16, 12, 26, 52);
             d.path(26, 12, 44, 2, 44, 62, 26, 52);
         }},
        {"Electromechanical", "MIC", "Microphone",
         [](Drawing& d) {
             d.line(0, 16, 20, 16);
             d.circle(32, 16, 12);
             d.line(19, 4, 45, 4);
             d.line(44, 16, 64, 16);
         }},
        {"Electromechanical", "M", "Motor",
         [](Drawing& d) {
             d.line(0, 16, 20, 16);
             d.circle(32, 16, 12);
             d.path(27, 22, 27, 10, 32, 16, 37, 10, 37, 22);
             d.line(44, 16, 64, 16);
         }},

        // Misc
        {"Misc", "ANT", "Antenna (lead at the bottom)",
         [](Drawing& d) {
             d.line(16, 32, 16, 4);
             d.line(4, 4, 16, 16);
             d.line(28, 4, 16, 16);
         }},
        {"Misc", "NC", "No connection mark (at its centre)",
         [](Drawing& d) {
             // The pins table gives this part no leads. The four ends of the cross, at 12 and 20,
             // are off the 16-unit grid where connection points lie.
             d.line(12, 12, 20, 20);
             d.line(12, 20, 20, 12);
         }},

        // Added for hobby circuits.
        {"Passive", "LDR", "Light-dependent resistor",
         [](Drawing& d) {
             d.line(0, 16, 16, 16);
             zigzag(d, 16, 16);
             d.line(48, 16, 64, 16);
             d.line(18, 1, 24, 7);
             barbs(d, 24, 7, 19, 7, 24, 2);
             d.line(28, 1, 34, 7);
             barbs(d, 34, 7, 29, 7, 34, 2);
         }},
        {"Passive", "NTC", "Thermistor (NTC)",
         [](Drawing& d) {
             d.line(0, 16, 16, 16);
             zigzag(d, 16, 16);
             d.line(48, 16, 64, 16);
             d.path(12, 28, 18, 28, 46, 4);
         }},
        {"Semiconductor", "NE555", "555 timer",
         [](Drawing& d) {
             d.rectangle(16, 16, 112, 112);
             // The eight lead lines must stay in pin order, for the pins table assigns GND to VCC
             // by it. The places around the box follow the function of the pins, so the order
             // cannot be read off the picture.
             d.line(64, 112, 64, 128);  // 1 GND
             d.line(0, 48, 16, 48);     // 2 TRIG
             d.line(112, 48, 128, 48);  // 3 OUT
             d.line(80, 0, 80, 16);     // 4 RESET
             d.line(112, 80, 128, 80);  // 5 CTRL
             d.line(0, 64, 16, 64);     // 6 THR
             d.line(0, 80, 16, 80);     // 7 DIS
             d.line(48, 0, 48, 16);     // 8 VCC
             d.text(20, 42, "TR");
             d.text(20, 58, "TH");
             d.text(20, 74, "DIS");
             d.text(84, 42, "OUT");
             d.text(84, 74, "CV");
             d.text(42, 20, "V+");
             d.text(76, 20, "R");
             d.text(54, 94, "GND");
             d.text(50, 58, "555");
         }},
        {"Semiconductor", "IC8", "Integrated circuit, 8 pins", [](Drawing& d) { icBox(d, 8); }},
        {"Semiconductor", "IC14", "Integrated circuit, 14 pins", [](Drawing& d) { icBox(d, 14); }},
        {"Semiconductor", "OPAS", "Operational amplifier with supply pins",
         [](Drawing& d) {
             amplifierBody(d);
             // The supply leads end on the slanted edges: at x = 32 the upper edge is at 32 * 16 /
             // 48, about 11, and the lower one at about 53. Drawn after the body, they become
             // leads 4 and 5, V+ and V-.
             d.line(32, 11, 32, 0);
             d.line(32, 53, 32, 64);
         }},
        {"Semiconductor", "BR", "Bridge rectifier (+ right, - left)",
         [](Drawing& d) {
             d.polygon(16, 48, 48, 16, 80, 48, 48, 80);
             d.line(80, 48, 96, 48);  // +
             d.line(0, 48, 16, 48);   // -
             d.line(48, 0, 48, 16);   // AC
             d.line(48, 80, 48, 96);  // AC
             // Two diodes have their anode at the left corner and two their cathode at the right
             // one, so both ways through the bridge lead from - to +. Their ends are the corners
             // of the square, and smallDiode places the symbol halfway along the side.
             smallDiode(d, 16, 48, 48, 16);
             smallDiode(d, 16, 48, 48, 80);
             smallDiode(d, 48, 16, 80, 48);
             smallDiode(d, 48, 80, 80, 48);
         }},
        {"Semiconductor", "OPTO", "Optocoupler (LED left, transistor right)",
         [](Drawing& d) {
             d.line(16, 0, 16, 22);
             solidTriangle(d, 6, 22, 26, 22, 16, 38, 16, 27);
             d.line(6, 38, 26, 38);
             d.line(16, 38, 16, 64);
             d.line(30, 27, 42, 27);
             barbs(d, 42, 27, 37, 24, 37, 30);
             d.line(30, 37, 42, 37);
             barbs(d, 42, 37, 37, 34, 37, 40);
             // From here on it is the NPN drawing moved 32 units to the right, without its base
             // lead. The LED's leads were drawn before it, giving the order A, K, C, E.
             d.bus(52, 20, 52, 44);
             d.path(52, 26, 80, 12, 80, 0);
             d.line(52, 38, 68, 46);
             solidTriangle(d, 74, 49, 69, 43, 66, 49, 70, 47);
             d.path(74, 49, 80, 52, 80, 64);
         }},
        {"Semiconductor", "TRIAC", "TRIAC (MT2 top, gate right)",
         [](Drawing& d) {
             d.line(16, 0, 16, 16);
             d.line(2, 16, 30, 16);
             // The two triangles point in opposite directions: this one has its base on the upper
             // bar and its tip on the lower, and the next one the reverse.
             d.polygon(2, 16, 16, 16, 9, 40);
             d.polygon(16, 40, 30, 40, 23, 16);
             d.line(2, 40, 30, 40);
             d.line(16, 40, 16, 64);
             d.path(26, 40, 34, 48, 48, 48);
         }},
        {"Source", "+5V", "+5 V supply", [](Drawing& d) { supplyUp(d, "+5V"); }},
        {"Source", "+12V", "+12 V supply", [](Drawing& d) { supplyUp(d, "+12V"); }},
        {"Source", "-12V", "-12 V supply (lead at the top)",
         [](Drawing& d) {
             d.line(32, 0, 32, 28);
             d.line(18, 28, 46, 28);
             d.text(8, 31, "-12V");
         }},
        {"Connector", "LABEL", "Net label (named by the text beside it)",
         [](Drawing& d) {
             d.line(0, 16, 8, 16);
             d.polygon(8, 16, 16, 8, 56, 8, 56, 24, 16, 24);
         }},
        {"Electromechanical", "SPDT", "Changeover switch (common left)",
         [](Drawing& d) {
             d.line(0, 32, 16, 32);
             d.circle(18, 32, 2);
             // The lever rests towards the upper contact, named A in the pins table. The common
             // lead is drawn first, then A, then B.
             d.line(20, 31, 44, 19);
             d.circle(46, 16, 2);
             d.line(48, 16, 64, 16);
             d.circle(46, 48, 2);
             d.line(48, 48, 64, 48);
         }},
        {"Electromechanical", "BUZ", "Buzzer (+ left)",
         [](Drawing& d) {
             d.arc(24, 28, 16, 0, 180);
             d.line(8, 28, 40, 28);
             d.line(16, 28, 16, 48);
             d.line(32, 28, 32, 48);
             d.line(4, 38, 10, 38);  // plus
             d.line(7, 35, 7, 41);
         }},
    };
}

// --- the box ---------------------------------------------------------------

struct Box {
    // The limits start inside out, so that the first point added sets all four. A drawing that
    // adds no point keeps them, and the check in starterLibrary then throws, as 999999 rounds down
    // to 999984 and not to 0.
    int64_t minX = 999999, minY = 999999, maxX = -999999, maxY = -999999;
    void add(int64_t x, int64_t y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

// Rounds down to a multiple of 16 for negative values too, where plain division would round
// towards zero: 15 gives 0, -1 gives -16, and -16 stays -16.
int64_t floorTo16(int64_t v) { return v >= 0 ? v / 16 * 16 : -((-v + 15) / 16) * 16; }

// The extent of a drawing as leaving library edit mode reckons it.
Box extent(const List<Element>& elements) {
    Box box;
    // The list counts from 1, and its upper bound is itself a valid index.
    for (int i = 1; i <= elements.upperBound(); ++i) {
        const Element& e = elements[i];
        if (e.kind == ElementKind::Line || e.kind == ElementKind::Bus || e.kind == ElementKind::Dashed || e.kind == ElementKind::Text || e.kind == ElementKind::LargeText) {
            box.add(e.x1, e.y1);
            box.add(e.x2, e.y2);
        } else if (e.kind == ElementKind::Arc) {
            const double r = e.param;
            // The sine is subtracted because y grows downwards. The two end points alone do not
            // bound an arc, so the tests below add the extremes it passes through.
            box.add(std::nearbyint(e.x1 + r * std::cos(e.angle1)), std::nearbyint(e.y1 - r * std::sin(e.angle1)));
            box.add(std::nearbyint(e.x1 + r * std::cos(e.angle2)), std::nearbyint(e.y1 - r * std::sin(e.angle2)));
            // An arc whose start angle is greater than its end angle crosses angle 0, as the AND
            // gate's front does from 270 to 90.
            const bool wraps = e.angle1 > e.angle2;
            auto passes = [&](double t) {
                // The comparisons are strict: an arc that merely starts or ends at an extreme has
                // it covered by its end points above.
                return (e.angle1 < t && t < e.angle2) || (wraps && (e.angle1 < t || e.angle2 > t));
            };
            // The rightmost point lies at angle 0, which an arc has in its interior when it wraps.
            if (wraps) box.maxX = std::max<int64_t>(box.maxX, e.x1 + e.param);
            // The top of the circle. The buzzer's arc has both ends at y = 28 and reaches y = 12
            // here; without this step its box would start at 16 and starterLibrary would throw.
            if (passes(1.5707963705062866)) box.minY = std::min<int64_t>(box.minY, e.y1 - e.param);
            if (passes(3.1415927410125732)) box.minX = std::min<int64_t>(box.minX, e.x1 - e.param);
            if (passes(4.71238911151886)) box.maxY = std::max<int64_t>(box.maxY, e.y1 + e.param);
        } else if (e.kind == ElementKind::Circle) {
            box.add(e.x1 - e.param, e.y1 - e.param);
            box.add(e.x1 + e.param, e.y1 + e.param);
        } else if (e.kind == ElementKind::Junction) {
            // Kinds not named in this chain leave the box as it is.
            box.add(e.x1, e.y1);
        }
    }
    return box;
}

}  // namespace

Library starterLibrary() {
    Library library;
    // The table is built afresh for this call and lives until the loop ends.
    for (const Symbol& s : symbols()) {
        LibraryPart& part = library.append();
        part.group = s.group;
        part.handle = s.handle;
        part.name = s.name;
        // The drawing works on the part's own element list, which extent() reads back below, so
        // the box has to be taken after draw has run.
        Drawing drawing(part.elements);
        s.draw(drawing);
        const Box box = extent(part.elements);
        // Rounding down gives 0 just for 0 to 15. A start at -1 gives -16 and one at 16 gives 16,
        // and both are refused.
        if (floorTo16(box.minX) != 0 || floorTo16(box.minY) != 0)
            throw std::logic_error(std::string("symbol ") + s.handle + " does not start within 15 units of (0, 0)");
        // Adding 15 first turns rounding down into rounding up, while exact multiples stay. The
        // resistor reaches (64, 22), so its width is 64 and its height 32.
        part.width = static_cast<int32_t>(floorTo16(box.maxX + 15));
        part.height = static_cast<int32_t>(floorTo16(box.maxY + 15));
    }
    return library;
}

}  // namespace skorvin::starter
