/*
 * Turns SDL events into the key codes and mouse states the program reads.
 * SdlEventTranslator::handle is the entry: key presses go through keyDownCode, typed text through
 * pushTextKeys and the wheel through pushWheelKeys, all into one key queue, while pointer events
 * update the stored position and buttons and are recorded in the mouse tracker. SDL can report one
 * keystroke twice, as a press and as text. So keyDownCode returns 0 where the text should supply
 * the character, and handle drops the text where the press already gave a code.
 */
#include "platform/sdl_keys.h"

#include <algorithm>

#include "canvas/cp437.h"
#include "platform/platform.h"

namespace skorvin {
namespace {

// For example, extended(0x48) is 0x48FF, the value of keys::Up.
constexpr int32_t extended(int scanCode) { return scanCode * 256 + 255; }

// A cursor-block key: its PC scan codes alone, with Ctrl and with Alt.
struct CursorKey {
    // A 0 marks a combination that has no key code.
    int plain, ctrl, alt;
};
constexpr CursorKey kHome{0x47, 0x77, 0x97}, kUp{0x48, 0x8D, 0x98}, kPageUp{0x49, 0x84, 0x99},
    kLeft{0x4B, 0x73, 0x9B}, kCentre{0x4C, 0x8F, 0}, kRight{0x4D, 0x74, 0x9D},
    kEnd{0x4F, 0x75, 0x9F}, kDown{0x50, 0x91, 0xA0}, kPageDown{0x51, 0x76, 0xA1},
    kInsert{0x52, 0x92, 0xA2}, kDelete{0x53, 0x93, 0xA3};

const CursorKey* cursorKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_HOME: return &kHome;
        case SDL_SCANCODE_UP: return &kUp;
        case SDL_SCANCODE_PAGEUP: return &kPageUp;
        case SDL_SCANCODE_LEFT: return &kLeft;
        case SDL_SCANCODE_RIGHT: return &kRight;
        case SDL_SCANCODE_END: return &kEnd;
        case SDL_SCANCODE_DOWN: return &kDown;
        case SDL_SCANCODE_PAGEDOWN: return &kPageDown;
        case SDL_SCANCODE_INSERT: return &kInsert;
        case SDL_SCANCODE_DELETE: return &kDelete;
        default: return nullptr;
    }
}

// The keypad digits and point as the cursor keys printed on them.
const CursorKey* keypadCursorKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_KP_7: return &kHome;
        case SDL_SCANCODE_KP_8: return &kUp;
        case SDL_SCANCODE_KP_9: return &kPageUp;
        case SDL_SCANCODE_KP_4: return &kLeft;
        case SDL_SCANCODE_KP_5: return &kCentre;
        case SDL_SCANCODE_KP_6: return &kRight;
        case SDL_SCANCODE_KP_1: return &kEnd;
        case SDL_SCANCODE_KP_2: return &kDown;
        case SDL_SCANCODE_KP_3: return &kPageDown;
        case SDL_SCANCODE_KP_0: return &kInsert;
        case SDL_SCANCODE_KP_PERIOD: return &kDelete;
        default: return nullptr;
    }
}

// The PC (set 1) scan code of a key of the main block, by its position; 0 for
// keys outside it. Alt with such a key gives scan code * 256 on a PC.
int mainBlockScanCode(SDL_Scancode sc) {
    // Scan codes follow the rows of the keyboard, not the alphabet, hence a table: Q is 0x10 and W
    // is 0x11. The index works because SDL numbers A to Z consecutively.
    static constexpr int kLetters[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
    };
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
    switch (sc) {
        case SDL_SCANCODE_LEFTBRACKET: return 0x1A;
        case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
        case SDL_SCANCODE_SEMICOLON: return 0x27;
        case SDL_SCANCODE_APOSTROPHE: return 0x28;
        case SDL_SCANCODE_GRAVE: return 0x29;
        case SDL_SCANCODE_BACKSLASH: return 0x2B;
        case SDL_SCANCODE_COMMA: return 0x33;
        case SDL_SCANCODE_PERIOD: return 0x34;
        case SDL_SCANCODE_SLASH: return 0x35;
        default: return 0;
    }
}

