#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/items.h"
#include "files/locks.h"
#include "model/frame.h"
#include "storage/atomic_file.h"

namespace skorvin {

namespace {

void writeElement(ItemWriter& w, const Element& e) {
    w.writeString(e.kind == ElementKind::Other ? e.otherKind() : std::string(elementKindCode(e.kind)), false);
    w.writeInt(e.x1, false);
    w.writeInt(e.y1, false);
    w.writeInt(e.x2, false);
    w.writeInt(e.y2, false);
    w.writeSingle(e.angle1, false);
    w.writeSingle(e.angle2, false);
    w.writeInt(e.param, false);
    w.writeString(encodeQuotes(e.text), true);
}

// Whether the item just read ended as the item of a record that the
// program writes does: a number holding a number, a string not cut short,
// and a comma after it (a line end after the record's last item).
bool itemAsWritten(const ItemReader& r, bool lastOfRecord) {
    using Ending = ItemReader::Ending;
    const Ending ending = r.lastEnding();
    return r.lastWasWhole() && (lastOfRecord ? ending == Ending::Line || ending == Ending::End : ending == Ending::Comma);
}

// Reads one element record into `e`, a new element. `whole` goes false when
// the record does not read as one (an item missing or too many on its line,
// a number that is none): writing back what was read would lose or move what
// the file holds.
void readElement(ItemReader& r, bool& whole, Element& e) {
    const std::string_view code = r.readStringView();
    whole = whole && itemAsWritten(r, false);
    e.kind = elementKindFromCode(code);
    if (e.kind == ElementKind::Other) e.setOtherKind(std::string(code));
    int32_t* const ints[] = {&e.x1, &e.y1, &e.x2, &e.y2};
    for (int32_t* field : ints) {
        *field = r.readInt();
        whole = whole && itemAsWritten(r, false);
    }
    e.angle1 = r.readSingle();
    whole = whole && itemAsWritten(r, false);
    e.angle2 = r.readSingle();
    whole = whole && itemAsWritten(r, false);
    e.param = r.readInt();
    whole = whole && itemAsWritten(r, false);
    const std::string_view text = r.readStringView();
    if (!text.empty()) e.text = decodeQuotes(text);
    whole = whole && itemAsWritten(r, true);
}

// Reads up to `count` element records. A record that would start past the end
// of the data would be all empty (a removed element), and so would every one
// after it: those are not made, which bounds the list by what the data holds
// whatever the count claims; `whole` then goes false too.
List<Element> readElements(ItemReader& r, int32_t count, bool& whole) {
    List<Element> elements;
    // Room, up to the count, for the records the data holds when each takes
    // at least its nine separators, as every record written does; a damaged
    // file's shorter records only grow the list further.
    elements.reserve(static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), r.remaining() / 9 + 1)));
    for (int32_t i = 0; i < count && !r.atEnd(); ++i) readElement(r, whole, elements.append());
    if (elements.upperBound() < count) whole = false;
    return elements;
}

int32_t countWritten(const List<Element>& elements) {
    int32_t n = 0;
    for (const Element& e : elements)
        if (!e.removed()) ++n;
    return n;
}

// A rough size for the writer's buffer: most element records are short.
std::size_t estimate(std::size_t records) { return records * 48 + 64; }

}  // namespace

// ---------------------------------------------------------------------------
// Layouts in memory.

std::string encodeSchematic(const Editor& editor) {
    ItemWriter w;
    w.reserve(estimate(static_cast<std::size_t>(editor.schematic.upperBound())));
    w.writeInt(editor.worksheetWidth, false);
    w.writeInt(editor.worksheetHeight, false);
    w.writeInt(countWritten(editor.schematic), true);
    for (const Element& e : editor.schematic)
        if (!e.removed()) writeElement(w, e);
    return w.take();
}

