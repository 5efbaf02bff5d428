// From SDL events to the program's key codes and mouse states.
#include "platform/sdl_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "support/sdl_events.h"

namespace skorvin {
namespace {

// Checks the path from SDL events to the two inputs the program reads, the key queue and the mouse
// tracker. The table tests call keyDownCode and pushTextKeys directly, without any event state.
// The Translator tests feed whole event sequences instead, because there the result depends on
// what came before: a close before its quit, a key press before its text, a held Shift before a
// wheel notch. Expected keys are read back with drain, expected mouse states with successive
// polls.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode sym;
    uint16_t mod;
    // 0 means that the press itself queues nothing, either because the character arrives in a
    // separate text event or because the key has no code.
    int32_t expected;
};

// These stand for the left-hand keys. Rows that need the right-hand ones name the KMOD constant
// themselves, since SDL reports the two sides as different bits.
constexpr uint16_t kNone = KMOD_NONE;
constexpr uint16_t kShift = KMOD_LSHIFT;
constexpr uint16_t kCtrl = KMOD_LCTRL;
constexpr uint16_t kAlt = KMOD_LALT;
constexpr uint16_t kNum = KMOD_NUM;

// Ctrl with a letter follows the layout: the key at Q that types a gives 1. If the layout's symbol
// is not a Latin letter, as with 0x0444, the position decides, so the key at A also gives 1. Alt
// goes by position, so the same key at Q gives 0x10FF. Ctrl+Shift+Z gives 25, the code of Ctrl+Y,
// and not 26. Keypad 4 is Left without NumLock and 0 with it, as its digit comes as text; Shift
// with NumLock makes it Left again.
const KeyCase kKeyCases[] = {
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, 13},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kCtrl, 10},
    {"right Ctrl+Enter with NumLock and CapsLock", SDL_SCANCODE_RETURN, SDLK_RETURN,
     KMOD_RCTRL | kNum | KMOD_CAPS, 10},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNum, 13},
    {"Ctrl+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kCtrl, 10},
    {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kAlt, 0x1CFF},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, 8},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, 9},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, 0x0FFF},
    {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, 27},
    {"Escape with NumLock", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNum, 27},

    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, kNone, 0x47FF},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, kNone, 0x48FF},
    {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kNone, 0x49FF},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, 0x4BFF},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kNone, 0x4DFF},
    {"End", SDL_SCANCODE_END, SDLK_END, kNone, 0x4FFF},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, kNone, 0x50FF},
    {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, 0x51FF},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, 0x52FF},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, 0x53FF},
    {"Shift+Up is Up", SDL_SCANCODE_UP, SDLK_UP, kShift, 0x48FF},
    {"Up with NumLock", SDL_SCANCODE_UP, SDLK_UP, kNum, 0x48FF},
    {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kCtrl, 0x73FF},
    {"Ctrl+Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_RCTRL, 0x74FF},
    {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, kCtrl, 0x8DFF},
    {"Ctrl+Down with NumLock", SDL_SCANCODE_DOWN, SDLK_DOWN, kCtrl | kNum, 0x91FF},
    {"Ctrl+Home", SDL_SCANCODE_HOME, SDLK_HOME, kCtrl, 0x77FF},
    {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kCtrl, 0x84FF},
    {"Alt+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kAlt, 0x9BFF},

    {"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, 0x3BFF},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, 0x44FF},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, kNone, 0x85FF},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, kNone, 0x86FF},
    {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, kShift, 0x54FF},
    {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, kCtrl, 0x67FF},
    {"Alt+F4 (the close button's code)", SDL_SCANCODE_F4, SDLK_F4, kAlt, keys::CloseButton},
    {"Ctrl+F12", SDL_SCANCODE_F12, SDLK_F12, kCtrl, 0x8AFF},

    {"keypad 4, NumLock off", SDL_SCANCODE_KP_4, SDLK_KP_4, kNone, 0x4BFF},
    {"keypad 4, NumLock on: typed as text", SDL_SCANCODE_KP_4, SDLK_KP_4, kNum, 0},
    {"Shift+keypad 4, NumLock on", SDL_SCANCODE_KP_4, SDLK_KP_4, kNum | kShift, 0x4BFF},
    {"Ctrl+keypad 8, NumLock off", SDL_SCANCODE_KP_8, SDLK_KP_8, kCtrl, 0x8DFF},
    {"keypad 5, NumLock off", SDL_SCANCODE_KP_5, SDLK_KP_5, kNone, 0x4CFF},
    {"keypad 0, NumLock off", SDL_SCANCODE_KP_0, SDLK_KP_0, kNone, 0x52FF},
    {"keypad point, NumLock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNone, 0x53FF},
    {"keypad plus: typed as text", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kNone, 0},

    {"letter: typed as text", SDL_SCANCODE_A, SDLK_a, kNone, 0},
    {"Shift+letter: typed as text", SDL_SCANCODE_A, SDLK_a, kShift, 0},
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, kCtrl, 1},
    {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, kCtrl, 26},
    {"Ctrl+Y", SDL_SCANCODE_Y, SDLK_y, kCtrl, 25},
    {"Ctrl+Shift+Z is redo, as Ctrl+Y", SDL_SCANCODE_Z, SDLK_z, kCtrl | kShift, 25},
    {"Ctrl+Shift+Z on a layout whose Z key is Y", SDL_SCANCODE_Y, SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, 25},
    {"Ctrl+Shift+C with NumLock", SDL_SCANCODE_C, SDLK_c, kCtrl | kShift | kNum, 3},
    {"Ctrl+A on a layout whose A key is Q", SDL_SCANCODE_Q, SDLK_a, kCtrl, 1},
    {"Ctrl+letter on a Cyrillic layout", SDL_SCANCODE_A, 0x0444, kCtrl, 1},
    {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kCtrl, 27},
    {"AltGr with Ctrl types its character", SDL_SCANCODE_Q, SDLK_q, kCtrl | KMOD_RALT, 0},
    {"Alt+S", SDL_SCANCODE_S, SDLK_s, kAlt, 0x1FFF},
    {"Alt+Q by position", SDL_SCANCODE_Q, SDLK_a, kAlt, 0x10FF},
    {"Alt+1", SDL_SCANCODE_1, SDLK_1, kAlt, 0x78FF},
    {"Alt+0", SDL_SCANCODE_0, SDLK_0, kAlt, 0x81FF},
    {"digit: typed as text", SDL_SCANCODE_1, SDLK_1, kNone, 0},

    {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift, 0},
    {"Ctrl alone", SDL_SCANCODE_LCTRL, SDLK_LCTRL, kCtrl, 0},
    {"CapsLock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS, 0},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, kNum, 0},
    {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, kNone, 0},
};

// A failing row does not stop the loop, so one run lists all the rows that fail, by name.
TEST(KeyDownCode, MapsEachKeyAsAPcDoes) {
    for (const KeyCase& c : kKeyCases)
        EXPECT_EQ(keyDownCode(c.scancode, c.sym, c.mod), c.expected) << c.name;
}

// Leaves the queue empty, so consecutive expectations in one test see only the keys fed since the
// last drain. The loop has to ask empty(), because take() returns 0 for an empty queue.
std::vector<int32_t> drain(KeyQueue& q) {
    std::vector<int32_t> out;
    while (!q.empty()) out.push_back(q.take());
    return out;
}

TEST(PushTextKeys, MapsUnicodeToCodePage437AndDropsTheRest) {
    const struct {
        const char* name;
        // Some literals are written in two pieces because a hex escape takes in every hex digit
        // that follows: \xAC directly followed by 2 would be read as one longer escape.
        const char* utf8;
        std::vector<int32_t> expected;
    } cases[] = {
        {"ASCII and the backtick stay", "aZ 9`~", {'a', 'Z', ' ', '9', '`', '~'}},
        {"accented letters", "\xC3\x84\xC3\xA9\xC3\xBC", {0x8E, 0x82, 0x81}},
        {"omega and the micro sign", "\xCE\xA9\xC2\xB5", {0xEA, 0xE6}},
        {"a smiley is byte 1", "\xE2\x98\xBA", {1}},
        {"the euro sign has no byte", "1\xE2\x82\xAC" "2", {'1', '2'}},
        {"a character beyond the BMP", "\xF0\x9F\x98\x80x", {'x'}},
        {"stray and cut-off bytes", "\xFF" "a\xC3", {'a'}},
        {"a lead byte without its continuation", "\xC3" "b", {'b'}},
    };
    // Bytes that do not form a character are dropped singly. After a lone \xC3 the b is still
    // typed, and a \xC3 at the very end must not make the decoder read beyond the terminating
    // zero.
    for (const auto& c : cases) {
        KeyQueue q;
        pushTextKeys(c.utf8, q);
        EXPECT_EQ(drain(q), c.expected) << c.name;
    }
}

using testing::button;
using testing::keyDown;
using testing::motion;
using testing::quitEvent;
using testing::textInput;
using testing::windowEvent;
using testing::keyUp;
using testing::wheel;

// GoogleTest builds a new fixture for each test, so no key, button or pending close carries over
// between tests. The queue and the tracker are declared first because members are initialised in
// that order and the translator's constructor is given both.
struct Translator : ::testing::Test {
    KeyQueue keys;
    MouseTracker mouse;
    SdlEventTranslator translator{keys, mouse};
    // The translator keeps its state from one call to the next, so a sequence may be split over
    // several calls to check the results in between.
    void feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) translator.handle(e);
    }
};

TEST_F(Translator, CloseButtonGivesOneKeyForItsCloseAndQuitEvents) {
    // A close event and the quit that follows it count as one request. The repeated pair shows
    // that the close absorbs a single quit and then starts afresh; otherwise the second or the
    // lone quit further down would give the wrong number of keys.
    feed({windowEvent(SDL_WINDOWEVENT_CLOSE), quitEvent()});
    EXPECT_EQ(drain(keys), (std::vector<int32_t>{keys::CloseButton}));
    feed({windowEvent(SDL_WINDOWEVENT_CLOSE), quitEvent()});
    EXPECT_EQ(drain(keys), (std::vector<int32_t>{keys::CloseButton}));
    feed({quitEvent()});  // a quit on its own still asks to close
    EXPECT_EQ(drain(keys), (std::vector<int32_t>{keys::CloseButton}));
}

TEST_F(Translator, TextFollowsKeyPressesWithoutDoublingControlKeys) {
    // Ctrl+A has already queued 1 and Alt+S 0x1FFF, so the text event after each must be
    // swallowed. Ctrl+Enter brings no text of its own, and the 4 after it still has to be typed:
    // swallowing may not outlast the next key press. Pressing Shift queues nothing and must not
    // swallow the A.
    feed({keyDown(SDL_SCANCODE_L, SDLK_l), textInput("l"),
          keyDown(SDL_SCANCODE_A, SDLK_a, kCtrl), textInput("a"),
          keyDown(SDL_SCANCODE_S, SDLK_s, kAlt), textInput("s"),
          keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, kCtrl),
          keyDown(SDL_SCANCODE_KP_4, SDLK_KP_4, kNum), textInput("4"),
          keyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift),
          keyDown(SDL_SCANCODE_A, SDLK_a, kShift), textInput("A"),
          textInput("\xC3\xA9")});  // composed text without a key press of its own
    EXPECT_EQ(drain(keys), (std::vector<int32_t>{'l', 1, 0x1FFF, 10, '4', 'A', 0x82}));
}

