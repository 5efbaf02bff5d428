#pragma once
// The two prompts. The caller shows its question with showStatus; the answer
// is typed after it with the line editor:
//
//   character 32-255  inserted at the insertion point
//   Backspace         removes the character before the insertion point
//   Delete            removes the character at the insertion point
//   Left, Right       one character back or forward
//   Home, End         to the start or the end of the line
//   Up, Down          one screen row back or forward within the line
//   Tab               blanks up to the next multiple of 8 characters
//   Escape            clears the whole line
//   Enter, Ctrl+Enter ends the input
//
// The editor reads keys only; the mouse has no effect at a prompt. While a
// line is edited its insertion point shows as an inverted cell (ink and
// paper swapped); when the prompt ends, or is cut short, the cell is as it
// would be without it.
#include <cstddef>
#include <optional>
#include <string>

#include "files/items.h"
#include "shell/shell.h"

namespace skorvin {

// The longest line the editor takes: the most bytes a string item keeps
// when it is written to a file. Further characters are ignored.
inline constexpr std::size_t kMaxPromptLine = kMaxWrittenString;

// Reads one line with the line editor, echoing it from the text position
// onward (the line may wrap over several rows), then prints a line end.
// Returns the line exactly as typed. Throws TerminationRequest.
std::string editLine(Shell& shell);

// The item prompt: prints "? ", reads a line, prints a line end and returns a
// reader over the typed line (the end of the line ends the data), from which
// the caller takes its string and integer items. Throws TerminationRequest.
ItemReader itemPrompt(Shell& shell);

// The line prompt: reads a line, prints a line end and returns the whole
// line as typed. Throws TerminationRequest.
std::string linePrompt(Shell& shell);

// The line prompt over an answer already typed: `start` is echoed and the
// insertion point stands after it, to be edited like any typed line. Enter
// returns the line; Escape gives the prompt up (no answer) rather than
// clearing the line. Throws TerminationRequest.
std::optional<std::string> linePromptEditing(Shell& shell, const std::string& start);

}  // namespace skorvin
