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

// Writes the image to a temporary file beside `fileName` and renames it over
// `fileName` once complete; on failure no file is left and `detail` says why.
bool writePngFile(const Image& image, const std::string& fileName, std::string& detail) {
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
        return false;
    }
    const std::string temporary(name.data());
    fchmod(fd, newFileMode());
    close(fd);
    if (!savePng(image, temporary, [&detail](const std::string& m) { detail = m; })) {
        std::remove(temporary.c_str());
        if (detail.empty()) detail = kSavePngError;
        return false;
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        detail = std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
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
    ImagePtr image;
    try {
        image = renderExportImage(editor, mode, env);
    } catch (const std::bad_alloc&) {
        image.reset();
    }
    if (!image) {
        result.status = ExportStatus::ImageTooLarge;
        return result;
    }
    if (!writePngFile(*image, result.fileName, result.detail)) result.status = ExportStatus::NotWritten;
    return result;
}

}  // namespace skorvin
