#pragma once
// The table of drawing and text command cases, given in list coordinates and
// typed at the window points where a sheet shows them, and the parameterised
// tests that run them. A test program includes this once and instantiates
// the suites over its sheets (DrawingCommand, CancelledAtOnce,
// TerminatedMidway with a SheetKind each).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "schematic/drawing_commands.h"
#include "schematic/rubber_band.h"
#include "schematic/sheet_commands.h"
#include "schematic/sheet_rig.h"
#include "support/elements.h"

namespace skorvin::testing::drawing {

// One sheet the cases run over.
struct SheetKind {
    const char* name;
    // Called once in each test, beside a new CommandRig, so every case works on its own Sheet
    // object.
    std::function<std::unique_ptr<Sheet>()> make;
    // Sets the rig up for the sheet's mode (its input mode, its zoom).
    std::function<void(CommandRig&)> prepare;
    // The window pixel at which list point p lies.
    std::function<SheetPoint(const CommandRig&, SheetPoint)> toWindow;
};

// What the user does, in list coordinates.
struct Step {
    // Click reads at, Key reads key, Text reads text, and Drag reads at and to; the other fields
    // keep their defaults. Drag is the exception to list coordinates: scriptFor passes its two
    // points on as window pixels.
    enum class Kind { Click, Key, Text, Drag };
    Kind kind = Kind::Key;
    SheetPoint at{};
    SheetPoint to{};
    int32_t key = 0;
    std::string text;
};
// These helpers fill Step by position, so a change in the order of its fields must be carried into
// each of them.
inline Step clickAt(int32_t x, int32_t y) { return {Step::Kind::Click, {x, y}, {}, 0, ""}; }
inline Step press(int32_t key) { return {Step::Kind::Key, {}, {}, key, ""}; }
inline Step type(std::string text) { return {Step::Kind::Text, {}, {}, 0, std::move(text)}; }
// A drag with the left button between two window points (the release ends it).
inline Step dragBy(SheetPoint from, SheetPoint to) { return {Step::Kind::Drag, from, to, 0, ""}; }
inline const Step kEnter = press(keys::Enter);
inline const Step kEscape = press(keys::Escape);

// The command of a letter, as both modes' tables bind it.
inline SheetCommand commandFor(char letter) { return sheetCommand(letter); }

// The letters share one script: in "LU" the line command reads up to the Escape, and the undo
// needs no input of its own. The status list need not be complete: Polyline_ignores_other_keys
// names only the first message, though its click finishes a segment just as in the bus case.
struct DrawCase {
    const char* name;
    // The commands run one after another, reading the same script.
    const char* letters;
    // The cursor before the first command, as a list point.
    SheetPoint cursor;
    std::vector<Step> steps;
    // The elements appended to the list.
    std::vector<Element> added;
    // Messages the status line showed, in this order.
    std::vector<std::string> statuses;
};

// Nine significant digits identify a float exactly, so these and the angles written out in the
// table are the single-precision values themselves.
inline constexpr float kHalfPiF = 1.57079637f;
inline constexpr float kPiF = 3.14159274f;

// An "a" element holds the centre, two zeros, the radius, the start angle and the end angle.
// Angles grow counter-clockwise from the right while y grows downward: from centre (96, 96), the
// point (96, 48) is at pi/2 and (96, 144) at 3 pi/2. The first point gives radius and start: (144,
// 160) is 48 right and 64 down, so the radius is 80 and the start 2 pi - 0.9273 = 5.3559. For
// (112, 112) the distance 22.63 rounds to 23. Equal start and end directions give a "c" with both
// angles 0.
inline const std::vector<DrawCase>& drawCases() {
    // Text boxes follow from the character count: small text adds 7 per character to x and 13 to
    // y, large text 14 and 27. "R1" at (64, 32) thus ends at (78, 45) small and (92, 59) large. An
    // arrow key moves by one list unit, so the large "BC", moved right once, runs from 65 to 65 +
    // 28 = 93. The function-local static is built on the first call, and the later calls return
    // the same table.
    static const std::vector<DrawCase> cases = {
        {"Line_with_Enter_at_once_stores_nothing", "L", {32, 32}, {kEnter}, {}, {kDrawingLineMessage}},
        {"Line_of_two_segments_ends_on_a_repeated_point",
         "L",
         {0, 0},
         {clickAt(32, 0), clickAt(32, 32), clickAt(32, 32)},
         {element("l", 0, 0, 32, 0), element("l", 32, 0, 32, 32)},
         {kDrawingLineMessage, kNextSegmentMessage}},
        {"Bus_then_Escape_keeps_the_finished_segment",
         "B",
         {16, 16},
         {clickAt(64, 16), kEscape},
         {element("b", 16, 16, 64, 16)},
         {kDrawingBusMessage, kNextSegmentMessage}},
        {"Dashed_line_ends_on_a_right_click",
         "D",
         {16, 16},
         {clickAt(16, 80), clickAt(96, 80), press(keys::Escape)},
         {element("d", 16, 16, 16, 80), element("d", 16, 80, 96, 80)},
         {kDrawingDashedMessage, kNextSegmentMessage}},
        {"Polyline_ignores_other_keys", "L", {16, 16}, {press('x'), press(keys::F1), clickAt(48, 16), kEscape},
         {element("l", 16, 16, 48, 16)}, {kDrawingLineMessage}},
        {"Arc_from_a_quarter_up_to_the_left",
         "A",
         {96, 96},
         {clickAt(96, 48), clickAt(48, 96)},
         {element("a", 96, 96, 0, 0, 48, kHalfPiF, kPiF)},
         {kArcRadiusMessage, kArcEndMessage}},
        {"Arc_end_straight_below_the_centre_is_three_half_pi",
         "A",
         {96, 96},
         {clickAt(96, 48), clickAt(96, 144)},
         {element("a", 96, 96, 0, 0, 48, kHalfPiF, 4.71238899f)},
         {kArcRadiusMessage, kArcEndMessage}},
        {"Arc_through_angle_zero_keeps_its_start_below_its_end",
         "A",
         {96, 96},
         {clickAt(96, 144), clickAt(144, 96)},
         {element("a", 96, 96, 0, 0, 48, 4.71238899f, 0.0f)},
         {kArcRadiusMessage, kArcEndMessage}},
        {"Arc_radius_is_the_distance_of_the_first_point",
         "A",
         {96, 96},
         {clickAt(144, 160), clickAt(96, 48)},
         {element("a", 96, 96, 0, 0, 80, 5.35589027f, kHalfPiF)},
         {}},
        {"Arc_radius_rounds_to_the_nearest_integer",
         "A",
         {96, 96},
         {clickAt(112, 112), clickAt(112, 80)},
         {element("a", 96, 96, 0, 0, 23, 5.49778748f, 0.785398185f)},
         {}},
        {"Arc_Enter_twice_on_one_point_is_a_full_circle",
         "A",
         {96, 96},
         {clickAt(144, 96), kEnter},
         {element("c", 96, 96, 0, 0, 48, 0.0f, 0.0f)},
         {kArcRadiusMessage, kArcEndMessage}},
        {"Arc_second_point_in_the_same_direction_is_a_full_circle",
         "A",
         {96, 96},
         {clickAt(96, 48), clickAt(96, 16)},
         {element("c", 96, 96, 0, 0, 48, 0.0f, 0.0f)},
         {}},
        {"Arc_Enter_on_the_centre_at_once_stores_nothing", "A", {96, 96}, {kEnter}, {}, {kArcRadiusMessage}},
        {"Arc_Enter_on_the_centre_after_the_first_point_stores_nothing",
         "A",
         {96, 96},
         {clickAt(144, 96), clickAt(96, 96)},
         {},
         {kArcEndMessage}},
        {"Arc_Escape_after_the_first_point_gives_the_arc_up",
         "A",
         {96, 96},
         {clickAt(144, 96), kEscape},
         {},
         {kArcEndMessage}},
        {"Arc_Escape_at_once_gives_the_arc_up", "A", {96, 96}, {kEscape}, {}, {kArcRadiusMessage}},
        {"Fill_then_Escape_stores_nothing", "F", {37, 55}, {kEscape}, {}, {kFillMessage}},
        {"Fill_seed_at_the_drawing_position", "F", {37, 55}, {kEnter}, {element("f", 37, 55)}, {kFillMessage}},
        {"Fill_seed_moves_in_fine_steps",
         "F",
         {32, 32},
         {press(keys::Right), press(keys::Right), press(keys::Down), kEnter},
         {element("f", 34, 33)},
         {}},
        {"Junctions_three_on_one_point",
         "J",
         {48, 48},
         {kEnter, kEnter, kEnter, kEscape},
         {element("j", 48, 48), element("j", 48, 48), element("j", 48, 48)},
         {kJunctionMessage}},
        {"Junctions_at_two_clicked_points",
         "J",
         {48, 48},
         {clickAt(64, 32), clickAt(16, 96), kEscape},
         {element("j", 64, 32), element("j", 16, 96)},
         {kJunctionMessage}},
        {"Undo_after_a_two_segment_polyline_removes_the_second",
         "LU",
         {0, 0},
         {clickAt(32, 0), clickAt(32, 32), kEscape},
         {element("l", 0, 0, 32, 0)},
         {kDrawingLineMessage, kUndoneMessage}},
        {"Undo_takes_back_a_fill", "FU", {32, 32}, {kEnter}, {}, {kFillMessage, kUndoneMessage}},
        {"Text_small_with_its_box",
         "T",
         {64, 32},
         {type("R1"), kEnter, kEnter, kEnter},
         {element("t", 64, 32, 78, 45, 0, 0, 0, "R1")},
         {kEnterTextMessage, "Now place R1. Use R to resize. "}},
        {"Text_large_after_one_R",
         "T",
         {64, 32},
         {type("R1"), kEnter, press('r'), kEnter, kEnter},
         {element("tl", 64, 32, 92, 59, 0, 0, 0, "R1")},
         {}},
        {"Text_R_twice_returns_to_the_small_size",
         "T",
         {64, 32},
         {type("R1"), kEnter, press('R'), press('r'), kEnter, kEnter},
         {element("t", 64, 32, 78, 45, 0, 0, 0, "R1")},
         {}},
        {"Text_backtick_becomes_byte_234_and_counts_as_one_character",
         "T",
         {64, 32},
         {type("mA`"), kEnter, kEnter, kEnter},
         {element("t", 64, 32, 85, 45, 0, 0, 0, "mA\xEA")},
         {"Now place mA\xEA. Use R to resize. "}},
        {"Text_Escape_while_placing_stores_nothing", "T", {64, 32}, {type("R1"), kEnter, kEscape}, {}, {}},
        {"Text_empty_line_ends_at_once", "T", {64, 32}, {kEnter}, {}, {kEnterTextMessage}},
        {"Text_two_texts_then_an_empty_line",
         "T",
         {64, 32},
         {type("A"), kEnter, kEnter, type("BC"), kEnter, press(keys::Right), press('r'), kEnter, kEnter},
         {element("t", 64, 32, 71, 45, 0, 0, 0, "A"), element("tl", 65, 32, 93, 59, 0, 0, 0, "BC")},
         {}},
        {"Text_placed_after_an_earlier_one_is_kept_on_Escape",
         "T",
         {64, 32},
         {type("A"), kEnter, kEnter, type("B"), kEnter, kEscape},
         {element("t", 64, 32, 71, 45, 0, 0, 0, "A")},
         {}},
        {"Text_follows_a_drag_and_the_release_places_it",
         "T",
         {64, 32},
         {type("R1"), kEnter, dragBy({200, 200}, {232, 216})},
         // The release is Enter; the next prompt then sees the end of the
         // script and the empty line below.
         {element("t", 96, 48, 110, 61, 0, 0, 0, "R1")},
         {}},
    };
    return cases;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stay in the
// namespace of their types. Without them a failing parameter would be printed as raw bytes instead
// of its name.
inline void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }
inline void PrintTo(const SheetKind& k, std::ostream* os) { *os << k.name; }

// Converts the whole script up front. Clicks are mapped with the rig as it stands now, so toWindow
// has to give positions that still hold when the command reads them.
inline std::vector<ScriptItem> scriptFor(const CommandRig& rig, const SheetKind& kind, const DrawCase& c) {
    using namespace script;
    std::vector<ScriptItem> items;
    for (const Step& s : c.steps) {
        switch (s.kind) {
            case Step::Kind::Click: {
                const SheetPoint w = kind.toWindow(rig, s.at);
                items.push_back(click(w.x, w.y));
                break;
            }
            case Step::Kind::Key: items.push_back(key(s.key)); break;
            case Step::Kind::Text: items.push_back(text(s.text)); break;
            // Not mapped through toWindow: a drag from (200, 200) to (232, 216) is the same pixel
            // movement on every sheet, and the text case expects it to carry the text by (32, 16),
            // from (64, 32) to (96, 48).
            case Step::Kind::Drag: items.push_back(drag(s.at.x, s.at.y, s.to.x, s.to.y)); break;
        }
    }
    return items;
}

// The tuple lets an instantiation cross sheets with cases, for instance with ::testing::Combine.
class DrawingCommand : public ::testing::TestWithParam<std::tuple<SheetKind, DrawCase>> {};

TEST_P(DrawingCommand, AppendsExactlyTheFinishedElements) {
    const auto& [kind, c] = GetParam();
    CommandRig rig;
    kind.prepare(rig);
    std::unique_ptr<Sheet> sheet = kind.make();
    const SheetPoint cursor = kind.toWindow(rig, c.cursor);
    rig.editor.cursorX = cursor.x;
    rig.editor.cursorY = cursor.y;
    rig.play(scriptFor(rig, kind, c));
    // T reads one more line after its last text: the empty line that ends it.
    if (std::string(c.letters).find('T') != std::string::npos) rig.play({script::key(keys::Enter)});

    const List<Element> before = sheet->elements(rig.shell);
    for (const char* l = c.letters; *l; ++l) {
        rig.editor.cmdKey = std::string(1, *l);
        commandFor(*l)(rig.shell, *sheet);
        EXPECT_EQ(rig.editor.inputMode, sheet->rules().inputModes.idle) << "after " << *l;
        rig.watch.note();
    }

    const List<Element>& after = sheet->elements(rig.shell);
    ASSERT_GE(after.upperBound(), before.upperBound());
    for (int i = 1; i <= before.upperBound(); ++i) EXPECT_EQ(after[i], before[i]) << "element " << i << " changed";
    std::vector<Element> added;
    for (int i = before.upperBound() + 1; i <= after.upperBound(); ++i) added.push_back(after[i]);
    EXPECT_EQ(added, c.added);
    for (const Element& e : added) EXPECT_FALSE(e.removed()) << "an unfinished element was left";
    EXPECT_TRUE(rig.watch.sawInOrder(c.statuses));
}

// Every command cancelled at once leaves the list and the input mode as
// they were.
class CancelledAtOnce : public ::testing::TestWithParam<std::tuple<SheetKind, char>> {};

TEST_P(CancelledAtOnce, LeavesTheListAndTheInputModeAsTheyWere) {
    const auto& [kind, letter] = GetParam();
    CommandRig rig;
    kind.prepare(rig);
    std::unique_ptr<Sheet> sheet = kind.make();
    sheet->elements(rig.shell).append(element("l", 0, 0, 16, 16));
    // Escape cancels a loop; at T's prompt it clears the line, which the
    // Enter then gives as the empty line that ends T.
    rig.play({script::key(keys::Escape), script::key(keys::Enter)});
    const List<Element> before = sheet->elements(rig.shell);
    const InputMode mode = rig.editor.inputMode;
    rig.editor.cmdKey = std::string(1, letter);
    commandFor(letter)(rig.shell, *sheet);
    if (letter == 'U') {
        EXPECT_EQ(sheet->elements(rig.shell).upperBound(), before.upperBound() - 1);
    } else {
        EXPECT_EQ(sheet->elements(rig.shell), before);
    }
    EXPECT_EQ(rig.editor.inputMode, mode);
}

// A termination request in the middle of an element unwinds the command:
// the finished elements stay, the one being entered is dropped and the
// input mode is restored.
struct TerminationCase {
    const char* name;
    char letter;
    // The input read before the termination request arrives.
    std::vector<Step> steps;
    std::vector<Element> kept;
};
inline void PrintTo(const TerminationCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<TerminationCase>& terminationCases() {
    // The cursor starts at list point (16, 16) in each of these. The one-character text placed
    // there therefore ends at 16 + 7 = 23 and 16 + 13 = 29, while the "B" typed after it is never
    // placed and must not appear.
    static const std::vector<TerminationCase> cases = {
        TerminationCase{"Line_after_one_segment", 'L', {clickAt(48, 16)}, {element("l", 16, 16, 48, 16)}},
        TerminationCase{"Arc_after_its_radius", 'A', {clickAt(48, 16)}, {}},
        TerminationCase{"Text_while_placing", 'T', {type("R1"), kEnter}, {}},
        TerminationCase{"Text_after_one_placed", 'T', {type("A"), kEnter, kEnter, type("B")},
                        {element("t", 16, 16, 23, 29, 0, 0, 0, "A")}}};
    return cases;
}


class TerminatedMidway : public ::testing::TestWithParam<std::tuple<SheetKind, TerminationCase>> {};

TEST_P(TerminatedMidway, KeepsOnlyFinishedElements) {
    const auto& [kind, c] = GetParam();
    CommandRig rig;
    kind.prepare(rig);
    std::unique_ptr<Sheet> sheet = kind.make();
    const SheetPoint cursor = kind.toWindow(rig, {16, 16});
    rig.editor.cursorX = cursor.x;
    rig.editor.cursorY = cursor.y;
    DrawCase asCase{c.name, "", {}, c.steps, {}, {}};
    rig.play(scriptFor(rig, kind, asCase));
    rig.play({script::terminate()});
    const int before = sheet->elements(rig.shell).upperBound();
    const InputMode mode = rig.editor.inputMode;
    rig.editor.cmdKey = std::string(1, c.letter);
    EXPECT_THROW(commandFor(c.letter)(rig.shell, *sheet), TerminationRequest);
    const List<Element>& list = sheet->elements(rig.shell);
    std::vector<Element> added;
    for (int i = before + 1; i <= list.upperBound(); ++i) added.push_back(list[i]);
    EXPECT_EQ(added, c.kept);
    EXPECT_EQ(rig.editor.inputMode, mode);
}

// While L, B, D, A and P wait for the next point, what Enter would make is
// shown from the last point to the cursor by exclusive-or in colour 39; the
// window after the command is exactly a plain redraw.
struct RubberBandCase {
    const char* name;
    char letter;
    SheetPoint cursor;        // the list point the command starts at
    std::vector<Step> steps;  // the points given before the cursor moves on
    std::vector<int32_t> moves;  // arrow keys then, before the Escape
    // What must be shown with the cursor at list point `at`.
    std::vector<Element> (*shown)(SheetPoint at);
};
inline void PrintTo(const RubberBandCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<Element> asVector(const List<Element>& l) {
    std::vector<Element> v;
    for (int i = 1; i <= l.upperBound(); ++i) v.push_back(l[i]);
    return v;
}

inline const std::vector<RubberBandCase>& rubberBandCases() {
    static const std::vector<RubberBandCase> cases = {
        {"Line_from_the_last_point", 'L', {32, 32}, {clickAt(64, 32)}, {keys::Down, keys::Down, keys::Right},
         [](SheetPoint at) { return std::vector<Element>{segmentBetween(ElementKind::Line, {64, 32}, at)}; }},
        {"Bus_from_the_first_point", 'B', {32, 32}, {}, {keys::Right, keys::Right, keys::Down},
         [](SheetPoint at) { return std::vector<Element>{segmentBetween(ElementKind::Bus, {32, 32}, at)}; }},
        {"Dashed_line_from_the_last_point", 'D', {32, 32}, {clickAt(32, 64)}, {keys::Down, keys::Down, keys::Down, keys::Right},
         [](SheetPoint at) { return std::vector<Element>{segmentBetween(ElementKind::Dashed, {32, 64}, at)}; }},
        {"Arc_circle_through_the_cursor", 'A', {64, 64}, {}, {keys::Right, keys::Right, keys::Down},
         [](SheetPoint at) {
             const double dx = at.x - 64, dy = at.y - 64;
             return std::vector<Element>{
                 element("c", 64, 64, 0, 0, static_cast<int32_t>(std::round(std::sqrt(dx * dx + dy * dy))))};
         }},
        {"Arc_to_the_cursors_direction", 'A', {64, 64}, {clickAt(96, 64)}, {keys::Up, keys::Up},
         [](SheetPoint at) {
             float end = static_cast<float>(std::atan2(64.0 - at.y, static_cast<double>(at.x) - 64));
             if (end < 0.0f) end += 6.28318548f;
             return std::vector<Element>{element("a", 64, 64, 0, 0, 32, 0.0f, end)};
         }},
        // What was shown before a point was given is gone with it.
        {"Line_after_a_point_given_while_shown", 'L', {32, 32}, {press(keys::Right), press(keys::Down), clickAt(64, 32)},
         {keys::Down, keys::Down, keys::Right},
         [](SheetPoint at) { return std::vector<Element>{segmentBetween(ElementKind::Line, {64, 32}, at)}; }},
        {"Arc_after_its_radius_given_while_shown", 'A', {64, 64},
         {press(keys::Right), press(keys::Down), clickAt(96, 64)}, {keys::Up, keys::Up},
         [](SheetPoint at) {
             float end = static_cast<float>(std::atan2(64.0 - at.y, static_cast<double>(at.x) - 64));
             if (end < 0.0f) end += 6.28318548f;
             return std::vector<Element>{element("a", 64, 64, 0, 0, 32, 0.0f, end)};
         }},
        {"Pick_area_after_an_area_given_while_shown", 'P', {32, 32},
         {clickAt(48, 48), press(keys::Right), press(keys::Down), clickAt(96, 96), clickAt(48, 48)},
         {keys::Right, keys::Right, keys::Down, keys::Down},
         [](SheetPoint at) { return asVector(rectangleBetween({48, 48}, at)); }},
        {"Pick_area_from_the_first_corner", 'P', {32, 32}, {clickAt(48, 48)},
         {keys::Right, keys::Right, keys::Down, keys::Down},
         [](SheetPoint at) { return asVector(rectangleBetween({48, 48}, at)); }},
    };
    return cases;
}

class RubberBandShown : public ::testing::TestWithParam<std::tuple<SheetKind, RubberBandCase>> {};

TEST_P(RubberBandShown, WhileTheCursorMovesAndGoneAfterwards) {
    const SheetKind& kind = std::get<0>(GetParam());
    const RubberBandCase& c = std::get<1>(GetParam());
    CommandRig rig;
    kind.prepare(rig);
    std::unique_ptr<Sheet> sheet = kind.make();
    sheet->elements(rig.shell).append(element("l", 0, 100, 100, 100));
    const SheetPoint cursor = kind.toWindow(rig, c.cursor);
    rig.editor.cursorX = cursor.x;
    rig.editor.cursorY = cursor.y;
    DrawCase asCase{c.name, "", {}, c.steps, {}, {}};
    rig.play(scriptFor(rig, kind, asCase));
    for (int32_t k : c.moves) rig.play({script::key(k)});
    rig.play({script::idle(), script::key(keys::Escape)});

    // The window, the cursor's list point and the cross-hair at the last
    // wait before the Escape.
    std::vector<uint8_t> waiting;
    SheetPoint at{};
    SheetPoint drawn{};
    Sheet* target = sheet.get();
    rig.watch.onWait = [&rig, &waiting, &at, &drawn, target](const Image& frame) {
        waiting.assign(frame.pixels, frame.pixels + static_cast<size_t>(frame.height) * frame.pitch);
        at = target->cursorToSheet(rig.shell);
        drawn = {rig.shell.cursorDrawnX, rig.shell.cursorDrawnY};
    };
    rig.editor.cmdKey = std::string(1, c.letter);
    commandFor(c.letter)(rig.shell, *sheet);
    rig.watch.onWait = nullptr;
    EXPECT_TRUE(rig.platform.scriptDone());

    const Image& window = *rig.shell.screen.raster();
    const std::vector<uint8_t> after(window.pixels, window.pixels + static_cast<size_t>(window.height) * window.pitch);
    ImagePtr expected = createImage(window.width, window.height);
    List<Element> shown;
    for (const Element& e : c.shown(at)) shown.append(e);
    sheet->drawLooseElements(rig.shell, shown, kPreview, Target(*expected));
    // Off the status line and the cross-hair's row and column (then and
    // now), the window while waiting is the window afterwards with the
    // preview put on it, and nothing else.
    int previewPixels = 0, wrong = 0;
    for (int32_t y = 16; y < window.height; ++y)
        for (int32_t x = 0; x < window.width; ++x) {
            if (x == drawn.x || y == drawn.y || x == rig.shell.cursorDrawnX || y == rig.shell.cursorDrawnY) continue;
            const size_t i = static_cast<size_t>(y) * window.pitch + x;
            if (expected->at(x, y) != 0) ++previewPixels;
            if (waiting[i] != (after[i] ^ expected->at(x, y))) ++wrong;
        }
    EXPECT_GT(previewPixels, 0);
    EXPECT_EQ(wrong, 0);
    // Afterwards the window is exactly what a plain redraw shows.
    sheet->finish(rig.shell, SheetFinish::Plain);
    const std::vector<uint8_t> redrawn(window.pixels, window.pixels + static_cast<size_t>(window.height) * window.pitch);
    EXPECT_TRUE(redrawn == after);
}

}  // namespace skorvin::testing::drawing
