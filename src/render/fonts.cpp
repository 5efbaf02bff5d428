#include "render/fonts.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#ifndef SKORVIN_INSTALLED_DATA_DIR
#define SKORVIN_INSTALLED_DATA_DIR "/usr/local/share/skorvin"
#endif

namespace skorvin {

ImagePtr loadFontImage(const std::string& fileName) {
    // The size is taken from a file that holds all of it, never from a
    // header alone; the file's palette is not used.
    return loadBmpImage(fileName);
}

ImagePtr recolourFont(const Image& font, int colour) {
    const ImageInfo info = imageInfo(font);
    ImagePtr copy = createImage(info.width, info.height);
    if (!copy) return nullptr;
    // The header row as it is, then every glyph pixel other than 0 in the
    // copy's colour (the same as an exclusive-or copy into the new, all-0
    // image followed by a recolouring put of the glyph rows).
    const size_t width = static_cast<size_t>(info.width);
    const uint8_t c = static_cast<uint8_t>(colour);
    // Row 0 is copied byte for byte; recolouring it would overwrite its non-zero values with the
    // colour.
    std::memcpy(copy->row(0), font.row(0), width);
    for (int32_t y = 1; y < info.height; ++y) {
        const uint8_t* s = font.row(y);
        uint8_t* d = copy->row(y);
        for (size_t x = 0; x < width; ++x) d[x] = s[x] != 0 ? c : 0;
    }
    return copy;
}

// What a table left to the first use of its fonts, and what has been made of
// it since. Shared by the copies of the table; the lock lets any thread be
// the first to draw with a font.
struct DeferredFonts {
    std::mutex mutex;
    // The images left to their first use.
    std::array<std::array<bool, 3>, 4> held{};
    // Per deferred size, the files to read in turn: the one found at the
    // load, then the same name in the directories searched after it.
    std::array<std::vector<std::string>, 4> files;
    // The images made so far; the loaded image of a size read at the load
    // is here too, as the source of its copies.
    std::array<std::array<std::shared_ptr<Image>, 3>, 4> images;
    std::array<std::array<std::shared_ptr<const FontRuns>, 3>, 4> runs;
    std::array<std::array<bool, 3>, 4> made{};

    bool holds(size_t size, int column) const { return held[size][static_cast<size_t>(column)]; }

