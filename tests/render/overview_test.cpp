// The overview: the whole worksheet drawn small, against the plain drawing
// at zoom 1 scaled down.
#include <gtest/gtest.h>

#include "render/overview.h"
#include "support/elements.h"
#include "test_util.h"

namespace skorvin {
namespace {

using testing::element;

// A sheet of every kind that draws without fonts: lines, a bus, a dashed
// line, a circle, an arc, a junction, a fill inside a closed box, and a
// placed part (turned) beside one whose handle is missing.
struct Sheet {
    Schematic schematic;
    Library library;
    Sheet() {
        schematic.append(element("l", 0, 0, 159, 0));
        schematic.append(element("l", 0, 0, 0, 99));
        schematic.append(element("b", 10, 90, 150, 20));
        schematic.append(element("d", 5, 50, 155, 60));
        schematic.append(element("c", 40, 40, 0, 0, 13));
        schematic.append(element("a", 100, 70, 0, 0, 21, 0.5f, 2.5f));
        schematic.append(element("j", 120, 10));
        schematic.append(element("l", 60, 70, 90, 70));
        schematic.append(element("l", 90, 70, 90, 95));
        schematic.append(element("l", 90, 95, 60, 95));
        schematic.append(element("l", 60, 95, 60, 70));
        schematic.append(element("f", 75, 80));
        schematic.append(element("p", 120, 40, 0, 0, 3, 0, 0, "r"));
        schematic.append(element("p", 10, 10, 0, 0, 1, 0, 0, "missing"));
        library.append(testing::resistorPart());
    }
    Scene scene() const { return {schematic, library, RenderView{1, 1.0f, 0, 0}}; }
};

constexpr int64_t kWidth = 160, kHeight = 100;

// The plain drawing at zoom 1, each ink pixel set on the overview pixel it
// lands on.
ImagePtr plainScaledDown(const Scene& scene, const OverviewScale& s) {
    ImagePtr whole = createImage(kWidth, kHeight);
    drawSchematic(scene, RenderEnv{}, Target(*whole));
    ImagePtr small = createImage(static_cast<int32_t>(overviewSide(kWidth, s)),
                                 static_cast<int32_t>(overviewSide(kHeight, s)));
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            if (whole->at(x, y) != 0)
                small->at(static_cast<int32_t>(s.toOverview(x)), static_cast<int32_t>(s.toOverview(y))) = kInk;
    return small;
}

ImagePtr overview(const Scene& scene, const OverviewScale& s, OverviewMethod method) {
    ImagePtr image = createImage(static_cast<int32_t>(overviewSide(kWidth, s)),
                                 static_cast<int32_t>(overviewSide(kHeight, s)));
    image->at(0, 0) = 7;  // whatever was there goes
    EXPECT_TRUE(drawOverview(scene, nullptr, kWidth, kHeight, s, *image, method));
    return image;
}

// Pixels of `a` in ink with no ink of `b` at most `reach` pixels away.
int64_t inkFarFrom(const Image& a, const Image& b, int32_t reach) {
    int64_t far = 0;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x) {
            if (a.at(x, y) != kInk) continue;
            bool near = false;
            for (int32_t dy = -reach; dy <= reach && !near; ++dy)
                for (int32_t dx = -reach; dx <= reach && !near; ++dx)
                    near = b.contains(int64_t{x} + dx, int64_t{y} + dy) && b.at(x + dx, y + dy) == kInk;
            if (!near) ++far;
        }
    return far;
}

TEST(OverviewScale, TheLargerSideDecidesAndNothingIsEnlarged) {
    // The default sheet below the status line of the default window: 464 /
    // 1200 is below 800 / 1920, so the height decides.
    const OverviewScale tall = overviewScale(1920, 1200, 800, 464);
    EXPECT_EQ(tall.num * 1200, tall.den * 464);
    EXPECT_EQ(overviewSide(1200, tall), 464);
    EXPECT_EQ(overviewSide(1920, tall), 743);  // floor(1919 x 464 / 1200) + 1
    const OverviewScale wide = overviewScale(1920, 1200, 800, 1000);
    EXPECT_EQ(overviewSide(1920, wide), 800);
    EXPECT_EQ(overviewSide(1200, wide), 500);
    const OverviewScale small = overviewScale(160, 100, 800, 464);
    EXPECT_EQ(small.num, 1);
    EXPECT_EQ(small.den, 1);
    // 961 lands on overview pixel 400, whose first worksheet pixel is 960.
    EXPECT_EQ(wide.toOverview(961), 400);
    EXPECT_EQ(wide.toWorksheet(400), 960);
}

TEST(Overview, ThePlainDrawingScaledDownPixelForPixel) {
    const Sheet sheet;
    for (const auto& [num, den] : {std::pair<int64_t, int64_t>{1, 4}, {1, 3}, {2, 5}, {1, 1}}) {
        const OverviewScale s{num, den};
        const ImagePtr expected = plainScaledDown(sheet.scene(), s);
        const ImagePtr got = overview(sheet.scene(), s, OverviewMethod::Plain);
        EXPECT_EQ(test::picture(*got), test::picture(*expected)) << num << "/" << den;
        // A sheet this small is drawn the plain way.
        EXPECT_EQ(test::picture(*overview(sheet.scene(), s, OverviewMethod::BySize)), test::picture(*expected));
    }
}

// Thin strokes at the scale against the thick bus and the junction's disc
// scaled down: within two pixels both ways.
TEST(Overview, ElementByElementLandsWithinTwoPixelsOfThePlainDrawing) {
    Sheet sheet;
    sheet.schematic[12] = element("j", 75, 80);  // a fill is only a dot there
    for (const auto& [num, den] : {std::pair<int64_t, int64_t>{1, 4}, {1, 3}, {2, 5}}) {
        const OverviewScale s{num, den};
        const ImagePtr plain = plainScaledDown(sheet.scene(), s);
        const ImagePtr got = overview(sheet.scene(), s, OverviewMethod::ElementByElement);
        EXPECT_EQ(inkFarFrom(*got, *plain, 2), 0) << num << "/" << den;
        EXPECT_EQ(inkFarFrom(*plain, *got, 2), 0) << num << "/" << den;
        EXPECT_GT(test::countColour(*got, kInk), test::countColour(*plain, kInk) / 2);
    }
}

TEST(Overview, ElementByElementMarksATextAlongItsBox) {
    Schematic schematic;
    schematic.append(element("t", 40, 40, 40 + 7 * 5, 53, 0, 0, 0, "HELLO"));
    const Library library;
    const Scene scene{schematic, library, RenderView{}};
    const OverviewScale s{1, 4};
    ImagePtr got = overview(scene, s, OverviewMethod::ElementByElement);
    for (int32_t x = 10; x <= 18; ++x) EXPECT_EQ(got->at(x, 11), kInk) << x;
    EXPECT_EQ(test::countColour(*got, kInk), 9);
}

}  // namespace
}  // namespace skorvin
