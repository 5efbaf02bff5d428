#include "render/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace skorvin {

namespace {

// An image beyond the machine's memory would be granted by the system and
// fail only while it is drawn; such a size is refused before.
bool imageFits(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return true;
    return static_cast<double>(width) * static_cast<double>(height) <
           static_cast<double>(pages) * static_cast<double>(pageSize);
}

// The permission bits a new file gets from the process's umask.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Renders and writes the PNG to a temporary file beside `fileName` (the
// rows compressed while the rest is drawn) and renames it over `fileName`
// once complete; on failure no file is left and `detail` says why.
PngWrite writePngFile(const Editor& editor, ExportMode mode, const RenderEnv& env, const std::string& fileName,
                      std::string& detail) {
    // A short name in the same directory, so that the rename stays on one
    // file system and a name near the length limit still works.
    const std::size_t slash = fileName.rfind('/');
    const std::string pattern =
        (slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1)) + ".skorvin-png-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        detail = std::strerror(errno);
        return PngWrite::NotWritten;
    }
    const std::string temporary(name.data());
    fchmod(fd, newFileMode());
    close(fd);
    PngWrite written = PngWrite::NoImage;
    try {
        written = renderAndSavePng(editor.schematic, editor.library, editor.worksheetWidth, editor.worksheetHeight,
                                   mode, env, temporary, [&detail](const std::string& m) { detail = m; });
    } catch (const std::bad_alloc&) {
        written = PngWrite::NoImage;
    }
    if (written != PngWrite::Written) {
        std::remove(temporary.c_str());
        if (written == PngWrite::NotWritten && detail.empty()) detail = kSavePngError;
        return written;
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        detail = std::strerror(errno);
        std::remove(temporary.c_str());
        return PngWrite::NotWritten;
    }
    return PngWrite::Written;
}

}  // namespace

ExportResult exportPng(const Editor& editor, ExportMode mode, const RenderEnv& env,
                       const std::function<void()>& beforeDrawing) {
    ExportResult result;
    const ExportSettings settings = exportSettings(mode);
    result.width = static_cast<int64_t>(settings.zoom) * editor.worksheetWidth;
    result.height = static_cast<int64_t>(settings.zoom) * editor.worksheetHeight;
    result.fileName = pngFileName(editor.schematicFile);
    if (!imageFits(result.width, result.height)) {
        result.status = ExportStatus::ImageTooLarge;
        return result;
    }
    if (beforeDrawing) beforeDrawing();
    // Like every whole-Schematic drawing the export clears the window; that
    // happens here, since the drawing itself runs beside the writer on a
    // second thread, which must not touch the window.
    RenderEnv drawing = env;
    if (drawing.window) drawing.window->clearScreen();
    drawing.window = nullptr;
    const PngWrite written = writePngFile(editor, mode, drawing, result.fileName, result.detail);
    if (written == PngWrite::NoImage) result.status = ExportStatus::ImageTooLarge;
    if (written == PngWrite::NotWritten) result.status = ExportStatus::NotWritten;
    return result;
}

}  // namespace skorvin
