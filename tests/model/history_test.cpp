// The history of changes: what a change keeps of a list, undo and redo of
// both documents, and the bounds on what the history holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/history.h"

namespace skorvin {
namespace {

// The x position serves as the identity of a test element: two lines are equal exactly when their
// x is. removed(x) differs from line(x) in its kind alone, like a slot killed in place.
Element line(int32_t x) { return {ElementKind::Line, x, 0, x + 16, 0, 0, 0, 0, ""}; }
Element removed(int32_t x) { return {ElementKind::Removed, x, 0, x + 16, 0, 0, 0, 0, ""}; }

List<Element> listOf(std::vector<Element> elements) {
    List<Element> l;
    for (const Element& e : elements) l.append(e);
    return l;
}

struct DeltaCase {
    const char* name;
    std::vector<Element> was;
    std::vector<Element> now;
    // How many records the delta keeps, before and after.
    size_t before;
    size_t after;
};
void PrintTo(const DeltaCase& c, std::ostream* os) { *os << c.name; }

class ListDeltas : public ::testing::TestWithParam<DeltaCase> {};

// Starts from the new list, goes back with the size and records from before, then forward with
// those from after. The sizes are needed besides the records: in the Appended case no old record
// is kept, and only sizeBefore = 1 tells that two elements must go.
TEST_P(ListDeltas, KeepOnlyWhatChangedAndTurnEachListIntoTheOther) {
    const DeltaCase& c = GetParam();
    const List<Element> was = listOf(c.was), now = listOf(c.now);
    const ListDelta<Element> d = diffLists(was, now);
    EXPECT_EQ(d.before.size(), c.before);
    EXPECT_EQ(d.after.size(), c.after);
    List<Element> l = now;
    restoreList(l, d.sizeBefore, d.before);
    EXPECT_EQ(l, was);
    restoreList(l, d.sizeAfter, d.after);
    EXPECT_EQ(l, now);
}

// Records are kept per slot and not as one range: KilledSlots changes slots 1 and 3 and keeps 2,
// not 3. In ChangedAndAppended slot 1 counts on both sides, slot 2 on neither and the new slot 3
// only after, which gives 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListDeltas,
    ::testing::Values(DeltaCase{"Nothing", {line(0), line(16)}, {line(0), line(16)}, 0, 0},
                      DeltaCase{"Appended", {line(0)}, {line(0), line(16), line(32)}, 0, 2},
                      DeltaCase{"DroppedAtTheEnd", {line(0), line(16), line(32)}, {line(0)}, 2, 0},
                      DeltaCase{"OneChangedInTheMiddle", {line(0), line(16), line(32)}, {line(0), line(48), line(32)}, 1, 1},
                      DeltaCase{"KilledSlots", {line(0), line(16), line(32)}, {removed(0), line(16), removed(32)}, 2, 2},
                      DeltaCase{"ChangedAndAppended", {line(0), line(16)}, {line(8), line(16), line(64)}, 1, 2},
                      DeltaCase{"FromEmpty", {}, {line(0)}, 0, 1},
                      DeltaCase{"ToEmpty", {line(0)}, {}, 1, 0}),
    [](const ::testing::TestParamInfo<DeltaCase>& info) { return std::string(info.param.name); });

// A recorder over the editor's schematic, one change per take().
struct Rig {
    Editor e;
    SchematicHistory history;
    explicit Rig(HistoryLimits limits = {}) : history(limits) {}
    // The recorder must be made before f runs, because it takes the starting state from the
    // editor; take() then yields the difference under the given name. Made later, it would see no
    // change, and record() would keep nothing.
    void change(const std::string& what, const std::function<void(Editor&)>& f) {
        ChangeRecorder<SchematicDocument> r(e);
        f(e);
        history.record(r.take(e, what));
    }
};

// undo() and redo() return the name of the change they applied, or nullopt at either end of the
// history. The third change touches no element, which shows that the worksheet size is recorded
// along with the list.
TEST(History, UndoAndRedoGoBackAndForthThroughTheChangesInOrder) {
    Rig rig;
    rig.change("first", [](Editor& e) { e.schematic.append(line(0)); });
    rig.change("second", [](Editor& e) { e.schematic[1].x1 = 99; });
    rig.change("size", [](Editor& e) { e.worksheetWidth = 992; });
    const Editor after = rig.e;
    EXPECT_EQ(rig.history.undo(rig.e), "size");
    EXPECT_EQ(rig.e.worksheetWidth, 1920);
    EXPECT_EQ(rig.history.undo(rig.e), "second");
    EXPECT_EQ(rig.e.schematic[1], line(0));
    EXPECT_EQ(rig.history.undo(rig.e), "first");
    EXPECT_TRUE(rig.e.schematic.empty());
    EXPECT_EQ(rig.history.undo(rig.e), std::nullopt);
    EXPECT_EQ(rig.history.redo(rig.e), "first");
    EXPECT_EQ(rig.history.redo(rig.e), "second");
    EXPECT_EQ(rig.history.redo(rig.e), "size");
    EXPECT_EQ(rig.history.redo(rig.e), std::nullopt);
    EXPECT_EQ(rig.e.schematic, after.schematic);
    EXPECT_EQ(rig.e.worksheetWidth, 992);
}

// With b undone, recording c makes b unreachable: nothing is left to redo, and undo goes from c
// straight to a.
TEST(History, ANewChangeAfterAnUndoDropsTheChangesUndone) {
    Rig rig;
    rig.change("a", [](Editor& e) { e.schematic.append(line(0)); });
    rig.change("b", [](Editor& e) { e.schematic.append(line(16)); });
    rig.history.undo(rig.e);
    rig.change("c", [](Editor& e) { e.schematic.append(line(32)); });
    EXPECT_EQ(rig.history.redoable(), 0u);
    EXPECT_EQ(rig.history.undo(rig.e), "c");
    EXPECT_EQ(rig.history.undo(rig.e), "a");
}

TEST(History, AChangeThatChangedNothingIsNotKept) {
    Rig rig;
    rig.change("nothing", [](Editor&) {});
    EXPECT_EQ(rig.history.undoable(), 0u);
}

// Of the changes 0 to 4 the bound of 3 keeps 2, 3 and 4. Dropping a change forgets how to undo it
// but does not revert it, so the elements from 0 and 1 are still there at the end.
TEST(History, TheOldestChangesGoFirstPastTheNumberBound) {
    Rig rig(HistoryLimits{.changes = 3});
    for (int i = 0; i < 5; ++i) rig.change(std::to_string(i), [i](Editor& e) { e.schematic.append(line(i)); });
    EXPECT_EQ(rig.history.undoable(), 3u);
    EXPECT_EQ(rig.history.undo(rig.e), "4");
    EXPECT_EQ(rig.history.undo(rig.e), "3");
    EXPECT_EQ(rig.history.undo(rig.e), "2");
    EXPECT_EQ(rig.history.undo(rig.e), std::nullopt);
    EXPECT_EQ(rig.e.schematic.upperBound(), 2);
}

// The small change and the one with 3000 characters fit into 4000 bytes together. The one with
// 6000 exceeds the bound by itself: both older ones are dropped, but it stays, so the latest
// change can be undone whatever its size.
TEST(History, TheOldestChangesGoFirstPastTheByteBoundButTheNewestStays) {
    Rig rig(HistoryLimits{.bytes = 4000});
    const std::string big(3000, 'x');
    rig.change("small", [](Editor& e) { e.schematic.append(line(0)); });
    rig.change("large", [&big](Editor& e) { e.schematic.append({ElementKind::Text, 0, 0, 0, 0, 0, 0, 0, big}); });
    EXPECT_EQ(rig.history.undoable(), 2u);
    EXPECT_LE(rig.history.bytes(), 4000u);
    rig.change("larger", [&big](Editor& e) { e.schematic.append({ElementKind::Text, 0, 0, 0, 0, 0, 0, 0, big + big}); });
    EXPECT_EQ(rig.history.undoable(), 1u);
    EXPECT_GT(rig.history.bytes(), 6000u);
    EXPECT_EQ(rig.history.undo(rig.e), "larger");
}

TEST(History, ALibraryChangeBringsBackItsPartsAndItsCurrentPart) {
    Editor e;
    // A new editor already has one removed part in its library; clearing it lets R1 take slot 1.
    // The recorder is made after this setup, so that undo brings back R1 and not the start state.
    e.library.clear();
    e.library.append(LibraryPart{.group = "g", .handle = "R1", .name = "r", .width = 0, .height = 0, .elements = {}});
    e.currentPart = 1;
    e.modifyConfirmed = true;
    LibraryHistory history;
    ChangeRecorder<LibraryDocument> r(e);
    e.library[1].handle.clear();
    e.currentPart = 0;
    e.modifyConfirmed = false;
    history.record(r.take(e, "the kill of R1"));
    EXPECT_EQ(history.undo(e), "the kill of R1");
    // The kill emptied the handle, reset the current part and withdrew the agreement to modify,
    // and a single undo must restore all three together.
    EXPECT_EQ(e.library[1].handle, "R1");
    EXPECT_EQ(e.currentPart, 1);
    EXPECT_TRUE(e.modifyConfirmed);
}

TEST(History, ClearForgetsEverything) {
    Rig rig;
    rig.change("a", [](Editor& e) { e.schematic.append(line(0)); });
    rig.history.clear();
    EXPECT_EQ(rig.history.undo(rig.e), std::nullopt);
    EXPECT_EQ(rig.history.bytes(), 0u);
}

// One is the sole singular here; zero takes the plural s.
TEST(History, CountsNameTheirThings) {
    EXPECT_EQ(countOf(1, "element"), "1 element");
    EXPECT_EQ(countOf(5, "element"), "5 elements");
    EXPECT_EQ(countOf(0, "segment"), "0 segments");
}

}  // namespace
}  // namespace skorvin
