// P in library edit mode, through the part sheet: corners and offsets in
// part units at zoom 5, the ghost moved by two exclusive-or puts, a drag
// rounded to part units, the guard, and the kill message after the part is
// shown again.
#include <gtest/gtest.h>

#include "library/part_sheet.h"
#include "library_rig.h"
#include "schematic/pick.h"

namespace skorvin {
namespace {

using namespace script;
using testing::LibraryRig;

Element junction(int32_t x, int32_t y) { return Element{"j", x, y, 0, 0, 0.0f, 0.0f, 0, ""}; }

// A part with two junctions, current and confirmed; the cursor at window
// (100, 100), which is part point (4, 4).
struct PickRig : LibraryRig {
    PickRig() {
        editor.currentPart = addPart("RES", "Resistor", "Passive", {junction(4, 4), junction(9, 4)}, 32, 16);
        editor.modifyConfirmed = true;
        editor.inputMode = "";
        editor.cursorX = 100;
        editor.cursorY = 100;
    }
    const List<Element>& part() const { return editor.library[1].elements; }
    PartSheet sheet;
};

TEST(PickInLibraryEditMode, AreasAndMovesAreInPartUnits) {
    PickRig rig;
    // (4, 4) to (6, 4) holds the first junction; two 5-pixel steps move it
    // by two units.
    rig.type({key(keys::Enter), key(keys::Right), key(keys::Right), key(keys::Enter), key('m'), key(keys::Right),
              key(keys::Right), key(keys::Enter)});
    pickArea(rig.shell, rig.sheet);
    EXPECT_EQ(rig.part()[1], (Element{"j", 6, 4, 2, 0, 0.0f, 0.0f, 0, ""}));
    EXPECT_EQ(rig.part()[2], junction(9, 4));
    EXPECT_EQ(rig.editor.inputMode, "");
    EXPECT_TRUE(rig.sawStatus(kMovingMessage));
    EXPECT_TRUE(rig.platform.scriptDone());
}

TEST(PickInLibraryEditMode, ADragIsRoundedToPartUnitsAndTheReleaseApplies) {
    PickRig rig;
    // The press at x = 200 anchors the drag; the pointer at 213 snaps to
    // 215, a drag of 15 pixels: cursor 5 * floor((110 + 15 + 5 / 2.1) / 5)
    // = 125, three units from the reference 110 / 5 = 22.
    rig.type({key(keys::Enter), key(keys::Right), key(keys::Right), key(keys::Enter), key('m'),
              drag(200, 200, 213, 200)});
    pickArea(rig.shell, rig.sheet);
    EXPECT_EQ(rig.part()[1], (Element{"j", 7, 4, 3, 0, 0.0f, 0.0f, 0, ""}));
}

TEST(PickInLibraryEditMode, CopiesGoIntoThePart) {
    PickRig rig;
    rig.type({key(keys::Enter), key(keys::Enter), key('c'), key(keys::Down), key(keys::Enter), key(keys::Down),
              key(keys::Enter), key(keys::Escape)});
    pickArea(rig.shell, rig.sheet);
    ASSERT_EQ(rig.part().upperBound(), 4);
    EXPECT_EQ(rig.part()[3], (Element{"j", 4, 5, 0, 1, 0.0f, 0.0f, 0, ""}));
    EXPECT_EQ(rig.part()[4], (Element{"j", 4, 6, 0, 2, 0.0f, 0.0f, 0, ""}));
    EXPECT_TRUE(rig.sawStatus(kPlaceAnotherCopy));
}

TEST(PickInLibraryEditMode, TheKillMessageStaysOverThePartShownAgain) {
    PickRig rig;
    rig.type({key(keys::Enter), key(keys::CtrlRight), key(keys::Enter), key('K')});
    pickArea(rig.shell, rig.sheet);
    EXPECT_TRUE(rig.part()[1].removed());
    EXPECT_TRUE(rig.part()[2].removed());
    EXPECT_EQ(rig.part().upperBound(), 2);
    EXPECT_TRUE(rig.status(kKilledMany)) << rig.row(1);
}

TEST(PickInLibraryEditMode, AChangeTheUserDeclinesLeavesThePartAlone) {
    PickRig rig;
    rig.editor.modifyConfirmed = false;
    rig.type({key('n'), key(keys::Enter), key(keys::Enter), key('k')});
    pickArea(rig.shell, rig.sheet);
    EXPECT_FALSE(rig.part()[1].removed());
    EXPECT_FALSE(rig.editor.modifyConfirmed);
    EXPECT_EQ(rig.platform.stepsLeft(), 3u);
}

TEST(PickInLibraryEditMode, WithoutACurrentPartNothingHappens) {
    PickRig rig;
    rig.editor.currentPart = 0;
    rig.type({key(keys::Enter)});
    pickArea(rig.shell, rig.sheet);
    EXPECT_EQ(rig.platform.stepsLeft(), 1u);
}

}  // namespace
}  // namespace skorvin