TEST_F(Translator, QuickClickBetweenTwoPollsIsSeenInTwoPolls) {
    translator.reset(800, 600, true, 10, 10, 0);
    EXPECT_EQ(mouse.poll(), (MouseState{10, 10, 0}));
    // The poll just before the wait shows that the mouse is being read. The tracker drops clicks
    // when two waits pass with no poll between them.
    mouse.beginWait();
    feed({motion(107, 248), button(true, SDL_BUTTON_LEFT, 107, 248),
          button(false, SDL_BUTTON_LEFT, 107, 248)});
    // Press and release arrive together, yet each needs its own poll, or the click would be lost.
    // The motion before them gets no poll of its own, as plain moves are not queued.
    EXPECT_EQ(mouse.poll(), (MouseState{107, 248, 1}));
    EXPECT_EQ(mouse.poll(), (MouseState{107, 248, 0}));
    feed({button(true, SDL_BUTTON_RIGHT, 5, 6), button(true, SDL_BUTTON_MIDDLE, 5, 6)});
    // The buttons are bits: right is 2 and middle is 4, so holding both reads 6.
    EXPECT_EQ(mouse.poll(), (MouseState{5, 6, 2}));
    EXPECT_EQ(mouse.poll(), (MouseState{5, 6, 6}));
}

