#pragma once
// Texts are byte strings shown through code page 437 everywhere: the drawing
// fonts, the status line and typed input.
#include <cstdint>
#include <string>

namespace skorvin {

// The Unicode code point that a code page 437 byte stands for.
char32_t cp437ToUnicode(uint8_t byte);
// The code page 437 byte for a typed character, or -1 when the page has
// none. ASCII stays as it is (the text command turns a backtick into 234,
// the capital omega).
int unicodeToCp437(char32_t codePoint);
// A code page 437 byte string in UTF-8, for a window title; bytes that
// stand for no character are left out.
std::string cp437ToUtf8(const std::string& bytes);

}  // namespace skorvin
