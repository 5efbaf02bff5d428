// Start-up journeys: configuration, the argument, the fallback to the
// previous schematic, fonts, and the files written at quit.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cctype>

#include <ostream>

#include "journey.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::kDefaultConfig;
using testing::kFrameSchematic;
using testing::kHint;

// With nothing in the folder, the default name is tried first and the fallback ends on the same
// name, so the message appears although no other schematic was configured. The quit then creates
// all three files from defaults.
TEST(StartUp, NoConfigurationAndNoArgumentOpensTestcircuitAndQWritesItEmpty) {
    Journey j;
    EXPECT_EQ(j.run("", {key('q')}), 0);
    EXPECT_TRUE(j.watch.sawStatus(
        "The schematic testcircuit.sks doesn't exist!  Will load previous schematic."));
    EXPECT_EQ(j.platform.title(), "SKORVIN: testcircuit.sks");
    // No element was read, and the file written below agrees: its first record is width, height
    // and element count, here 1920, 1200 and 0.
    EXPECT_EQ(j.editor.schematic.upperBound(), 0);
    EXPECT_EQ(j.editor.worksheetWidth, 1920);
    EXPECT_EQ(j.editor.worksheetHeight, 1200);
    EXPECT_EQ(j.file("testcircuit.sks"), "1920,1200,0\r\n");
    EXPECT_EQ(j.file("skorvinlib.skl"), "0\r\n");
    EXPECT_EQ(j.file("skorvin.cfg"), kDefaultConfig);
    EXPECT_TRUE(j.platform.scriptDone());
}

// A schematic with no elements is treated like a missing one, so the message comes back although
// testcircuit.sks is now on disk.
TEST(StartUp, TheNextStartShowsTheSameMessageAgain) {
    Journey j;
    ASSERT_EQ(j.run("", {key('q')}), 0);
    Journey again;
    // The second start runs in a fresh journey, so its statuses cannot be mixed up with those of
    // the first; only the files are carried over. Without overwrite_existing the copy would throw
    // if the new folder already held a file of the same name.
    std::filesystem::copy(j.dir.path(), again.dir.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(again.file("testcircuit.sks"), "1920,1200,0\r\n");
    EXPECT_EQ(again.run("", {key('q')}), 0);
    EXPECT_TRUE(again.watch.sawStatus("The schematic testcircuit.sks doesn't exist!"));
    // The empty schematic the first quit wrote is read back as it was, so
    // the second quit writes over it without keeping a copy or a word.
    EXPECT_EQ(again.file("testcircuit.sks"), "1920,1200,0\r\n");
    EXPECT_FALSE(again.exists("testcircuit.sks~"));
    EXPECT_EQ(again.err.str(), "");
}

// With no configuration the window is 800 x 480, so the centre is (400, 240). The frame's 8
// elements are enough for the file to be accepted, and an unchanged schematic must come back byte
// for byte at quit.
TEST(StartUp, AnExistingSchematicStartsWithTheHintAndTheCursorInTheCentre) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {idle(), key('q')}), 0);
    // This is only the beginning of the fallback message, so it catches the message whatever file
    // name follows.
    EXPECT_FALSE(j.watch.sawStatus("The schematic"));
    EXPECT_TRUE(j.watch.sawStatus(kHint));
    EXPECT_EQ(j.editor.cursorX, 400);
    EXPECT_EQ(j.editor.cursorY, 240);
    EXPECT_EQ(j.editor.inputMode, InputMode::Schematic);
    EXPECT_EQ(j.editor.schematic.upperBound(), 8);
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
}

struct ArgumentCase {
    const char* argument;
    const char* file;
};

// The fixture holds no state; it exists so that each row of the table becomes a test of its own.
class Argument : public ::testing::TestWithParam<ArgumentCase> {};

