#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/fonts.h"
#include "support/fault.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

#ifdef SKORVIN_BINARY
// The program loads the PDF and the tracing of fills from its module; a copy
// of the program without it says so and writes nothing, while an SVG without
// fills needs no module.
TEST(VectorModule, AProgramWithoutItSaysSoAndWritesNothing) {
    skorvin::testing::TempWorkDir dir;
    dir.linkFiles(skorvin::testing::buildDirectory(), skorvin::kFontFiles);
    fs::copy_file(SKORVIN_BINARY, "skorvin");
    fs::copy_file(fs::path(SKORVIN_DATA_DIR) / "testcircuit.sks", "demo.sks");
    const std::string library = (fs::path(SKORVIN_DATA_DIR) / "skorvinlib.skl").string();
    const std::string bin = (dir.path() / "skorvin").string();
    const skorvin::testing::ChildResult pdf =
        skorvin::testing::runChild({bin, "--export", "pdf", "demo.sks", "--library", library});
    EXPECT_EQ(pdf.exitStatus, 1);
    EXPECT_NE(pdf.err.find("skorvin: the PDF needs the vector module skorvin-vector.so, which could not be loaded ("),
              std::string::npos)
        << pdf.err;
    EXPECT_FALSE(fs::exists("demo.pdf"));
    // The demo has fills.
    const skorvin::testing::ChildResult svg =
        skorvin::testing::runChild({bin, "--export", "svg", "demo.sks", "--library", library});
    EXPECT_EQ(svg.exitStatus, 1);
    EXPECT_NE(svg.err.find("the SVG with fills needs the vector module"), std::string::npos) << svg.err;
    EXPECT_FALSE(fs::exists("demo.svg"));
    // The PNG needs no module.
    EXPECT_EQ(skorvin::testing::runChild({bin, "--export", "L", "demo.sks", "--library", library}).exitStatus, 0);
}
#endif

}  // namespace
