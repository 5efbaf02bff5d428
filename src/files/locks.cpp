/*
 * Marks each file being edited with a small lock file beside it, and tells whether a file has
 * changed on disk. Taking a lock first reads the present holder: another live process is reported
 * back, otherwise the lock file is written with this process's id and host and the path joins
 * editor.heldLocks, the list that releasing works from. Stamps are separate: noteStamp records a
 * file's state in editor.diskStamps, and changedOnDisk compares the disk with that record.
 */
#include "files/locks.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "files/files.h"

namespace skorvin {

namespace {

std::string hostName() {
    // Zero-filled and read one byte short, so the name stays terminated even when it is cut.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

// The holder a lock file names; pid 0 when it names none.
LockHolder readHolder(const std::string& lockFile) {
    LockHolder holder;
    std::string bytes;
    if (readFileBytes(lockFile, bytes) != FileRead::Ok) return holder;
    const std::size_t blank = bytes.find(' ');
    // At most nine digits, so the number is no more than 999999999 and fits a 32-bit pid.
    if (blank == std::string::npos || blank == 0 || blank > 9) return holder;
    long pid = 0;
    for (std::size_t i = 0; i < blank; ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return holder;
        pid = pid * 10 + (bytes[i] - '0');
    }
    const std::size_t end = bytes.find('\n', blank);
    holder.host = bytes.substr(blank + 1, end == std::string::npos ? std::string::npos : end - blank - 1);
    holder.pid = static_cast<pid_t>(pid);
    return holder;
}

bool isOurs(const LockHolder& holder) { return holder.pid == ::getpid() && holder.host == hostName(); }

// A holder that still edits the file: a process of another host (which
// cannot be looked at), or one that runs on this host.
bool isAlive(const LockHolder& holder) {
    // Pid 0 must not reach kill, which would take it as the caller's own process group and
    // succeed.
    if (holder.pid <= 0) return false;
    if (holder.host != hostName()) return true;
    // Signal 0 delivers nothing and only checks. A failure such as EPERM still means the process
    // exists; only ESRCH says it is gone.
    return ::kill(holder.pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

std::string lockFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    // "/a/b.sch" gives "/a/.b.sch.lock", and "b.sch" gives ".b.sch.lock".
    return path.substr(0, start) + "." + path.substr(start) + ".lock";
}

LockResult takeLock(Editor& editor, const std::string& path) {
    LockResult result;
    if (path.empty()) return result;
    const std::string file = lockFileName(path);
    const LockHolder holder = readHolder(file);
    if (!isOurs(holder) && isAlive(holder)) {
        result.heldElsewhere = true;
        result.holder = holder;
        return result;
    }
    // Reached for a free, stale or own lock. Taking a path again rewrites its lock file but adds
    // no second entry.
    if (writeFileAtomically(file, std::to_string(::getpid()) + " " + hostName() + "\n") &&
        std::find(editor.heldLocks.begin(), editor.heldLocks.end(), path) == editor.heldLocks.end())
        editor.heldLocks.push_back(path);
    return result;
}

void releaseLock(Editor& editor, const std::string& lockedPath) {
    const std::string path = lockedPath;  // may be an element of the list below
    auto& held = editor.heldLocks;
    const auto it = std::find(held.begin(), held.end(), path);
    if (it == held.end()) return;
    held.erase(it);
    const std::string file = lockFileName(path);
    // Read again before deleting, since the lock file may name another holder by now.
    if (isOurs(readHolder(file))) ::unlink(file.c_str());
}

void releaseAllLocks(Editor& editor) {
    while (!editor.heldLocks.empty()) {
        const std::string path = editor.heldLocks.back();  // a copy: releasing erases it
        releaseLock(editor, path);
    }
}

std::string lockedElsewhereMessage(const std::string& path, const LockHolder& holder) {
    return path + " is open in another editor (process " + std::to_string(holder.pid) + " on " + holder.host +
           ")! Saves ask first. ";
}

FileStamp stampOf(const std::string& path) {
    FileStamp stamp;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    // Whole nanoseconds: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;
    return stamp;
}

void noteStamp(Editor& editor, const std::string& path) {
    const FileStamp now = stampOf(path);
    for (auto& [name, stamp] : editor.diskStamps)
        if (name == path) {
            stamp = now;
            return;
        }
    editor.diskStamps.emplace_back(path, now);
}

bool changedOnDisk(const Editor& editor, const std::string& path) {
    for (const auto& entry : editor.diskStamps)
        if (entry.first == path) return !(entry.second == stampOf(path));
    // A path never noted counts as unchanged.
    return false;
}

}  // namespace skorvin
