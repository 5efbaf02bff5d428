// Drawing with a cover (what of the image is already all ink is left out)
// against the plain disc-by-disc walks, over many random and edge-case
// primitives drawn one after another into a picture that fills up, and the
// export of a schematic that turns almost all ink against the same drawing
// in index order; and a whole drawing of a schematic that turns to ink
// against its elements drawn one by one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/ink_cover.h"
#include "render/render.h"
#include "render/by_rows_check.h"
#include "render/test_util.h"
#include "storage/atomic_file.h"
#include "support/elements.h"

namespace skorvin {
namespace {

using test::differences;

// One thick primitive, in zoomed pixels: a line (dashed or not) or an arc
// (a circle when drawn by drawThickCircle).
struct Primitive {
    enum Kind { Line, Arc, Circle } kind;
    int64_t x1, y1, x2, y2, ox, oy;  // a line's points and offset
    int64_t cx, cy, R;               // an arc's centre and radius
    float s, e;
    bool dashed;
};

std::string describe(const Primitive& p, int64_t r) {
    std::ostringstream os;
    if (p.kind == Primitive::Line)
        os << (p.dashed ? "dashed " : "") << "line (" << p.x1 << "," << p.y1 << ")-(" << p.x2 << "," << p.y2
           << ") offset (" << p.ox << "," << p.oy << ")";
    else
        os << (p.kind == Primitive::Circle ? "circle" : "arc") << " at (" << p.cx << "," << p.cy << ") R " << p.R
           << " from " << p.s << " to " << p.e;
    os << " disc radius " << r;
    return os.str();
}

Primitive line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t ox = 0, int64_t oy = 0, bool dashed = false) {
    return {Primitive::Line, x1, y1, x2, y2, ox, oy, 0, 0, 0, 0, 0, dashed};
}
Primitive arc(int64_t cx, int64_t cy, int64_t R, float s, float e) {
    return {Primitive::Arc, 0, 0, 0, 0, 0, 0, cx, cy, R, s, e, false};
}
Primitive circle(int64_t cx, int64_t cy, int64_t R) {
    return {Primitive::Circle, 0, 0, 0, 0, 0, 0, cx, cy, R, 0.0f, kTwoPi, false};
}

constexpr int32_t kW = 160, kH = 120;

// The edge cases, then random ones: slopes of every kind and both
// directions, zero length, lines from far outside, coordinates that single
// precision no longer holds (2^31 - 1 zoomed), negative ones; circles and
// arcs across the edges, wrapping through angle 0, of one point, of two
// turns, starting at the exponent steps of single precision, negative
// starts; each arc twice, so that the second one comes from the kept ink.
std::vector<Primitive> primitives() {
    constexpr int64_t kMax = int64_t{2147483647} * 5;
    std::vector<Primitive> v = {
        line(20, 20, 20, 20),
        line(-30, -30, -30, -30),
        line(kMax, kMax, kMax, kMax),
        line(5, 60, 150, 60),
        line(150, 70, 5, 70, 0, 0, true),
        line(80, -40, 80, 170),
        line(90, 170, 90, -40, 0, 0, true),
        line(0, 0, 159, 119),
        line(159, 0, 0, 119, 0, 0, true),
        line(-30000, 50, 30000, 61),
        line(37, -30000, 44, 30000, 0, 0, true),
        line(-30000, -30000, 30000, 30000),
        line(kMax - 100, kMax - 80, kMax, kMax, 60 - kMax, 60 - kMax),
        line(kMax, 30, kMax - 50, 90, 100 - kMax, 0),
        line(-kMax, -kMax, -kMax + 10, -kMax + 3, kMax + 40, kMax + 40),
        line(16777200, 20, 16777300, 45, -16777230, 0),
        line(-5, -3, -90, -200),
        line(300, 300, 400, 500),
        circle(80, 60, 30),
        circle(80, 60, 30),
        circle(-20, 60, 45),
        circle(80, 60, 200),
        circle(3, 3, 1),
        arc(80, 60, 50, 5.5f, 0.5f),
        arc(80, 60, 50, 5.5f, 0.5f),
        arc(40, 90, 25, 1.0f, 1.0f),
        arc(120, 30, 20, 0.25f, 0.25f + 2.0f * kTwoPi),
        arc(70, 50, 60, 0.5f, 1.0f),
        arc(70, 50, 61, 1.0f, 2.0f),
        arc(70, 50, 62, 2.0f, 4.0f),
        arc(70, 50, 63, 4.0f, 8.0f),
        arc(75, 55, 40, 0.0f, 3.1415927f),
        arc(75, 55, 40, -1.0f, 2.0f),
        arc(60, 60, 300, 4.712389f, 0.0f),
        arc(-200, -200, 330, 0.0f, 1.6f),
        arc(80, 60, 0, 0.0f, 1.0f),
    };
    std::mt19937 rng(77);
    auto uni = [&](int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(rng() % static_cast<uint64_t>(hi - lo + 1)); };
    auto angle = [&] { return static_cast<float>(uni(0, 62831)) / 10000.0f; };
    for (int i = 0; i < 160; ++i) {
        v.push_back(line(uni(-60, 220), uni(-60, 180), uni(-60, 220), uni(-60, 180), uni(-8, 8), uni(-8, 8), i % 4 == 0));
        if (i % 2 == 0) {
            const float s = angle(), e = angle();
            v.push_back(i % 6 == 0 ? circle(uni(-40, 200), uni(-40, 160), uni(1, 120))
                                   : arc(uni(-40, 200), uni(-40, 160), uni(1, 120), s, e));
        }
    }
    return v;
}

void drawPlain(const Target& t, const Primitive& p, int64_t r) {
    if (p.kind == Primitive::Line) {
        test::plainThickLine(t, p.x1, p.y1, p.x2, p.y2, p.ox, p.oy, r, kInk, p.dashed, 5);
        return;
    }
    if (p.R < 1) {
        // A radius of 0 is one disc at the centre.
        test::disc(t, static_cast<double>(p.cx), static_cast<double>(p.cy), static_cast<double>(r), kInk);
        return;
    }
    float e = p.e < p.s ? p.e + kTwoPi : p.e;
    if (e - p.s > 2.0f * kTwoPi) e = p.s + 2.0f * kTwoPi;
    test::plainThickArc(t, p.cx, p.cy, p.R, p.s, e, r, kInk);
}

void drawCovered(const Target& t, const Primitive& p, int64_t r, InkCover& cover) {
    if (p.kind == Primitive::Line) drawThickLine(t, p.x1, p.y1, p.x2, p.y2, p.ox, p.oy, r, kInk, p.dashed, 5, &cover);
    else if (p.kind == Primitive::Circle) drawThickCircle(t, p.cx, p.cy, p.R, r, kInk, &cover);
    else drawThickArc(t, p.cx, p.cy, p.R, p.s, p.e, r, kInk, &cover);
}

// The same picture to start from in both images: whole 16 x 16 blocks of
// ink, rows of ink, and noise of ink, paper and another colour.
void startingPicture(Image& img) {
    std::mt19937 rng(5);
    for (int32_t y = 0; y < img.height; ++y)
        for (int32_t x = 0; x < img.width; ++x) {
            const bool block = ((x / 16) * 7 + (y / 16) * 3) % 5 == 0;
            const bool band = y % 23 == 4;
            const unsigned n = rng() % 8;
            img.at(x, y) = block || band ? kInk : n == 0 ? kInk : n == 1 ? 7 : 0;
        }
}

// Every disc radius the renderings use: 1 (a bus at L), 2 and 7 (a line and
// a bus at H), 3 and 11 (at F).
TEST(CoveredDrawing, SetsExactlyThePixelsOfThePlainWalks) {
    const std::vector<Primitive> all = primitives();
    for (int64_t r : {1, 2, 3, 7, 11}) {
        ImagePtr covered = createImage(kW, kH), plain = createImage(kW, kH);
        startingPicture(*covered);
        startingPicture(*plain);
        InkCover cover(*covered, static_cast<uint8_t>(kInk));
        cover.lookEverywhere();
        const int64_t knownAtStart = cover.knownSegments();
        EXPECT_GT(knownAtStart, 0);
        for (const Primitive& p : all) {
            drawCovered(Target(*covered), p, r, cover);
            drawPlain(Target(*plain), p, r);
            ASSERT_EQ(differences(*covered, *plain), 0) << describe(p, r);
        }
        // The picture filled up, and the cover learnt it as it did.
        EXPECT_GT(cover.knownSegments(), knownAtStart) << "disc radius " << r;
    }
}

// Each primitive drawn with a cover into strips of rows seen as images of
// their own (the points moved up by the strip's first row, slanted lines
// rounding where the whole image has them), against the whole image drawn
// plainly: walks far longer than a strip is high (lines, arcs and circles
// that cross it, come near it or pass it by) set in it exactly the rows
// of the whole.
TEST(CoveredDrawing, StripsOfRowsGetTheRowsOfTheWholeImage) {
    const std::vector<Primitive> all = primitives();
    struct Strip {
        int32_t y0, rows;
    };
    const Strip strips[] = {{0, 16}, {16, 16}, {37, 1}, {50, 23}, {100, 20}, {119, 1}};
    for (int64_t r : {2, 7}) {
        for (const Primitive& p : all) {
            ImagePtr whole = createImage(kW, kH);
            drawPlain(Target(*whole), p, r);
            for (const Strip& st : strips) {
                ImagePtr strip = createImage(kW, st.rows);
                InkCover cover(*strip, static_cast<uint8_t>(kInk));
                const Target t(*strip);
                if (p.kind == Primitive::Line) {
                    drawThickLine(t, p.x1, p.y1, p.x2, p.y2, p.ox, p.oy - st.y0, r, kInk, p.dashed, 5, &cover, 0,
                                  st.y0);
                } else if (p.kind == Primitive::Circle) {
                    drawThickCircle(t, p.cx, p.cy - st.y0, p.R, r, kInk, &cover);
                } else {
                    drawThickArc(t, p.cx, p.cy - st.y0, p.R, p.s, p.e, r, kInk, &cover);
                }
                int64_t wrong = 0;
                for (int32_t y = 0; y < st.rows; ++y)
                    wrong += std::memcmp(strip->row(y), whole->row(st.y0 + y), static_cast<size_t>(kW)) != 0;
                ASSERT_EQ(wrong, 0) << describe(p, r) << " in the strip from row " << st.y0;
            }
        }
    }
}

// A picture all ink but one pixel of paper, known as such, and primitives
// that pass just by that pixel, just over it or through it: whatever is left
// out must never be what would have set it.
TEST(CoveredDrawing, LeavesOutNothingNextToTheOnePixelThatIsNotInk) {
    constexpr int32_t hx = 83, hy = 61;
    std::mt19937 rng(91);
    auto uni = [&](int64_t lo, int64_t hi) { return lo + static_cast<int64_t>(rng() % static_cast<uint64_t>(hi - lo + 1)); };
    auto real = [&](double lo, double hi) { return lo + (hi - lo) * static_cast<double>(rng()) / 4294967295.0; };
    ImagePtr covered = createImage(kW, kH), plain = createImage(kW, kH);
    int set = 0, left = 0;
    for (int64_t r : {1, 2, 3, 7, 11}) {
        for (int i = 0; i < 300; ++i) {
            Primitive p{};
            const double d = real(-static_cast<double>(r) - 3.0, static_cast<double>(r) + 3.0);
            if (i % 2 == 0) {
                // A line at distance d from the pixel, in any direction.
                const double phi = real(0.0, 6.283), along1 = real(-300.0, 0.0), along2 = real(0.0, 300.0);
                const double px = hx - d * std::sin(phi), py = hy + d * std::cos(phi);
                const bool back = i % 4 == 0;
                const int64_t ox = uni(-3, 3), oy = uni(-3, 3);
                const int64_t ax = std::llround(px + along1 * std::cos(phi)) - ox, ay = std::llround(py + along1 * std::sin(phi)) - oy;
                const int64_t bx = std::llround(px + along2 * std::cos(phi)) - ox, by = std::llround(py + along2 * std::sin(phi)) - oy;
                p = back ? line(bx, by, ax, ay, ox, oy, i % 3 == 0) : line(ax, ay, bx, by, ox, oy, i % 3 == 0);
            } else {
                // An arc whose circle passes at distance d from the pixel,
                // the pixel inside its angles or not.
                const int64_t R = uni(1, 200);
                const double phi = real(0.0, 6.283);
                const int64_t cx = std::llround(hx - (static_cast<double>(R) + d) * std::cos(phi));
                const int64_t cy = std::llround(hy + (static_cast<double>(R) + d) * std::sin(phi));
                const float s = static_cast<float>(i % 6 == 1 ? 0.0 : real(0.0, 6.283));
                const float e = static_cast<float>(i % 6 == 1 ? 6.2831855 : real(0.0, 6.283));
                p = i % 6 == 1 ? circle(cx, cy, R) : arc(cx, cy, R, s, e);
            }
            for (Image* img : {covered.get(), plain.get()}) {
                std::memset(img->pixels, kInk, static_cast<size_t>(img->pitch) * static_cast<size_t>(img->height));
                img->at(hx, hy) = 0;
            }
            InkCover cover(*covered, static_cast<uint8_t>(kInk));
            cover.lookEverywhere();
            drawCovered(Target(*covered), p, r, cover);
            drawPlain(Target(*plain), p, r);
            ASSERT_EQ(covered->at(hx, hy), plain->at(hx, hy)) << describe(p, r);
            (plain->at(hx, hy) == kInk ? set : left) += 1;
        }
    }
    // Both outcomes were met many times.
    EXPECT_GT(set, 200);
    EXPECT_GT(left, 200);
}

TEST(InkCover, KnowsOnlyWhatIsAllTheColour) {
    ImagePtr img = createImage(40, 20);  // the last segment of a row is 8 wide
    for (int32_t x = 0; x < 40; ++x) img->at(x, 3) = kInk;
    for (int32_t x = 16; x < 40; ++x) img->at(x, 4) = kInk;
    img->at(35, 4) = 7;
    InkCover cover(*img, static_cast<uint8_t>(kInk));
    EXPECT_FALSE(cover.coveredRow(3, 0, 39));
    cover.wrote(3, 0, 39);
    cover.settle();
    EXPECT_TRUE(cover.coveredRow(3, 0, 39));
    EXPECT_TRUE(cover.covered(-100, 3, 100, 3));  // outside the image is no obstacle
    cover.lookEverywhere();
    EXPECT_TRUE(cover.coveredRow(4, 16, 31));
    EXPECT_FALSE(cover.coveredRow(4, 16, 39));  // one pixel of another colour
    EXPECT_FALSE(cover.coveredRow(4, 0, 20));
    EXPECT_FALSE(cover.covered(0, 2, 39, 3));
    EXPECT_TRUE(cover.covered(500, 500, 600, 600));  // wholly outside
    EXPECT_EQ(cover.knownSegments(), 3 + 1);
    // A whole image of ink is known by its regions, however large the box.
    ImagePtr full = createImage(300, 200);
    std::memset(full->pixels, kInk, static_cast<size_t>(full->pitch) * 200);
    InkCover all(*full, static_cast<uint8_t>(kInk));
    EXPECT_FALSE(all.covered(0, 0, 299, 199));
    all.lookEverywhere();
    EXPECT_TRUE(all.covered(INT64_MIN / 4, INT64_MIN / 4, INT64_MAX / 4, INT64_MAX / 4));
    // An image of no pixels knows nothing and asks nothing.
    Image empty;
    InkCover none(empty, static_cast<uint8_t>(kInk));
    EXPECT_TRUE(none.covered(0, 0, 10, 10));
    none.lookEverywhere();
    EXPECT_EQ(none.knownSegments(), 0);
}

// Looking everywhere knows exactly the segments that are all ink, in rows
// of whole words of segments, of a few, and with a short last segment.
TEST(InkCover, LookingEverywhereKnowsExactlyTheSegmentsOfInk) {
    std::mt19937 rng(17);
    for (int32_t width : {16, 40, 1024, 1030, 2100}) {
        ImagePtr img = createImage(width, 37);
        for (int32_t y = 0; y < img->height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // Most segments all ink, some with one pixel of paper or of
                // another colour.
                const unsigned n = rng() % 64;
                img->at(x, y) = n == 0 ? 0 : n == 1 ? 7 : kInk;
            }
        InkCover cover(*img, static_cast<uint8_t>(kInk));
        cover.wrote(5, 0, width - 1);  // pending segments are dropped, not lost
        cover.lookEverywhere();
        int64_t expected = 0;
        for (int32_t y = 0; y < img->height; ++y)
            for (int32_t x0 = 0; x0 < width; x0 += 16) {
                const int32_t x1 = std::min(width, x0 + 16) - 1;
                bool ink = true;
                for (int32_t x = x0; x <= x1; ++x) ink = ink && img->at(x, y) == kInk;
                expected += ink;
                ASSERT_EQ(cover.coveredRow(y, x0, x1), ink) << width << ": " << x0 << "," << y;
            }
        EXPECT_GT(expected, 0) << width;
        EXPECT_EQ(cover.knownSegments(), expected) << width;
        cover.lookEverywhere();  // a second look learns nothing new
        EXPECT_EQ(cover.knownSegments(), expected) << width;
    }
}

// A schematic of long lines, buses, dashed lines, circles, arcs, texts and
// placed parts (holding an arc, drawn many times) after a fill, so thick
// that the picture turns almost all ink (its first elements are spread in
// index order, the rest drawn by top): the export leaves out more and more
// of it and must still write the bytes of the drawing in index order.
TEST(CoveredExport, ASchematicThatTurnsToInkExportsTheBytesOfTheDrawingInOrder) {
    using skorvin::testing::element;
    const FontTable fonts = test::makeFontTable();
    Editor ed;
    ed.worksheetWidth = 48;
    ed.worksheetHeight = 36;
    LibraryPart part;
    part.handle = "R";
    part.width = 8;
    part.height = 4;
    part.elements.append(element("l", 0, 2, 8, 2));
    part.elements.append(element("a", 4, 2, 0, 0, 3, 0.5f, 2.5f));
    part.elements.append(element("c", 4, 2, 0, 0, 1));
    ed.library.append(part);
    ed.schematic.append(element("l", 10, 10, 30, 10));
    ed.schematic.append(element("f", 20, 20));
    std::mt19937 rng(31);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    auto angle = [&] { return static_cast<float>(uni(0, 62831)) / 10000.0f; };
    for (int i = 0; i < 1400; ++i) {
        const int x = uni(-4, 52), y = uni(-4, 40);
        switch (i % 7) {
            case 0: ed.schematic.append(element("l", x, y, uni(-4, 52), uni(-4, 40))); break;
            case 1: ed.schematic.append(element("b", x, y, uni(-4, 52), uni(-4, 40))); break;
            case 2: ed.schematic.append(element("d", x, y, uni(-4, 52), uni(-4, 40))); break;
            case 3: ed.schematic.append(element("c", x, y, 0, 0, uni(1, 30))); break;
            case 4: ed.schematic.append(element("a", x, y, 0, 0, uni(1, 30), angle(), angle())); break;
            case 5: ed.schematic.append(element(i % 2 ? "t" : "tl", x, y, 0, 0, 0, 0, 0, "Ab")); break;
            default: {
                Element e = element("p", x, y, 0, 0, 1 + i % 8);
                e.text = "r";
                ed.schematic.append(e);
            }
        }
    }
    test::expectByRowsAsInOrder(ed, fonts, "cover", [](ExportMode mode, const Image& inOrder) {
        if (mode != ExportMode::Low) {
            EXPECT_GT(test::countColour(inOrder, kInk), int64_t{95} * inOrder.width * inOrder.height / 100);
        }
    });
}

// Schematics so thick with ink that they are drawn in bands of rows on
// every core: placed parts holding arcs and circles in all eight
// orientations (their ink made once for all bands), circles of a few radii,
// texts of both sizes and junctions across the bands' edges, a fill before
// them all; one where the lower half stays paper (its bands never turn to
// ink), and one whose text holds a byte outside its font (it moves the pen
// by the rows a target shows, so the bands are not used). Each exports the
// bytes of the drawing in index order.
struct BandCase {
    const char* name;
    bool upperHalfOnly;
    bool byteOutsideFont;
};

class BandedExport : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandedExport, ExportsTheBytesOfTheDrawingInOrder) {
    using skorvin::testing::element;
    const BandCase& c = GetParam();
    const FontTable fonts = test::makeFontTable();
    Editor ed;
    ed.worksheetWidth = 64;
    ed.worksheetHeight = 44;
    ed.library.append(skorvin::testing::part("Q", 10, 6,
                                             {element("a", 3, 3, 0, 0, 3, 0.3f, 2.2f), element("c", 7, 2, 0, 0, 2),
                                              element("l", 0, 5, 10, 1), element("t", 1, 1, 0, 0, 0, 0, 0, "Q1")}));
    // A box with a fill inside, first.
    ed.schematic.append(element("l", 20, 4, 30, 4));
    ed.schematic.append(element("l", 30, 4, 30, 10));
    ed.schematic.append(element("l", 30, 10, 20, 10));
    ed.schematic.append(element("l", 20, 10, 20, 4));
    ed.schematic.append(element("f", 25, 7));
    std::mt19937 rng(c.upperHalfOnly ? 12 : 11);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    auto angle = [&] { return static_cast<float>(uni(0, 62831)) / 10000.0f; };
    const int bottom = c.upperHalfOnly ? 14 : 48;
    for (int i = 0; i < 4000; ++i) {
        const int x = uni(-4, 68), y = uni(-4, bottom);
        switch (i % 8) {
            case 0: ed.schematic.append(element("l", x, y, uni(-4, 68), uni(-4, bottom))); break;
            case 1: ed.schematic.append(element("b", x, y, uni(-4, 68), uni(-4, bottom))); break;
            case 2: ed.schematic.append(element("d", x, y, uni(-4, 68), uni(-4, bottom))); break;
            case 3: ed.schematic.append(element("c", x, y, 0, 0, 1 + i % 5)); break;
            case 4: ed.schematic.append(element("a", x, y, 0, 0, uni(1, c.upperHalfOnly ? 8 : 20), angle(), angle())); break;
            case 5:
                ed.schematic.append(element(i % 3 ? "t" : "tl", x, y, 0, 0, 0, 0, 0,
                                            c.byteOutsideFont && i == 205 ? "R\x01x" : "Vcc"));
                break;
            case 6: ed.schematic.append(element("j", x, y)); break;
            default: {
                Element e = element("p", x, std::min(y, bottom - 6), 0, 0, 1 + i % 8);
                e.text = "q";
                ed.schematic.append(e);
            }
        }
    }
    test::expectByRowsAsInOrder(ed, fonts, std::string("bands_") + c.name, [&](ExportMode mode, const Image& inOrder) {
        if (mode == ExportMode::Low) return;
        // Thick with ink where the elements are, the lowest third paper
        // when they keep to the upper half.
        const int64_t ink = test::countColour(inOrder, kInk), area = int64_t{inOrder.width} * inOrder.height;
        if (c.upperHalfOnly) {
            int64_t low = 0;
            for (int32_t y = inOrder.height * 2 / 3; y < inOrder.height; ++y)
                for (int32_t x = 0; x < inOrder.width; ++x) low += inOrder.at(x, y) == kInk;
            EXPECT_EQ(low, 0);
            EXPECT_GT(ink, area / 4);
        } else {
            EXPECT_GT(ink, area * 9 / 10);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, BandedExport,
                         ::testing::Values(BandCase{"whole", false, false}, BandCase{"upper", true, false},
                                           BandCase{"outside", false, true}),
                         [](const ::testing::TestParamInfo<BandCase>& i) { return std::string(i.param.name); });

// A drawing of so many elements that they are placed on every core, in
// pieces: placed parts (some of them missing) on both sides of the pieces'
// edges are opened up where they stand, the missing ones are reported once
// each, in order, and the picture is the drawing in index order.
TEST(ByRows, ALargeDrawingPlacesItsPartsWhereTheyStandAndReportsTheMissingInOrder) {
    using skorvin::testing::element;
    Editor ed;
    ed.worksheetWidth = 300;
    ed.worksheetHeight = 200;
    ed.library.append(skorvin::testing::part("D", 4, 2, {element("l", 0, 0, 4, 0), element("l", 4, 0, 4, 2)}));
    std::mt19937 rng(3);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    std::vector<std::string> missing;
    for (int i = 1; i <= 70000; ++i) {
        const int x = uni(0, 290), y = uni(0, 190);
        if (i % 16384 == 0 || i % 16384 == 1 || i % 997 == 0) {
            Element e = element("p", x, y, 0, 0, 1 + i % 8);
            const bool found = i % 3 != 0;
            e.text = found ? "d" : "gone" + std::to_string(i);
            if (!found) missing.push_back(partNotFoundMessage(e.text));
            ed.schematic.append(e);
        } else {
            ed.schematic.append(element("l", x, y, x + uni(-3, 3), y + uni(-3, 3)));
        }
    }
    for (ExportMode mode : {ExportMode::Low, ExportMode::High}) {
        std::vector<std::string> inOrderReports, byRowsReports;
        RenderEnv env;
        env.report = [&](const std::string& m) { inOrderReports.push_back(m); };
        ImagePtr inOrder = renderExportImage(ed, mode, env);
        ASSERT_TRUE(inOrder);
        const ExportSettings st = exportSettings(mode);
        ImagePtr byRows = createImage(ed.worksheetWidth * st.zoom, ed.worksheetHeight * st.zoom);
        env.report = [&](const std::string& m) { byRowsReports.push_back(m); };
        RowGate gate;
        drawSchematicByRows(Scene{ed.schematic, ed.library, RenderView{st.zoom, st.lineWidth, 0, 0}}, env, *byRows,
                            gate);
        EXPECT_EQ(differences(*byRows, *inOrder), 0) << static_cast<int>(mode);
        EXPECT_EQ(byRowsReports, missing);
        EXPECT_EQ(inOrderReports, missing);
    }
}

// Thin lines at L, many times the image's ink by the export's reckoning but
// still leaving paper between them: the first ones are spread in index
// order, the rest drawn by top, and every one of them shows.
TEST(CoveredExport, ThinLinesSpreadFirstExportAsDrawnInOrder) {
    using skorvin::testing::element;
    Editor ed;
    ed.worksheetWidth = 48;
    ed.worksheetHeight = 36;
    std::mt19937 rng(8);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    for (int i = 0; i < 400; ++i) {
        const int x = uni(0, 47), y = uni(0, 35);
        ed.schematic.append(element(i % 5 ? "l" : "d", x, y, std::clamp(x + uni(-20, 20), 0, 47),
                                    std::clamp(y + uni(-20, 20), 0, 35)));
    }
    RenderEnv env;
    ImagePtr inOrder = renderExportImage(ed, ExportMode::Low, env);
    ASSERT_TRUE(inOrder);
    ImagePtr byRows = createImage(48, 36);
    RowGate gate;
    drawSchematicByRows(Scene{ed.schematic, ed.library, RenderView{1, 1.0f, 0, 0}}, env, *byRows, gate);
    EXPECT_EQ(differences(*byRows, *inOrder), 0);
    EXPECT_LT(test::countColour(*inOrder, kInk), int64_t{48} * 36);
}

}  // namespace
}  // namespace skorvin

namespace skorvin {
namespace {

// A whole drawing in index order of so many elements that the image turns to
// ink long before the end, against the same elements drawn one by one: fills
// late in the drawing flood what the earlier ink left, and what is written
// into the image beside the elements (a text in a font of other values, a
// report of a missing part) is drawn over by the ink that follows.
struct ManyCase {
    const char* name;
    int32_t zoom;
    bool otherFontValue;  // the small texts' font holds a value beside ink
    bool reportWrites;    // the report of a missing part writes into the image
};

class WholeDrawing : public ::testing::TestWithParam<ManyCase> {};

TEST_P(WholeDrawing, SetsThePixelsOfTheElementsDrawnOneByOne) {
    using skorvin::testing::element;
    const ManyCase& c = GetParam();
    FontTable fonts = test::makeFontTable();
    if (c.otherFontValue) {
        for (auto& size : fonts.images) {
            Image& f = *size[FontTable::Loaded];
            for (int32_t x = 0; x < f.width; x += 3) f.at(x, 1) = 9;
        }
        fonts.makeRuns();
    }
    Editor ed;
    LibraryPart part;
    part.handle = "R";
    part.width = 8;
    part.height = 4;
    part.elements.append(element("l", 0, 2, 8, 2));
    part.elements.append(element("c", 4, 2, 0, 0, 2));
    ed.library.append(part);
    std::mt19937 rng(77);
    auto uni = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    for (int i = 0; i < 9000; ++i) {
        const int x = uni(-6, 54), y = uni(-6, 42);
        switch (i % 9) {
            case 0: ed.schematic.append(element("l", x, y, uni(-6, 54), uni(-6, 42))); break;
            case 1: ed.schematic.append(element(i % 2 ? "d" : "b", x, y, uni(-6, 54), uni(-6, 42))); break;
            case 2: ed.schematic.append(element("c", x, y, 0, 0, uni(1, 40))); break;
            case 3: ed.schematic.append(element("a", x, y, 0, 0, uni(1, 40), 0.3f, 4.0f)); break;
            case 4: ed.schematic.append(element(i % 2 ? "t" : "tl", x, y, 0, 0, 0, 0, 0, "Ab")); break;
            case 5: ed.schematic.append(element("j", x, y)); break;
            case 6:
                if (i % 500 == 6) ed.schematic.append(element("f", uni(0, 47), uni(0, 35)));
                else ed.schematic.append(element("l", x, y, x + uni(-3, 3), y));
                break;
            case 7: {
                Element e = element("p", x, y, 0, 0, 1 + i % 8);
                e.text = i == 3004 || i == 8800 ? "missing" : "r";
                ed.schematic.append(e);
                break;
            }
            default: ed.schematic.append(element("l", x, y, x, y + uni(-3, 3))); break;
        }
    }
    const RenderView view{c.zoom, 1.0f, 0, 0};
    const Scene scene{ed.schematic, ed.library, view};
    ImagePtr whole = createImage(48 * c.zoom, 36 * c.zoom), single = createImage(48 * c.zoom, 36 * c.zoom);
    auto envFor = [&](Image& image) {
        RenderEnv env;
        env.fonts = &fonts;
        if (c.reportWrites) {
            Image* written = &image;
            env.report = [written](const std::string&) {
                for (int32_t y = 8; y < 24; ++y) std::memset(written->row(y) + 16, 3, 16);
            };
        }
        return env;
    };
    drawSchematic(scene, envFor(*whole), Target(*whole));
    const RenderEnv env = envFor(*single);
    for (int i = 1; i <= ed.schematic.upperBound(); ++i) {
        const Element& e = ed.schematic[i];
        if (e.kind != ElementKind::Part) {
            drawSchematicElement(scene, env, i, kInk, Target(*single));
        } else if (e.text == "missing") {
            if (env.report) env.report(partNotFoundMessage(e.text));
        } else {
            drawPart(scene, env, findPart(ed.library, e.text), int64_t{e.x1} * c.zoom, int64_t{e.y1} * c.zoom,
                     e.param, kInk, Target(*single));
        }
    }
    EXPECT_EQ(differences(*whole, *single), 0);
    // Mostly ink, so that what is ink already is left out; what else is
    // written into the image still shows where no ink came after it.
    const int64_t ink = test::countColour(*single, kInk), area = int64_t{whole->width} * whole->height;
    EXPECT_GT(ink, area * 3 / 4);
    if (c.otherFontValue || c.reportWrites) {
        EXPECT_LT(ink, area);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeDrawing,
                         ::testing::Values(ManyCase{"InkFonts", 1, false, false},
                                           ManyCase{"ThickWalks", 2, false, false},
                                           ManyCase{"AFontOfOtherValues", 1, true, false},
                                           ManyCase{"AReportWrittenIntoTheImage", 1, false, true},
                                           ManyCase{"ThickWalksAndAReport", 3, false, true}),
                         [](const ::testing::TestParamInfo<ManyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skorvin
