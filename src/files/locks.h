#pragma once
// Telling two editors on one file apart: a lock file beside each schematic
// and library the program has open, and the file's stamp on disk (size,
// modification time, inode) as it was read or written, so that a save can
// see that another program wrote the file in the meantime.
//
// The lock of "dir/a.sks" is "dir/.a.sks.lock", one line "PID HOST\n" naming
// the process and host that hold it. A lock whose process is gone on this
// host is stale and taken over; a lock of another host is believed. A lock
// is a warning, not a wall: the other editor is told at start and at O, and
// every save checks the stamp.
#include <string>
#include <sys/types.h>

#include "model/editor.h"

namespace skorvin {

// ".NAME.lock" beside `path`.
std::string lockFileName(const std::string& path);

// Who holds the lock of a file.
struct LockHolder {
    pid_t pid = 0;
    std::string host;
};

// What takeLock found.
struct LockResult {
    bool heldElsewhere = false;  // another live editor holds it (holder says who)
    LockHolder holder;
};

// Takes the lock of `path` for this process (editor.heldLocks notes it),
// unless another editor holds it: then it is left as it is and the result
// says who. A stale lock, or one of this process, is taken over. A lock that
// cannot be written (a folder the user may not write to) is simply not taken.
LockResult takeLock(Editor& editor, const std::string& path);
// Removes the lock of `path` if this process holds it, and forgets it.
void releaseLock(Editor& editor, const std::string& path);
// Removes every lock this run holds (at the end of the run).
void releaseAllLocks(Editor& editor);

// "NAME is open in another editor (process PID on HOST)! Saves ask first. "
// (every save checks the file on disk and asks before writing over it)
std::string lockedElsewhereMessage(const std::string& path, const LockHolder& holder);

// The file's stamp now (exists false when it is not there).
FileStamp stampOf(const std::string& path);
// Notes the stamp of `path` now, as read or written by this run.
void noteStamp(Editor& editor, const std::string& path);
// True when the file at `path` is no longer what this run last read or
// wrote (another program wrote, replaced, made or removed it). A path with
// no stamp noted is never changed.
bool changedOnDisk(const Editor& editor, const std::string& path);

}  // namespace skorvin
