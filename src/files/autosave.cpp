/*
 * Decides by comparing bytes whether there is unsaved work to copy, and by comparing modification
 * times whether a copy left behind is newer than its file.
 */
#include "files/autosave.h"

#include <sys/stat.h>
#include <unistd.h>

#include "files/files.h"

namespace skorvin {

std::string autosaveName(const std::string& path) { return path + ".autosave"; }

AutosaveUpdate updateAutosave(const std::string& path, const std::string& bytes) {
    if (path.empty()) return AutosaveUpdate::Failed;
    const std::string name = autosaveName(path);
    std::string onDisk;
    // A file that is missing or cannot be read counts as different, so the copy is written.
    if (readFileBytes(path, onDisk) == FileRead::Ok && onDisk == bytes) {
        // Only a plain file of ours goes; a link or folder of that name stays.
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
        return AutosaveUpdate::Removed;
    }
    struct stat st {};
    // A failed lstat, as when no autosave exists yet, lets the write go ahead.
    if (::lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return AutosaveUpdate::Failed;
    return writeFileAtomically(name, bytes) ? AutosaveUpdate::Written : AutosaveUpdate::Failed;
}

bool autosaveIsNewer(const std::string& path) {
    if (path.empty()) return false;
    struct stat saved {};
    if (::lstat(autosaveName(path).c_str(), &saved) != 0 || !S_ISREG(saved.st_mode)) return false;
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) return true;
    const auto ns = [](const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    // Equal times do not count as newer.
    return ns(saved.st_mtim) > ns(file.st_mtim);
}

}  // namespace skorvin
