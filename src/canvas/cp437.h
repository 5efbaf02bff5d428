#pragma once
// Texts are byte strings shown through code page 437 everywhere: the drawing
// fonts, the status line and typed input.
#include <cstdint>

namespace skorvin {

// The Unicode code point that a code page 437 byte stands for.
char32_t cp437ToUnicode(uint8_t byte);
// The code page 437 byte for a typed character, or -1 when the page has
// none. ASCII stays as it is (the text command turns a backtick into 234,
// the capital omega).
int unicodeToCp437(char32_t codePoint);

}  // namespace skorvin
