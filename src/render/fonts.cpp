#include "render/fonts.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef SKORVIN_INSTALLED_DATA_DIR
#define SKORVIN_INSTALLED_DATA_DIR "/usr/local/share/skorvin"
#endif

namespace skorvin {

ImagePtr loadFontImage(const std::string& fileName) {
    // The size is taken from a file that holds all of it, never from a
    // header alone.
    int32_t width = 0, height = 0;
    if (readBmpSize(fileName, width, height) != 0) return nullptr;
    ImagePtr image = createImage(width, height);
    if (!image) return nullptr;
    std::array<uint32_t, 256> palette{};  // the file's colours are not used
    if (loadBmp(fileName, *image, palette) != 0) return nullptr;
    return image;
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
    std::memcpy(copy->row(0), font.row(0), width);
    for (int32_t y = 1; y < info.height; ++y) {
        const uint8_t* s = font.row(y);
        uint8_t* d = copy->row(y);
        for (size_t x = 0; x < width; ++x) d[x] = s[x] != 0 ? c : 0;
    }
    return copy;
}

const Image* FontTable::get(int sizeIndex, Column column) const {
    if (sizeIndex < 1 || sizeIndex > 4) return nullptr;
    return images[static_cast<size_t>(sizeIndex - 1)][column].get();
}

const FontRuns* FontTable::runs(int sizeIndex, Column column) const {
    if (sizeIndex < 1 || sizeIndex > 4) return nullptr;
    return glyphRuns[static_cast<size_t>(sizeIndex - 1)][column].get();
}

void FontTable::makeRuns() {
    for (size_t s = 0; s < images.size(); ++s)
        for (size_t c = 0; c < images[s].size(); ++c)
            glyphRuns[s][c] = images[s][c] ? std::make_shared<const FontRuns>(*images[s][c]) : nullptr;
}

bool FontTable::complete() const {
    for (const auto& row : images)
        for (const auto& img : row)
            if (!img) return false;
    return true;
}

FontNeeds fontNeedsForInk(int32_t zoom) {
    FontNeeds needs;
    needs.sizes = zoom == 1 ? std::array<bool, 4>{true, true, false, false} : std::array<bool, 4>{false, false, true, true};
    needs.copies = false;
    return needs;
}

int loadFontTable(FontTable& table, const std::vector<std::string>& searchDirs, const FontNeeds& needs) {
    for (auto& row : table.glyphRuns)
        for (auto& runs : row) runs.reset();
    for (auto& row : table.images)
        for (auto& img : row) img.reset();
    for (int size = 1; size <= 4; ++size) {
        if (!needs.sizes[static_cast<size_t>(size - 1)]) continue;
        ImagePtr font;
        for (const std::string& dir : searchDirs) {
            const std::string path =
                dir.empty() || dir == "." ? std::string(kFontFiles[size - 1]) : dir + "/" + kFontFiles[size - 1];
            font = loadFontImage(path);
            if (font) break;
        }
        if (!font) return size;
        table.images[static_cast<size_t>(size - 1)][FontTable::Loaded] = std::move(font);
    }
    if (needs.copies) {
        for (int size = 1; size <= 4; ++size) {
            auto& row = table.images[static_cast<size_t>(size - 1)];
            if (!row[FontTable::Loaded]) continue;
            row[FontTable::Preview] = recolourFont(*row[FontTable::Loaded], kPreview);
            row[FontTable::Moving] = recolourFont(*row[FontTable::Loaded], kMoving);
        }
    }
    table.makeRuns();
    return 0;
}

const char* installedDataDir() { return SKORVIN_INSTALLED_DATA_DIR; }

std::string dataDirBesideProgram() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return "";
    return (exe.parent_path().parent_path() / "share" / "skorvin").string();
}

std::string starterDataDir() {
    const std::string beside = dataDirBesideProgram();
    std::error_code ec;
    if (!beside.empty() && std::filesystem::exists(beside + "/skorvinlib.skl", ec)) return beside;
    return installedDataDir();
}

std::vector<std::string> fontSearchDirs() {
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

// The size index 1..4 of the font for a small or a large text at a zoom,
// and the column for a colour.
int fontSize(bool large, int32_t zoom) { return zoom == 1 ? (large ? 2 : 1) : (large ? 4 : 3); }
FontTable::Column fontColumn(int colour) {
    return colour == kPreview  ? FontTable::Preview
           : colour == kMoving ? FontTable::Moving
                               : FontTable::Loaded;
}

}  // namespace

const Image* selectFont(const FontTable& fonts, const std::string& kind, int32_t zoom, int colour) {
    return fonts.get(fontSize(kind == "tl", zoom), fontColumn(colour));
}
const Image* selectFont(const FontTable& fonts, ElementKind kind, int32_t zoom, int colour) {
    return fonts.get(fontSize(kind == ElementKind::LargeText, zoom), fontColumn(colour));
}

const FontRuns* selectFontRuns(const FontTable& fonts, const std::string& kind, int32_t zoom, int colour) {
    return fonts.runs(fontSize(kind == "tl", zoom), fontColumn(colour));
}
const FontRuns* selectFontRuns(const FontTable& fonts, ElementKind kind, int32_t zoom, int colour) {
    return fonts.runs(fontSize(kind == ElementKind::LargeText, zoom), fontColumn(colour));
}

Point64 textOrigin(const std::string& kind, int64_t x, int64_t y) {
    if (kind == "t") return {x + 2, y + 2};
    return {x, y};
}
Point64 textOrigin(ElementKind kind, int64_t x, int64_t y) {
    if (kind == ElementKind::Text) return {x + 2, y + 2};
    return {x, y};
}

}  // namespace skorvin
