#include "render/fonts.h"

#include <cstdio>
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
    Target target(*copy);
    // The new image is all 0, so an exclusive-or copies every pixel, the
    // header row included; then every glyph row is painted over.
    putImage(target, 0, 0, font, nullptr, PutOp::Xor);
    if (info.height > 1) {
        const SourceRect glyphRows{0, 1, info.width - 1, info.height - 1};
        putImage(
            target, 0, 1, font, &glyphRows, PutOp::Custom,
            [](uint8_t source, uint8_t, int param) { return static_cast<uint8_t>(source != 0 ? param : 0); },
            colour);
    }
    return copy;
}

const Image* FontTable::get(int sizeIndex, Column column) const {
    if (sizeIndex < 1 || sizeIndex > 4) return nullptr;
    return images[static_cast<size_t>(sizeIndex - 1)][column].get();
}

bool FontTable::complete() const {
    for (const auto& row : images)
        for (const auto& img : row)
            if (!img) return false;
    return true;
}

int loadFontTable(FontTable& table, const std::vector<std::string>& searchDirs) {
    for (auto& row : table.images)
        for (auto& img : row) img.reset();
    for (int size = 1; size <= 4; ++size) {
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
    for (int size = 1; size <= 4; ++size) {
        auto& row = table.images[static_cast<size_t>(size - 1)];
        row[FontTable::Preview] = recolourFont(*row[FontTable::Loaded], kPreview);
        row[FontTable::Moving] = recolourFont(*row[FontTable::Loaded], kMoving);
    }
    return 0;
}

const char* installedDataDir() { return SKORVIN_INSTALLED_DATA_DIR; }

std::vector<std::string> fontSearchDirs() {
    std::vector<std::string> dirs{""};
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) dirs.push_back(exe.parent_path().string());
    dirs.emplace_back(installedDataDir());
    return dirs;
}

const Image* selectFont(const FontTable& fonts, const std::string& kind, int32_t zoom, int colour) {
    const bool large = kind == "tl";
    const int size = zoom == 1 ? (large ? 2 : 1) : (large ? 4 : 3);
    const FontTable::Column column = colour == kPreview  ? FontTable::Preview
                                     : colour == kMoving ? FontTable::Moving
                                                         : FontTable::Loaded;
    return fonts.get(size, column);
}

Point64 textOrigin(const std::string& kind, int64_t x, int64_t y) {
    if (kind == "t") return {x + 2, y + 2};
    return {x, y};
}

}  // namespace skorvin