int32_t decodeSchematic(std::string_view bytes, Editor& editor, bool* whole) {
    ItemReader r(bytes);
    // Nothing at all is nothing to lose.
    bool asWritten = true;
    const bool blank = r.onlyBlanksLeft();
    editor.worksheetWidth = r.readInt();
    asWritten = asWritten && itemAsWritten(r, false);
    editor.worksheetHeight = r.readInt();
    asWritten = asWritten && itemAsWritten(r, false);
    int32_t n = r.readInt();
    asWritten = asWritten && itemAsWritten(r, true);
    // A header count of 0 or less keeps the elements in memory.
    if (n > 0) editor.schematic = readElements(r, n, asWritten);
    // Records past the count the header declares would be lost.
    asWritten = asWritten && r.onlyBlanksLeft();
    if (whole) *whole = blank || asWritten;
    return n;
}

std::string encodeLibrary(const Library& library) {
    ItemWriter w;
    std::size_t records = 1;
    int32_t parts = 0;
    for (const LibraryPart& p : library) {
        if (p.removed()) continue;
        ++parts;
        records += 1 + static_cast<std::size_t>(p.elements.upperBound());
    }
    w.reserve(estimate(records));
    w.writeInt(parts, true);
    for (const LibraryPart& p : library) {
        if (p.removed()) continue;
        w.writeString(encodeQuotes(p.handle), false);
        w.writeString(encodeQuotes(p.name), false);
        w.writeString(encodeQuotes(p.group), false);
        w.writeInt(p.width, false);
        w.writeInt(p.height, false);
        w.writeInt(countWritten(p.elements), true);
        for (const Element& e : p.elements)
            if (!e.removed()) writeElement(w, e);
    }
    return w.take();
}

Library decodeLibrary(std::string_view bytes, bool* whole) {
    ItemReader r(bytes);
    Library library;
    // A file of NUL bytes or of text reads as the count 0: it is damaged,
    // not empty. Nothing at all is nothing to lose.
    const bool blank = r.onlyBlanksLeft();
    int32_t p = r.readInt();
    bool asWritten = itemAsWritten(r, true);
    // As with elements, parts that would start past the end of the data would
    // all be empty (removed) ones and are not made.
    for (int32_t i = 0; i < p; ++i) {
        if (r.atEnd()) {
            asWritten = false;  // it declares more parts than it holds
            break;
        }
        LibraryPart& part = library.append();
        part.handle = decodeQuotes(r.readString());
        asWritten = asWritten && itemAsWritten(r, false);
        part.name = decodeQuotes(r.readString());
        asWritten = asWritten && itemAsWritten(r, false);
        part.group = decodeQuotes(r.readString());
        asWritten = asWritten && itemAsWritten(r, false);
        part.width = r.readInt();
        asWritten = asWritten && itemAsWritten(r, false);
        part.height = r.readInt();
        asWritten = asWritten && itemAsWritten(r, false);
        int32_t m = r.readInt();
        asWritten = asWritten && itemAsWritten(r, true);
        if (m > 0) part.elements = readElements(r, m, asWritten);
    }
    asWritten = asWritten && r.onlyBlanksLeft();
    if (whole) *whole = blank || asWritten;
    return library;
}

std::string encodeConfig(const Editor& editor) {
    ItemWriter w;
    w.writeString(editor.schematicFile, true);
    w.writeString(editor.libraryFile, true);
    w.writeInt(editor.windowWidth, false);
    w.writeInt(editor.windowHeight, true);
    return w.take();
}

void decodeConfig(std::string_view bytes, Editor& editor, std::string& previousSchematic) {
    ItemReader r(bytes);
    previousSchematic = r.readString();
    editor.libraryFile = r.readString();
    editor.windowWidth = r.readInt();
    editor.windowHeight = r.readInt();
}

// ---------------------------------------------------------------------------
// File operations.

namespace {
void markUnread(Editor& editor, const std::string& path, bool unread) {
    auto& files = editor.unreadFiles;
    const auto it = std::find(files.begin(), files.end(), path);
    if (unread && it == files.end()) files.push_back(path);
    if (!unread && it != files.end()) files.erase(it);
}
}  // namespace

