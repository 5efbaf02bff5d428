/*
 * Draws schematic elements into small images and checks the pixels, at zoom one, where a line is
 * one pixel wide, and at zoom five, where it is a run of discs. The Render tests build elements
 * with short helpers, put them in a Fixture's editor, draw them, and compare the result with
 * pictures written as strings, with pixel counts or with an image drawn by simpler calls. The
 * ThickWalk tests skip the schematic and run the clipped walks beside the plain ones. The Hostile
 * tests pass extreme coordinates, radii and angles, where finishing at all is part of the result.
 */
#include <gtest/gtest.h>

#include <climits>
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
using test::picture;
using Rows = std::vector<std::string>;

// The points keep their order, which matters for a dashed line: its pattern is counted from the
// first point.
Element line(const char* kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return testing::element(kind, x1, y1, x2, y2);
}
// Sets the first point only and leaves the second at (0, 0). What param means depends on the kind:
// the radius for an arc, the orientation when placed() calls this.
Element centred(const char* kind, int32_t x, int32_t y, int32_t param = 0, float a1 = 0, float a2 = 0) {
    return testing::element(kind, x, y, 0, 0, param, a1, a2);
}
Element text(const char* kind, int32_t x, int32_t y, const std::string& s) {
    return testing::element(kind, x, y, 0, 0, 0, 0, 0, s);
}
// A placed part carries its orientation in param and, in text, the handle that is looked up in the
// library.
Element placed(const std::string& handle, int32_t x, int32_t y, int orientation) {
    Element e = centred("p", x, y, orientation);
    e.text = handle;
    return e;
}

// Draws a Schematic of the given elements at a zoom and view.
struct Fixture {
    Editor editor;
    FontTable fonts = test::makeFontTable();
    std::vector<std::string> reports;
    // The result points at this fixture's fonts and its callback writes to this fixture's reports,
    // so it must not be used after the fixture is gone.
    RenderEnv env() {
        RenderEnv e;
        e.fonts = &fonts;
        e.report = [this](const std::string& m) { reports.push_back(m); };
        return e;
    }
    // Replaces the schematic and the view settings on each call but keeps the library and the
    // reports, so parts appended beforehand can be placed. The view is in zoomed pixels: at zoom 5
    // with viewX -5, worksheet x 10 lands on pixel 10 x 5 + 5 = 55.
    ImagePtr draw(const std::vector<Element>& elements, int32_t w, int32_t h, int32_t zoom = 1,
                  float lineWidth = 1.0f, int32_t viewX = 0, int32_t viewY = 0) {
        // Without this, a second call on the same fixture would draw the elements of the first
        // call as well.
        editor.schematic.clear();
        for (const Element& e : elements) editor.schematic.append(e);
        editor.zoom = zoom;
        editor.lineWidth = lineWidth;
        editor.viewX = viewX;
        editor.viewY = viewY;
        ImagePtr img = createImage(w, h);
        drawSchematic(editor, env(), Target(*img));
        return img;
    }
};

// Both end points are inked, so x 10 to 13 gives four pixels, not three.
TEST(Render, LineAndBusAtZoomOne) {
    Fixture f;
    // The view origin (8, 8) puts worksheet (10, 10) at pixel (2, 2).
    EXPECT_EQ(picture(*f.draw({line("l", 10, 10, 13, 10)}, 8, 5, 1, 1.0f, 8, 8)),
              (Rows{"........", "........", "..####..", "........", "........"}));
    // A bus is four overlapping five-pixel plus signs.
    EXPECT_EQ(picture(*f.draw({line("b", 10, 10, 13, 10)}, 8, 5, 1, 1.0f, 8, 8)),
              (Rows{"........", "..####..", ".######.", "..####..", "........"}));
}

TEST(Render, DiscRadiiFollowZoomAndLineWidth) {
    EXPECT_EQ(lineDiscRadius(5, 1.0f), 2);
    EXPECT_EQ(lineDiscRadius(5, 1.5f), 3);
    EXPECT_EQ(busDiscRadius(1, 1.0f), 1);
    EXPECT_EQ(busDiscRadius(5, 1.0f), 7);
    EXPECT_EQ(busDiscRadius(5, 1.5f), 11);
    EXPECT_EQ(junctionRadius(1), 3);
    EXPECT_EQ(junctionRadius(5), 15);
}

