#pragma once
// Start-up, the command loop of schematic drawing mode and quit.
#include <ostream>
#include <string>
#include <vector>

#include "model/editor.h"
#include "platform/platform.h"
#include "render/fonts.h"

namespace skorvin {

// Exit status when the program ends although a file could not be saved (a
// second Q after a failed save, or a termination request whose save failed).
inline constexpr int kExitSaveFailed = 1;
// Exit status when no window can be shown (no display, a refused
// connection); nothing is read or written then.
inline constexpr int kExitNoWindow = 1;
// Exit status for a command line the program cannot use.
inline constexpr int kExitBadArgument = 2;
// The start of the message on standard error when no window can be shown;
// the reason follows.
inline constexpr const char* kNoWindowMessage = "cannot open a window: ";

struct AppOptions {
    // The first command-line argument, "" when there is none: the schematic
    // to open.
    std::string schematicArgument;
    // Where the four drawing fonts are looked for, in order ("" is the
    // working directory).
    std::vector<std::string> fontDirs;
    // Drawing fonts already loaded (tests and the editor fuzzer run the
    // program many times): when given and complete, start-up uses their
    // images (shared, never changed) instead of loading the files from
    // fontDirs.
    const FontTable* fonts = nullptr;
    // Where the program tells, as it ends, which files it could not write
    // and which unread files it kept a copy of (standard error); none when
    // null.
    std::ostream* err = nullptr;
};

// The schematic name start-up takes from the argument: an argument that is
// shorter than 5 characters or does not end in ".sks" (any letter case) gets
// ".sks" appended; an empty argument gives `previousSchematic`.
std::string schematicNameFromArgument(const std::string& argument, const std::string& previousSchematic);

// Why the schematic argument cannot be used, for standard error; "" when it
// can. A name the configuration file could not keep (storableFileName) is
// refused before anything is opened, rather than lost track of at the next
// start.
std::string argumentProblem(const std::string& argument);

// Runs the editor on `platform` with `editor` as its state, from start-up to
// quit, in the working directory. Returns the exit status: 0 after Q (or
// after a font that could not be loaded), kExitSaveFailed when it ended
// without saving everything, kExitBadArgument (nothing opened or written)
// when argumentProblem refuses the argument. A termination request from the desktop saves
// as Q does and ends. Throws std::runtime_error when the window cannot be
// opened.
int runApp(Editor& editor, Platform& platform, const AppOptions& options);

// The text of `skorvin --help` and `skorvin --version`.
std::string helpText();
std::string versionText();

}  // namespace skorvin
