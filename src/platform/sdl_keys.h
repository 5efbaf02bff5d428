#pragma once
// Turns SDL keyboard, window and mouse events into the program's key codes
// and mouse states. Only the SDL backend and its tests include this header;
// nothing above the platform layer sees an SDL type.
#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "platform/key_queue.h"
#include "platform/mouse_tracker.h"

namespace skorvin {

// The key code a key press gives by itself, or 0 when it gives none: keys
// that type a character deliver it through the text event instead, and
// modifier and unknown keys give nothing. Keys without a character follow the
// PC BIOS: scan code * 256 + 255, with the Shift, Ctrl and Alt variants of the
// function and cursor keys; Ctrl+letter is the control character 1-26
// (Ctrl+Shift+Z gives 25, Ctrl+Y's: both are redo);
// Ctrl+Enter is 10. Only the left Alt counts as Alt, since the right one is
// AltGr on many layouts. Keypad digits give their cursor keys when NumLock is
// off (or Shift inverts it). Modifiers are tested as bits, never by equality.
int32_t keyDownCode(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod);

// Pushes the code page 437 byte of every character of the UTF-8 text; bytes
// that are not valid UTF-8 and characters the page lacks are dropped.
void pushTextKeys(std::string_view utf8, KeyQueue& queue);

// The 8-bit mouse button mask of SDL (left 1, middle 2, right 4) as the
// program's (left 1, right 2, middle 4).
int32_t mouseButtonsFromSdl(uint32_t sdlMask);

// The wheel codes of one wheel event: each notch of vertical motion `dy`
// (positive away from the user) one WheelUp or WheelDown, or WheelLeft or
// WheelRight with Shift held; each notch of horizontal motion `dx` (positive
// to the right) one WheelRight or WheelLeft. At most kMaxWheelNotches of each
// are pushed, so a flung wheel cannot flood the key queue.
inline constexpr int32_t kMaxWheelNotches = 4;
void pushWheelKeys(int32_t dx, int32_t dy, bool shift, KeyQueue& queue);

// Feeds one SDL event after another into the key queue and the mouse tracker.
class SdlEventTranslator {
public:
    SdlEventTranslator(KeyQueue& keys, MouseTracker& mouse) : keys_(keys), mouse_(mouse) {}

    // Sets the window size (for the "pointer outside" test) and whether the
    // pointer is over the window, with its position and buttons.
    void reset(int32_t width, int32_t height, bool pointerInside, int32_t x, int32_t y,
               int32_t buttons);
    void handle(const SDL_Event& event);

private:
    void recordMouse(bool buttonChange);

    KeyQueue& keys_;
    MouseTracker& mouse_;
    int32_t width_ = 0, height_ = 0;
    bool inside_ = false;
    int32_t x_ = 0, y_ = 0, buttons_ = 0;
    // A character key pressed with Ctrl or Alt gives its own code and may
    // also type its character (Alt+letter does on X11); that character is
    // not a second key.
    bool dropNextText_ = false;
    // The close button arrives as a window close event followed by a quit
    // event: the pair is one key.
    bool closeSeen_ = false;
    // Shift as the last key event left it; the wheel event does not carry
    // the modifiers.
    bool shift_ = false;
};

}  // namespace skorvin