TEST_F(Translator, PointerOutsideTheWindowReadsMinusOne) {
    // With the pointer reported as outside, the position passed here is ignored and the buttons
    // read -1 too.
    translator.reset(800, 600, false, 0, 0, 0);
    EXPECT_EQ(mouse.poll(), (MouseState{-1, -1, -1}));
    feed({windowEvent(SDL_WINDOWEVENT_ENTER), motion(30, 40)});
    EXPECT_EQ(mouse.poll(), (MouseState{30, 40, 0}));
    // Dragged past the right edge with the button held: outside.
    feed({button(true, SDL_BUTTON_LEFT, 30, 40), motion(800, 40, SDL_BUTTON_LMASK)});
    // The press is still waiting to be seen, so it is polled before the move out of the window.
    // Columns of an 800 wide window end at 799, which puts x 800 outside even though the button is
    // held.
    EXPECT_EQ(mouse.poll(), (MouseState{30, 40, 1}));
    EXPECT_EQ(mouse.poll(), (MouseState{-1, -1, -1}));
    // The last pixel of the window is inside again, and the button reads as held without a new
    // press.
    feed({motion(799, 599, SDL_BUTTON_LMASK)});
    EXPECT_EQ(mouse.poll(), (MouseState{799, 599, 1}));
    feed({button(false, SDL_BUTTON_LEFT, 799, 599), windowEvent(SDL_WINDOWEVENT_LEAVE)});
    // The release comes before the leave, so the program sees the button go up at the last
    // position before the pointer reads as outside.
    EXPECT_EQ(mouse.poll(), (MouseState{799, 599, 0}));
    EXPECT_EQ(mouse.poll(), (MouseState{-1, -1, -1}));
}

}  // namespace
}  // namespace skorvin

