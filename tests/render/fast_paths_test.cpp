// The renderer's fast paths against the plain walks they replace: straight
// thick lines as runs, slanted ones and circles as one span per row, circles
// and arcs copied from their kept ink, elements skipped before any walk when
// they miss the target, and texts from glyph runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/editor.h"
#include "render/fonts.h"
#include "render/render.h"
#include "render/test_util.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using test::differences;

std::string nameOf(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

// --- thick lines ---

struct LineCase {
    const char* name;
    int64_t x1, y1, x2, y2, ox, oy, r;
    bool dashed;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ThickLineAgrees : public ::testing::TestWithParam<LineCase> {};

TEST_P(ThickLineAgrees, WithOneDiscPerStep) {
    const LineCase& c = GetParam();
    ImagePtr fast = createImage(64, 48), plain = createImage(64, 48);
    drawThickLine(Target(*fast), c.x1, c.y1, c.x2, c.y2, c.ox, c.oy, c.r, kInk, c.dashed, 5);
    test::plainThickLine(Target(*plain), c.x1, c.y1, c.x2, c.y2, c.ox, c.oy, c.r, kInk, c.dashed, 5);
    EXPECT_EQ(differences(*fast, *plain), 0);
}

// Straight lines (drawn as runs) inside, across every edge, just touching
// and just missing an edge, in both directions, dashed, offset, at the line,
// bus and fat-bus radii, at the largest stamped radius and beyond it, and
// at coordinates that single precision no longer holds exactly.
INSTANTIATE_TEST_SUITE_P(
    Straight, ThickLineAgrees,
    ::testing::Values(LineCase{"horizontal_inside", 5, 20, 50, 20, 0, 0, 2, false},
                      LineCase{"horizontal_backwards", 50, 20, 5, 20, 0, 0, 2, false},
                      LineCase{"horizontal_across_both_sides", -300, 30, 900, 30, 0, 0, 7, false},
                      LineCase{"horizontal_touching_the_top", -10, -2, 70, -2, 0, 0, 2, false},
                      LineCase{"horizontal_just_above_the_top", -10, -3, 70, -3, 0, 0, 2, false},
                      LineCase{"horizontal_touching_the_bottom", 3, 49, 40, 49, 0, 0, 2, false},
                      LineCase{"horizontal_offset", 0, 0, 30, 0, 17, 23, 11, false},
                      LineCase{"horizontal_dashed", -7, 10, 63, 10, 0, 0, 2, true},
                      LineCase{"horizontal_dashed_backwards", 63, 10, -90, 10, 0, 0, 3, true},
                      LineCase{"horizontal_radius_64", 10, 24, 20, 24, 0, 0, 64, false},
                      LineCase{"horizontal_radius_65_disc_by_disc", 10, 24, 20, 24, 0, 0, 65, false},
                      LineCase{"vertical_inside", 30, 3, 30, 40, 0, 0, 2, false},
                      LineCase{"vertical_backwards", 30, 40, 30, 3, 0, 0, 3, false},
                      LineCase{"vertical_across_both_ends", 12, -500, 12, 700, 0, 0, 7, false},
                      LineCase{"vertical_touching_the_left", -2, 5, -2, 40, 0, 0, 2, false},
                      LineCase{"vertical_just_left_of_the_left", -3, 5, -3, 40, 0, 0, 2, false},
                      LineCase{"vertical_touching_the_right", 65, 5, 65, 40, 0, 0, 2, false},
                      LineCase{"vertical_dashed", 20, -40, 20, 90, 0, 0, 2, true},
                      LineCase{"vertical_dashed_backwards_offset", 20, 90, 20, -40, -3, 5, 11, true},
                      LineCase{"vertical_fat_bus", 40, 0, 40, 47, 0, 0, 15, false},
                      LineCase{"single_point", 31, 23, 31, 23, 0, 0, 7, false},
                      LineCase{"horizontal_beyond_exact_singles", 16777200, 20, 16777300, 20, -16777230, 0, 2, false},
                      LineCase{"vertical_beyond_exact_singles", 40, 16777200, 40, 16777300, 0, -16777230, 2, false}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return nameOf(info.param.name); });

// Slanted lines (discs gathered into chains of rows): every kind of slope,
// both directions, dashed, across the edges, at several radii.
INSTANTIATE_TEST_SUITE_P(
    Slanted, ThickLineAgrees,
    ::testing::Values(LineCase{"diagonal", 0, 0, 47, 47, 0, 0, 2, false},
                      LineCase{"diagonal_backwards", 47, 47, 0, 0, 0, 0, 2, false},
                      LineCase{"anti_diagonal", 60, 2, 14, 46, 0, 0, 3, false},
                      LineCase{"shallow", -20, 10, 90, 17, 0, 0, 2, false},
                      LineCase{"shallow_backwards", 90, 40, -20, 33, 0, 0, 7, false},
                      LineCase{"very_shallow", -400, 20, 400, 24, 0, 0, 2, false},
                      LineCase{"steep", 20, -30, 31, 80, 0, 0, 2, false},
                      LineCase{"steep_backwards", 31, 80, 20, -30, 0, 0, 11, false},
                      LineCase{"steep_across_the_left_edge", 3, -10, -6, 60, 0, 0, 7, false},
                      LineCase{"one_in_three", 0, 47, 63, 26, 0, 0, 2, false},
                      LineCase{"dashed_shallow", -50, 5, 120, 40, 0, 0, 2, true},
                      LineCase{"dashed_steep_backwards", 50, 100, 10, -60, 0, 0, 3, true},
                      LineCase{"offset_fractional_rows", 0, 0, 100, 33, -20, 7, 2, false},
                      LineCase{"radius_one", 2, 3, 61, 44, 0, 0, 1, false},
                      LineCase{"radius_64", 10, 10, 50, 30, 0, 0, 64, false},
                      LineCase{"radius_65_disc_by_disc", 10, 10, 50, 30, 0, 0, 65, false},
                      LineCase{"far_beyond_exact_singles", 16777000, 5, 16777300, 40, -16777100, 0, 2, false}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return nameOf(info.param.name); });

// --- thick circles and arcs ---

struct ArcCase {
    const char* name;
    int64_t cx, cy, R, r;
    float s, e;  // e = kTwoPi with s = 0 is a circle
};
void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class ThickArcAgrees : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ThickArcAgrees, WithTheWalkAndAgainFromItsKeptInk) {
    const ArcCase& c = GetParam();
    const bool circle = c.s == 0.0f && c.e == kTwoPi;
    ImagePtr plain = createImage(64, 48);
    float end = c.e < c.s ? c.e + kTwoPi : c.e;
    test::plainThickArc(Target(*plain), c.cx, c.cy, c.R, c.s, end, c.r, kInk);
    // The first drawing makes the ink, the second copies it; a second
    // centre checks that the kept ink moves with the centre.
    for (int round = 0; round < 2; ++round) {
        ImagePtr fast = createImage(64, 48);
        if (circle) drawThickCircle(Target(*fast), c.cx, c.cy, c.R, c.r, kInk);
        else drawThickArc(Target(*fast), c.cx, c.cy, c.R, c.s, c.e, c.r, kInk);
        EXPECT_EQ(differences(*fast, *plain), 0) << "round " << round;
    }
    ImagePtr moved = createImage(64, 48), movedPlain = createImage(64, 48);
    test::plainThickArc(Target(*movedPlain), c.cx + 7, c.cy - 5, c.R, c.s, end, c.r, kInk);
    if (circle) drawThickCircle(Target(*moved), c.cx + 7, c.cy - 5, c.R, c.r, kInk);
    else drawThickArc(Target(*moved), c.cx + 7, c.cy - 5, c.R, c.s, c.e, c.r, kInk);
    EXPECT_EQ(differences(*moved, *movedPlain), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ThickArcAgrees,
    ::testing::Values(ArcCase{"circle_radius_1", 30, 20, 1, 2, 0.0f, kTwoPi},
                      ArcCase{"circle_radius_5", 30, 20, 5, 2, 0.0f, kTwoPi},
                      ArcCase{"circle_radius_15", 30, 20, 15, 2, 0.0f, kTwoPi},
                      ArcCase{"circle_radius_15_fat", 30, 20, 15, 3, 0.0f, kTwoPi},
                      ArcCase{"circle_radius_30_bus_discs", 32, 24, 30, 7, 0.0f, kTwoPi},
                      ArcCase{"circle_across_every_edge", 32, 24, 35, 2, 0.0f, kTwoPi},
                      ArcCase{"circle_around_the_target", 32, 24, 60, 11, 0.0f, kTwoPi},
                      ArcCase{"circle_mostly_outside", -900, 20, 915, 2, 0.0f, kTwoPi},
                      ArcCase{"circle_big_discs", 32, 24, 12, 64, 0.0f, kTwoPi},
                      ArcCase{"circle_discs_beyond_the_stamp", 32, 24, 12, 65, 0.0f, kTwoPi},
                      ArcCase{"half_circle", 32, 30, 30, 2, 0.0f, 3.1415927f},
                      ArcCase{"lower_right_quarter", 10, 5, 40, 2, 4.712389f, 0.0f},
                      ArcCase{"arc_through_zero", 32, 24, 20, 3, 5.5f, 0.5f},
                      ArcCase{"arc_of_two_turns", 32, 24, 18, 2, 0.25f, 0.25f + 2.0f * kTwoPi},
                      ArcCase{"arc_of_one_point", 32, 24, 18, 2, 1.0f, 1.0f},
                      ArcCase{"circle_radius_beyond_the_kept_ink", 70020, 24, 70000, 2, 0.0f, kTwoPi}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return nameOf(info.param.name); });

// --- skipping what misses the target ---

// Elements swept across every edge of a small window, at zoom 5 and zoom 1:
// drawn into the window, and into a larger picture whose view puts the
// window in its middle. All their points are whole pixels, so moving the
// view moves the ink unchanged; whatever is skipped must have set nothing.
TEST(SkippedElements, NothingThatReachesTheTargetIsLeftOut) {
    const FontTable fonts = test::makeFontTable();
    RenderEnv env;
    env.fonts = &fonts;
    using skorvin::testing::element;
    LibraryPart part;
    part.handle = "P";
    part.width = 6;
    part.height = 4;
    part.elements.append(element("l", 0, 2, 6, 2));
    part.elements.append(element("c", 3, 2, 0, 0, 2));
    part.elements.append(element("t", 0, 0, 0, 0, 0, 0, 0, "Q"));
    for (int32_t zoom : {1, 5}) {
        for (float lineWidth : {1.0f, 1.5f}) {
            const int32_t W = zoom == 1 ? 40 : 60, H = zoom == 1 ? 30 : 45;
            const int32_t unitsW = W / zoom, unitsH = H / zoom;
            Editor ed;
            ed.library.append(part);
            for (int32_t d = -12; d <= 12; ++d) {
                // Across the left and right edges and the top and bottom.
                for (int32_t x : {d, unitsW + d}) {
                    ed.schematic.append(element("l", x, 2, x, unitsH - 2));
                    ed.schematic.append(element("b", x, 1, x, 3));
                    ed.schematic.append(element("d", x, -3, x, unitsH + 3));
                    ed.schematic.append(element("j", x, unitsH / 2));
                    ed.schematic.append(element("c", x - 6, unitsH / 3, 0, 0, 4));
                    ed.schematic.append(element("a", x + 5, unitsH / 2, 0, 0, 5, 1.0f, 2.5f));
                    ed.schematic.append(element(d % 2 ? "t" : "tl", x - 3, unitsH / 4, 0, 0, 0, 0, 0, "Hi"));
                }
                for (int32_t y : {d, unitsH + d}) {
                    ed.schematic.append(element("l", 1, y, unitsW - 1, y));
                    ed.schematic.append(element("b", -4, y, 2, y));
                    ed.schematic.append(element("j", unitsW / 2, y));
                    ed.schematic.append(element("c", unitsW / 3, y - 6, 0, 0, 4));
                    ed.schematic.append(element(d % 2 ? "tl" : "t", unitsW / 4, y - 4, 0, 0, 0, 0, 0, "Ok"));
                }
            }
            const int32_t M = 200;  // pixels of margin in the larger picture
            ImagePtr window = createImage(W, H), big = createImage(W + 2 * M, H + 2 * M);
            drawSchematic(Scene{ed.schematic, ed.library, RenderView{zoom, lineWidth, 0, 0}}, env, Target(*window));
            drawSchematic(Scene{ed.schematic, ed.library, RenderView{zoom, lineWidth, -M, -M}}, env, Target(*big));
            // Placed parts are offset by whole units of the view, so they are
            // swept with their window offsets.
            const Scene scene{ed.schematic, ed.library, RenderView{zoom, lineWidth, 0, 0}};
            for (int64_t d = -40; d <= 40; d += 3) {
                const int orientation = 1 + static_cast<int>((d + 40) % 8);
                for (const auto& [ox, oy] : {std::pair<int64_t, int64_t>{d, H / 2}, {W + d, H / 3}, {W / 2, d}, {W / 3, H + d}}) {
                    drawPart(scene, env, 1, ox, oy, orientation, kInk, Target(*window));
                    drawPart(scene, env, 1, ox + M, oy + M, orientation, kInk, Target(*big));
                }
            }
            int64_t diff = 0, ink = 0;
            for (int32_t y = 0; y < H; ++y)
                for (int32_t x = 0; x < W; ++x) {
                    diff += window->at(x, y) != big->at(x + M, y + M);
                    ink += window->at(x, y) == kInk;
                }
            EXPECT_EQ(diff, 0) << "zoom " << zoom << " line width " << lineWidth;
            EXPECT_GT(ink, 0);
        }
    }
}

// --- fonts ---

TEST(GlyphRuns, TextsDrawTheSameWithAndWithoutRuns) {
    // A texts table drawn with the font table's glyph runs and with the
    // same fonts without them, at both zooms, clipped at the edges.
    const FontTable withRuns = test::makeFontTable();
    FontTable without = test::makeFontTable();
    for (auto& row : without.glyphRuns)
        for (auto& runs : row) runs.reset();
    using skorvin::testing::element;
    Editor ed;
    for (int32_t x : {-3, 0, 5, 27, 38})
        for (int32_t y : {-2, 0, 9, 25})
            ed.schematic.append(element((x + y) % 2 ? "t" : "tl", x, y, 0, 0, 0, 0, 0, "Ab~\x01z"));
    for (int32_t zoom : {1, 5}) {
        for (int colour : {kInk, kPreview}) {
            (void)colour;
            RenderEnv a, b;
            a.fonts = &withRuns;
            b.fonts = &without;
            ImagePtr one = createImage(40, 30), two = createImage(40, 30);
            drawSchematic(Scene{ed.schematic, ed.library, RenderView{zoom, 1.0f, 0, 0}}, a, Target(*one));
            drawSchematic(Scene{ed.schematic, ed.library, RenderView{zoom, 1.0f, 0, 0}}, b, Target(*two));
            EXPECT_EQ(differences(*one, *two), 0) << "zoom " << zoom;
            EXPECT_GT(test::countColour(*one, kInk), 0);
        }
    }
}

}  // namespace
}  // namespace skorvin
