// Entering library edit mode, its command loop, and leaving it.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>

#include "library_rig.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::LibraryRig;
using testing::lineEl;
using testing::readFile;
using testing::TempWorkDir;

// Looks through the recorded titles, since the title has changed back by the time the editor
// returns and the final one cannot show what was set in between.
bool sawTitle(const LibraryRig& rig, const std::string& title) {
    const std::vector<std::string>& t = rig.watch.titles;
    return std::find(t.begin(), t.end(), title) != t.end();
}

TEST(LibraryEditor, EntryAndQ) {
    LibraryRig rig;
    rig.editor.zoom = 1;
    rig.editor.inputMode = InputMode::Schematic;
    rig.addPart("R1", "", "", {lineEl(20, 36, 50, 40)});
    rig.addPart("", "killed", "", {lineEl(20, 36, 50, 40)});
    rig.type({idle(), key('q')});
    runLibraryEditor(rig.shell);
    EXPECT_TRUE(sawTitle(rig, "SKORVIN library editor"));
    EXPECT_EQ(rig.platform.title(), "SKORVIN");
    EXPECT_EQ(rig.editor.zoom, 1);
    EXPECT_EQ(rig.editor.inputMode, InputMode::Library);
    EXPECT_EQ(rig.editor.cmdKey, "Q");
    // Every part normalised, the killed one too.
    EXPECT_EQ(rig.editor.library[1].elements[1], lineEl(4, 4, 34, 8));
    EXPECT_EQ(rig.editor.library[1].width, 48);
    EXPECT_EQ(rig.editor.library[2].elements[1], lineEl(4, 4, 34, 8));
    // The window is cleared.
    EXPECT_EQ(rig.pixel(0, 0), kPaper);
    EXPECT_EQ(rig.pixel(400, 220), kPaper);
}

TEST(LibraryEditor, TheGridAtZoom5AndTheCursorWhereItWas) {
    LibraryRig rig;
    // Leaving by termination skips the clearing that Q does, so the editor's screen is still there
    // to be examined.
    rig.type({terminate()});
    EXPECT_THROW(runLibraryEditor(rig.shell), TerminationRequest);
    EXPECT_EQ(rig.editor.zoom, 5);
    EXPECT_EQ(rig.pixel(20, 50), kGridLine);
    EXPECT_EQ(rig.pixel(21, 50), kPaper);
    // The cross-hair is drawn by exclusive-or, so where its arm crosses a grid line the pixel is
    // the two colours combined.
    EXPECT_EQ(rig.pixel(400, 230), kGridLine ^ kPreview);  // the cursor, kept at (400, 240)
}

TEST(LibraryEditor, ArrowKeysStepByTheZoomAndOtherKeysRedraw) {
    LibraryRig rig;
    rig.addPart("R1");
    rig.editor.currentPart = 1;
    // From (400, 240), Left takes x to 395 and Ctrl+Right brings it back to 400, while Up takes y
    // to 235.
    rig.type({key(keys::Left), key(keys::Up), key(keys::CtrlRight), key('w'), idle(), key(keys::F1), idle(),
              key('Q')});
    runLibraryEditor(rig.shell);
    EXPECT_EQ(rig.editor.cursorX, 400);
    EXPECT_EQ(rig.editor.cursorY, 235);
    // w (no command) showed the part with its header; F1 changed nothing.
    EXPECT_TRUE(rig.sawStatus("Handle:R1"));
    // Q has cleared the window by now, so the status recorded at the last wait is used. Only the
    // first nine characters are compared because the header goes on after the handle.
    EXPECT_EQ(rig.watch.statuses.back().compare(0, 9, "Handle:R1"), 0) << rig.watch.statuses.back();
}

TEST(LibraryEditor, ATerminationNormalisesEveryPartBeforeItPassesOn) {
    LibraryRig rig;
    rig.addPart("R1", "", "", {lineEl(20, 36, 50, 40)});
    // The part L1 exists as soon as its handle is answered, so cutting off the half-typed name
    // leaves it in the library as part 2.
    rig.editor.currentPart = 1;
    // In the middle of the name prompt of N.
    rig.type({key('n'), answer("L1"), text("co"), terminate()});
    EXPECT_THROW(runLibraryEditor(rig.shell), TerminationRequest);
    EXPECT_EQ(rig.editor.library[1].elements[1], lineEl(4, 4, 34, 8));
    EXPECT_EQ(rig.editor.library[1].width, 48);
    // This must stop the test on failure, because the next line reads part 2.
    ASSERT_EQ(rig.editor.library.upperBound(), 2);
    EXPECT_EQ(rig.editor.library[2].handle, "L1");
}

TEST(EditLibrary, SavesTheSchematicFirstAndComesBackToSchematicMode) {
    LibraryRig rig;
    TempWorkDir dir;
    rig.editor.zoom = 1;
    rig.editor.inputMode = InputMode::Schematic;
    rig.editor.currentPart = 4;
    rig.editor.cursorX = 112;
    rig.editor.cursorY = 48;
    rig.editor.viewX = 32;
    rig.editor.schematic.append(lineEl(0, 0, 10, 0));
    rig.type({key('q')});
    editLibrary(rig.shell);
    EXPECT_EQ(readFile(dir.path() / "plan.sks"), "1920,1200,1\r\n\"l\",0,0,10,0,0,0,0,\"\"\r\n");
    EXPECT_TRUE(sawTitle(rig, "SKORVIN library editor"));
    EXPECT_EQ(rig.platform.title(), "SKORVIN: plan.sks");
    EXPECT_EQ(rig.editor.zoom, 1);
    EXPECT_EQ(rig.editor.currentPart, 0);
    EXPECT_EQ(rig.editor.cmdKey, "");
    EXPECT_EQ(rig.editor.inputMode, InputMode::Schematic);
    EXPECT_EQ(rig.editor.viewX, 32);
    EXPECT_EQ(rig.editor.cursorX, 400);
    EXPECT_EQ(rig.editor.cursorY, 240);
    EXPECT_EQ(rig.pixel(400, 220), kPreview);
    EXPECT_EQ(rig.pixel(112, 30), kPaper);  // no cross left where the cursor was
}

TEST(EditLibrary, EntersWithoutACurrentPart) {
    LibraryRig rig;
    TempWorkDir dir;
    rig.addPart("R1");
    // Entering the mode drops this selection. Were it kept, k would ask its question and y would
    // agree to killing R1.
    rig.editor.currentPart = 1;
    rig.type({key('k'), key('y'), key('q')});
    editLibrary(rig.shell);
    // K had no part to kill: the key y after it redrew like any letter.
    EXPECT_EQ(rig.editor.library[1].handle, "R1");
}

// A schematic that cannot be saved on the way into the mode is told on its
// first screen, with the reason; the drawing stays in memory.
TEST(EditLibrary, AFailedSaveOfTheSchematicIsToldOnTheFirstScreen) {
    LibraryRig rig;
    TempWorkDir dir;
    rig.editor.schematic.append(lineEl(0, 0, 10, 0));
    std::filesystem::create_directory(dir.path() / "plan.sks");  // cannot be replaced by a file
    rig.type({idle(), key('q')});
    editLibrary(rig.shell);
    EXPECT_TRUE(rig.sawStatus("The schematic diagram could not be saved to plan.sks (Is a directory)! "))
        << ::testing::PrintToString(rig.watch.statuses);
    EXPECT_EQ(rig.editor.schematic.upperBound(), 1);
}

}  // namespace
}  // namespace skorvin