namespace skorvin {
namespace {

TEST_F(Translator, EachWheelNotchIsOneWheelKeyAndShiftTurnsItSideways) {
    // Two notches in one event give two keys. The last event has its third argument set, which
    // reverses the direction, so one notch up gives WheelDown.
    feed({wheel(0, 1), wheel(0, -2), wheel(1, 0), wheel(-1, 0), wheel(0, 1, true)});
    EXPECT_EQ(drain(keys), (std::vector<int32_t>{keys::WheelUp, keys::WheelDown, keys::WheelDown, keys::WheelRight,
                                                 keys::WheelLeft, keys::WheelDown}));
    // Shift is followed through its own key events: after the press, up becomes left and down
    // becomes right, and after the release the next notch is vertical again.
    feed({keyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift), wheel(0, 1), wheel(0, -1),
          keyUp(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0), wheel(0, 1)});
    EXPECT_EQ(drain(keys), (std::vector<int32_t>{keys::WheelLeft, keys::WheelRight, keys::WheelUp}));
    // A flung wheel gives a few notches, not a queue full of them.
    feed({wheel(0, -1000)});
    // The parentheses matter, as braces would make a list of two values instead of
    // kMaxWheelNotches copies. That limit has to fit in the key queue, which drops its oldest keys
    // when full.
    EXPECT_EQ(drain(keys), std::vector<int32_t>(kMaxWheelNotches, keys::WheelDown));
}

}  // namespace
}  // namespace skorvin