bool startsWithSchematicHeader(const std::string& bytes) {
    // The first record, up to its line end or the end of the data.
    const std::size_t end = std::min(bytes.find_first_of("\r\n\x1a"), bytes.size());
    int numbers = 0;
    bool separated = true;  // a comma or the start: a number may follow
    std::size_t i = 0;
    while (i < end) {
        const char c = bytes[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == ',') {
            if (separated) return false;  // an empty item
            separated = true;
            ++i;
            continue;
        }
        // A number: sign, digits, and a fraction or exponent as a real has.
        std::size_t j = i;
        if (bytes[j] == '+' || bytes[j] == '-') ++j;
        const std::size_t digits = j;
        while (j < end && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == '.' || bytes[j] == 'e' ||
                           bytes[j] == 'E' || ((bytes[j] == '+' || bytes[j] == '-') && j > digits)))
            ++j;
        if (j == digits || bytes[digits] < '0' || bytes[digits] > '9') return false;
        if (j < end && bytes[j] != ',' && bytes[j] != ' ' && bytes[j] != '\t') return false;
        ++numbers;
        separated = false;
        i = j;
    }
    return numbers == 3;
}

int32_t readSchematic(Editor& editor, bool* opened, bool onlySchematics) {
    std::string bytes;
    const FileRead read = readFileBytes(editor.schematicFile, bytes);
    // A file not there yet is noted too: another editor may make it.
    if (read == FileRead::Missing) noteStamp(editor, editor.schematicFile);
    bool ok = read == FileRead::Ok;
    if (ok && onlySchematics && !startsWithSchematicHeader(bytes)) ok = false;
    if (opened) *opened = ok;
    if (!ok) return 0;
    noteStamp(editor, editor.schematicFile);
    bool whole = true;
    const int32_t count = decodeSchematic(bytes, editor, &whole);
    // Whatever its size, a file is unread when writing what was read would
    // lose some of it: records past the count its header declares, a record
    // that does not read as one, bytes that are no schematic at all. A file
    // the program wrote itself reads whole and is written over as it is.
    markUnread(editor, editor.schematicFile, !whole);
    return count;
}

namespace {
// The program's own files (the schematic, the library, the configuration)
// may be written in place where their folder refuses a temporary file: it
// is the one way to save them there.
bool replaceReporting(const std::string& path, const std::string& bytes, InPlace inPlace, SaveReport* report) {
    ReplaceReport replaced;
    const bool ok = replaceFile(path, bytes, inPlace, &replaced);
    if (report) *report = SaveReport{replaced.error, replaced.inPlace, false, false};
    return ok;
}
bool writeOwnFile(const std::string& path, const std::string& bytes, SaveReport* report) {
    return replaceReporting(path, bytes, InPlace::WhenFolderDenies, report);
}
}  // namespace

std::string saveFailureReason(const SaveReport& report) {
    if (report.unconfirmed) return kUnconfirmedReason;
    if (report.changed) return kChangedOnDiskReason;
    return std::strerror(report.error != 0 ? report.error : EIO);
}

std::string writtenInPlaceMessage(const std::string& name) {
    return name + " was written in place: its folder takes no temporary file. ";
}

std::string configSaveFailedMessage(const SaveReport& report) {
    return std::string("The configuration could not be written to ") + kConfigFile + " (" +
           saveFailureReason(report) + ")! ";
}

bool writeSchematic(const Editor& editor) {
    return writeOwnFile(editor.schematicFile, encodeSchematic(editor), nullptr);
}

LibraryRead readLibrary(Editor& editor) {
    std::string bytes;
    const FileRead read = readFileBytes(editor.libraryFile, bytes);
    if (read != FileRead::Unreadable) noteStamp(editor, editor.libraryFile);
    switch (read) {
        case FileRead::Ok: {
            bool whole = true;
            editor.library = decodeLibrary(bytes, &whole);
            markUnread(editor, editor.libraryFile, !whole);
            return whole ? LibraryRead::Ok : LibraryRead::Damaged;
        }
        case FileRead::Missing:
            editor.library = Library();
            return LibraryRead::Missing;
        case FileRead::Unreadable:
            break;
    }
    editor.library = Library();
    return LibraryRead::Unreadable;
}