    // The image and its runs, made on the first call; the lock is held.
    void make(size_t size, int column) {
        const size_t c = static_cast<size_t>(column);
        if (made[size][c]) return;
        made[size][c] = true;
        std::shared_ptr<Image>& image = images[size][c];
        if (column == FontTable::Loaded) {
            for (const std::string& file : files[size])
                if ((image = loadFontImage(file))) break;
        } else {
            if (holds(size, FontTable::Loaded)) make(size, FontTable::Loaded);
            if (const auto& loaded = images[size][FontTable::Loaded])
                image = recolourFont(*loaded, column == FontTable::Preview ? kPreview : kMoving);
        }
        if (image) runs[size][c] = std::make_shared<const FontRuns>(*image);
    }
    const Image* image(size_t size, int column) {
        const std::lock_guard<std::mutex> lock(mutex);
        make(size, column);
        return images[size][static_cast<size_t>(column)].get();
    }
    const FontRuns* glyphRuns(size_t size, int column) {
        const std::lock_guard<std::mutex> lock(mutex);
        make(size, column);
        return runs[size][static_cast<size_t>(column)].get();
    }
};

const Image* FontTable::get(int sizeIndex, Column column) const {
    if (sizeIndex < 1 || sizeIndex > 4) return nullptr;
    const size_t s = static_cast<size_t>(sizeIndex - 1);
    if (const Image* image = images[s][column].get()) return image;
    return deferred && deferred->holds(s, column) ? deferred->image(s, column) : nullptr;
}

const FontRuns* FontTable::runs(int sizeIndex, Column column) const {
    if (sizeIndex < 1 || sizeIndex > 4) return nullptr;
    const size_t s = static_cast<size_t>(sizeIndex - 1);
    if (const FontRuns* r = glyphRuns[s][column].get()) return r;
    return deferred && deferred->holds(s, column) ? deferred->glyphRuns(s, column) : nullptr;
}

void FontTable::makeRuns() {
    for (size_t s = 0; s < images.size(); ++s)
        for (size_t c = 0; c < images[s].size(); ++c)
            glyphRuns[s][c] = images[s][c] ? std::make_shared<const FontRuns>(*images[s][c]) : nullptr;
}

bool FontTable::complete() const {
    for (size_t s = 0; s < images.size(); ++s)
        for (size_t c = 0; c < images[s].size(); ++c)
            if (!images[s][c] && !(deferred && deferred->holds(s, static_cast<int>(c)))) return false;
    return true;
}

FontNeeds fontNeedsForInk(int32_t zoom) {
    FontNeeds needs;
    // This is the same split by zoom as in selectFont; if only one were changed, selectFont would
    // ask for sizes that were not loaded.
    needs.sizes = zoom == 1 ? std::array<bool, 4>{true, true, false, false} : std::array<bool, 4>{false, false, true, true};
    needs.copies = false;
    return needs;
}

FontNeeds fontNeedsForWindow() {
    FontNeeds needs;
    needs.deferred = {false, false, true, true};
    needs.copiesAtFirstUse = true;
    return needs;
}

int loadFontTable(FontTable& table, const std::vector<std::string>& searchDirs, const FontNeeds& needs) {
    for (auto& row : table.glyphRuns)
        for (auto& runs : row) runs.reset();
    for (auto& row : table.images)
        for (auto& img : row) img.reset();
    table.deferred.reset();
    auto deferred = std::make_shared<DeferredFonts>();
    bool anyDeferred = false;
    for (int size = 1; size <= 4; ++size) {
        const size_t s = static_cast<size_t>(size - 1);
        if (!needs.sizes[s]) continue;
        std::vector<std::string> paths;
        for (const std::string& dir : searchDirs)
            paths.push_back(dir.empty() || dir == "." ? std::string(kFontFiles[s]) : dir + "/" + kFontFiles[s]);
        if (needs.deferred[s]) {
            // Found now, read at the first use: the same checks as a load
            // makes before it reads the rows.
            size_t found = 0;
            int32_t width = 0, height = 0;
            while (found < paths.size() && readBmpSize(paths[found], width, height) != 0) ++found;
            if (found == paths.size()) return size;
            deferred->files[s].assign(paths.begin() + static_cast<std::ptrdiff_t>(found), paths.end());
            deferred->held[s] = {true, needs.copies, needs.copies};
            anyDeferred = true;
            continue;
        }
        ImagePtr font;
        for (const std::string& path : paths)
            if ((font = loadFontImage(path))) break;
        if (!font) return size;
        table.images[s][FontTable::Loaded] = std::move(font);
    }
    if (needs.copies) {
        for (size_t s = 0; s < table.images.size(); ++s) {
            auto& row = table.images[s];
            if (!row[FontTable::Loaded]) continue;
            if (needs.copiesAtFirstUse) {
                deferred->images[s][FontTable::Loaded] = row[FontTable::Loaded];
                deferred->made[s][FontTable::Loaded] = true;
                deferred->held[s] = {false, true, true};
                anyDeferred = true;
                continue;
            }
            row[FontTable::Preview] = recolourFont(*row[FontTable::Loaded], kPreview);
            row[FontTable::Moving] = recolourFont(*row[FontTable::Loaded], kMoving);
        }
    }
    table.makeRuns();
    if (anyDeferred) table.deferred = std::move(deferred);
    return 0;
}

const char* installedDataDir() { return SKORVIN_INSTALLED_DATA_DIR; }

std::string dataDirBesideProgram() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return "";
    // For /opt/s/bin/skorvin the two parent steps give /opt/s, and the result is
    // /opt/s/share/skorvin.
    return (exe.parent_path().parent_path() / "share" / "skorvin").string();
}

std::string starterDataDir() {
    const std::string beside = dataDirBesideProgram();
    std::error_code ec;
    // The library file marks an installed tree; an error while looking for it counts as absent.
    if (!beside.empty() && std::filesystem::exists(beside + "/skorvinlib.skl", ec)) return beside;
    return installedDataDir();
}

std::vector<std::string> fontSearchDirs() {
    // The order decides: the first loadable file wins, so a font in the working directory is
    // preferred to an installed one.
    std::vector<std::string> dirs{""};
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) dirs.push_back(exe.parent_path().string());
    // An installed tree works under any prefix and when moved: bin/../share/skorvin.
    if (const std::string beside = dataDirBesideProgram(); !beside.empty()) dirs.push_back(beside);
    dirs.emplace_back(installedDataDir());
    return dirs;
}

namespace {

// The size index 1..4 of the font for a text at a zoom, and the column of
// the copy for a colour.
int fontSize(ElementKind kind, int32_t zoom) {
    const bool large = kind == ElementKind::LargeText;
    return zoom == 1 ? (large ? 2 : 1) : (large ? 4 : 3);
}
FontTable::Column fontColumn(int colour) {
    return colour == kPreview  ? FontTable::Preview
           : colour == kMoving ? FontTable::Moving
                               : FontTable::Loaded;
}

}  // namespace

const Image* selectFont(const FontTable& fonts, ElementKind kind, int32_t zoom, int colour) {
    return fonts.get(fontSize(kind, zoom), fontColumn(colour));
}

const FontRuns* selectFontRuns(const FontTable& fonts, ElementKind kind, int32_t zoom, int colour) {
    return fonts.runs(fontSize(kind, zoom), fontColumn(colour));
}

Point64 textOrigin(ElementKind kind, int64_t x, int64_t y) {
    if (kind == ElementKind::Text) return {x + 2, y + 2};
    return {x, y};
}

}  // namespace skorvin
