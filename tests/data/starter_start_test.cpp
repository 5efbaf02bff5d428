// A first start in a folder that holds copies of the starter library and the
// demo (as scripts/run and the desktop launcher prepare it): the first window
// shows the demo, and quitting writes both files back byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/journey.h"
#include "files/files.h"
#include "render/export.h"

namespace skorvin {
namespace {

std::string dataFile(const char* name) {
    return testing::readFile(std::filesystem::path(SKORVIN_DATA_DIR) / name);
}

TEST(StarterStart, TheFirstWindowShowsTheDemoAndQuitKeepsBothFiles) {
    const std::string library = dataFile("skorvinlib.skl"), demo = dataFile("testcircuit.sks");
    testing::Journey j;
    j.put("skorvinlib.skl", library);
    j.put("testcircuit.sks", demo);
    ASSERT_EQ(j.run("", {script::key('q')}), 0);
    EXPECT_TRUE(j.watch.sawStatus(testing::kHint));
    EXPECT_FALSE(j.watch.sawStatus("The schematic"));
    EXPECT_FALSE(j.watch.sawOnRow2("Library part"));
    EXPECT_EQ(j.file("testcircuit.sks"), demo);
    EXPECT_EQ(j.file("skorvinlib.skl"), library);

    // The demo's worksheet is the size of the first window: below the status
    // line and away from the cross-hair, the window holds the export's ink.
    const Image* window = j.platform.frame();
    ASSERT_TRUE(window);
    Editor editor;
    editor.library = decodeLibrary(library);
    decodeSchematic(demo, editor);
    FontTable fonts;
    ASSERT_EQ(loadFontTable(fonts, {SKORVIN_TEST_FONT_DIR}), 0);
    RenderEnv env;
    env.fonts = &fonts;
    ImagePtr exported = renderExportImage(editor, ExportMode::Low, env);
    ASSERT_TRUE(exported);
    ASSERT_EQ(window->width, exported->width);
    ASSERT_EQ(window->height, exported->height);
    int64_t ink = 0, differing = 0;
    for (int32_t y = 16; y < window->height; ++y)
        for (int32_t x = 0; x < window->width; ++x) {
            if (std::abs(x - 400) <= 24 || std::abs(y - 240) <= 24) continue;
            const bool want = exported->at(x, y) == kInk;
            ink += want;
            differing += want != (window->at(x, y) == kInk);
        }
    EXPECT_GT(ink, 1000);
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace skorvin
