#pragma once
// The drawing fonts: four proportional bitmap fonts loaded from font-image
// BMP files, each with two recoloured copies, and the rules that pick a font
// and place a text for a text element.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "model/kinds.h"

namespace skorvin {

// The font files, by size index 1..4 (kFontFiles[0] is size index 1).
inline constexpr std::array<const char*, 4> kFontFiles = {"arial14.bmp", "arial28.bmp", "arial62.bmp",
                                                          "arial139.bmp"};
// Start-up's message when a font file cannot be loaded, by size index 1..4.
inline constexpr std::array<const char*, 4> kFontLoadFailed = {
    "Loading Arial14 font failed", "Loading Arial28 font failed", "Loading Arial62 font failed",
    "Loading Arial139 font failed"};

// Reads a font-image BMP into a new 8-bit image of the bitmap's size; the
// file's palette is ignored. Null when the file is missing, is not a bitmap
// that loads into an 8-bit image, or the image cannot be created.
ImagePtr loadFontImage(const std::string& fileName);

// A copy of the font with the same size and header row in which every glyph
// pixel other than 0 has `colour` and every 0 stays 0.
ImagePtr recolourFont(const Image& font, int colour);

struct DeferredFonts;

// The twelve font images: size index 1..4 (14, 28, 62, 139) by column
// (as loaded, colour-39 copy, colour-48 copy).
struct FontTable {
    enum Column { Loaded = 0, Preview = 1, Moving = 2 };
    // Shared, so that a copy of the table (a second run of the editor in
    // one process) uses the same images without copying their pixels.
    std::array<std::array<std::shared_ptr<Image>, 3>, 4> images;
    // The glyph runs of each image, for drawing texts a run at a time; null
    // until makeRuns (the images must not change while runs exist).
    std::array<std::array<std::shared_ptr<const FontRuns>, 3>, 4> glyphRuns;
    // The fonts loadFontTable left to their first use (FontNeeds::deferred,
    // FontNeeds::copiesAtFirstUse): get and runs load or make them then,
    // once, for every copy of the table. Null when there are none.
    std::shared_ptr<DeferredFonts> deferred;

    // The font of size index 1..4 in a column, loaded or made now when it
    // was left to its first use; null when not loaded (or its file could
    // no longer be read).
    const Image* get(int sizeIndex, Column column) const;
    // Its glyph runs; null when not made.
    const FontRuns* runs(int sizeIndex, Column column) const;
    // Every image is there or left to its first use.
    bool complete() const;
    // Makes the glyph runs of every image the table holds (loadFontTable
    // does this).
    void makeRuns();
};

// Which fonts a process loads: the sizes by index 1..4, and whether the
// coloured copies are made. The editor needs all twelve images; an export
// draws in ink only, at one zoom.
struct FontNeeds {
    std::array<bool, 4> sizes{true, true, true, true};
    bool copies = true;
    // Needed sizes whose files are only found and checked at the load, and
    // read at their first use.
    std::array<bool, 4> deferred{false, false, false, false};
    // The coloured copies made at their first use instead of at the load.
    bool copiesAtFirstUse = false;
};
// The two sizes that texts use at `zoom` (1 and 2 at zoom 1, else 3 and 4),
// without copies.
FontNeeds fontNeedsForInk(int32_t zoom);
// The editor's fonts: all twelve, the two sizes of zoom 5 (3.3 MB as files,
// three times that with their copies) read only when first drawn, and the
// copies made only when first drawn.
FontNeeds fontNeedsForWindow();

// Fills the table: loads the needed files in size order, each from the first
// of `searchDirs` that holds a loadable file ("" or "." is the working
// directory), then makes the colour-39 and colour-48 copies of each size in
// turn when they are needed; a deferred size is only found (the first
// directory whose file has a valid header and holds every row it claims)
// and read at its first use. Returns 0 when every needed font loads (or is
// found), else the size index 1..4 of the first font that failed (its
// message is kFontLoadFailed[index - 1]); the table is then left without
// copies.
int loadFontTable(FontTable& table, const std::vector<std::string>& searchDirs, const FontNeeds& needs = {});

// The directory the program's data files are installed in.
const char* installedDataDir();

// The data directory of an installed tree as seen from the running program:
// share/skorvin beside the directory that holds it (bin/); "" when the
// program's own path is not known.
std::string dataDirBesideProgram();

// Where the starter library and the demo are installed: dataDirBesideProgram()
// when it holds them, else the installed data directory.
std::string starterDataDir();

// Where the fonts are looked for, in this order: the working directory, the
// directory of the running program, dataDirBesideProgram(), the installed
// data directory.
std::vector<std::string> fontSearchDirs();

// The font for a text element: size index 1 (a small text; any kind but a
// large text counts as small) or 2 (a large text) at zoom 1, 3 or 4 at any
// other zoom; the colour-39 or colour-48 copy for those two colours, the font
// as loaded for any other. Null when the table lacks it.
const Image* selectFont(const FontTable& fonts, ElementKind kind, int32_t zoom, int colour);
// The glyph runs of that font; null when the table has none.
const FontRuns* selectFontRuns(const FontTable& fonts, ElementKind kind, int32_t zoom, int colour);

// A point with room for zoomed and offset coordinates.
struct Point64 {
    int64_t x = 0;
    int64_t y = 0;
    bool operator==(const Point64&) const = default;
};

// Where the top-left corner of a text's glyph box lies for the anchor
// (x, y): inset by 2 units for a small text, at the anchor for a large one.
Point64 textOrigin(ElementKind kind, int64_t x, int64_t y);

}  // namespace skorvin
