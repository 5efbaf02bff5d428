// The schematic-mode command table against its help screen, and the X
// command against the headless export, run through the whole program.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/commands.h"
#include "app/export_cli.h"
#include "journey.h"
#include "render/fonts.h"
#include "schematic/view_commands.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kFrameSchematic;

TEST(SchematicCommands, EveryRegisteredLetterIsOnTheHelpScreen) {
    const CommandTable table = schematicCommands();
    const std::string help = helpLetters(kSchematicHelpLines.data(), kSchematicHelpLines.size());
    for (int c = 1; c < 256; ++c) {
        if (!table.find(static_cast<unsigned char>(c))) continue;
        EXPECT_NE(help.find(static_cast<char>(c)), std::string::npos)
            << "'" << static_cast<char>(c) << "' has a command but no help line";
    }
}

TEST(SchematicCommands, EveryLetterOnTheHelpScreenHasACommand) {
    const CommandTable table = schematicCommands();
    for (char c : helpLetters(kSchematicHelpLines.data(), kSchematicHelpLines.size())) {
        EXPECT_TRUE(table.find(static_cast<unsigned char>(c))) << "'" << c << "' is on the help screen";
    }
}

// The same schematic and library exported with X in the window and with
// skorvin --export give the same file, byte for byte.
TEST(ExportJourney, XAndTheHeadlessExportWriteTheSameBytes) {
    for (const char* mode : {"L", "H", "F"}) {
        Journey j;
        for (const char* f : kFontFiles)
            std::filesystem::create_symlink(std::filesystem::path(SKORVIN_TEST_FONT_DIR) / f, j.dir.path() / f);
        std::string schematic = kFrameSchematic;
        schematic.replace(10, 1, "9");
        schematic += "\"p\",100,100,132,132,0,0,2,\"amp\"\r\n\"tl\",200,40,0,0,0,0,0,\"Hello\"\r\n";
        j.put("circuit.sks", schematic);
        j.put("skorvinlib.skl",
              "1\r\n\"AMP\",\"amplifier\",\"\",32,16,2\r\n\"l\",0,0,32,16,0,0,0,\"\"\r\n"
              "\"c\",16,8,0,0,0,0,6,\"\"\r\n");
        EXPECT_EQ(j.run("circuit", {key('x'), key(mode[0]), idle(), key('q')}), 0);
        EXPECT_TRUE(j.watch.sawStatus("File circuit.png has been created.")) << mode;
        const std::string fromX = j.file("circuit.png");
        ASSERT_FALSE(fromX.empty()) << mode;
        std::filesystem::remove(j.dir.path() / "circuit.png");

        std::ostringstream out, err;
        ASSERT_EQ(exportFromCommandLine(mode, "circuit.sks", "", out, err), 0) << err.str();
        EXPECT_EQ(err.str(), "");  // the part was found in both
        EXPECT_EQ(j.file("circuit.png"), fromX) << mode;
    }
}

}  // namespace
}  // namespace skorvin
