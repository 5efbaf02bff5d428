// Part management: G, C, K, N and E of library edit mode.
#include <gtest/gtest.h>

#include "library_rig.h"

namespace skorvin {
namespace {

using namespace script;
using testing::answer;
using testing::LibraryRig;
using testing::lineEl;

// A library of two parts, R1 (current) and C1.
struct TwoParts : LibraryRig {
    TwoParts() {
        // With the part origin at pixel (80, 80) and zoom 5, the second line runs from (80, 125)
        // to (160, 125). The pixel (130, 125) lies on it and is paper when only the grid is shown,
        // so the tests use it to tell whether R1 is drawn.
        addPart("R1", "resistor", "passive", {lineEl(0, 0, 16, 0), lineEl(0, 9, 16, 9)}, 32, 16);
        addPart("C1", "capacitor", "passive", {lineEl(0, 0, 0, 16)}, 16, 16);
        editor.currentPart = 1;
    }
};

TEST(GetPart, AnEmptyAnswerLeavesNoCurrentPartAndOnlyTheGrid) {
    TwoParts rig;
    rig.type({answer("")});
    getLibraryPart(rig.shell);
    EXPECT_TRUE(rig.sawStatus("Get which symbol? "));
    // Parts are numbered from 1, so 0 stands for no current part. The rig starts with R1 current,
    // which makes the loss visible.
    EXPECT_EQ(rig.editor.currentPart, 0);
    EXPECT_EQ(rig.row(1, 10), "~~~~~~~~~~");  // the grid, no text
    EXPECT_EQ(rig.pixel(130, 125), kPaper);   // no part drawn
}

TEST(GetPart, LetterCaseIsIgnoredAndTheCursorGoesToTheOrigin) {
    TwoParts rig;
    rig.editor.currentPart = 0;
    // Set beforehand so that the reset can be seen: an agreement to change one part must not carry
    // over to the next one fetched.
    rig.editor.modifyConfirmed = true;
    // The leading blanks are dropped and c1 finds C1, whose stored handle keeps its capital letter
    // in the header.
    rig.type({answer("  c1")});
    getLibraryPart(rig.shell);
    EXPECT_EQ(rig.editor.currentPart, 2);
    EXPECT_FALSE(rig.editor.modifyConfirmed);
    // Pixel (80, 80) is the part origin, far from the (400, 240) where the rig put the cursor.
    EXPECT_EQ(rig.editor.cursorX, 80);
    EXPECT_EQ(rig.editor.cursorY, 80);
    EXPECT_TRUE(rig.status("Handle:C1   Name:capacitor   Group:passive")) << rig.row(1);
    EXPECT_EQ(rig.pixel(80, 120), kInk);  // the part's vertical line
}

TEST(GetPart, AnUnknownHandleIsReportedAndLeavesNoCurrentPart) {
    TwoParts rig;
    rig.type({answer("Q9")});
    getLibraryPart(rig.shell);
    EXPECT_EQ(rig.editor.currentPart, 0);
    EXPECT_TRUE(rig.status("There is no Q9 in the library!")) << rig.row(1);
}

TEST(GetPart, TheLastPartWithTheHandleIsFetched) {
    TwoParts rig;
    // Both R1 and r1 match the answer when case is ignored. A search that stopped at the first
    // match would give part 1 instead of 3.
    rig.addPart("r1", "second");  // a damaged library with the handle twice
    rig.type({answer("R1")});
    getLibraryPart(rig.shell);
    EXPECT_EQ(rig.editor.currentPart, 3);
}

TEST(CopyPart, RefusesTheCopiedHandleInAnyCaseThenCopiesEverything) {
    TwoParts rig;
    // The answers in order: r1 is refused because the copied part still has that handle, C1
    // because another part has it, and R2 is accepted. The empty answer then keeps the name
    // resistor, and the last one replaces the group.
    rig.type({answer("r1"), answer("C1"), answer("R2"), answer(""), answer("other")});
    copyLibraryPart(rig.shell);
    EXPECT_TRUE(rig.sawStatus("Handle:? "));
    EXPECT_TRUE(rig.sawStatus("The handle r1 is already in use! Please invent a new one:? "));
    EXPECT_TRUE(rig.sawStatus("The handle C1 is already in use! Please invent a new one:? "));
    EXPECT_TRUE(rig.sawStatus("Name (resistor):? "));
    EXPECT_TRUE(rig.sawStatus("Group (passive):? "));
    ASSERT_EQ(rig.editor.library.upperBound(), 3);
    // Starting from the original and changing just the two answered fields makes the comparison
    // cover the elements, width and height as well.
    LibraryPart want = rig.editor.library[1];
    want.handle = "R2";
    want.group = "other";
    EXPECT_EQ(rig.editor.library[3], want);
    EXPECT_EQ(rig.editor.currentPart, 3);
    // With this set, a change to the new copy goes ahead without the question whether to modify
    // it.
    EXPECT_TRUE(rig.editor.modifyConfirmed);
    EXPECT_TRUE(rig.status("Handle:R2   Name:resistor   Group:other")) << rig.row(1);
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(CopyPart, AnEmptyHandleLeavesTheLibraryAsItWas) {
    TwoParts rig;
    const Library before = rig.editor.library;
    // The refusal comes first to show that an empty answer gives up at the repeated prompt too. R1
    // does not become current again afterwards.
    rig.type({answer("R1"), answer("")});
    copyLibraryPart(rig.shell);
    EXPECT_EQ(rig.editor.library, before);
    EXPECT_EQ(rig.editor.currentPart, 0);
    EXPECT_TRUE(rig.status("Copy aborted! ")) << rig.row(1);
}

TEST(CopyPart, ATerminationAtTheHandlePromptTakesTheCopyBack) {
    TwoParts rig;
    const Library before = rig.editor.library;
    // The R is typed without Enter, so the request arrives in the middle of the prompt. It leaves
    // as an exception, and the library has to be put back on that path as well as after an empty
    // answer.
    rig.type({text("R"), terminate()});
    EXPECT_THROW(copyLibraryPart(rig.shell), TerminationRequest);
    EXPECT_EQ(rig.editor.library, before);
}

TEST(PartCommands, CopyKillAndEditDoNothingWithoutACurrentPart) {
    TwoParts rig;
    rig.editor.currentPart = 0;
    const Library before = rig.editor.library;
    // A known text on the status line, so that a prompt, message or redraw by one of the three
    // commands would show.
    showStatus(rig.shell, "untouched");
    copyLibraryPart(rig.shell);
    killLibraryPart(rig.shell);
    editPartFields(rig.shell);
    EXPECT_EQ(rig.editor.library, before);
    EXPECT_TRUE(rig.status("untouched"));
    EXPECT_EQ(rig.platform.waitCount(), 0);  // nothing was asked
}

TEST(KillPart, ALowerCaseYKillsThePart) {
    TwoParts rig;
    rig.type({key('y')});
    killLibraryPart(rig.shell);
    EXPECT_TRUE(rig.sawStatus("Are you sure you want to kill, delete, erase and destroy R1?"));
    EXPECT_TRUE(rig.status("R1 has been killed!")) << rig.row(1);
    EXPECT_EQ(rig.editor.currentPart, 0);
    // The slot stays, with its elements, name and group.
    ASSERT_EQ(rig.editor.library.upperBound(), 2);
    // Killing only empties the handle. The list does not shrink, so C1 keeps index 2, and the
    // emptied handle is what G, the index and the view go by to pass over the part.
    EXPECT_EQ(rig.editor.library[1].handle, "");
    EXPECT_EQ(rig.editor.library[1].name, "resistor");
    EXPECT_EQ(rig.editor.library[1].elements.upperBound(), 2);
    // G no longer finds it.
    rig.type({answer("R1")});
    getLibraryPart(rig.shell);
    EXPECT_TRUE(rig.status("There is no R1 in the library!"));
}

TEST(KillPart, AnyOtherKeyLetsThePartEscape) {
    TwoParts rig;
    rig.type({key('n')});
    killLibraryPart(rig.shell);
    EXPECT_TRUE(rig.status("Phew! R1 escaped death!")) << rig.row(1);
    EXPECT_EQ(rig.editor.currentPart, 1);
    EXPECT_EQ(rig.editor.library[1].handle, "R1");
    // The pixel is on R1's second line, so the part itself is back on the window and not just the
    // message.
    EXPECT_EQ(rig.pixel(130, 125), kInk);  // drawn again
}

TEST(NewPart, AcceptsAnEmptyNameAndGroup) {
    TwoParts rig;
    rig.type({answer("L1"), answer(""), answer("")});
    newLibraryPart(rig.shell);
    EXPECT_TRUE(rig.sawStatus("Handle of new part:? "));
    EXPECT_TRUE(rig.sawStatus("Name:? "));
    EXPECT_TRUE(rig.sawStatus("Group:? "));
    ASSERT_EQ(rig.editor.library.upperBound(), 3);
    // A default part with only the handle set: the new part must start without elements and with
    // its other fields at their defaults.
    LibraryPart want;
    want.handle = "L1";
    EXPECT_EQ(rig.editor.library[3], want);
    EXPECT_EQ(rig.editor.currentPart, 3);
    EXPECT_TRUE(rig.editor.modifyConfirmed);
    EXPECT_EQ(rig.editor.cursorX, 80);
    EXPECT_EQ(rig.editor.cursorY, 80);
    // A cell that shows only the grid reads back as a tilde, so this one proves that the header
    // ends right after the colon.
    EXPECT_TRUE(rig.status("Handle:L1   Name:   Group:~")) << rig.row(1);
}

TEST(NewPart, AHandleInUseIsAskedAgainAndNameAndGroupAreKept) {
    TwoParts rig;
    // The handle c1 clashes with C1 because case is ignored. The name prompt keeps what stands
    // before the comma, and the rest does not spill into the group, whose leading blanks are
    // dropped.
    rig.type({answer("c1"), answer("L1"), answer("coil, big"), answer("  magnetic")});
    newLibraryPart(rig.shell);
    EXPECT_TRUE(rig.sawStatus("The handle c1 is already in use! Please invent a new one:"));
    ASSERT_EQ(rig.editor.library.upperBound(), 3);
    EXPECT_EQ(rig.editor.library[3].handle, "L1");
    EXPECT_EQ(rig.editor.library[3].name, "coil");  // the first item only
    EXPECT_EQ(rig.editor.library[3].group, "magnetic");
}

TEST(NewPart, AnEmptyHandleGivesUpSilently) {
    TwoParts rig;
    const Library before = rig.editor.library;
    rig.type({answer("")});
    newLibraryPart(rig.shell);
    EXPECT_EQ(rig.editor.library, before);
    // R1 was current before, so giving up on a new part also loses the current one.
    EXPECT_EQ(rig.editor.currentPart, 0);
    EXPECT_EQ(rig.row(1, 10), "~~~~~~~~~~");
    // The cursor is put on by exclusive-or, hence the combined colour where its arm crosses a grid
    // line. It is still at (400, 240): only a part that is really made moves it to the origin.
    EXPECT_EQ(rig.pixel(400, 230), kGridLine ^ kPreview);  // the cursor, over a grid line
}

// One run of E on R1: the keys to play, a prompt to look for, and the three fields expected
// afterwards, whether changed or not.
struct EditCase {
    const char* name;
    std::vector<ScriptItem> keys;
    const char* question;  // shown after the key ("" for none)
    const char* handle;
    const char* partName;
    const char* group;
};

// GoogleTest finds this by the type of its argument and prints the case name in place of the raw
// bytes of the struct. It has to stay in the namespace of EditCase to be found.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditPart : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditPart, ChangesOneFieldOrKeepsIt) {
    const EditCase& c = GetParam();
    TwoParts rig;
    rig.type(c.keys);
    editPartFields(rig.shell);
    EXPECT_TRUE(rig.sawStatus("Edit handle, name or group?"));
    // An empty question means that the case does not check for a prompt, not that none was shown.
    if (*c.question) {
        EXPECT_TRUE(rig.sawStatus(c.question));
    }
    const LibraryPart& p = rig.editor.library[1];
    EXPECT_EQ(p.handle, c.handle);
    EXPECT_EQ(p.name, c.partName);
    EXPECT_EQ(p.group, c.group);
    EXPECT_EQ(rig.editor.currentPart, 1);
    EXPECT_TRUE(rig.status("Handle:" + p.handle + "   Name:" + p.name + "   Group:" + p.group)) << rig.row(1);
    // All keys must have been used. For the key x this means that E ends without waiting for an
    // answer.
    EXPECT_TRUE(rig.platform.scriptDone());
}

// R1 may take r1, since its own handle does not count as in use, while the same answer is refused
// when R1 is copied. With c1 the prompt is repeated until R2 is accepted. The case names become
// part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Fields, EditPart,
    ::testing::Values(
        EditCase{"ANewHandle", {key('h'), answer("R9")}, "New handle (R1):? ", "R9", "resistor", "passive"},
        EditCase{"AnEmptyHandleKeepsTheOldOne", {key('H'), answer("")}, "New handle (R1):? ", "R1", "resistor",
                 "passive"},
        EditCase{"ItsOwnHandleInAnotherCase", {key('h'), answer("r1")}, "", "r1", "resistor", "passive"},
        EditCase{"AnotherPartsHandleIsRefused",
                 {key('h'), answer("c1"), answer("R2")},
                 "The handle c1 is already in use! Please invent a new one:? ",
                 "R2",
                 "resistor",
                 "passive"},
        EditCase{"ANewName", {key('n'), answer("big resistor")}, "New name (resistor):? ", "R1", "big resistor",
                 "passive"},
        EditCase{"AnEmptyNameKeepsTheOldOne", {key('N'), answer("")}, "", "R1", "resistor", "passive"},
        EditCase{"ANewGroup", {key('g'), answer("rlc")}, "New group (passive):? ", "R1", "resistor", "rlc"},
        EditCase{"AnEmptyGroupKeepsTheOldOne", {key('G'), answer("")}, "", "R1", "resistor", "passive"},
        EditCase{"AnyOtherKeyChangesNothing", {key('x')}, "", "R1", "resistor", "passive"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skorvin
