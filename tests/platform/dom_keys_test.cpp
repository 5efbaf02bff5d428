// From the browser's keydown events to the program's key codes: the codes
// the desktop gives for the same keys.
#include "platform/dom_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace skorvin {
namespace {

// Feeds browser key events, one per table row, through pushDomKeyDown into a KeyQueue and compares
// what comes out. Each row gives the physical key (code), the character or key name the layout
// produces (key) and the modifiers. Two results are checked, because they can differ: the codes
// queued, and whether the event was taken. Events with the Meta key have a test of their own, as
// the table has no column for it.
struct DomCase {
    const char* name;
    const char* code;
    const char* key;
    bool shift, ctrl, alt;
    std::vector<int32_t> expected;  // what the queue holds afterwards
    bool taken;
};

// Plain characters give one byte, and the special keys written in hex end in FF: a with diaeresis
// is 0x84, while Ctrl+PgUp is 0x84FF. Ctrl with a letter gives its place in the alphabet, so c is
// 3; where the layout's character is not Latin, the physical key decides, so KeyS gives 19. Alt
// goes by the physical key, but Ctrl and Alt together type the character, as for @. The euro sign
// is taken although nothing is queued, whereas Shift alone and a dead key are not taken.
const DomCase kCases[] = {
    {"Enter", "Enter", "Enter", false, false, false, {13}, true},
    {"Ctrl+Enter", "Enter", "Enter", false, true, false, {10}, true},
    {"keypad Enter", "NumpadEnter", "Enter", false, false, false, {13}, true},
    {"Alt+Enter", "Enter", "Enter", false, false, true, {0x1CFF}, true},
    {"Alt+keypad Enter", "NumpadEnter", "Enter", false, false, true, {0xA6FF}, true},
    {"Backspace", "Backspace", "Backspace", false, false, false, {8}, true},
    {"Tab", "Tab", "Tab", false, false, false, {9}, true},
    {"Shift+Tab", "Tab", "Tab", true, false, false, {0x0FFF}, true},
    {"Escape", "Escape", "Escape", false, false, false, {27}, true},
    {"Up", "ArrowUp", "ArrowUp", false, false, false, {keys::Up}, true},
    {"Shift+Up is Up", "ArrowUp", "ArrowUp", true, false, false, {keys::Up}, true},
    {"Ctrl+Left", "ArrowLeft", "ArrowLeft", false, true, false, {keys::CtrlLeft}, true},
    {"Ctrl+Down", "ArrowDown", "ArrowDown", false, true, false, {keys::CtrlDown}, true},
    {"Alt+Left", "ArrowLeft", "ArrowLeft", false, false, true, {0x9BFF}, true},
    {"Ctrl+PgUp", "PageUp", "PageUp", false, true, false, {0x84FF}, true},
    {"Delete", "Delete", "Delete", false, false, false, {keys::Delete}, true},
    {"keypad 8 without NumLock is Up", "Numpad8", "ArrowUp", false, false, false, {keys::Up}, true},
    {"keypad 5 without NumLock", "Numpad5", "Clear", false, false, false, {0x4CFF}, true},
    {"keypad 8 with NumLock types 8", "Numpad8", "8", false, false, false, {'8'}, true},
    {"Alt+keypad digit gives nothing", "Numpad8", "ArrowUp", false, false, true, {}, false},
    {"F1", "F1", "F1", false, false, false, {keys::F1}, true},
    {"Shift+F2", "F2", "F2", true, false, false, {0x55FF}, true},
    {"Alt+F10", "F10", "F10", false, false, true, {0x71FF}, true},
    {"F12", "F12", "F12", false, false, false, {0x86FF}, true},
    {"Ctrl+F11", "F11", "F11", false, true, false, {0x89FF}, true},
    {"a", "KeyA", "a", false, false, false, {'a'}, true},
    {"Shift+a", "KeyA", "A", true, false, false, {'A'}, true},
    {"space", "Space", " ", false, false, false, {' '}, true},
    {"z on a German layout", "KeyY", "z", false, false, false, {'z'}, true},
    {"Ctrl+c", "KeyC", "c", false, true, false, {3}, true},
    {"Ctrl+Shift+C", "KeyC", "C", true, true, false, {3}, true},
    {"Ctrl+[", "BracketLeft", "[", false, true, false, {27}, true},
    {"Ctrl+space", "Space", " ", false, true, false, {32}, true},
    {"Ctrl+letter on a Cyrillic layout by position", "KeyS", "\xd1\x8b", false, true, false, {19}, true},
    {"Alt+x by position", "KeyX", "x", false, false, true, {0x2DFF}, true},
    {"Alt+1", "Digit1", "1", false, false, true, {0x78FF}, true},
    {"Alt+0", "Digit0", "0", false, false, true, {0x81FF}, true},
    {"Alt+=", "Equal", "=", false, false, true, {0x83FF}, true},
    {"a with diaeresis types its byte", "Quote", "\xc3\xa4", false, false, false, {0x84}, true},
    {"the euro sign is not on the page", "KeyE", "\xe2\x82\xac", false, true, true, {}, true},
    {"AltGr+q types @ (Ctrl and Alt on some systems)", "KeyQ", "@", false, true, true, {'@'}, true},
    {"Shift alone", "ShiftLeft", "Shift", true, false, false, {}, false},
    {"a dead key", "BracketLeft", "Dead", false, false, false, {}, false},
};

TEST(DomKeys, EachKeyGivesTheDesktopCode) {
    for (const DomCase& c : kCases) {
        // A new queue for each row keeps codes left over from a failed row out of the next one.
        KeyQueue queue;
        DomKeyDown e;
        e.code = c.code;
        e.key = c.key;
        e.shift = c.shift;
        e.ctrl = c.ctrl;
        e.alt = c.alt;
        const bool taken = pushDomKeyDown(e, queue);
        // The queue is read until empty and compared as a whole, so a surplus code fails the row
        // just as a missing one does.
        std::vector<int32_t> got;
        while (!queue.empty()) got.push_back(queue.take());
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(taken, c.taken) << c.name;
    }
}

// Without Meta the same event would type r. With it the function must return false and also queue
// nothing, or the program would act on a key that the browser handles too.
TEST(DomKeys, MetaIsLeftToTheBrowser) {
    KeyQueue queue;
    DomKeyDown e;
    e.code = "KeyR";
    e.key = "r";
    e.meta = true;
    EXPECT_FALSE(pushDomKeyDown(e, queue));
    EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace skorvin
