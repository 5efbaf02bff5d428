#pragma once
// The seam to the outside world: shows the window raster through its palette,
// sets the title, and hands over key codes and the mouse state. Nothing above
// this layer sees a toolkit type. Key codes: characters 1-255 (code page 437
// bytes), other keys as PC scan code * 256 + 255.
#include <chrono>
#include <cstdint>
#include <string>

#include "canvas/canvas.h"

namespace skorvin {

// Key codes of the keys without a character.
namespace keys {
inline constexpr int32_t Backspace = 8;
inline constexpr int32_t Tab = 9;
inline constexpr int32_t CtrlEnter = 10;
// Ctrl+Y and Ctrl+Z, redo and undo; Ctrl+Shift+Z gives Ctrl+Y's code.
inline constexpr int32_t CtrlY = 25;
inline constexpr int32_t CtrlZ = 26;
inline constexpr int32_t Enter = 13;
inline constexpr int32_t Escape = 27;
inline constexpr int32_t Home = 0x47FF;
inline constexpr int32_t Up = 0x48FF;
inline constexpr int32_t PageUp = 0x49FF;
inline constexpr int32_t Left = 0x4BFF;
inline constexpr int32_t Right = 0x4DFF;
inline constexpr int32_t End = 0x4FFF;
inline constexpr int32_t Down = 0x50FF;
inline constexpr int32_t PageDown = 0x51FF;
inline constexpr int32_t Insert = 0x52FF;
inline constexpr int32_t Delete = 0x53FF;
inline constexpr int32_t CtrlLeft = 0x73FF;
inline constexpr int32_t CtrlRight = 0x74FF;
inline constexpr int32_t CtrlUp = 0x8DFF;
inline constexpr int32_t CtrlDown = 0x91FF;
inline constexpr int32_t F1 = 0x3BFF;  // F1..F10 are 3B..44, F11 85, F12 86
inline constexpr int32_t CloseButton = 0x6BFF;
// Reported by position input for a drag step; never produced by a platform.
inline constexpr int32_t DragStep = 999999;
// Reported by position input for a left click that does not move the cursor
// (in the overview); never produced by a platform.
inline constexpr int32_t Click = 999998;
// One notch of the mouse wheel: rolled away from the user (up), towards the
// user (down), and sideways (a tilted wheel, or the wheel with Shift held:
// up is left, down is right). Scan codes no PC key has, so a loop that
// knows nothing of them ignores them like any other extended key.
inline constexpr int32_t WheelUp = 0xF0FF;
inline constexpr int32_t WheelDown = 0xF1FF;
inline constexpr int32_t WheelLeft = 0xF2FF;
inline constexpr int32_t WheelRight = 0xF3FF;
}  // namespace keys

// Pointer position in window pixels and buttons (bit 0 left, bit 1 right,
// bit 2 middle); all three are -1 while the pointer is outside the window.
struct MouseState {
    int32_t x = -1;
    int32_t y = -1;
    int32_t buttons = -1;
    bool operator==(const MouseState&) const = default;
};

// A window size in pixels.
struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const WindowSize&) const = default;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Opens the window, or replaces it, at the given size, showing `screen`
    // (whose raster has that size). Returns false when it cannot be opened.
    virtual bool openWindow(Screen& screen, int32_t width, int32_t height) = 0;
    // Shows the window raster through the screen's palette.
    virtual void present(const Screen& screen) = 0;
    virtual void setTitle(const std::string& title) = 0;

    // Takes the next key from the key queue (15 keys; a full queue drops its
    // oldest key) without waiting; 0 when the queue is empty.
    virtual int32_t takeKey() = 0;
    // True when a key is waiting; the key stays in the queue.
    virtual bool keyWaiting() = 0;
    // The mouse state for one poll. A press and a release that both arrive
    // between two polls are reported by two successive calls, so no quick
    // click is lost.
    virtual MouseState mouse() = 0;
    // Waits until an input event arrives or `milliseconds` pass, whichever is
    // first, and returns early once terminationRequested() is true; the
    // polling loops call it instead of sleeping. Nothing changes between
    // events, so a loop may wait 20 ms or more per poll without acting any
    // differently; waits of 1 ms wake an idle program a thousand times a
    // second.
    virtual void waitForEvent(int milliseconds) = 0;

    // True once the desktop asked the program to end (SIGTERM, SIGHUP,
    // SIGINT, or the window system went away).
    virtual bool terminationRequested() { return false; }

    // The largest window openWindow accepts: the size of the desktop the
    // window opens on. Sizes below 1 are never accepted. A caller clamps a
    // configured size to 1..largestWindow() before opening.
    virtual WindowSize largestWindow() const { return {8192, 8192}; }

    // True once the connection to the window system has been lost: the
    // program then saves and ends without tearing the window down.
    virtual bool windowSystemLost() const { return false; }

    // Milliseconds since some fixed moment, never going back: how the
    // program tells that time has passed (the autosave's delay). The
    // scripted platform counts the time its waits were asked to take.
    virtual int64_t elapsedMilliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace skorvin