// Alt with a digit row key: 1..9, 0 are 78..81 hex, minus 82, equals 83.
int altDigitRowScanCode(SDL_Scancode sc) {
    // SDL places 0 after 9, so the digit 0 is the tenth key and gives 0x78 + 9 = 0x81.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return 0x78 + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_MINUS) return 0x82;
    if (sc == SDL_SCANCODE_EQUALS) return 0x83;
    return 0;
}

// Keys of the main block that type a character of their own.
bool typesText(SDL_Scancode sc) {
    // SDL numbers the letters and then 1 to 9 and 0 without a gap, so one range covers them; the
    // second range runs over the punctuation keys. Enter, Tab and the keypad are left out, so
    // handle never drops text on their account.
    return (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_0) || sc == SDL_SCANCODE_SPACE ||
           (sc >= SDL_SCANCODE_MINUS && sc <= SDL_SCANCODE_SLASH) ||
           sc == SDL_SCANCODE_NONUSBACKSLASH;
}

int32_t functionKeyCode(SDL_Scancode sc, bool shift, bool ctrl, bool alt) {
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
        const int n = sc - SDL_SCANCODE_F1;  // F1..F10: 3B, Shift 54, Ctrl 5E, Alt 68
        // When several modifiers are held, Alt wins over Ctrl and Ctrl over Shift. Ctrl+Shift+F3
        // gives 0x5E + 2 = 0x60, thus 0x60FF.
        return extended((alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B) + n);
    }
    if (sc == SDL_SCANCODE_F11 || sc == SDL_SCANCODE_F12) {
        const int n = sc - SDL_SCANCODE_F11;  // F11, F12: 85, Shift 87, Ctrl 89, Alt 8B
        return extended((alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85) + n);
    }
    return 0;
}

int32_t cursorCode(const CursorKey& key, bool ctrl, bool alt) {
    const int scan = alt ? key.alt : ctrl ? key.ctrl : key.plain;
    // Without the test a missing scan code would become extended(0), which is 255, a valid
    // character code.
    return scan ? extended(scan) : 0;
}

// Ctrl with a letter (by the layout's letter, else by position), [ \ ] or
// the space bar.
int32_t controlCharacter(SDL_Scancode sc, SDL_Keycode sym) {
    // Gives the classic control codes: Ctrl+C is 3 and Ctrl+Z is 26, the value keyDownCode
    // compares with keys::CtrlZ.
    if (sym >= SDLK_a && sym <= SDLK_z) return sym - SDLK_a + 1;
    if (sym == SDLK_LEFTBRACKET) return 27;
    if (sym == SDLK_BACKSLASH) return 28;
    if (sym == SDLK_RIGHTBRACKET) return 29;
    if (sym == SDLK_SPACE) return 32;
    // A layout without Latin letters: the key's position names the letter.
    if (sym >= 0x80 && sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return sc - SDL_SCANCODE_A + 1;
    return 0;
}

}  // namespace

