#pragma once
// The drawing check in the window: each finding of the connectivity check
// in turn, the cursor on it, its element highlighted and its reason on the
// status line.
#include <string>

#include "connectivity/pin_table.h"
#include "shell/shell.h"

namespace skorvin {

inline constexpr const char* kNoProblemsMessage = "No problems found. ";
// Shown after a finding's number and reason.
inline constexpr const char* kCheckStepHint = " Enter: next, Escape: end. ";

// Reads the pins file beside `libraryFile` (pinTableFileFor) into `pins`:
// true when it was read or does not exist (an empty table), false with
// `problem` ("the pins file NAME could not be read", with the line at
// fault when it could not be understood) otherwise.
bool readPinsBeside(const std::string& libraryFile, PinTable& pins, std::string& problem);

// !: checks the Schematic. With nothing to report, "No problems found. ";
// otherwise the findings in order, "N/M: REASON. Enter: next, Escape: end. "
// with the cursor on the finding (the view scrolled to it when it lies
// outside the window) and its element highlighted; Enter goes to the next
// (past the last ends), Escape ends, other keys do nothing.
void checkSchematic(Shell& shell);

}  // namespace skorvin