TEST(Render, LineAtZoomFiveIs51Discs) {
    for (float lw : {1.0f, 1.5f}) {
        Fixture f;
        // View (-5, -5): the discs are centred at (5, 5) ... (55, 5).
        ImagePtr got = f.draw({line("l", 0, 0, 10, 0)}, 64, 12, 5, lw, -5, -5);
        // The wanted image has one disc per pixel of the zoomed line, both ends included: 10 x 5 +
        // 1 = 51 centres. The pixel count further down does not depend on the disc helper, so it
        // also holds that helper to the right shape.
        ImagePtr want = createImage(64, 12);
        const int r = lw == 1.0f ? 2 : 3;
        for (int x = 5; x <= 55; ++x) test::disc(Target(*want), x, 5, r, kInk);
        EXPECT_EQ(differences(*got, *want), 0) << "lineWidth " << lw;
        // Radius 2: rows of 51, 53, 55, 53, 51 pixels; radius 3: 53, 55, 57, 57, 57, 55, 53.
        EXPECT_EQ(test::countColour(*got, kInk), lw == 1.0f ? 263 : 387);
    }
}

// The pattern starts part of the way through a dash: four inked pixels, then eight blank, then a
// full dash of eight. A one-row image is enough because the line is one pixel thick here.
TEST(Render, DashedLineAtZoomOne) {
    Fixture f;
    EXPECT_EQ(picture(*f.draw({line("d", 0, 0, 40, 0)}, 41, 1)),
              (Rows{"####........########........########....."}));
}

// The same pattern, scaled by five: the first dash runs 4 x 5 = 20 steps and the next starts at 12
// x 5 = 60. The pattern selects disc centres, so the ink reaches two pixels past the ends of each
// dash.
TEST(Render, DashedLineAtZoomFive) {
    Fixture f;
    ImagePtr got = f.draw({line("d", 0, 0, 40, 0)}, 210, 12, 5, 1.0f, -5, -5);
    ImagePtr want = createImage(210, 12);
    // Discs for k = 0-20, 60-100, 140-180 from the first point.
    for (int k = 0; k <= 200; ++k)
        if (k <= 20 || (k >= 60 && k <= 100) || (k >= 140 && k <= 180)) test::disc(Target(*want), 5 + k, 5, 2, kInk);
    EXPECT_EQ(differences(*got, *want), 0);
}

// The disc of radius 3 about (4, 4) spans pixels 1 to 7, which leaves a blank border of one pixel
// where any overrun would show.
TEST(Render, JunctionAtZoomOne) {
    Fixture f;
    EXPECT_EQ(picture(*f.draw({centred("j", 4, 4)}, 9, 9)),
              (Rows{".........", "...###...", "..#####..", ".#######.", ".#######.", ".#######.", "..#####..",
                    "...###...", "........."}));
}

