#pragma once
// Q of schematic drawing mode, and the save with which every end of the
// program leaves: the library, the schematic and the configuration.
#include <ostream>
#include <string>
#include <vector>

#include "shell/command_table.h"
#include "shell/shell.h"

namespace skorvin {

class Quit {
public:
    // Where the files that could not be written, and the copies kept of files
    // that could not be read, are told as the program ends; none when null.
    explicit Quit(std::ostream* err = nullptr) : err_(err) {}

    // Whether the library file may be written: false when a file that exists
    // could not be read at start-up (it is left as it is).
    void setLibraryWritable(bool writable) { libraryWritable_ = writable; }

    // Q: the redraw every command key gives, then the save. When every file
    // was written the loop leaves with status 0. Otherwise the status line
    // names the files that failed and Q stays; a second Q while that message
    // is shown (nothing redrew in between) leaves without saving, with
    // kExitSaveFailed.
    AfterCommand operator()(Shell& shell);

    // The command loop is about to redraw: a failed save's message goes.
    void screenRedrawn();

    // The save of a termination request: returns the exit status.
    int saveAndEnd(Shell& shell);

    // The exit status once Q has left the loop.
    int exitStatus() const { return exitStatus_; }

private:
    // Writes the library, the schematic and the configuration, in this
    // order; returns the names of the files that could not be written and
    // counts in *written those that were.
    std::vector<std::string> saveAll(Shell& shell, int* written = nullptr);
    // The end of a run that did not save everything.
    int endUnsaved(const std::vector<std::string>& failed);

    std::ostream* err_;
    bool libraryWritable_ = true;
    // A failed save's message is on the status line.
    bool armed_ = false;
    // ... and was still there when this command key came.
    bool secondPress_ = false;
    std::vector<std::string> unsaved_;
    int exitStatus_ = 0;
};

}  // namespace skorvin
