#pragma once
// The autosave of a running editor and the recovery of one at start-up:
// files/autosave.h keeps the copies; this decides when.
#include <cstdint>
#include <string>

#include "shell/shell.h"

namespace skorvin {

// Asked at start-up when an autosave is newer than its file; the second row
// names the autosaves (recoveryListMessage).
inline constexpr const char* kRecoverQuestion = "Recover unsaved work? (y/n)";
// "Unsaved work newer than its file: A.autosave, B.autosave"
std::string recoveryListMessage(const std::string& names);
// Shown after the recovery: "Recovered unsaved work from A.autosave, B.autosave. "
std::string recoveredMessage(const std::string& names);

class Autosave {
public:
    // How long after the first key or click since the last autosave the next
    // one is written: well within 30 seconds of the change.
    static constexpr int64_t kDelayMs = 20000;

    // Whether the library may be written (false when its file could not be
    // read at start-up: its autosave would be of an empty library).
    void setLibraryWritable(bool writable) { libraryWritable_ = writable; }

    // Called at every idle wait: once kDelayMs have passed since the first
    // input after the last autosave, brings the autosaves up to date.
    void tick(Shell& shell);
    // Brings the autosaves of the schematic and the library up to date now:
    // written where memory differs from the file, removed where it does not.
    // Names from the configuration outside the working folder that were not
    // confirmed get none.
    void update(const Editor& editor) const;
    // At start-up: when an autosave of the schematic or the library is newer
    // than its file, asks kRecoverQuestion; y reads them into the editor in
    // place of what the files held. Returns the names recovered from (""
    // for none). Throws TerminationRequest.
    std::string offerRecovery(Shell& shell) const;
    // The end of the run: the autosaves are brought up to date, so a clean
    // end (everything saved) removes them and an end without saving keeps
    // the unsaved work; after keep() nothing is touched.
    void end(const Editor& editor) const;
    // Leaves the autosaves as they are at the end (the recovery was not
    // answered).
    void keep() { kept_ = true; }

private:
    bool libraryWritable_ = true;
    bool kept_ = false;
    uint64_t inputsSeen_ = 0;
    int64_t pendingSince_ = -1;
};

}  // namespace skorvin