// Angles grow counter-clockwise on the screen while y grows downwards, so three half pi points
// straight down and 0 points right. The end is less than the start, so the arc has to run on
// through a full turn instead of drawing nothing or going backwards.
TEST(Render, ArcFromThreeHalfPiToZeroIsTheLowerRightQuarter) {
    for (int zoom : {1, 5}) {
        Fixture f;
        // At zoom 5 the arc is made of discs of radius 2, which spill two pixels over the centre's
        // row and column; at zoom 1 there is no spill to allow for.
        const int c = 20 * zoom, R = 8 * zoom, margin = zoom == 1 ? 0 : 2;
        ImagePtr img = f.draw({centred("a", 20, 20, 8, 4.712389f, 0.0f)}, 2 * c + 10, 2 * c + 10, zoom);
        int64_t set = 0;
        for (int y = 0; y < img->height; ++y)
            for (int x = 0; x < img->width; ++x)
                if (img->at(x, y) == kInk) {
                    ++set;
                    EXPECT_GE(x, c - margin) << "zoom " << zoom << " pixel " << x << "," << y;
                    EXPECT_GE(y, c - margin) << "zoom " << zoom << " pixel " << x << "," << y;
                }
        // A quarter of a circle is about 1.57 x R pixels long, so a count of R or less would mean
        // that part of it is missing.
        EXPECT_GT(set, R) << "zoom " << zoom;
        // Both ends of the quarter are drawn, straight below and right of the
        // centre (the one-pixel arc truncates, so within a pixel).
        auto inkNear = [&](int x, int y) {
            // Searches the 3 x 3 pixels around the point. The image is 2 x c + 10 on a side, so
            // the neighbours of c + R stay inside it.
            for (int v = y - 1; v <= y + 1; ++v)
                for (int u = x - 1; u <= x + 1; ++u)
                    if (img->at(u, v) == kInk) return true;
            return false;
        };
        EXPECT_TRUE(inkNear(c, c + R)) << "zoom " << zoom;
        EXPECT_TRUE(inkNear(c + R, c)) << "zoom " << zoom;
    }
}

// A quarter turn makes the level line upright: its y of 10 becomes 10 across from the placement,
// and its x of 0 to 40 becomes y 100 to 140, which is 41 pixels. The handle is also found although
// its case differs.
TEST(Render, PartPlacedWithOrientationTwo) {
    Fixture f;
    LibraryPart part;
    part.handle = "BAR";
    part.width = 40;
    part.height = 20;
    part.elements.append(line("l", 0, 10, 40, 10));
    f.editor.library.append(part);
    ImagePtr got = f.draw({placed("bar", 100, 100, 2)}, 200, 200);
    ImagePtr want = createImage(200, 200);
    drawLine(Target(*want), 110, 100, 110, 140, kInk);
    EXPECT_EQ(differences(*got, *want), 0);
    EXPECT_EQ(test::countColour(*got, kInk), 41);
}

TEST(Render, MirroredPartTextMovesButReadsLeftToRight) {
    Fixture f;
    LibraryPart part;
    part.handle = "T";
    part.width = 40;
    part.height = 20;
    part.elements.append(text("t", 4, 3, "AB"));
    f.editor.library.append(part);
    ImagePtr got = f.draw({placed("T", 100, 100, 5)}, 200, 200);
    // Orientation 5 puts the anchor at (40 - 4, 3); the small text's inset
    // of 2 comes after the mirroring.
    ImagePtr want = createImage(200, 200);
    // The anchor is mirrored alone and the inset added after it, giving x 138. Mirroring the inset
    // position 4 + 2 instead would give 100 + 40 - 6 = 134.
    drawText(Target(*want), 100 + 36 + 2, 100 + 3 + 2, "AB", *f.fonts.get(1, FontTable::Loaded));
    EXPECT_EQ(differences(*got, *want), 0);
    // Rules out a match between two blank images.
    EXPECT_GT(test::countColour(*got, kInk), 0);
}

// With both ends on one point the walk has no length, yet it must still draw its one pixel or
// disc. A count of 0 in the table means that the count is not checked, only the image.
TEST(Render, CoincidentPoints) {
    struct Case {
        const char* kind;
        int zoom;
        int64_t pixels;
    } cases[] = {
        {"l", 1, 1},   // one pixel
        {"l", 5, 13},  // one disc of radius 2
        {"b", 1, 5},   // one disc of radius 1: a plus sign
        {"b", 5, 0},   // one disc of radius 7, counted below
        {"d", 5, 13},
    };
    for (const Case& c : cases) {
        Fixture f;
        ImagePtr got = f.draw({line(c.kind, 6, 6, 6, 6)}, 64, 64, c.zoom);
        ImagePtr want = createImage(64, 64);
        // Only a line at zoom one is a bare pixel; a bus is made of discs at both zooms. The view
        // is at the origin, so the centre is 6 at zoom 1 and 30 at zoom 5.
        if (c.zoom == 1 && c.kind[0] != 'b') want->at(6, 6) = kInk;
        else test::disc(Target(*want), 6 * c.zoom, 6 * c.zoom, c.kind[0] == 'b' ? busDiscRadius(c.zoom, 1) : 2, kInk);
        EXPECT_EQ(differences(*got, *want), 0) << c.kind << " zoom " << c.zoom;
        if (c.pixels) {
            EXPECT_EQ(test::countColour(*got, kInk), c.pixels) << c.kind << " zoom " << c.zoom;
        }
    }
}