// The resolved name has to show up in two places, the window title and the configuration saved at
// quit. The library name and window size in that configuration are the defaults, because the
// journey starts without skorvin.cfg.
TEST_P(Argument, NamesTheSchematicToOpen) {
    const ArgumentCase& c = GetParam();
    Journey j;
    j.put(c.file, kFrameSchematic);
    EXPECT_EQ(j.run(c.argument, {key('q')}), 0);
    EXPECT_EQ(j.platform.title(), std::string("SKORVIN: ") + c.file);
    EXPECT_FALSE(j.watch.sawStatus("The schematic"));
    EXPECT_EQ(j.file("skorvin.cfg"), std::string("\"") + c.file + "\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
}

// The extension is recognised in either case and kept as typed, so plan.SKS stays as it is, while
// plan.txt gains a second extension. A bare .sks has no name before the extension and becomes
// .sks.sks.
INSTANTIATE_TEST_SUITE_P(Table, Argument,
                         ::testing::Values(ArgumentCase{"a.sks", "a.sks"}, ArgumentCase{".sks", ".sks.sks"},
                                           ArgumentCase{"plan.SKS", "plan.SKS"},
                                           ArgumentCase{"plan.txt", "plan.txt.sks"},
                                           ArgumentCase{"plan", "plan.sks"}),
                         [](const ::testing::TestParamInfo<ArgumentCase>& info) {
                             // A test name may hold only letters, digits and underscores, so other
                             // characters are replaced; .sks at index 1 gives argument__sks_1. The
                             // index keeps names apart that become equal after the replacement.
                             // The cast is needed because isalnum is undefined for negative char
                             // values.
                             std::string name = info.param.argument;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return "argument_" + name + "_" + std::to_string(info.index);
                         });

// The rule of the table above, called directly. The second parameter matters only when the
// argument is empty; then it is returned as the name to open.
TEST(StartUp, SchematicNameFromArgument) {
    EXPECT_EQ(schematicNameFromArgument("", "prev.sks"), "prev.sks");
    EXPECT_EQ(schematicNameFromArgument("a.sks", "p"), "a.sks");
    EXPECT_EQ(schematicNameFromArgument(".sks", "p"), ".sks.sks");
    EXPECT_EQ(schematicNameFromArgument("plan.SKS", "p"), "plan.SKS");
    EXPECT_EQ(schematicNameFromArgument("plan.txt", "p"), "plan.txt.sks");
    EXPECT_EQ(schematicNameFromArgument("x.sKs", "p"), "x.sKs");
}

// Seven elements are one fewer than the frame's 8, and such a file is reported as if it did not
// exist, even though its header count and its records agree. The refused file must stay untouched.
TEST(StartUp, ASevenElementFileFallsBackToTheConfiguredSchematic) {
    Journey j;
    j.put("skorvin.cfg", "\"prev.sks\"\r\n\"parts.skl\"\r\n800,480\r\n");
    j.put("prev.sks", kFrameSchematic);
    std::string seven = "1920,1200,7\r\n";
    for (int i = 0; i < 7; ++i) seven += "\"l\",1,2,3,4,0,0,0,\"\"\r\n";
    j.put("short.sks", seven);
    EXPECT_EQ(j.run("short", {key('q')}), 0);
    EXPECT_TRUE(j.watch.sawStatus("The schematic short.sks doesn't exist!  Will load previous schematic."));
    // The title is set for each attempt, first for the argument and then for the schematic of the
    // configuration, so the order shows that the fallback came second.
    EXPECT_EQ(j.watch.titles, (std::vector<std::string>{"SKORVIN: short.sks", "SKORVIN: prev.sks"}));
    EXPECT_EQ(j.editor.schematicFile, "prev.sks");
    EXPECT_EQ(j.file("short.sks"), seven);
    EXPECT_EQ(j.file("prev.sks"), kFrameSchematic);
    // The configured library did not exist; quitting creates it under its configured name with a
    // part count of zero.
    EXPECT_EQ(j.file("parts.skl"), "0\r\n");
    EXPECT_EQ(j.file("skorvin.cfg"), "\"prev.sks\"\r\n\"parts.skl\"\r\n800,480\r\n");
}

// The key pressed at the message is not swallowed. The cursor starts at x = 400 and one Right
// takes it 16 to 416.
TEST(StartUp, TheKeyThatDismissesTheFallbackMessageIsTheFirstCommand) {
    Journey j;
    j.put("skorvin.cfg", "\"prev.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
    j.put("prev.sks", kFrameSchematic);
    EXPECT_EQ(j.run("gone", {key(keys::Right), key('q')}), 0);
    EXPECT_EQ(j.editor.cursorX, 416);  // the Right moved the cursor
    // The point lies 20 pixels above the cursor's centre at y = 240, on its vertical line. The
    // same height at x = 400 must be blank, which shows that the cursor was erased at its old
    // place.
    EXPECT_EQ(j.platform.framePixel(416, 220), kPreview);
    EXPECT_EQ(j.platform.framePixel(400, 220), 0);
    EXPECT_FALSE(j.exists("gone.sks"));
}

// Here the dismissing key is itself the quit command, so the fallback schematic must already be
// fully in place when the saving starts. The capital letter works like the small one.
TEST(StartUp, QDismissingTheFallbackMessageQuitsAndSavesAllThree) {
    Journey j;
    j.put("skorvin.cfg", "\"prev.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
    j.put("prev.sks", kFrameSchematic);
    EXPECT_EQ(j.run("gone", {key('Q')}), 0);
    EXPECT_EQ(j.file("prev.sks"), kFrameSchematic);
    EXPECT_EQ(j.file("skorvinlib.skl"), "0\r\n");
    EXPECT_EQ(j.file("skorvin.cfg"), "\"prev.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
}

// The exact middle of 808 x 488 is (404, 244), but the cursor starts at (400, 240), on multiples
// of its 16 pixel step.
TEST(StartUp, TheConfiguredWindowSizeIsUsedAndKept) {
    Journey j;
    j.put("skorvin.cfg", "\"c.sks\"\r\n\"skorvinlib.skl\"\r\n808,488\r\n");
    j.put("c.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('q')}), 0);
    EXPECT_EQ(j.platform.windowWidth(), 808);
    EXPECT_EQ(j.platform.windowHeight(), 488);
    EXPECT_EQ(j.editor.cursorX, 400);
    EXPECT_EQ(j.editor.cursorY, 240);
    EXPECT_EQ(j.file("skorvin.cfg"), "\"c.sks\"\r\n\"skorvinlib.skl\"\r\n808,488\r\n");
}

struct WindowSizeCase {
    const char* name;
    const char* configured;  // the third record of the configuration
    const char* opened;      // the window size, as written back at Q
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const WindowSizeCase& c, std::ostream* os) { *os << c.name; }

class ConfiguredWindowSize : public ::testing::TestWithParam<WindowSizeCase> {};

// On a desktop of 2000 x 1500: the window shows at least the status line
// and a few grid cells and fits on the desktop; every size in between is
// kept exactly.
TEST_P(ConfiguredWindowSize, IsKeptWhenUsableAndBoundedOtherwise) {
    const WindowSizeCase& c = GetParam();
    Journey j;
    // The desktop size is fixed here so that the upper bound does not depend on the machine
    // running the test.
    j.platform.setLargestWindow({2000, 1500});
    j.put("skorvin.cfg", std::string("\"c.sks\"\r\n\"skorvinlib.skl\"\r\n") + c.configured + "\r\n");
    j.put("c.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('q')}), 0);
    // The size is compared as text, so one expected string serves both the window and the record
    // written back.
    EXPECT_EQ(std::to_string(j.platform.windowWidth()) + "," + std::to_string(j.platform.windowHeight()), c.opened);
    EXPECT_EQ(j.file("skorvin.cfg"), std::string("\"c.sks\"\r\n\"skorvinlib.skl\"\r\n") + c.opened + "\r\n");
}

// Zero, negative and missing sizes give the default 800 x 480 rather than the smallest size.
// Positive sizes are bounded side by side: 100000,480 becomes 2000,480, with the height left
// alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfiguredWindowSize,
    ::testing::Values(WindowSizeCase{"ZeroIsTheDefault", "0,0", "800,480"},
                      WindowSizeCase{"NegativeIsTheDefault", "-800,480", "800,480"},
                      WindowSizeCase{"MissingIsTheDefault", "", "800,480"},
                      WindowSizeCase{"TinyGrowsToTheSmallestUsable", "1,1", "320,200"},
                      WindowSizeCase{"JustBelowTheSmallest", "319,199", "320,200"},
                      WindowSizeCase{"TheSmallestIsKept", "320,200", "320,200"},
                      WindowSizeCase{"AnOddSizeIsKept", "1001,333", "1001,333"},
                      WindowSizeCase{"TheDesktopSizeIsKept", "2000,1500", "2000,1500"},
                      WindowSizeCase{"HugeShrinksToTheDesktop", "99999,99999", "2000,1500"},
                      WindowSizeCase{"OneSideTooWide", "100000,480", "2000,480"}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts are std::string and not const char* because two of the cases contain a NUL, which
// would end a C string early.
struct ConfigGapCase {
    const char* name;
    std::string config;
    std::string written;  // the configuration written back at Q
};

void PrintTo(const ConfigGapCase& c, std::ostream* os) { *os << c.name; }

class ConfigurationGap : public ::testing::TestWithParam<ConfigGapCase> {};

// A name or size the configuration leaves empty takes its default, so Q
// saves everything (and the next start is no different).
TEST_P(ConfigurationGap, TakesTheDefaultAndQSavesEverything) {
    const ConfigGapCase& c = GetParam();
    Journey j;
    j.put("skorvin.cfg", c.config);
    // Both schematics are provided, so whether the configured name or the default is chosen, a
    // valid file opens and no fallback message takes the key.
    j.put("c.sks", kFrameSchematic);
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('q')}), 0);
    EXPECT_FALSE(j.watch.sawStatus("Could not write"));
    EXPECT_EQ(j.platform.windowWidth(), 800);
    EXPECT_EQ(j.platform.windowHeight(), 480);
    EXPECT_EQ(j.file("skorvinlib.skl"), "0\r\n");
    EXPECT_EQ(j.file("skorvin.cfg"), c.written);
    EXPECT_FALSE(j.exists("te"));  // what a name cut at a NUL would write
    // The next start reads what was written and saves again.
    Journey again;
    // The files go to a new journey, so the second run starts from what was saved and from nothing
    // held in memory.
    std::filesystem::copy(j.dir.path(), again.dir.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(again.file("skorvin.cfg"), c.written);
    EXPECT_EQ(again.run("", {key('q')}), 0);
    EXPECT_FALSE(again.watch.sawStatus("Could not write"));
    EXPECT_EQ(again.file("skorvin.cfg"), c.written);
}

// Each field is replaced on its own: a bad library name leaves c.sks in force. The lengths 40 and
// 31 count every byte of the literal, for instance 13 + 18 + 9 = 40; without them the string would
// stop at the NUL and the case would test a truncated file.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigurationGap,
    ::testing::Values(
        ConfigGapCase{"AnEmptyLibraryName", "\"c.sks\"\r\n\"\"\r\n800,480\r\n",
                      "\"c.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n"},
        ConfigGapCase{"OnlyTheSchematicName", "\"c.sks\"\r\n", "\"c.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n"},
        ConfigGapCase{"NoSizes", "\"c.sks\"\r\n\"skorvinlib.skl\"\r\n",
                      "\"c.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n"},
        ConfigGapCase{"AnEmptySchematicName", "\"\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n", kDefaultConfig},
        ConfigGapCase{"ANulInTheSchematicName", std::string("\"te\0st.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n", 40),
                      kDefaultConfig},
        ConfigGapCase{"ANulInTheLibraryName", std::string("\"c.sks\"\r\n\"te\0st.skl\"\r\n800,480\r\n", 31),
                      "\"c.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n"},
        ConfigGapCase{"AnEmptyFile", "", kDefaultConfig}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadArgumentCase {
    const char* name;
    std::string argument;
};

void PrintTo(const BadArgumentCase& c, std::ostream* os) { *os << c.name; }

// The argument is checked as a plain string first and then through a whole run, so the check and
// the program's exit code are tested together.
class UnstorableArgument : public ::testing::TestWithParam<BadArgumentCase> {};

// A name that the configuration would turn into another name is refused
// before anything is opened, read or written.
TEST_P(UnstorableArgument, IsRefusedAndNothingIsWritten) {
    const BadArgumentCase& c = GetParam();
    EXPECT_NE(argumentProblem(c.argument), "");
    Journey j;
    EXPECT_EQ(j.run(c.argument, {key('q')}), kExitBadArgument);
    EXPECT_EQ(j.platform.openCount(), 0);
    // Hidden files count too, so this also rules out lock files left in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(j.dir.path()));
}

// Quotes and line ends are what delimit a name in the configuration, so a name cannot contain
// them. The length limit includes the added extension: 4092 + 4 = 4096 characters are refused,
// while 4091 + 4 = 4095 are accepted in the test below.
INSTANTIATE_TEST_SUITE_P(Table, UnstorableArgument,
                         ::testing::Values(BadArgumentCase{"ADoubleQuote", "my \"best\" plan"},
                                           BadArgumentCase{"ALineEnd", "plan\nb"},
                                           BadArgumentCase{"ACarriageReturn", "plan\r"},
                                           BadArgumentCase{"TooLongWithItsExtension", std::string(4092, 'a')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartUp, ArgumentsTheConfigurationCanKeepAreAccepted) {
    // A comma is harmless inside the quotes. The literal with the byte 0x81 is split in two
    // because b and e are hex digits and would otherwise be read as part of the escape.
    for (const std::string& a : {std::string(), std::string("plan"), std::string("a,b c.sks"),
                                 std::string("\x81" "ber"), std::string(4091, 'a')})
        EXPECT_EQ(argumentProblem(a), "") << a.size();
    EXPECT_NE(argumentProblem("say \"hi\"").find("double quote"), std::string::npos);
}

// Only the first font is in the one folder searched, so loading stops at Arial28. The program ends
// before the normal saving at quit, which is why no configuration or library appears.
TEST(StartUp, AFontThatCannotBeLoadedIsReportedAndNothingIsWritten) {
    Journey j;
    j.fontDirs = {j.dir.path().string()};
    j.put("arial14.bmp", testing::readFile(std::filesystem::path(SKORVIN_TEST_FONT_DIR) / "arial14.bmp"));
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('q')}), 0);
    EXPECT_TRUE(testing::rowShows(j.platform.frame(), 1, "Loading Arial28 font failed"));
    EXPECT_EQ(j.platform.keysQueued(), 1u);  // the wait leaves the key
    EXPECT_FALSE(j.exists("skorvin.cfg"));
    EXPECT_FALSE(j.exists("skorvinlib.skl"));
    EXPECT_EQ(j.file("testcircuit.sks"), kFrameSchematic);
}

// The sizes of zoom 5 are read only when first drawn, but a missing one is
// still told at the start, before anything is written.
TEST(StartUp, AMissingZoom5FontIsReportedAtTheStart) {
    // Each size is left out in turn, with all other fonts present, so the message must name
    // exactly the one that is missing.
    for (const char* missing : {"arial62.bmp", "arial139.bmp"}) {
        Journey j;
        j.fontDirs = {j.dir.path().string()};
        for (const char* font : kFontFiles)
            if (std::string(font) != missing)
                j.put(font, testing::readFile(std::filesystem::path(SKORVIN_TEST_FONT_DIR) / font));
        j.put("testcircuit.sks", kFrameSchematic);
        EXPECT_EQ(j.run("", {key('q')}), 0) << missing;
        const std::string message = std::string(missing) == "arial62.bmp" ? "Loading Arial62 font failed"
                                                                          : "Loading Arial139 font failed";
        EXPECT_TRUE(testing::rowShows(j.platform.frame(), 1, message)) << missing;
        EXPECT_FALSE(j.exists("skorvin.cfg")) << missing;
    }
}

// Library edit mode draws its part at zoom 5 with the fonts the editor reads
// at their first use: the window shows exactly what it shows with every
// font loaded at the start.
TEST(StartUp, FontsReadAtTheirFirstUseDrawTheSamePixels) {
    // The journeys below only borrow this table by pointer, so it has to outlive every call of
    // frameOf.
    FontTable all;
    ASSERT_EQ(loadFontTable(all, {SKORVIN_TEST_FONT_DIR}), 0);
    const std::string part = "\"R1\",\"Resistor\",\"Passive\",64,32,";
    const std::string line = "\"l\",0,16,64,16,0,0,0,\"\"\r\n";
    const std::string texts = "\"t\",8,0,0,0,0,0,0,\"R?\"\r\n\"tl\",8,20,0,0,0,0,0,\"4k7\"\r\n";
    // The editor's window in library edit mode, fonts loaded at the start or
    // read at their first use, with the part's texts or without them.
    auto frameOf = [&](bool loadedFirst, bool withTexts) {
        Journey j;
        if (loadedFirst) j.fonts = &all;
        // The element count that ends the part's record must match the lines after it: 3 for the
        // line and two texts, 1 for the line alone.
        j.put("skorvinlib.skl", "1\r\n" + part + (withTexts ? "3\r\n" + line + texts : "1\r\n" + line));
        j.put("testcircuit.sks", kFrameSchematic);
        // Every frame the window shows while the program waits, in turn.
        std::vector<uint8_t> pixels;
        // The pixels are copied at each wait, so the comparison covers the whole sequence of
        // frames and not just the last one.
        j.watch.onWait = [&pixels](const Image& shown) {
            for (int32_t y = 0; y < shown.height; ++y)
                pixels.insert(pixels.end(), shown.row(y), shown.row(y) + shown.width);
        };
        j.run("", {key('e'), key('g'), testing::typed("R1"), idle(), terminate()});
        return pixels;
    };
    const std::vector<uint8_t> atFirstUse = frameOf(false, true);
    // Two empty recordings would compare equal, so the run must have shown something before the
    // comparison means anything.
    ASSERT_FALSE(atFirstUse.empty());
    EXPECT_TRUE(atFirstUse == frameOf(true, true));
    // If the texts were not drawn, the frames would match whatever the fonts did; this difference
    // shows that the comparison above really depends on them.
    EXPECT_FALSE(atFirstUse == frameOf(false, false));  // the texts are drawn
}

// The order is the search order. For a program at /x/bin/prog the second entry is /x/bin and the
// third /x/share/skorvin. The link /proc/self/exe gives the real path of the running test, so this
// holds on Linux only.
TEST(StartUp, FontsAreLookedUpInTheWorkingDirectoryBesideTheProgramThenTheDataDirectory) {
    const std::vector<std::string> dirs = fontSearchDirs();
    ASSERT_EQ(dirs.size(), 4u);
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(dirs[0], "");
    EXPECT_EQ(dirs[1], exe.parent_path().string());
    EXPECT_EQ(dirs[2], (exe.parent_path().parent_path() / "share" / "skorvin").string());
    EXPECT_EQ(dirs[3], installedDataDir());
}

TEST(StartUp, ALibraryThatCannotBeReadIsNotOverwritten) {
    Journey j;
    j.put("testcircuit.sks", kFrameSchematic);
    // A FIFO exists under the library's name but is not a regular file, and unlike a file without
    // read permission it also works when the tests run as root. An ordinary open for reading would
    // block here, as nothing writes to it.
    ASSERT_EQ(mkfifo((j.dir.path() / "skorvinlib.skl").c_str(), 0600), 0);
    EXPECT_EQ(j.run("", {key('q')}), 0);
    EXPECT_TRUE(j.watch.sawOnRow2("The library file could not be read! It will not be overwritten. "));
    // The type is looked up without opening the FIFO, since reading it would wait for a writer. A
    // save that replaced it would have left a regular file.
    struct stat st {};
    ASSERT_EQ(stat((j.dir.path() / "skorvinlib.skl").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The refused library does not hold back the rest: the configuration is still saved and keeps
    // the library's name.
    EXPECT_EQ(j.file("skorvin.cfg"), kDefaultConfig);
}

// The library has one part with one line element, and since nothing was changed it must be written
// back byte for byte.
TEST(StartUp, ALibraryIsReadAndWrittenBackAtQ) {
    Journey j;
    const std::string library =
        "1\r\n\"R1\",\"Resistor\",\"Passive\",32,16,1\r\n\"l\",0,8,32,8,0,0,0,\"\"\r\n";
    j.put("skorvinlib.skl", library);
    j.put("testcircuit.sks", kFrameSchematic);
    EXPECT_EQ(j.run("", {key('q')}), 0);
    EXPECT_EQ(j.editor.library.upperBound(), 1);
    EXPECT_EQ(j.file("skorvinlib.skl"), library);
}

}  // namespace
}  // namespace skorvin
