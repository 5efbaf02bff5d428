#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "files/items.h"

namespace skorvin {

namespace {

void writeElement(ItemWriter& w, const Element& e) {
    w.writeString(e.kind, false);
    w.writeInt(e.x1, false);
    w.writeInt(e.y1, false);
    w.writeInt(e.x2, false);
    w.writeInt(e.y2, false);
    w.writeSingle(e.angle1, false);
    w.writeSingle(e.angle2, false);
    w.writeInt(e.param, false);
    w.writeString(encodeQuotes(e.text), true);
}

Element readElement(ItemReader& r) {
    Element e;
    e.kind = r.readString();
    e.x1 = r.readInt();
    e.y1 = r.readInt();
    e.x2 = r.readInt();
    e.y2 = r.readInt();
    e.angle1 = r.readSingle();
    e.angle2 = r.readSingle();
    e.param = r.readInt();
    e.text = decodeQuotes(r.readString());
    return e;
}

// Reads up to `count` element records. A record that would start past the end
// of the data would be all empty (a removed element), and so would every one
// after it: those are not made, which bounds the list by what the data holds
// whatever the count claims.
List<Element> readElements(ItemReader& r, int32_t count) {
    List<Element> elements;
    for (int32_t i = 0; i < count && !r.atEnd(); ++i) elements.append(readElement(r));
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

int32_t decodeSchematic(std::string bytes, Editor& editor) {
    ItemReader r(std::move(bytes));
    editor.worksheetWidth = r.readInt();
    editor.worksheetHeight = r.readInt();
    int32_t n = r.readInt();
    // A header count of 0 or less keeps the elements in memory.
    if (n > 0) editor.schematic = readElements(r, n);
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

Library decodeLibrary(std::string bytes) {
    ItemReader r(std::move(bytes));
    Library library;
    int32_t p = r.readInt();
    // As with elements, parts that would start past the end of the data would
    // all be empty (removed) ones and are not made.
    for (int32_t i = 0; i < p && !r.atEnd(); ++i) {
        LibraryPart& part = library.append();
        part.handle = decodeQuotes(r.readString());
        part.name = decodeQuotes(r.readString());
        part.group = decodeQuotes(r.readString());
        part.width = r.readInt();
        part.height = r.readInt();
        int32_t m = r.readInt();
        if (m > 0) part.elements = readElements(r, m);
    }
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

void decodeConfig(std::string bytes, Editor& editor, std::string& previousSchematic) {
    ItemReader r(std::move(bytes));
    previousSchematic = r.readString();
    editor.libraryFile = r.readString();
    editor.windowWidth = r.readInt();
    editor.windowHeight = r.readInt();
}

// ---------------------------------------------------------------------------
// File operations.

int32_t readSchematic(Editor& editor, bool* opened) {
    std::string bytes;
    bool ok = readFileBytes(editor.schematicFile, bytes) == FileRead::Ok;
    if (opened) *opened = ok;
    if (!ok) return 0;
    return decodeSchematic(std::move(bytes), editor);
}

bool writeSchematic(const Editor& editor) {
    return writeFileAtomically(editor.schematicFile, encodeSchematic(editor));
}

LibraryRead readLibrary(Editor& editor) {
    std::string bytes;
    switch (readFileBytes(editor.libraryFile, bytes)) {
        case FileRead::Ok:
            editor.library = decodeLibrary(std::move(bytes));
            return LibraryRead::Ok;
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
    return writeFileAtomically(editor.libraryFile, encodeLibrary(editor.library));
}

bool readConfig(Editor& editor, std::string& previousSchematic, const std::string& path) {
    std::string bytes;
    if (readFileBytes(path, bytes) != FileRead::Ok) return false;
    decodeConfig(std::move(bytes), editor, previousSchematic);
    return true;
}

bool writeConfig(const Editor& editor, const std::string& path) {
    return writeFileAtomically(path, encodeConfig(editor));
}

// ---------------------------------------------------------------------------
// Plain file access.

FileRead readFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path.empty()) return FileRead::Missing;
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

namespace {
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (put == 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// The file a save replaces: the target of a symbolic link (so the link
// survives), else the name itself.
std::string saveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved)) return resolved;
    }
    return path;
}
}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    const std::string target = saveTarget(path);
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) return false;
    // A file the user may not write keeps that protection.
    if (existed && ::access(target.c_str(), W_OK) != 0) return false;

    // A fresh name beside the target, so that the rename stays in one
    // directory (and one file system) and replaces the old file in one step.
    // A short name, so that a target name near the length limit still works.
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = directory + ".skorvin-save-" + std::to_string(::getpid()) + "-" +
               std::to_string(attempt) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = writeAll(fd, bytes);
    if (ok && existed) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace skorvin
