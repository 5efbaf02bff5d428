// S, R, Z and H of library edit mode, and the mode's table against its help.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "library_rig.h"
#include "schematic/view_commands.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::LibraryRig;
using testing::lineEl;
using testing::readFile;
using testing::TempWorkDir;

// The parts are chosen so that saving has work to do: R1 lies off the 16-unit grid with a wrong
// size of 7 by 7, while C1 already sits at the origin with its true height. R1 is the current
// part, the one the kill command acts on.
struct SaveRig : LibraryRig {
    TempWorkDir dir;
    SaveRig() {
        addPart("R1", "resistor", "passive", {lineEl(20, 36, 50, 40)}, 7, 7);
        addPart("C1", "capacitor", "", {lineEl(0, 0, 0, 16)}, 16, 16);
        editor.currentPart = 1;
    }
};

TEST(SaveLibrary, WritesTheNormalisedLibraryAndLeavesThePartsOnTheGrid) {
    SaveRig rig;
    saveLibrary(rig.shell);
    EXPECT_TRUE(rig.status("Library file saved!")) << rig.row(1);
    // R1's line is shifted by whole grid steps: its least x of 20 loses 16 and its least y of 36
    // loses 32, so both become 4. The far end lands on (34, 8), which rounds up to a size of 48 by
    // 16.
    EXPECT_EQ(readFile(rig.dir.path() / "skorvinlib.skl"),
              "2\r\n"
              "\"R1\",\"resistor\",\"passive\",48,16,1\r\n"
              "\"l\",4,4,34,8,0,0,0,\"\"\r\n"
              "\"C1\",\"capacitor\",\"\",0,16,1\r\n"
              "\"l\",0,0,0,16,0,0,0,\"\"\r\n");
    // The part being edited is not moved under the user's cursor.
    EXPECT_EQ(rig.editor.library[1].elements[1], lineEl(20, 36, 50, 40));
    // The 7 given to addPart stays in memory although the file got 48.
    EXPECT_EQ(rig.editor.library[1].width, 7);
}

TEST(SaveLibrary, AKilledPartIsNotWritten) {
    SaveRig rig;
    // The key is queued first because the kill command reads its answer from the script while it
    // runs.
    rig.type({key('Y')});
    killLibraryPart(rig.shell);
    saveLibrary(rig.shell);
    EXPECT_EQ(readFile(rig.dir.path() / "skorvinlib.skl"),
              "1\r\n"
              "\"C1\",\"capacitor\",\"\",0,16,1\r\n"
              "\"l\",0,0,0,16,0,0,0,\"\"\r\n");
}

TEST(SaveLibrary, AFailedWriteSaysSo) {
    SaveRig rig;
    rig.editor.libraryFile = "no-such-dir/lib.skl";
    saveLibrary(rig.shell);
    EXPECT_TRUE(rig.status("The library file no-such-dir/lib.skl could not be written (No such file or directory)! ")) << rig.row(1);
    // Saving does not create the missing directory.
    EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "no-such-dir"));
}

TEST(SaveLibrary, AFileThatCouldNotBeReadIsNotReplaced) {
    SaveRig rig;
    // A directory under the library's name exists but cannot be read as a file.
    std::filesystem::create_directory(rig.dir.path() / "skorvinlib.skl");
    saveLibrary(rig.shell);
    EXPECT_TRUE(rig.status("The library was not saved: skorvinlib.skl cannot be read, so it is not overwritten. "))
        << rig.row(1);
    EXPECT_TRUE(std::filesystem::is_directory(rig.dir.path() / "skorvinlib.skl"));
}

TEST(SwitchZoom, From5To1TheCursorStaysFrom1To5ItGoesToTheOrigin) {
    LibraryRig rig;
    rig.addPart("R1");
    rig.editor.currentPart = 1;
    rig.editor.cursorX = 125;
    rig.editor.cursorY = 300;
    switchZoom(rig.shell);
    EXPECT_EQ(rig.editor.zoom, 1);
    EXPECT_EQ(rig.editor.cursorX, 125);
    EXPECT_EQ(rig.editor.cursorY, 300);
    EXPECT_TRUE(rig.status("Handle:R1"));
    // This pixel is a grid line at zoom 1 and paper at zoom 5, so it tells which grid was drawn.
    EXPECT_EQ(rig.pixel(4, 101), kGridLine);  // the zoom-1 grid
    switchZoom(rig.shell);
    EXPECT_EQ(rig.editor.zoom, 5);
    EXPECT_EQ(rig.editor.cursorX, 80);
    EXPECT_EQ(rig.editor.cursorY, 80);
    EXPECT_EQ(rig.pixel(4, 101), kPaper);
}

TEST(ResizeLibraryWindow, StepsUntilEscapeThenTheCursorGoesToTheOrigin) {
    LibraryRig rig;
    rig.addPart("R1");
    rig.editor.currentPart = 1;
    rig.type({key(keys::Right), key(keys::CtrlDown), key(keys::Escape)});
    resizeLibraryWindow(rig.shell);
    EXPECT_EQ(rig.editor.windowWidth, 816);
    EXPECT_EQ(rig.editor.windowHeight, 640);
    // The real window must follow, not just the size the editor keeps.
    EXPECT_EQ(rig.platform.windowWidth(), 816);
    EXPECT_TRUE(rig.sawStatus("Resize window."));
    EXPECT_EQ(rig.editor.cursorX, 80);
    EXPECT_EQ(rig.editor.cursorY, 80);
    EXPECT_TRUE(rig.status("Handle:R1"));
    EXPECT_EQ(rig.pixel(800, 620), kGridLine);
}

TEST(LibraryHelp, EveryLineAtItsRow) {
    LibraryRig rig;
    showLibraryHelp(rig.shell);
    int row = 1;
    for (const char* line : kLibraryHelp) {
        const std::string text = line;
        // One cell more than the text is read, so a line that runs on past its expected end fails
        // too.
        EXPECT_EQ(rig.row(row, static_cast<int>(text.size()) + 1), text + " ") << row;
        ++row;
    }
}

// The keys the help screen lists ("X: ...", "Ctrl+Z: ...").
std::set<char> helpLetters() {
    // The qualifier is needed: inside this namespace the plain name finds this function, which
    // takes no arguments and hides the outer one.
    const std::string keys = skorvin::helpLetters(kLibraryHelp.data(), kLibraryHelp.size());
    return {keys.begin(), keys.end()};
}

TEST(LibraryCommands, TheTableHasTheLettersOfTheHelpScreen) {
    PartSheet sheet;
    const CommandTable table = libraryCommands(sheet);
    std::set<char> inTable;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end.
    for (int c = 1; c < 256; ++c)
        if (table.find(static_cast<unsigned char>(c))) inTable.insert(static_cast<char>(c));
    // Comparing whole sets catches both a command the help omits and a help letter without a
    // command.
    EXPECT_EQ(inTable, helpLetters());
}

TEST(LibraryCommands, TheTableBuildsWithoutAClash) {
    PartSheet sheet;
    EXPECT_NO_THROW(libraryCommands(sheet));
}

}  // namespace
}  // namespace skorvin
