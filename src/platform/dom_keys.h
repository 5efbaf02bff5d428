#pragma once
// Turns the browser's keyboard events into the program's key codes, as the
// SDL backend does for the desktop: the same codes for the same keys. Plain
// C++ with no browser type, so that the desktop tests hold it too.
#include <cstdint>
#include <string_view>

#include "platform/key_queue.h"

namespace skorvin {

// One keydown event: KeyboardEvent.code (the key's position, "KeyA",
// "Numpad7"), KeyboardEvent.key (what it gives on the layout, "a", "A",
// "Home", "Shift") and the modifiers.
struct DomKeyDown {
    std::string_view code;
    std::string_view key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// The key code a keydown gives by itself, or 0 when it gives none (then a
// key whose `key` is one character types it). Keys without a character
// follow the PC BIOS (scan code * 256 + 255) with their Shift, Ctrl and Alt
// variants; Ctrl+letter is the control character 1-26 (by the layout's
// letter, else by position); Ctrl+Enter is 10. The keypad gives its cursor
// keys when NumLock is off, which the browser reports in `key`.
int32_t domKeyDownCode(const DomKeyDown& event);

// Pushes what one keydown gives into the queue: its key code, or the code
// page 437 byte of the one character it types when it has no code (dropped
// when the page lacks it), as the desktop's text events do. Returns true when the event was taken as a key, so that the page
// keeps the browser from acting on it (scrolling, going back, moving the
// focus); keys with Meta are left to the browser.
bool pushDomKeyDown(const DomKeyDown& event, KeyQueue& queue);

}  // namespace skorvin