// The two parts differ only in the row of their line, so the picture tells which was chosen: row 1
// is the first part's, while the second, whose handle matches exactly, would have inked row 3.
TEST(Render, PlacedPartIsTheFirstWhoseHandleMatchesInAnyCase) {
    Fixture f;
    LibraryPart lower, upper;
    lower.handle = "r1";
    lower.elements.append(line("l", 0, 0, 3, 0));
    upper.handle = "R1";
    upper.elements.append(line("l", 0, 2, 3, 2));
    f.editor.library.append(lower);
    f.editor.library.append(upper);
    EXPECT_EQ(picture(*f.draw({placed("R1", 1, 1, 1)}, 6, 4)), (Rows{"......", ".####.", "......", "......"}));
    EXPECT_TRUE(f.reports.empty());
}

// The found line stands between two missing parts, so the picture and both reports together show
// that a failed lookup does not end the drawing. Reports come in schematic order and quote the
// handle as placed.
TEST(Render, MissingPartIsReportedAndTheRestIsDrawn) {
    Fixture f;
    Screen window;
    ASSERT_TRUE(window.openScreen(8, 8));
    // These two values are marks left by earlier use of the window; the last checks see whether
    // the drawing reset them.
    window.raster()->at(3, 3) = 7;
    window.textRow = 5;
    RenderEnv env = f.env();
    env.window = &window;
    f.editor.schematic.append(placed("X9", 0, 0, 1));
    f.editor.schematic.append(line("l", 0, 0, 2, 0));
    f.editor.schematic.append(placed("nope", 0, 0, 1));
    ImagePtr img = createImage(4, 1);
    drawSchematic(f.editor, env, Target(*img));
    EXPECT_EQ(f.reports, (std::vector<std::string>{"Library part X9 was not found! ",
                                                   "Library part nope was not found! "}));
    EXPECT_EQ(picture(*img), (Rows{"###."}));
    // The window is cleared even though the drawing went into an image.
    EXPECT_EQ(window.raster()->at(3, 3), 0);
    EXPECT_EQ(window.textRow, 1);
}

// Sets up the editor by hand because Fixture::draw() makes its own image. The wanted picture is
// the same bus as in the zoom one test, so it relies on the zoom and line width of a new Editor.
TEST(Render, DrawingIntoTheWindowShowsIt) {
    Fixture f;
    Screen window;
    ASSERT_TRUE(window.openScreen(8, 5));
    int presented = 0;
    // Hooked up after openScreen, so that a present made while opening would not be counted.
    window.onPresent = [&](const Screen&) { ++presented; };
    f.editor.viewX = f.editor.viewY = 8;
    f.editor.schematic.append(line("b", 10, 10, 13, 10));
    RenderEnv env = f.env();
    env.window = &window;
    drawSchematic(f.editor, env, Target(window));
    EXPECT_EQ(picture(*window.raster()), (Rows{"........", "..####..", ".######.", "..####..", "........"}));
    EXPECT_GT(presented, 0);
    // Each lock taken while drawing must have been released by the time the call returns.
    EXPECT_EQ(window.lockCount(), 0);
}