bool writeLibrary(const Editor& editor) {
    return writeOwnFile(editor.libraryFile, encodeLibrary(editor.library), nullptr);
}

bool readConfig(Editor& editor, std::string& previousSchematic, const std::string& path) {
    std::string bytes;
    if (readFileBytes(path, bytes) != FileRead::Ok) return false;
    decodeConfig(bytes, editor, previousSchematic);
    return true;
}

bool writeConfig(const Editor& editor, const std::string& path, SaveReport* report) {
    return writeOwnFile(path, encodeConfig(editor), report);
}

// ---------------------------------------------------------------------------
// Plain file access.

FileRead readFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    // A name with a NUL would open the file that its first part names.
    if (path.empty() || path.find('\0') != std::string::npos) return FileRead::Missing;
    // Not blocking on open, so that a named pipe cannot hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? FileRead::Missing : FileRead::Unreadable;
    // Only regular files are read: a device such as /dev/zero never ends, a
    // directory has no bytes. Files too large to be ours are refused too.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) {
        ::close(fd);
        return FileRead::Unreadable;
    }
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (got == 0) {
            ::close(fd);
            return FileRead::Ok;
        }
        if (bytes.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(kMaxFileBytes))
            break;  // grew while being read
        bytes.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    bytes.clear();
    return FileRead::Unreadable;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, SaveReport* report) {
    return replaceReporting(path, bytes, InPlace::Never, report);
}

namespace {

// The folder a path names a file in.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}
// The longest name of a file that the folder allows.
std::size_t longestName(const std::string& folder) {
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
}

// The n-th name for a copy of `path`: path + "~", then "~2" .. "~9". When
// that is longer than `longest` (what its folder allows), the file's own
// name is cut short to make room for the mark.
std::string markedName(const std::string& path, const std::string& mark, std::size_t longest) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(start);
    if (name.size() + mark.size() > longest) name.resize(longest > mark.size() ? longest - mark.size() : 0);
    return path.substr(0, start) + name + mark;
}

std::string keptCopyName(const std::string& path, int n, std::size_t longest) {
    return markedName(path, "~" + (n == 1 ? std::string() : std::to_string(n)), longest);
}

}  // namespace

std::string previousVersionName(const std::string& path) {
    return markedName(path, kPreviousVersionMark, longestName(folderOf(path)));
}

std::string previousVersionFailedMessage(const std::string& path, const std::string& reason) {
    return "The previous version of " + path + " could not be kept in " + previousVersionName(path) + " (" +
           reason + ")! It was not written. ";
}

