#pragma once
// Replacing a file without ever destroying the old one by a failed write:
// the new bytes go to a temporary file beside the target, which is flushed
// and renamed over it only when complete. The schematic, library and
// configuration files and the exported PNGs are all written this way.
//
//     AtomicFile out("amp.png");
//     if (!out.isOpen()) ...;          // nothing can be written there
//     out.write(bytes, n);              // as often as needed
//     if (!out.commit()) ...;           // the old amp.png is as it was
//
// A symbolic link is followed to its target (a link whose target does not
// exist yet creates it), so the link survives; a loop of links is refused.
// An existing file keeps its permission bits and must be a regular file the
// user may write. The folder is flushed after the rename, so that the new
// name survives a power cut.
//
// Where asked for (InPlace::WhenFolderDenies), and only where the folder's
// permissions deny a temporary file (a folder the user may not write to,
// holding a file the user may), the file is written in place: the old bytes
// are held in memory and put back when the write fails. Any other failure
// to make the temporary file fails the save; exports never ask.
#include <cstddef>
#include <cstdint>
#include <string>

namespace skorvin {

// The temporary files are named ".skorvin-save-PID-N.tmp" in the target's
// folder, PID being the writing process.
inline constexpr const char* kSaveTempPrefix = ".skorvin-save-";
inline constexpr const char* kSaveTempSuffix = ".tmp";

// Saves in progress. A save is in progress while an AtomicFile exists and
// while a SaveInProgress lives (a caller's scope around several files, as
// the save of all files at the end of the program). Signal handlers may ask
// saveInProgress(); when the last save in progress ends, the hook set by
// setSaveEndedHook is called (a request that had to wait for it, such as a
// second Ctrl+C, is carried out then).
class SaveInProgress {
public:
    SaveInProgress();
    ~SaveInProgress();
    SaveInProgress(const SaveInProgress&) = delete;
    SaveInProgress& operator=(const SaveInProgress&) = delete;
};
bool saveInProgress();
void setSaveEndedHook(void (*hook)());

// Whether a file may be written in place when its folder refuses a
// temporary file.
enum class InPlace { Never, WhenFolderDenies };

class AtomicFile {
public:
    explicit AtomicFile(const std::string& path, InPlace inPlace = InPlace::Never);
    // Without a successful commit the temporary file is removed (the old
    // file untouched), or an in-place write is undone.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False when nothing can be written at the path (an empty name, one
    // with a NUL byte (EINVAL), a loop of links, a directory or device, a file the user may not write, a
    // folder that does not exist).
    bool isOpen() const { return fd_ >= 0; }
    // When not open: why, as an errno value (EISDIR for a directory or
    // device, EACCES for a file the user may not write, ELOOP for a loop).
    int openError() const { return openError_; }
    // Why the file could not be written, as an errno value (0 while nothing
    // failed): the open's error, or that of the write, flush, close or
    // rename that failed.
    int error() const { return openError_ != 0 ? openError_ : error_; }
    // Appends bytes. False when the system refused them; every later write
    // and the commit then fail too.
    bool write(const void* data, std::size_t size);
    // Flushes the bytes to the disk and puts them in the old file's place.
    // False, with the old file as it was, when anything failed.
    bool commit();

    // The file replaced: the path, or where its links lead.
    const std::string& target() const { return target_; }
    // True when no temporary file could be made and the target is written
    // directly.
    bool inPlace() const { return inPlace_; }

private:
    void abandon();

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int openError_ = 0;
    int error_ = 0;
    bool inPlace_ = false;
    bool failed_ = false;
    bool existed_ = false;
    unsigned mode_ = 0;
    std::string oldBytes_;  // in place: what to put back after a failure
    bool restorable_ = false;
    int64_t written_ = 0;
    SaveInProgress inProgress_;
};

// What a replaceFile did besides succeeding or failing.
struct ReplaceReport {
    int error = 0;         // why it failed, as an errno value
    bool inPlace = false;  // written in place (InPlace::WhenFolderDenies)
};
// Replaces the file at `path` by `bytes` through an AtomicFile. Returns
// false, leaving the old file as it was, when anything failed.
bool replaceFile(const std::string& path, const std::string& bytes, InPlace inPlace = InPlace::Never,
                 ReplaceReport* report = nullptr);

// Removes from `directory` ("" is the working directory) the temporary files
// of saves that were cut short: only names of the form above, only regular
// files of this user unchanged for a minute, and only when no process of
// that PID runs. Returns how many were removed. Every commit calls it for
// the target's folder.
int removeStaleSaveFiles(const std::string& directory);

}  // namespace skorvin
