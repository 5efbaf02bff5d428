#pragma once
// The schematic, library and configuration files, built from the records of
// items.h. This layer prints nothing: the read results tell the caller what
// happened, and the messages below are for the caller to show.
//
// Saves never destroy the file that was there: the bytes go to a temporary
// file in the same directory, which replaces the old file only when every
// byte was written and flushed. Every write returns whether it succeeded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/editor.h"
#include "model/model.h"
#include "storage/atomic_file.h"

namespace skorvin {

// The configuration file, in the working directory.
inline constexpr const char* kConfigFile = "skorvin.cfg";

// Shown on a cleared window when readSchematic could not open its file.
inline constexpr const char* kSchematicNotFoundMessage = "Schematic file could not be found! ";
// For the caller to show when readLibrary reports LibraryRead::Unreadable.
inline constexpr const char* kLibraryUnreadableMessage =
    "The library file could not be read! It will not be overwritten. ";

// ---------------------------------------------------------------------------
// File operations on the editor state.

// Reads editor.schematicFile: sets worksheetWidth and worksheetHeight from its
// header, and, when the header's element count n is above 0, replaces the
// Schematic by the elements that follow (texts decoded with decodeQuotes).
// Returns n (0 when the file cannot be opened). A file, of any size, that
// was not read whole (decodeSchematic) is added to editor.unreadFiles; any
// other file that reads is taken off it. When the file cannot be
// opened or read, nothing changes, 0 is returned and *opened (if given) is
// set false; the caller then shows kSchematicNotFoundMessage.
// A header count larger than the file can hold reads only the elements that
// are in the file: the elements past its end would all be empty (removed)
// ones, so they are not made.
// With onlySchematics, a file whose first record is not the three numbers
// of a schematic's header (a text file, a system file, an empty file) is
// treated as one that cannot be read: nothing changes and *opened is false.
int32_t readSchematic(Editor& editor, bool* opened = nullptr, bool onlySchematics = false);
// True when the bytes begin with a schematic's header: three numbers
// separated by commas or blanks, alone on the first line.
bool startsWithSchematicHeader(const std::string& bytes);

// What a save did besides succeeding or failing: why it failed (an errno
// value, or a name outside the working folder not confirmed), and whether
// the file was written in place because its folder refuses a temporary
// file.
struct SaveReport {
    int error = 0;
    bool inPlace = false;
    bool unconfirmed = false;  // one of editor.unconfirmedFiles: not written
    bool changed = false;      // changed on disk since this run read or wrote it: not written
};
// The reason of a save refused because the user did not confirm a name
// outside the working folder.
inline constexpr const char* kUnconfirmedReason = "outside the working folder, not confirmed";
// The reason of a save refused because the file changed on disk since it
// was read (another editor wrote it) and the user did not say to write
// over it.
inline constexpr const char* kChangedOnDiskReason = "changed on disk since it was read, not confirmed";
// The reason of a failed save for a message, as strerror gives it, or
// kUnconfirmedReason.
std::string saveFailureReason(const SaveReport& report);
// "NAME was written in place: its folder takes no temporary file. ", for
// the status line after a save that was written in place.
std::string writtenInPlaceMessage(const std::string& name);

// Writes the worksheet size and every element whose kind is not empty to
// editor.schematicFile. Returns false (old file untouched) when it failed.
bool writeSchematic(const Editor& editor);

// How readLibrary went.
enum class LibraryRead {
    Ok,          // read; the Library holds the file's parts
    Missing,     // no such file: the Library is empty (a new one is made at quit)
    Unreadable,  // the file exists but could not be read: the Library is empty,
                 // and writing it would destroy the file, so the caller must not
                 // call writeLibrary over it (show kLibraryUnreadableMessage)
    Damaged,     // read as far as it goes, but the file is not whole (its header
                 // is not a number, it declares no part yet holds more, or it
                 // ends before the parts it declares): writing the Library would
                 // lose the rest, so the caller keeps a copy first
                 // (keepUnreadFile, keptCopyMessage)
};

// Reads editor.libraryFile into the Library (the old Library is replaced;
// strings decoded with decodeQuotes). A Damaged file is added to
// editor.unreadFiles, an Ok one taken off it. Parts past the end of the file are not
// made, whatever the header says.
LibraryRead readLibrary(Editor& editor);

// Writes every part whose handle is not empty, each with its elements whose
// kind is not empty, to editor.libraryFile. Returns false (old file untouched)
// when it failed.
bool writeLibrary(const Editor& editor);

// Reads the four items of the configuration file in this order:
// previousSchematic, editor.libraryFile, editor.windowWidth,
// editor.windowHeight (missing items read as "" and 0). Returns false and
// changes nothing when the file cannot be opened.
bool readConfig(Editor& editor, std::string& previousSchematic,
                const std::string& path = kConfigFile);

// Writes schematicFile, libraryFile and the window size to the
// configuration file. Returns false (old file untouched) when it failed.
bool writeConfig(const Editor& editor, const std::string& path = kConfigFile, SaveReport* report = nullptr);
// For the status line when the configuration could not be written:
// "The configuration could not be written to skorvin.cfg (REASON)! "
std::string configSaveFailedMessage(const SaveReport& report);

// ---------------------------------------------------------------------------
// The same layouts as bytes in memory (used by the operations above; handy
// for tests, the fuzzers and tools).

// The schematic file of the editor's worksheet size and Schematic.
std::string encodeSchematic(const Editor& editor);
// Applies a schematic file's bytes to the editor as readSchematic does and
// returns the header's element count. `whole` (if given) is set false when
// writing what was read would lose some of the bytes: records past the
// declared count, a record that does not read as an element record (an
// item too many or too few on its line, a number that is none, a text cut
// to the item limit), fewer records than declared, or bytes that are no
// schematic. Empty bytes are whole. The bytes are read once.
int32_t decodeSchematic(std::string_view bytes, Editor& editor, bool* whole = nullptr);

// The library file of `library`.
std::string encodeLibrary(const Library& library);
// The Library that a library file's bytes hold. `whole` (if given) is set
// false when the bytes are damaged as LibraryRead::Damaged says, or a record
// does not read as written (as for decodeSchematic).
Library decodeLibrary(std::string_view bytes, bool* whole = nullptr);

// The configuration file of the editor.
std::string encodeConfig(const Editor& editor);
// Applies a configuration file's bytes as readConfig does.
void decodeConfig(std::string_view bytes, Editor& editor, std::string& previousSchematic);

// ---------------------------------------------------------------------------
// Plain file access.

// The outcome of reading a whole file.
enum class FileRead { Ok, Missing, Unreadable };
// The largest file the program reads (1 GiB); a schematic of a million
// elements is about 35 MB.
inline constexpr int64_t kMaxFileBytes = int64_t{1} << 30;
// Reads the whole file at `path` into `bytes` (emptied first). Only regular
// files are read; a directory, device or pipe, or a file larger than
// kMaxFileBytes, is Unreadable; a name that does not exist is Missing.
FileRead readFileBytes(const std::string& path, std::string& bytes);
// Replaces the file at `path` by `bytes` through a temporary file in the same
// directory that is flushed and renamed over it only when every byte was
// written (storage/atomic_file.h). A symbolic link is followed and its target
// replaced, or created when it does not exist yet; a loop of links is
// refused. An existing file keeps its permission bits. It is never written
// in place (exports and copies use it). Returns false, leaving the old file
// as it was, when anything failed; *report (if given) says why.
bool writeFileAtomically(const std::string& path, const std::string& bytes, SaveReport* report = nullptr);

// Why no new file could be made under `path` now, as strerror says it ("" when
// one can): its folder is missing or not a folder, the user may not write
// there, or the name is longer than the file system takes. Nothing is made.
std::string newFileProblem(const std::string& path);

// ---------------------------------------------------------------------------
// Files that were not read successfully.

// What keepUnreadFile did.
struct KeptCopy {
    enum Result {
        NothingToKeep,  // no such file, or an empty one: a save loses nothing
        Kept,           // its bytes are in `name` (made now, or an identical earlier copy)
        Failed,         // its bytes could not be copied: do not write over it
    } result = NothingToKeep;
    std::string name;
};
// Before the program writes over a file it did not read successfully (a
// schematic shorter than the frame that does not read back as written, a
// damaged library), its bytes are kept beside it: in `path` + "~", or, when that name
// holds other bytes already, the first free or identical of "~2" .. "~9";
// a file's own name too long to take the mark is cut short for it. Earlier
// copies are never overwritten.
KeptCopy keepUnreadFile(const std::string& path);
// For the status line after keepUnreadFile: Kept gives
// "Could not read NAME! Its old contents are kept in NAME~. ",
// Failed gives "Could not read NAME! It will not be overwritten. ",
// NothingToKeep "".
std::string keptCopyMessage(const std::string& path, const KeptCopy& copy);

// ---------------------------------------------------------------------------
// The previous version of a file.

// What the previous version's name adds to the file's: "a.sks" keeps its
// previous version in "a.sks.bak" (a name never used for the copies of
// unread files, NAME~ .. NAME~9, so both kinds survive).
inline constexpr const char* kPreviousVersionMark = ".bak";
// path + kPreviousVersionMark, the file's own name cut short for the mark
// where the folder takes no longer name.
std::string previousVersionName(const std::string& path);
// Copies the bytes of the file at `path` (a regular file that is not empty;
// anything else holds nothing to keep and returns true) to
// previousVersionName(path), replacing an earlier previous version but never
// a link or anything but a plain file. False, with the reason in `report`,
// when the copy could not be made.
bool keepPreviousVersion(const std::string& path, SaveReport& report);
// "The previous version of NAME could not be kept in NAME.bak (REASON)! It
// was not written. "
std::string previousVersionFailedMessage(const std::string& path, const std::string& reason);

// Replaces the file at `path` by `bytes` as writeFileAtomically does. When
// `path` is one of editor.unreadFiles its old bytes are kept beside it first
// (keepUnreadFile) and `notice` (if given) gets keptCopyMessage; when they
// cannot be kept nothing is written and false is returned. Once written, or
// kept, the file is no longer among the unread ones. Where the folder's
// permissions refuse a temporary file the file is written in place, which
// *report (if given) tells, as it tells why a save failed. A path among
// editor.unconfirmedFiles is not written at all (report->unconfirmed), nor
// is one that changed on disk since this run read or wrote it
// (changedOnDisk in files/locks.h; report->changed). Once written, its
// stamp is noted.
// Before the first write over a path in the editor's run, its bytes are
// kept as its previous version (keepPreviousVersion); when they cannot be,
// `notice` gets previousVersionFailedMessage and nothing is written.
bool saveFile(Editor& editor, const std::string& path, const std::string& bytes, std::string* notice = nullptr,
              SaveReport* report = nullptr);
// saveFile of the schematic and of the library as writeSchematic and
// writeLibrary write them.
bool saveSchematicFile(Editor& editor, std::string* notice = nullptr, SaveReport* report = nullptr);
bool saveLibraryFile(Editor& editor, std::string* notice = nullptr, SaveReport* report = nullptr);

// For stderr when the program ends on a termination request and some files
// could not be written: "skorvin: could not write A, B\n" ("" when none).
std::string unsavedFilesReport(const std::vector<std::string>& failed);

}  // namespace skorvin