// The inset of small text scales with the zoom: worksheet 100 becomes (100 + 2) x 5 = 510, not
// 502. Large text has no inset. The font size also changes, from 1 and 2 at zoom one to 3 and 4 at
// zoom five.
TEST(Render, TextOriginsAtZoomOneAndFive) {
    EXPECT_EQ(textOrigin(ElementKind::Text, 100, 200), (Point64{102, 202}));
    EXPECT_EQ(textOrigin(ElementKind::LargeText, 100, 200), (Point64{100, 200}));
    struct Case {
        const char* kind;
        int zoom;
        int x, y, size;
    } cases[] = {
        {"t", 1, 102, 202, 1},
        {"tl", 1, 100, 200, 2},
        {"t", 5, 510, 1010, 3},
        {"tl", 5, 500, 1000, 4},
    };
    for (const Case& c : cases) {
        Fixture f;
        ImagePtr got = f.draw({text(c.kind, 100, 200, "Hi")}, 540, 1030, c.zoom);
        ImagePtr want = createImage(540, 1030);
        drawText(Target(*want), c.x, c.y, "Hi", *f.fonts.get(c.size, FontTable::Loaded));
        EXPECT_EQ(differences(*got, *want), 0) << c.kind << " zoom " << c.zoom;
        EXPECT_GT(test::countColour(*got, kInk), 0);
    }
}

TEST(Render, TextColourComesFromTheFontCopy) {
    Fixture f;
    f.editor.schematic.append(text("t", 0, 0, "A"));
    struct Case {
        int colour;
        uint8_t ink;
    } cases[] = {{kInk, kInk}, {kPlacing, kInk}, {kPreview, kPreview}, {kMoving, kMoving}};
    for (const Case& c : cases) {
        ImagePtr img = createImage(10, 10);
        // Elements are numbered from 1, so this is the one appended above.
        drawSchematicElement(f.editor, f.env(), 1, c.colour, Target(*img));
        EXPECT_GT(test::countColour(*img, c.ink), 0) << c.colour;
        // Every pixel that is not background must have the expected colour, so a glyph with a few
        // pixels in another colour fails.
        EXPECT_EQ(test::countColour(*img, c.ink), 10 * 10 - test::countColour(*img, 0)) << c.colour;
    }
}

// Kind and zoom choose the size, and colour chooses the column. The row with zoom 2 shows that the
// larger sizes are not reserved for zoom 5, and kPlacing shares the Loaded column with kInk.
TEST(Render, SelectFontTable) {
    const FontTable t = test::makeFontTable();
    struct Case {
        const char* kind;
        int zoom, colour, size;
        FontTable::Column column;
    } cases[] = {
        {"t", 1, kInk, 1, FontTable::Loaded},     {"tl", 1, kInk, 2, FontTable::Loaded},
        {"t", 5, kInk, 3, FontTable::Loaded},     {"tl", 5, kPlacing, 4, FontTable::Loaded},
        {"t", 1, kPreview, 1, FontTable::Preview}, {"tl", 5, kMoving, 4, FontTable::Moving},
        {"t", 2, kPreview, 3, FontTable::Preview},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectFont(t, testing::kindOf(c.kind), c.zoom, c.colour), t.get(c.size, c.column)) << c.kind << c.zoom << c.colour;
}

// Elements are drawn in list order, and the fill comes last because it stops only at ink that is
// already there. The blank column and row outside the box show that it did not leak.
TEST(Render, FillFloodsUpToTheInkDrawnBefore) {
    Fixture f;
    EXPECT_EQ(picture(*f.draw({line("l", 0, 0, 4, 0), line("l", 4, 0, 4, 4), line("l", 4, 4, 0, 4),
                               line("l", 0, 4, 0, 0), centred("f", 2, 2)},
                              6, 6)),
              (Rows{"#####.", "#####.", "#####.", "#####.", "#####.", "......"}));
}

// Kinds are case sensitive: "L" draws nothing although "l" is a line. An empty kind marks a
// removed element.
TEST(Render, RemovedAndUnknownKindsDrawNothing) {
    Fixture f;
    ImagePtr img = f.draw({line("", 0, 0, 5, 5), line("zz", 0, 0, 5, 5), line("L", 0, 0, 5, 5)}, 8, 8);
    EXPECT_EQ(test::countColour(*img, 0), 64);
}