bool keepPreviousVersion(const std::string& path, SaveReport& report) {
    // Only a file that is there to be written over: a folder or device makes
    // the save fail by itself, a missing or empty file holds nothing.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return true;
    std::string bytes;
    if (readFileBytes(path, bytes) != FileRead::Ok) {
        report = SaveReport{EACCES, false, false, false};
        return false;
    }
    const std::string name = previousVersionName(path);
    if (name == path) {
        report = SaveReport{ENAMETOOLONG, false, false, false};
        return false;
    }
    // The copy replaces an earlier previous version, but never through a
    // link (a folder from elsewhere could lead it to any file) nor over
    // anything that is not a plain file.
    struct stat old {};
    if (::lstat(name.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
        report = SaveReport{S_ISLNK(old.st_mode) ? ELOOP : EISDIR, false, false, false};
        return false;
    }
    // Written as the file itself would be: in place too where the folder's
    // permissions refuse a temporary file (an earlier copy must be there).
    return writeOwnFile(name, bytes, &report);
}

std::string newFileProblem(const std::string& path) {
    if (path.empty()) return std::strerror(ENOENT);
    const std::size_t slash = path.rfind('/');
    const std::string folder = folderOf(path);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return std::strerror(ENOTDIR);
    if (name.empty()) return std::strerror(EISDIR);
    if (name.size() > longestName(folder)) return std::strerror(ENAMETOOLONG);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
}

KeptCopy keepUnreadFile(const std::string& path) {
    KeptCopy copy;
    std::string bytes;
    switch (readFileBytes(path, bytes)) {
        case FileRead::Missing: return copy;
        case FileRead::Unreadable: copy.result = KeptCopy::Failed; return copy;
        case FileRead::Ok: break;
    }
    if (bytes.empty()) return copy;
    copy.result = KeptCopy::Failed;
    const std::size_t longest = longestName(folderOf(path));
    for (int n = 1; n <= 9; ++n) {
        const std::string name = keptCopyName(path, n, longest);
        // A name cut short can come back to the file itself (one whose name
        // ends in the mark).
        if (name == path) continue;
        struct stat st {};
        if (::lstat(name.c_str(), &st) == 0) {
            std::string earlier;
            if (readFileBytes(name, earlier) == FileRead::Ok && earlier == bytes) {
                copy.result = KeptCopy::Kept;
                copy.name = name;
                return copy;
            }
            continue;  // another copy: never overwritten
        }
        if (errno != ENOENT) return copy;
        if (writeFileAtomically(name, bytes)) {
            copy.result = KeptCopy::Kept;
            copy.name = name;
        }
        return copy;
    }
    return copy;
}

std::string keptCopyMessage(const std::string& path, const KeptCopy& copy) {
    switch (copy.result) {
        case KeptCopy::Kept: return "Could not read " + path + "! Its old contents are kept in " + copy.name + ". ";
        case KeptCopy::Failed: return "Could not read " + path + "! It will not be overwritten. ";
        case KeptCopy::NothingToKeep: break;
    }
    return "";
}

bool saveFile(Editor& editor, const std::string& path, const std::string& bytes, std::string* notice,
              SaveReport* report) {
    const auto& unconfirmed = editor.unconfirmedFiles;
    if (std::find(unconfirmed.begin(), unconfirmed.end(), path) != unconfirmed.end()) {
        if (report) *report = SaveReport{0, false, true, false};
        return false;
    }
    if (changedOnDisk(editor, path)) {
        if (report) *report = SaveReport{0, false, false, true};
        return false;
    }
    auto& files = editor.unreadFiles;
    if (std::find(files.begin(), files.end(), path) != files.end()) {
        const KeptCopy copy = keepUnreadFile(path);
        if (notice) *notice = keptCopyMessage(path, copy);
        if (copy.result == KeptCopy::Failed) {
            if (report) *report = SaveReport{EIO, false, false, false};
            return false;
        }
        markUnread(editor, path, false);
    }
    // The first write over the file in this run keeps what it held.
    auto& kept = editor.previousVersionsKept;
    if (std::find(kept.begin(), kept.end(), path) == kept.end()) {
        SaveReport copied;
        if (!keepPreviousVersion(path, copied)) {
            if (notice) *notice += previousVersionFailedMessage(path, saveFailureReason(copied));
            if (report) *report = copied;
            return false;
        }
        kept.push_back(path);
    }
    if (!writeOwnFile(path, bytes, report)) return false;
    noteStamp(editor, path);
    return true;
}

bool saveSchematicFile(Editor& editor, std::string* notice, SaveReport* report) {
    return saveFile(editor, editor.schematicFile, encodeSchematic(editor), notice, report);
}

bool saveLibraryFile(Editor& editor, std::string* notice, SaveReport* report) {
    return saveFile(editor, editor.libraryFile, encodeLibrary(editor.library), notice, report);
}

std::string unsavedFilesReport(const std::vector<std::string>& failed) {
    if (failed.empty()) return "";
    std::string names;
    for (const std::string& f : failed) names += (names.empty() ? "" : ", ") + f;
    return "skorvin: could not write " + names + "\n";
}

}  // namespace skorvin
