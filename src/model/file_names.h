#pragma once
// Which file names the program can keep. The configuration file stores the
// schematic and library names as string items without any escape, so a name
// with a double quote (written as byte 5), a line end or byte 26 (written as
// blanks), or one longer than a stored string would come back as another
// name, and the next start would open another file. Such names are refused
// where they are typed (N, C, O) or given on the command line.
#include <cstddef>
//
// The name rule of the file commands N, C and O: a typed name without any
// dot gets ".sks"; a name with a dot anywhere is kept as typed. (Start-up
// has its own rule for the command-line argument.)
#include <string>

namespace skorvin {

// The longest file name that comes back whole from the configuration file
// (the files layer cuts longer strings to this many bytes).
inline constexpr std::size_t kMaxStoredFileName = 4095;

// For the status line where a typed name is refused (every other byte can
// be typed, and the prompt takes no longer line).
inline constexpr const char* kUnstorableFileNameMessage = "A file name cannot contain a double quote! ";

// True when `name` comes back unchanged from the configuration file and
// names one file: no double quote, CR, LF, byte 26 or NUL (the system
// would take the name as ending there), and at most kMaxStoredFileName
// bytes.
// The empty name passes; what it means is the caller's rule.
bool storableFileName(const std::string& name);

// True when `name` leads out of the working folder: an absolute name, or a
// relative one whose ".." parts climb above it ("a/../b" stays inside,
// "../x" and "a/../../x" leave). The name alone decides; links are not
// followed.
bool leavesWorkingFolder(const std::string& name);

// "" stays "" (the user gave up); plan -> plan.sks; plan.txt, my.plans/x and
// .hidden are kept as typed.
std::string completeSchematicName(const std::string& typed);

}  // namespace skorvin
