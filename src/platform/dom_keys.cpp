#include "platform/dom_keys.h"

#include "canvas/cp437.h"
#include "platform/platform.h"

namespace skorvin {
namespace {

constexpr int32_t extended(int scanCode) { return scanCode * 256 + 255; }

// A cursor-block key: its PC scan codes alone, with Ctrl and with Alt.
struct CursorKey {
    std::string_view name;
    int plain, ctrl, alt;
};
constexpr CursorKey kCursorKeys[] = {
    {"Home", 0x47, 0x77, 0x97},     {"ArrowUp", 0x48, 0x8D, 0x98},   {"PageUp", 0x49, 0x84, 0x99},
    {"ArrowLeft", 0x4B, 0x73, 0x9B}, {"Clear", 0x4C, 0x8F, 0},       {"ArrowRight", 0x4D, 0x74, 0x9D},
    {"End", 0x4F, 0x75, 0x9F},      {"ArrowDown", 0x50, 0x91, 0xA0}, {"PageDown", 0x51, 0x76, 0xA1},
    {"Insert", 0x52, 0x92, 0xA2},   {"Delete", 0x53, 0x93, 0xA3},
};

const CursorKey* cursorKey(std::string_view key) {
    for (const CursorKey& k : kCursorKeys)
        if (k.name == key) return &k;
    return nullptr;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "KeyA".."KeyZ" as 0..25, else -1.
int letterIndex(std::string_view code) {
    if (code.size() == 4 && startsWith(code, "Key") && code[3] >= 'A' && code[3] <= 'Z') return code[3] - 'A';
    return -1;
}

// The PC (set 1) scan code of a key of the main block, by its position; 0 for
// keys outside it.
int mainBlockScanCode(std::string_view code) {
    static constexpr int kLetters[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
    };
    if (const int i = letterIndex(code); i >= 0) return kLetters[i];
    struct Named {
        std::string_view code;
        int scan;
    };
    static constexpr Named kOthers[] = {{"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Semicolon", 0x27},
                                        {"Quote", 0x28},       {"Backquote", 0x29},    {"Backslash", 0x2B},
                                        {"Comma", 0x33},       {"Period", 0x34},       {"Slash", 0x35}};
    for (const Named& n : kOthers)
        if (n.code == code) return n.scan;
    return 0;
}

// Alt with a digit row key: 1..9, 0 are 78..81 hex, minus 82, equals 83.
int altDigitRowScanCode(std::string_view code) {
    if (code.size() == 6 && startsWith(code, "Digit") && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? 0x81 : 0x78 + (code[5] - '1');
    if (code == "Minus") return 0x82;
    if (code == "Equal") return 0x83;
    return 0;
}

int32_t functionKeyCode(std::string_view key, bool shift, bool ctrl, bool alt) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return 0;
        n = n * 10 + (key[i] - '0');
    }
    if (n >= 1 && n <= 10) return extended((alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B) + n - 1);
    if (n == 11 || n == 12) return extended((alt ? 0x8B : ctrl ? 0x89 : shift ? 0x87 : 0x85) + n - 11);
    return 0;
}

// The one code point of a `key` value in UTF-8, or 0 when it is a name
// ("Shift", "Dead") or not valid UTF-8.
char32_t singleCharacter(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || utf8.size() != length) return 0;
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    return cp;
}

// Ctrl with a letter (by the layout's letter, else by position), [ \ ] or
// the space bar.
int32_t controlCharacter(const DomKeyDown& e) {
    const char32_t c = singleCharacter(e.key);
    if (c >= 'a' && c <= 'z') return static_cast<int32_t>(c - 'a' + 1);
    if (c >= 'A' && c <= 'Z') return static_cast<int32_t>(c - 'A' + 1);
    if (c == '[') return 27;
    if (c == '\\') return 28;
    if (c == ']') return 29;
    if (c == ' ') return 32;
    // A layout without Latin letters: the key's position names the letter.
    if (c >= 0x80)
        if (const int i = letterIndex(e.code); i >= 0) return i + 1;
    return 0;
}

}  // namespace

int32_t domKeyDownCode(const DomKeyDown& e) {
    const bool shift = e.shift, ctrl = e.ctrl, alt = e.alt;
    const bool keypad = startsWith(e.code, "Numpad");
    if (e.key == "Enter") return alt ? extended(keypad ? 0xA6 : 0x1C) : ctrl ? keys::CtrlEnter : keys::Enter;
    if (e.key == "Backspace") return alt ? extended(0x0E) : keys::Backspace;
    if (e.key == "Tab") return alt ? extended(0xA5) : ctrl ? extended(0x94) : shift ? extended(0x0F) : keys::Tab;
    if (e.key == "Escape") return alt ? extended(0x01) : keys::Escape;
    if (const int32_t f = functionKeyCode(e.key, shift, ctrl, alt)) return f;
    if (const CursorKey* k = cursorKey(e.key)) {
        // Alt with keypad digits is the PC's way of typing a character code,
        // which is not offered here.
        if (keypad && alt) return 0;
        const int scan = alt ? k->alt : ctrl ? k->ctrl : k->plain;
        return scan ? extended(scan) : 0;
    }
    if (keypad) return 0;  // digits and operators type their characters
    if (alt && !ctrl) {
        if (const int scan = mainBlockScanCode(e.code)) return extended(scan);
        if (const int scan = altDigitRowScanCode(e.code)) return extended(scan);
        return 0;
    }
    if (ctrl && !alt) return controlCharacter(e);
    return 0;
}

bool pushDomKeyDown(const DomKeyDown& e, KeyQueue& queue) {
    if (e.meta) return false;
    if (const int32_t code = domKeyDownCode(e)) {
        queue.push(code);
        return true;
    }
    const char32_t c = singleCharacter(e.key);
    if (c == 0) return false;
    const int byte = unicodeToCp437(c);
    if (byte >= 1 && byte <= 255) queue.push(byte);
    return true;
}

}  // namespace skorvin
