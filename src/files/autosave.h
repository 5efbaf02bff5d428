#pragma once
// The autosave: while the schematic or library in memory differs from its
// file, a copy of it is kept beside the file as NAME.autosave, written
// whole or not at all (a temporary file renamed over it) and never over the
// file itself. A clean end removes it; a start that finds one newer than its
// file offers to recover it.
#include <string>

namespace skorvin {

// path + ".autosave".
std::string autosaveName(const std::string& path);

// What updateAutosave did.
enum class AutosaveUpdate {
    Removed,  // the file holds `bytes`: nothing is unsaved, no autosave is left
    Written,  // the autosave now holds `bytes`
    Failed,   // it could not be written (an earlier one is left as it was)
};
// Brings the autosave of `path` up to date with `bytes`, what the program
// would write there now: removed when the file on disk already holds them,
// written otherwise. The file itself is never touched.
AutosaveUpdate updateAutosave(const std::string& path, const std::string& bytes);

// True when an autosave of `path` is there and newer than the file (or the
// file is missing): work that was not saved.
bool autosaveIsNewer(const std::string& path);

}  // namespace skorvin