TEST(Render, DrawPartReturnsTheElementCount) {
    Fixture f;
    LibraryPart part;
    part.handle = "P";
    part.elements.append(line("l", 0, 0, 1, 0));
    part.elements.append(line("", 0, 0, 1, 0));
    f.editor.library.append(part);
    ImagePtr img = createImage(4, 4);
    // The count covers the elements held, not those drawn: the removed one is included, which
    // gives 2. The part appended here has number 2; number 3 is past the end and returns 0.
    EXPECT_EQ(drawPart(f.editor, f.env(), 2, 0, 0, 1, kInk, Target(*img)), 2);
    EXPECT_EQ(drawPart(f.editor, f.env(), 3, 0, 0, 1, kInk, Target(*img)), 0);
}

// The clipped walks against the plain ones, on cases whose plain walk is
// still short enough to run: lines and circles far beyond the target.
TEST(ThickWalk, ClippedLineMatchesThePlainWalk) {
    // Several lines run in both directions, because the dash pattern is counted from the first
    // point. A clipped dashed walk that starts 60000 pixels away must enter the image at the same
    // place in the pattern as the plain one. The last line stays below the image, so both results
    // are blank.
    struct Case {
        int64_t x1, y1, x2, y2, ox, oy, r;
        bool dashed;
    } cases[] = {
        {-100000, -3, 100000, 40, 0, 0, 2, false}, {100000, 45, -100000, -7, 0, 0, 7, false},
        {5, -90000, 30, 90000, 0, 0, 3, false},    {30, 90000, 5, -90000, 0, 0, 11, true},
        {-50000, 20, 50000, 20, 7, -3, 2, true},   {40, -60000, 40, 60000, -9, 4, 2, true},
        {-3, -3, 66, 44, 0, 0, 2, true},           {66, 44, -3, -3, 0, 0, 2, true},
        {-500, 70, 500, -30, 0, 0, 1, false},      {20, 200, 20, 90, 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        ImagePtr fast = createImage(64, 48), plain = createImage(64, 48);
        drawThickLine(Target(*fast), c.x1, c.y1, c.x2, c.y2, c.ox, c.oy, c.r, kInk, c.dashed, 5);
        test::plainThickLine(Target(*plain), c.x1, c.y1, c.x2, c.y2, c.ox, c.oy, c.r, kInk, c.dashed, 5);
        EXPECT_EQ(differences(*fast, *plain), 0) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(ThickWalk, MergedDiscsMatchTheCirclePrimitiveAtEveryRadius) {
    // Single discs, rows and columns of discs, inside and across the edges,
    // for the radii drawn straight into the rows and beyond them.
    for (int64_t r = 1; r <= 70; ++r) {
        const int64_t cases[][4] = {{40, 30, 40, 30}, {2, 3, 2, 3},     {-5, 10, 70, 10},
                                    {75, -4, 75, 90}, {10, 56, 30, 58}, {60, 2, 58, 50}};
        // An assertion that ends the test at the first difference, since one mistake could
        // otherwise be reported for up to 70 x 6 = 420 pictures.
        for (const auto& c : cases) {
            ImagePtr fast = createImage(80, 60), plain = createImage(80, 60);
            drawThickLine(Target(*fast), c[0], c[1], c[2], c[3], 0, 0, r, kInk);
            test::plainThickLine(Target(*plain), c[0], c[1], c[2], c[3], 0, 0, r, kInk);
            ASSERT_EQ(differences(*fast, *plain), 0) << "r " << r << " from " << c[0] << "," << c[1];
        }
    }
}

// The distant centres are chosen so that an edge crosses the image: centre y 24000 with radius
// 23990 has its top at y 10, and centre x -30000 with radius 30020 has its right side at x 20.
// Radius 0 is one disc.
TEST(ThickWalk, ClippedCircleAndArcMatchThePlainWalk) {
    struct Case {
        int64_t cx, cy, R;
        float s, e;
    } cases[] = {
        {32, 24, 20, 0.0f, kTwoPi},        {32, 24000, 23990, 0.0f, kTwoPi},
        {-30000, 24, 30020, 0.0f, kTwoPi}, {32, 24, 0, 0.0f, kTwoPi},
        {32, -25000, 25020, 4.0f, 5.5f},   {-200, 80, 240, 5.9f, 0.5f + kTwoPi},
    };
    for (const Case& c : cases) {
        ImagePtr fast = createImage(64, 48), plain = createImage(64, 48);
        // The plain helper takes a start and an end for circles too, so a full turn from 0 is
        // compared with drawThickCircle and the rest with drawThickArc.
        if (c.s == 0.0f && c.e == kTwoPi) drawThickCircle(Target(*fast), c.cx, c.cy, c.R, 2, kInk);
        else drawThickArc(Target(*fast), c.cx, c.cy, c.R, c.s, c.e, 2, kInk);
        test::plainThickArc(Target(*plain), c.cx, c.cy, c.R, c.s, c.e, 2, kInk);
        EXPECT_EQ(differences(*fast, *plain), 0) << c.cx << "," << c.cy << " R " << c.R;
        // Guards the table: a case that misses the image would compare two blank pictures and
        // prove nothing.
        EXPECT_GT(test::countColour(*plain, kInk), 0) << c.cx << "," << c.cy << " R " << c.R;
    }
}

TEST(ThickWalk, HugeArcsCrossingTheImageMatchThePlainWalk) {
    // Radii beyond the kept ink (and arcs drawn once), walked step by step:
    // the steps far from the image are passed over, here across changes of
    // the angle's binary exponent (at 0.5, 1 and 2) while far away and
    // while near.
    struct Case {
        int64_t R;
        float s, e, at;  // the arc, and the angle whose point lands in the image
        int64_t r;
    } cases[] = {
        {200000, 0.3f, 1.6f, 1.5707964f, 2}, {200000, 0.98f, 1.02f, 1.0f, 2},  {1000000, 1.55f, 1.6f, 1.5707964f, 5},
        {300000, 0.45f, 0.55f, 0.5f, 2},     {150000, 1.9f, 2.1f, 2.0f, 7},     {70000, 6.0f, 0.4f, 0.1f, 2},
        {1500000, 1.9999f, 2.1f, 2.0f, 2},
        // A damaged file's negative start: t climbs through shrinking
        // ranges toward 0 and on.
        {200000, -1.0f, 1.6f, 1.5707964f, 2}, {200000, -2.2f, -1.9f, -2.0f, 2}, {70000, -0.3f, 0.2f, -0.1f, 2},
        {291000, -0.52f, -0.49f, -0.5f, 5},   {20, -7.0f, 2.0f, 0.0f, 2},       {1000, -3.0f, -2.9f, -2.95f, 3},
        {90000, -1e-3f, 1e-3f, 0.0f, 2},
    };
    for (const Case& c : cases) {
        // Places the centre so that the point at angle `at` falls on (32, 24), the middle of the
        // image. With radius 200000 and a quarter turn, the centre is (32, 200024) and the top of
        // the circle passes through the middle. The sine is added because y grows downwards.
        const int64_t cx = 32 - static_cast<int64_t>(std::floor(static_cast<double>(c.R) * std::cos(c.at) + 0.5));
        const int64_t cy = 24 + static_cast<int64_t>(std::floor(static_cast<double>(c.R) * std::sin(c.at) + 0.5));
        ImagePtr fast = createImage(64, 48), plain = createImage(64, 48);
        drawThickArc(Target(*fast), cx, cy, c.R, c.s, c.e, c.r, kInk);
        // drawThickArc adds the full turn itself when the end is below the start, but the plain
        // helper must be given it. For 6.0 to 0.4 it walks to about 6.68, and angle 0.1 is met at
        // about 6.38.
        test::plainThickArc(Target(*plain), cx, cy, c.R, c.s, c.e < c.s ? c.e + kTwoPi : c.e, c.r, kInk);
        EXPECT_EQ(differences(*fast, *plain), 0) << "R " << c.R << " at " << c.at;
        EXPECT_GT(test::countColour(*plain, kInk), 0) << "R " << c.R << " at " << c.at;
    }
}

TEST(ThickWalk, ArcWhoseEndIsBelowItsStartRunsThroughZero) {
    ImagePtr a = createImage(64, 64), b = createImage(64, 64);
    drawThickArc(Target(*a), 32, 32, 20, 5.5f, 0.5f, 2, kInk);
    test::plainThickArc(Target(*b), 32, 32, 20, 5.5f, 0.5f + kTwoPi, 2, kInk);
    EXPECT_EQ(differences(*a, *b), 0);
}

// The end is cut to two turns past the start, here 0.5 + 4 pi, or about 13.07. A walk towards 1e30
// in small steps would not finish.
TEST(ThickWalk, ArcOfMoreThanTwoTurnsDrawsTwo) {
    ImagePtr a = createImage(64, 64), b = createImage(64, 64);
    drawThickArc(Target(*a), 32, 32, 15, 0.5f, 1e30f, 2, kInk);
    test::plainThickArc(Target(*b), 32, 32, 15, 0.5f, 0.5f + 2.0f * kTwoPi, 2, kInk);
    EXPECT_EQ(differences(*a, *b), 0);
}

// A negative radius leaves the image blank, which is why it can be used again for radius 0; there
// the 13 pixels are a single disc of radius 2.
TEST(ThickWalk, NegativeRadiusDrawsNothingAndZeroRadiusOneDisc) {
    ImagePtr img = createImage(16, 16);
    drawThickCircle(Target(*img), 8, 8, -5, 2, kInk);
    EXPECT_EQ(test::countColour(*img, kInk), 0);
    drawThickCircle(Target(*img), 8, 8, 0, 2, kInk);
    EXPECT_EQ(test::countColour(*img, kInk), 13);
}

// Hostile values finish (a hang would time the test out) and leave the
// target as the plain walk would where that can be known.
TEST(Hostile, HugeValuesFinish) {
    Fixture f;
    // Zooming these no longer fits 32 bits, as 2147483647 x 5 = 10737418235, and subtracting a
    // view at the other extreme goes further still.
    const int32_t big = INT32_MAX, small = INT32_MIN;
    std::vector<Element> elements = {
        line("l", small, small, big, big),     line("b", small, 3, big, 7),
        line("d", 5, small, 9, big),           line("l", small, 0, big, 0),
        centred("c", 10, 10, 2000000000),      centred("a", 10, 10, 2000000000, 0.0f, 3.0f),
        centred("c", small, big, big),         centred("a", 5, 5, 900000, 0.0f, 1e30f),
        centred("a", 5, 5, 3, -1e30f, 1e30f),  centred("j", big, small),
        centred("a", 5, 5, 3, 0.0f, 1e30f),    centred("a", 5, 5, 3, 1e30f, 0.0f),
        centred("f", big, big),                text("tl", big, big, "xyz"),
        centred("c", 10, 10, -2000000000),     centred("a", 10, 10, 1000000, 6.0f, 0.1f),
    };
    // Runs every element under both zooms and both line widths, first with the view itself at an
    // extreme and then at the origin. The pictures are not compared; the test passes by coming to
    // an end.
    for (int zoom : {1, 5}) {
        for (float lw : {1.0f, 1.5f}) {
            ImagePtr img = f.draw(elements, 64, 48, zoom, lw, zoom == 1 ? big : 0, small);
            ImagePtr img2 = f.draw(elements, 64, 48, zoom, lw, 0, 0);
            SUCCEED();
        }
    }
}

TEST(Hostile, GiantCircleThroughTheTargetSetsItsPixels) {
    // R = 10,000,000: t stops growing long before 2 pi; the walk ends there
    // after drawing the discs near t = 0, which pass through the target.
    ImagePtr img = createImage(64, 48);
    // One pixel along this circle is an angle of 1e-7, less than half the gap of about 2.4e-7
    // between floats just above 2, so adding such a step there changes nothing.
    drawThickCircle(Target(*img), 30 - 10000000, 24, 10000000, 2, kInk);
    EXPECT_GT(test::countColour(*img, kInk), 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (img->at(x, y) == kInk) {
                // Over the 48 rows the circle bends by far less than a pixel, so its ink is an
                // upright band two pixels either side of x 30; the tolerance leaves one more.
                EXPECT_NEAR(x, 30, 3) << y;
            }
}

}  // namespace
}  // namespace skorvin
