#include "storage/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>

namespace skorvin {

namespace {

// Links followed before a chain counts as a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;
// An in-place write holds the old bytes of files up to this size, to put
// them back when the write fails.
constexpr int64_t kMaxRestoreBytes = int64_t{256} << 20;
// A temporary file younger than this is never taken for a stale one: a save
// of another machine sharing the folder may still be writing it.
constexpr time_t kStaleAfterSeconds = 60;

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a save of `path` goes: along its symbolic links to the first name
// that is not a link (which may not exist yet). False for a loop.
bool followLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return false;
        link.resize(static_cast<std::size_t>(n));
        target = link[0] == '/' ? link : directoryOf(target) + link;
    }
    errno = ELOOP;
    return false;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, data + done, size - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (put == 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool readAll(int fd, std::string& bytes, int64_t size) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// The PID in a name of the form ".skorvin-save-PID-N.tmp", else 0.
pid_t tempFilePid(const std::string& name) {
    const std::string prefix = kSaveTempPrefix, suffix = kSaveTempSuffix;
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size() || dash > 9) return 0;
    for (std::size_t i = 0; i < middle.size(); ++i)
        if (i != dash && (middle[i] < '0' || middle[i] > '9')) return 0;
    long pid = 0;
    for (std::size_t i = 0; i < dash; ++i) pid = pid * 10 + (middle[i] - '0');
    return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Flushes a folder's entries, so that a rename in it survives a power cut.
// The file is already in place: a folder that cannot be flushed (some file
// systems refuse it) fails nothing.
void syncFolder(const std::string& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Process-wide by nature, as signals are: how many saves are in progress,
// and what to do once none is. Lock-free, so a signal handler may read them.
std::atomic<int> gSavesInProgress{0};
std::atomic<void (*)()> gSaveEndedHook{nullptr};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<void (*)()>::is_always_lock_free);

}  // namespace

SaveInProgress::SaveInProgress() { gSavesInProgress.fetch_add(1); }

SaveInProgress::~SaveInProgress() {
    if (gSavesInProgress.fetch_sub(1) == 1)
        if (void (*hook)() = gSaveEndedHook.load()) hook();
}

bool saveInProgress() { return gSavesInProgress.load() > 0; }

void setSaveEndedHook(void (*hook)()) { gSaveEndedHook.store(hook); }

AtomicFile::AtomicFile(const std::string& path, InPlace inPlace) {
    if (path.empty()) {
        openError_ = ENOENT;
        return;
    }
    // The system would take a NUL for the end of the name and write another
    // file.
    if (path.find('\0') != std::string::npos) {
        openError_ = EINVAL;
        return;
    }
    errno = 0;
    if (!followLinks(path, target_)) {
        openError_ = errno == 0 ? ELOOP : errno;
        return;
    }
    struct stat old {};
    existed_ = ::stat(target_.c_str(), &old) == 0;
    if (existed_ && !S_ISREG(old.st_mode)) {
        openError_ = EISDIR;
        return;
    }
    // A file the user may not write keeps that protection.
    if (existed_ && ::access(target_.c_str(), W_OK) != 0) {
        openError_ = errno;
        return;
    }
    mode_ = old.st_mode & 07777;

    // A fresh name beside the target, so that the rename stays in one folder
    // (and one file system) and replaces the old file in one step. A short
    // name, so that a target name near the length limit still works.
    const std::string directory = directoryOf(target_);
    int tempError = EEXIST;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = directory + kSaveTempPrefix + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
                kSaveTempSuffix;
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) tempError = errno;
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ >= 0) return;
    temp_.clear();

    // A full disk, a read-only file system or a failing disk would fail the
    // write in place just the same, and tear the file when it is cut short:
    // only a folder's permissions leave writing the file itself as the one
    // way to save it.
    if (inPlace != InPlace::WhenFolderDenies || (tempError != EACCES && tempError != EPERM)) {
        openError_ = tempError;
        return;
    }
    // No temporary file can be made here: write the file itself, as a plain
    // save would, but keep its old bytes to put back if the write fails.
    inPlace_ = true;
    fd_ = ::open(target_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ < 0) openError_ = errno;
        return;
    }
    struct stat now {};
    restorable_ = existed_ && ::fstat(fd_, &now) == 0 && now.st_size <= kMaxRestoreBytes &&
                  readAll(fd_, oldBytes_, now.st_size);
    if (!restorable_) oldBytes_.clear();
}

AtomicFile::~AtomicFile() { abandon(); }

void AtomicFile::abandon() {
    if (fd_ < 0) return;
    if (inPlace_) {
        // Put the old bytes back, as far as the system lets us; a file that
        // was not there before goes again.
        if (!existed_) {
            ::unlink(target_.c_str());
        } else if (restorable_ && (written_ > 0 || failed_)) {
            if (::lseek(fd_, 0, SEEK_SET) == 0 && writeAll(fd_, oldBytes_.data(), oldBytes_.size()))
                (void)!::ftruncate(fd_, static_cast<off_t>(oldBytes_.size()));
            ::fsync(fd_);
        }
        ::close(fd_);
    } else {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
    fd_ = -1;
}

bool AtomicFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || failed_) return false;
    if (!writeAll(fd_, static_cast<const char*>(data), size)) {
        error_ = errno != 0 ? errno : EIO;
        failed_ = true;
        return false;
    }
    written_ += static_cast<int64_t>(size);
    return true;
}

bool AtomicFile::commit() {
    if (fd_ < 0 || failed_) {
        abandon();
        return false;
    }
    bool ok = true;
    if (inPlace_) ok = ::ftruncate(fd_, static_cast<off_t>(written_)) == 0;
    else if (existed_) ok = ::fchmod(fd_, mode_) == 0;
    if (ok) ok = ::fsync(fd_) == 0;
    if (!ok) {
        error_ = errno;
        failed_ = true;
        abandon();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        error_ = errno;
        ok = false;
    }
    if (inPlace_) return ok;  // nothing left to undo once the file is closed
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp_.c_str());
        return false;
    }
    syncFolder(directoryOf(target_));
    removeStaleSaveFiles(directoryOf(target_));
    return true;
}

bool replaceFile(const std::string& path, const std::string& bytes, InPlace inPlace, ReplaceReport* report) {
    AtomicFile file(path, inPlace);
    const bool ok = file.isOpen() && file.write(bytes.data(), bytes.size()) && file.commit();
    if (report) {
        report->error = ok ? 0 : (file.error() != 0 ? file.error() : EIO);
        report->inPlace = ok && file.inPlace();
    }
    return ok;
}

int removeStaleSaveFiles(const std::string& directory) {
    const std::string dir = directory.empty() ? std::string("./") : directory;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        const pid_t pid = tempFilePid(name);
        if (pid == 0 || pid == ::getpid()) continue;
        const std::string path = dir + (dir.back() == '/' ? "" : "/") + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            now - st.st_mtime < kStaleAfterSeconds)
            continue;
        // Only a process that does not exist has surely stopped writing it.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

}  // namespace skorvin