// Returns the key code for a press, or 0 when the press itself gives none; a plain letter ends at
// 0 and arrives as text instead. The order of the tests matters: the named, function and cursor
// keys handle Alt and Ctrl themselves, so they must come before the general Alt and Ctrl rules at
// the end.
int32_t keyDownCode(SDL_Scancode sc, SDL_Keycode sym, uint16_t mod) {
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_LALT) != 0;
    // Right Alt is kept apart because many layouts use it as AltGr to type characters, and Windows
    // reports AltGr together with Ctrl. The Ctrl rules below exclude it, so such a character is
    // not turned into a control code.
    const bool altGr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
    const bool numLock = (mod & KMOD_NUM) != 0;

    switch (sc) {
        case SDL_SCANCODE_RETURN:
            return alt ? extended(0x1C) : ctrl ? keys::CtrlEnter : keys::Enter;
        case SDL_SCANCODE_KP_ENTER:
            return alt ? extended(0xA6) : ctrl ? keys::CtrlEnter : keys::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return alt ? extended(0x0E) : keys::Backspace;
        case SDL_SCANCODE_TAB:
            return alt ? extended(0xA5) : ctrl ? extended(0x94) : shift ? extended(0x0F) : keys::Tab;
        case SDL_SCANCODE_ESCAPE:
            return alt ? extended(0x01) : keys::Escape;
        default:
            break;
    }
    if (const int32_t f = functionKeyCode(sc, shift, ctrl, alt)) return f;
    if (const CursorKey* key = cursorKey(sc)) return cursorCode(*key, ctrl, alt);
    // The keypad acts as cursor keys when NumLock and Shift are both on or both off. With just one
    // of them on, 0 is returned and the digit is left to the text event.
    if (const CursorKey* key = keypadCursorKey(sc)) {
        // With NumLock on the digit arrives as text; Shift turns it back
        // into the cursor key, as on a PC. Alt with keypad digits is the
        // PC's way of typing a character code, which is not offered here.
        if (numLock != shift || alt) return 0;
        return cursorCode(*key, ctrl, false);
    }
    if (alt) {
        // The key's position decides here, not the layout's letter. The X position has scan code
        // 0x2D, so Alt gives 0x2DFF. Ctrl held along with Alt makes no difference.
        if (const int scan = mainBlockScanCode(sc)) return extended(scan);
        if (const int scan = altDigitRowScanCode(sc)) return extended(scan);
        return 0;
    }
    // Ctrl+Shift+Z is redo, as Ctrl+Y is.
    if (ctrl && !altGr && shift && controlCharacter(sc, sym) == keys::CtrlZ) return keys::CtrlY;
    if (ctrl && !altGr) return controlCharacter(sc, sym);
    return 0;
}

// Decodes UTF-8 and queues one code page 437 byte per character. For example, C3 A9 has a two-byte
// lead; 3 shifted left by 6, joined with 0x29, is U+00E9, which is byte 130 in code page 437.
// Malformed bytes are skipped without ending the loop.
void pushTextKeys(std::string_view utf8, KeyQueue& queue) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte tell the length of the sequence. A continuation byte,
        // 0x80 to 0xBF, matches no case and gets 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) {
            ++i;  // a stray or cut-off byte
            continue;
        }
        // The mask strips the length marker from the lead byte: 0x1F remains for two bytes, 0x0F
        // for three and 0x07 for four.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Moves on by one byte rather than by length, so a character starting inside the
            // broken sequence is kept: C3 41 loses C3 but still yields the A.
            ++i;
            continue;
        }
        i += length;
        const int byte = unicodeToCp437(cp);
        // A 0 must not be queued, since take() returns 0 to say that the queue is empty.
        if (byte >= 1 && byte <= 255) queue.push(byte);
    }
}

// SDL's mask has middle as bit 1 and right as bit 2, the reverse of MouseState, so the bits cannot
// be copied across: SDL's 4 for right becomes 2.
int32_t mouseButtonsFromSdl(uint32_t sdlMask) {
    int32_t buttons = 0;
    if (sdlMask & SDL_BUTTON_LMASK) buttons |= 1;
    if (sdlMask & SDL_BUTTON_RMASK) buttons |= 2;
    if (sdlMask & SDL_BUTTON_MMASK) buttons |= 4;
    return buttons;
}

// Queues one code per notch, vertical notches first. Positive dy means up and positive dx means
// right, so with Shift a dy of 1 gives WheelLeft, whereas a dx of 1 gives WheelRight. A zero axis
// queues nothing.
void pushWheelKeys(int32_t dx, int32_t dy, bool shift, KeyQueue& queue) {
    auto push = [&queue](int64_t notches, int32_t positive, int32_t negative) {
        const int32_t code = notches > 0 ? positive : negative;
        // The 64-bit type lets INT32_MIN be negated, and the cap bounds the loop when an event
        // reports a huge count.
        const int64_t count = std::min<int64_t>(notches < 0 ? -notches : notches, kMaxWheelNotches);
        for (int64_t i = 0; i < count; ++i) queue.push(code);
    };
    if (shift) push(dy, keys::WheelLeft, keys::WheelRight);
    else push(dy, keys::WheelUp, keys::WheelDown);
    push(dx, keys::WheelRight, keys::WheelLeft);
}

