// Undo and redo through the whole program: every kind of change of both
// modes, taken back with Ctrl+Z and made again with Ctrl+Y, judged by the
// files that Q writes; a long run of changes and undos that ends where it
// started; the history across S, N and O.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/files.h"
#include "journey.h"
#include "model/frame.h"

namespace skorvin {
namespace {

using namespace script;
using testing::Journey;
using testing::typed;

// A schematic to change: the frame, a wire from (96, 96) to (160, 96) with
// a junction dot at its end, a wire on to (160, 160), a text and one R1.
std::string startSchematic() {
    Editor e;
    buildWorksheetFrame(e);
    e.schematic.append({ElementKind::Line, 96, 96, 160, 96, 0, 0, 0, ""});
    e.schematic.append({ElementKind::Junction, 160, 96, 0, 0, 0, 0, 0, ""});
    e.schematic.append({ElementKind::Line, 160, 96, 160, 160, 0, 0, 0, ""});
    e.schematic.append({ElementKind::Text, 304, 304, 318, 317, 0, 0, 0, "R1"});
    e.schematic.append({ElementKind::Part, 320, 160, 368, 176, 0, 0, 1, "R1"});
    return encodeSchematic(e);
}

// R1 (its leads end at (0, 8) and (48, 8)) and C1, as library edit mode
// leaves them.
const char kLibrary[] =
    "2\r\n"
    "\"R1\",\"resistor\",\"passive\",48,16,3\r\n"
    "\"l\",0,8,16,8,0,0,0,\"\"\r\n"
    "\"l\",32,8,48,8,0,0,0,\"\"\r\n"
    "\"l\",16,0,32,16,0,0,0,\"\"\r\n"
    "\"C1\",\"capacitor\",\"passive\",16,0,1\r\n"
    "\"l\",0,0,16,0,0,0,0,\"\"\r\n";

// In library edit mode with R1 fetched; the cursor at its origin (80, 80).
const std::vector<ScriptItem> kInR1 = {key('e'), key('g'), typed("R1")};
const std::vector<ScriptItem> kLeaveLibrary = {key('q')};
const std::vector<ScriptItem> kNone;

struct UndoCase {
    const char* name;
    // Keys that lead up to the change (and the files then are "before").
    std::vector<ScriptItem> before;
    // The change itself, one command.
    std::vector<ScriptItem> change;
    // How the status line names it after Ctrl+Z.
    std::string undone;
    // Keys that leave the mode of the change, before Q.
    std::vector<ScriptItem> leave;
};
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

std::vector<ScriptItem> concat(std::initializer_list<std::vector<ScriptItem>> parts) {
    std::vector<ScriptItem> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The schematic and library files that Q writes after `keys`.
struct Files {
    std::string schematic;
    std::string library;
    std::vector<std::string> statuses;
};
Files run(const std::vector<ScriptItem>& keys) {
    Journey j;
    j.put("testcircuit.sks", startSchematic());
    j.put("skorvinlib.skl", kLibrary);
    EXPECT_EQ(j.run("", concat({keys, {key('q')}})), 0);
    EXPECT_TRUE(j.platform.scriptDone());
    return {j.file("testcircuit.sks"), j.file("skorvinlib.skl"), j.watch.statuses};
}

bool saw(const Files& f, const std::string& status) {
    for (const std::string& s : f.statuses)
        if (s.compare(0, status.size(), status) == 0) return true;
    return false;
}

class UndoJourney : public ::testing::TestWithParam<UndoCase> {};

TEST_P(UndoJourney, CtrlZGivesTheFilesOfBeforeTheChangeAndCtrlYThoseOfAfter) {
    const UndoCase& c = GetParam();
    const Files before = run(concat({c.before, c.leave}));
    const Files after = run(concat({c.before, c.change, c.leave}));
    ASSERT_TRUE(before.schematic != after.schematic || before.library != after.library) << "the change changed nothing";
    const Files undone = run(concat({c.before, c.change, {key(keys::CtrlZ)}, c.leave}));
    EXPECT_EQ(undone.schematic, before.schematic);
    EXPECT_EQ(undone.library, before.library);
    EXPECT_TRUE(saw(undone, "Undone: " + c.undone + ". ")) << c.undone;
    const Files redone = run(concat({c.before, c.change, {key(keys::CtrlZ), key(keys::CtrlY)}, c.leave}));
    EXPECT_EQ(redone.schematic, after.schematic);
    EXPECT_EQ(redone.library, after.library);
    EXPECT_TRUE(saw(redone, "Redone: " + c.undone + ". "));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfChange, UndoJourney,
    ::testing::Values(
        UndoCase{"Polyline", {click(400, 320)}, {key('l'), click(480, 320), click(480, 400), key(keys::Escape)},
                 "the line of 2 segments", kNone},
        UndoCase{"Bus", {click(400, 320)}, {key('b'), click(480, 320), key(keys::Escape)}, "the bus of 1 segment",
                 kNone},
        UndoCase{"PartPlacement", {click(400, 320)}, {key('g'), typed("c1"), key(keys::Enter), key(keys::Escape)},
                 "the placement of C1", kNone},
        UndoCase{"Text", {click(400, 320)}, {key('t'), text("Hi"), key(keys::Enter), key(keys::Enter), key(keys::Enter)},
                 "the text Hi", kNone},
        UndoCase{"Fill", {click(400, 320)}, {key('f'), key(keys::Enter)}, "the fill", kNone},
        UndoCase{"Arc", {click(400, 320)}, {key('a'), click(448, 320), click(400, 272)}, "the arc", kNone},
        UndoCase{"JunctionDots", {click(400, 320)},
                 {key('j'), key(keys::Enter), key(keys::Right), key(keys::Enter), key(keys::Escape)},
                 "the 2 junction dots", kNone},
        UndoCase{"Move", {}, {key('p'), click(80, 80), click(176, 112), key('m'), key(keys::Down), key(keys::Enter)},
                 "the move of 3 elements", kNone},
        UndoCase{"Stretch", {}, {key('p'), click(80, 80), click(176, 112), key('s'), key(keys::Down), key(keys::Enter)},
                 "the stretch of 3 elements", kNone},
        UndoCase{"Copy", {},
                 {key('p'), click(80, 80), click(176, 112), key('c'), key(keys::Down), key(keys::Enter),
                  key(keys::Escape)},
                 "the copy of 3 elements", kNone},
        UndoCase{"Kill", {}, {key('p'), click(80, 80), click(176, 112), key('k')}, "the kill of 3 elements", kNone},
        UndoCase{"TurnInPlace", {}, {key('p'), click(304, 144), click(384, 192), key('r'), key(keys::Escape)},
                 "the turn of 1 part", kNone},
        UndoCase{"TextEdit", {},
                 {key('p'), click(288, 288), click(320, 320), key('e'), text("0"), key(keys::Enter),
                  key(keys::Escape)},
                 "the edit of a text", kNone},
        UndoCase{"U", {}, {key('u')}, "the U of the last element", kNone},
        UndoCase{"WorksheetSize", {}, {key('w'), typed("1000,700")}, "the worksheet size 992*688", kNone},
        UndoCase{"PartLine", kInR1, {key('l'), key('y'), click(130, 80), key(keys::Escape)}, "the line of 1 segment",
                 kLeaveLibrary},
        UndoCase{"PartCircle", kInR1, {key('a'), key('y'), click(120, 80), key(keys::Enter)}, "the circle",
                 kLeaveLibrary},
        UndoCase{"PartText", kInR1, {key('t'), key('y'), text("R"), key(keys::Enter), key(keys::Enter), key(keys::Enter)},
                 "the text R", kLeaveLibrary},
        UndoCase{"PartMove", kInR1,
                 {key('p'), key('y'), click(60, 60), click(300, 140), key('m'), key(keys::CtrlDown), key(keys::Enter)},
                 "the move of 3 elements", kLeaveLibrary},
        UndoCase{"PartTextEdit",
                 concat({kInR1, {key('t'), key('y'), text("R"), key(keys::Enter), key(keys::Enter), key(keys::Enter)}}),
                 {key('p'), click(60, 60), click(100, 100), key('e'), text("2"), key(keys::Enter), key(keys::Escape)},
                 "the edit of a text", kLeaveLibrary},
        UndoCase{"PartKillOfElements", kInR1, {key('p'), key('y'), click(60, 60), click(170, 140), key('k')},
                 "the kill of 2 elements", kLeaveLibrary},
        UndoCase{"PartU", kInR1, {key('u'), key('y')}, "the U of the last element", kLeaveLibrary},
        UndoCase{"NewPart", {key('e')}, {key('n'), typed("X1"), typed("new"), typed("misc")}, "the new part X1",
                 kLeaveLibrary},
        UndoCase{"CopyOfAPart", kInR1, {key('c'), typed("R2"), typed("copy"), typed("")}, "the copy R2 of R1",
                 kLeaveLibrary},
        UndoCase{"KillOfAPart", kInR1, {key('k'), key('y')}, "the kill of R1", kLeaveLibrary},
        UndoCase{"EditOfAPart", kInR1, {key('e'), key('h'), typed("R9")}, "the edit of R9", kLeaveLibrary}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return std::string(info.param.name); });

TEST(UndoJourney, NothingToUndoOrRedoIsSaidAndChangesNothing) {
    const Files start = run({});
    const Files f = run({key(keys::CtrlZ), key(keys::CtrlY), key('e'), key(keys::CtrlZ), key(keys::CtrlY), key('q')});
    EXPECT_TRUE(saw(f, "Nothing to undo. "));
    EXPECT_TRUE(saw(f, "Nothing to redo. "));
    EXPECT_EQ(f.schematic, start.schematic);
    EXPECT_EQ(f.library, start.library);
}

// Ctrl+Z in a command under way does what Escape does there, and nothing
// more: what the command finished stays.
struct UnderWayCase {
    const char* name;
    std::vector<ScriptItem> keys;  // up to the Escape or Ctrl+Z
    std::vector<ScriptItem> after;  // what follows it, before Q
};
void PrintTo(const UnderWayCase& c, std::ostream* os) { *os << c.name; }

class CtrlZUnderWay : public ::testing::TestWithParam<UnderWayCase> {};

TEST_P(CtrlZUnderWay, IsEscapeThere) {
    const UnderWayCase& c = GetParam();
    const Files escaped = run(concat({c.keys, {key(keys::Escape)}, c.after}));
    const Files undone = run(concat({c.keys, {key(keys::CtrlZ)}, c.after}));
    EXPECT_EQ(undone.schematic, escaped.schematic);
    EXPECT_EQ(undone.library, escaped.library);
    EXPECT_FALSE(saw(undone, "Undone: "));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CtrlZUnderWay,
    ::testing::Values(
        UnderWayCase{"APolylineKeepsItsFinishedSegments", {click(400, 320), key('l'), click(480, 320), click(480, 400)}, {}},
        UnderWayCase{"AnArcAfterItsRadius", {click(400, 320), key('a'), click(448, 320)}, {}},
        UnderWayCase{"APartPlacementKeepsThePartsPlaced", {click(400, 320), key('g'), typed("R1"), key(keys::Enter)}, {}},
        UnderWayCase{"ATextPreview", {click(400, 320), key('t'), text("Hi"), key(keys::Enter)}, {}},
        UnderWayCase{"AMoveNotYetApplied", {key('p'), click(80, 80), click(176, 112), key('m'), key(keys::Down)}, {}},
        UnderWayCase{"AStretchNotYetApplied", {key('p'), click(80, 80), click(176, 112), key('s'), key(keys::Down)}, {}},
        UnderWayCase{"APartLineInLibraryEditMode",
                     concat({kInR1, {key('l'), key('y'), click(130, 80), click(130, 130)}}), kLeaveLibrary}),
    [](const ::testing::TestParamInfo<UnderWayCase>& info) { return std::string(info.param.name); });

// After Ctrl+Z ended a polyline under way, the next Ctrl+Z takes the whole
// polyline back.
TEST(UndoJourney, TheNextCtrlZTakesBackWhatTheCommandFinished) {
    const Files start = run({});
    const Files twice =
        run({click(400, 320), key('l'), click(480, 320), click(480, 400), key(keys::CtrlZ), key(keys::CtrlZ)});
    EXPECT_EQ(twice.schematic, start.schematic);
    EXPECT_TRUE(saw(twice, "Undone: the line of 2 segments. "));
}

// A change after an undo drops the change undone: Ctrl+Y has nothing left.
TEST(UndoJourney, ANewChangeAfterAnUndoDropsTheRedo) {
    const Files f = run({key('u'), key(keys::CtrlZ), key('f'), key(keys::Enter), key(keys::CtrlY)});
    EXPECT_TRUE(saw(f, "Nothing to redo. "));
}

// S keeps the history; N starts a new one (and O does too).
TEST(UndoJourney, SaveKeepsTheHistoryAndANewSchematicStartsItsOwn) {
    const Files start = run({});
    const Files saved = run({key('u'), key('s'), key(keys::CtrlZ)});
    EXPECT_EQ(saved.schematic, start.schematic);
    Journey j;
    j.put("testcircuit.sks", startSchematic());
    j.put("skorvinlib.skl", kLibrary);
    EXPECT_EQ(j.run("", {key('u'), key('n'), typed("fresh"), key(keys::CtrlZ), key('o'), typed("testcircuit"),
                         key(keys::CtrlZ), key('q')}),
              0);
    EXPECT_TRUE(j.watch.sawInOrder({"Nothing to undo. ", "Nothing to undo. "}));
}

// A long run of random changes, undos and redos in both modes; undoing all
// that is left to undo gives the files of the start.
TEST(UndoJourney, ALongRandomRunUndoneToTheEndGivesTheStartAgain) {
    const Files start = run({});
    const std::vector<std::vector<ScriptItem>> schematicChanges = {
        {key('l'), key(keys::Right), key(keys::Enter), key(keys::Down), key(keys::Enter), key(keys::Escape)},
        {key('j'), key(keys::Enter), key(keys::Escape)},
        {key('u')},
        {key('p'), click(64, 64), click(400, 200), key('m'), key(keys::Right), key(keys::Enter)},
        {key('p'), click(64, 64), click(400, 200), key('s'), key(keys::Up), key(keys::Enter)},
        {key('p'), click(64, 64), click(400, 200), key('c'), key(keys::Down), key(keys::Enter), key(keys::Escape)},
        {key('p'), click(150, 90), click(170, 170), key('k')},
        {key('g'), typed("R1"), key(keys::Enter), key('r'), key(keys::Down), key(keys::Enter), key(keys::Escape)},
        {key('w'), typed("1600,1008")},
        {key(keys::CtrlZ)},
        {key(keys::CtrlZ)},
        {key(keys::CtrlY)},
        {click(256, 256)},
    };
    const std::vector<std::vector<ScriptItem>> libraryChanges = {
        {key('g'), typed("R1")},
        {key('l'), key('y'), key(keys::Right), key(keys::Enter), key(keys::Escape)},
        {key('u'), key('y')},
        {key('n'), typed("N1"), typed(""), typed("")},
        {key('k'), key('y')},
        {key(keys::CtrlZ)},
        {key(keys::CtrlY)},
    };
    std::mt19937 random(2027);
    std::vector<ScriptItem> keys;
    int undos = 0;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 12; ++i) {
            const auto& c = schematicChanges[random() % schematicChanges.size()];
            keys.insert(keys.end(), c.begin(), c.end());
            ++undos;
        }
        keys.push_back(key('e'));
        for (int i = 0; i < 6; ++i) {
            const auto& c = libraryChanges[random() % libraryChanges.size()];
            keys.insert(keys.end(), c.begin(), c.end());
        }
        // Every change of the library taken back, then the mode left.
        for (int i = 0; i < 40; ++i) keys.push_back(key(keys::CtrlZ));
        keys.push_back(key('q'));
    }
    EXPECT_NE(run(keys).schematic, start.schematic);  // the run changed the schematic
    for (int i = 0; i < undos + 5; ++i) keys.push_back(key(keys::CtrlZ));
    const Files end = run(keys);
    EXPECT_EQ(end.schematic, start.schematic);
    EXPECT_EQ(end.library, start.library);
}

}  // namespace
}  // namespace skorvin