void SdlEventTranslator::reset(int32_t width, int32_t height, bool pointerInside, int32_t x,
                               int32_t y, int32_t buttons) {
    width_ = width;
    height_ = height;
    inside_ = pointerInside;
    x_ = x;
    y_ = y;
    buttons_ = buttons;
    const bool over = inside_ && x_ >= 0 && y_ >= 0 && x_ < width_ && y_ < height_;
    // A pointer outside the window must be given as the default state, -1 in all fields. The
    // tracker's unseen changes belong to the previous window and are discarded.
    mouse_.reset(over ? MouseState{x_, y_, buttons_} : MouseState{});
}

// The position is tested as well as inside_, because a drag can carry the pointer past the edge:
// x_ = -5 is recorded as -1 in all fields. buttons_ keeps its value meanwhile, so a held button
// shows again when the pointer returns.
void SdlEventTranslator::recordMouse(bool buttonChange) {
    const bool over = inside_ && x_ >= 0 && y_ >= 0 && x_ < width_ && y_ < height_;
    mouse_.record(over ? MouseState{x_, y_, buttons_} : MouseState{}, buttonChange);
}

void SdlEventTranslator::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYUP:
            // Remembered from key events because SDL's wheel event carries no modifier state; the
            // wheel case needs it to choose the direction.
            shift_ = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = event.key.keysym;
            shift_ = (k.mod & KMOD_SHIFT) != 0;
            const int32_t code = keyDownCode(k.scancode, k.sym, k.mod);
            // Set anew at each press, so a flag whose text never came cannot swallow the text of a
            // later key. Alt+X queues its own code and any x sent as text is dropped; Enter types
            // no text and leaves the flag off.
            dropNextText_ = code != 0 && typesText(k.scancode);
            if (code != 0) keys_.push(code);
            break;
        }
        case SDL_TEXTINPUT:
            if (dropNextText_)
                dropNextText_ = false;
            else
                pushTextKeys(event.text.text, keys_);
            break;
        case SDL_QUIT:
            // A quit after the close event is the same click; a quit alone
            // is still the window asked to close.
            if (closeSeen_)
                closeSeen_ = false;
            else
                keys_.push(keys::CloseButton);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    keys_.push(keys::CloseButton);
                    // SDL sends a quit after its last window is closed; this flag keeps that one
                    // click from queuing CloseButton twice.
                    closeSeen_ = true;
                    break;
                case SDL_WINDOWEVENT_ENTER:
                    inside_ = true;
                    recordMouse(false);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    inside_ = false;
                    recordMouse(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            x_ = event.motion.x;
            y_ = event.motion.y;
            // Motion reports the whole button mask, so buttons_ is replaced here, while a button
            // event changes a single bit.
            buttons_ = mouseButtonsFromSdl(event.motion.state);
            inside_ = true;  // motion is reported only over the window or while a button holds it
            recordMouse(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            x_ = event.button.x;
            y_ = event.button.y;
            const int32_t bit = event.button.button == SDL_BUTTON_LEFT     ? 1
                                : event.button.button == SDL_BUTTON_RIGHT  ? 2
                                : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                           : 0;
            // Other buttons, such as side buttons, record no state; the position stored above
            // shows up with the next recorded event.
            if (bit == 0) break;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                buttons_ |= bit;
            else
                buttons_ &= ~bit;
            inside_ = true;
            recordMouse(true);
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its motion negated.
            const bool flipped = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
            // INT32_MIN has no positive counterpart in 32 bits, so it is raised to -INT32_MAX
            // before the sign is turned.
            const int32_t dx = flipped ? -std::max(event.wheel.x, -INT32_MAX) : event.wheel.x;
            const int32_t dy = flipped ? -std::max(event.wheel.y, -INT32_MAX) : event.wheel.y;
            pushWheelKeys(dx, dy, shift_, keys_);
            break;
        }
        default:
            break;
    }
}

}  // namespace skorvin
