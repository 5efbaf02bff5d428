#pragma once
// The element renderer: turns the elements of the Schematic and of library
// parts into canvas primitives at a zoom, in a colour, into the window or an
// off-screen image. It reads the model and never changes it.
#include <cstdint>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "canvas/canvas.h"
#include "model/editor.h"
#include "model/model.h"
#include "render/fonts.h"
#include "render/ink_cover.h"

namespace skorvin {

// Zoom, line-width factor and view origin of one rendering.
struct RenderView {
    int32_t zoom = 1;
    float lineWidth = 1.0f;
    int32_t viewX = 0;
    int32_t viewY = 0;
};
// The editor's current zoom, line width and view origin.
RenderView renderView(const Editor& editor);

// What the renderer draws from: the records and the view.
struct Scene {
    const Schematic& schematic;
    const Library& library;
    RenderView view;
};
// The editor's Schematic and Library at its current view.
inline Scene sceneOf(const Editor& editor) { return {editor.schematic, editor.library, renderView(editor)}; }

// What a rendering needs beside the records: the font table (texts draw
// nothing without it), the window that a whole-Schematic drawing clears
// (none in a headless export), and where a placed part that matches no
// library part is reported.
struct RenderEnv {
    const FontTable* fonts = nullptr;
    Screen* window = nullptr;
    // Receives "Library part " + handle + " was not found! ". The window
    // program shows it at text row 2, column 1, followed by a line end, so a
    // later miss overwrites the same row.
    std::function<void(const std::string& message)> report;
};

// "Library part " + handle + " was not found! "
std::string partNotFoundMessage(const std::string& handle);

// Disc radii of thick drawing, rounded down: line floor(zoom / 2 x lineWidth),
// bus floor(3 x zoom / 2 x lineWidth); junction 3 x zoom.
int64_t lineDiscRadius(int32_t zoom, float lineWidth);
int64_t busDiscRadius(int32_t zoom, float lineWidth);
int64_t junctionRadius(int32_t zoom);

// Clears the window (when the env has one, even if the target is an image),
// then draws every element of the Schematic in ink 15 in index order; a
// placed part is drawn as the first library part whose handle matches in
// any letter case, or reported when none does.
void drawSchematic(const Scene& scene, const RenderEnv& env, const Target& target);
void drawSchematic(const Editor& editor, const RenderEnv& env, const Target& target);

// Draws Schematic element `index` (1-based) in `colour`; placed parts, removed
// elements, unknown kinds and indices out of range draw nothing.
void drawSchematicElement(const Scene& scene, const RenderEnv& env, int index, int colour, const Target& target);
void drawSchematicElement(const Editor& editor, const RenderEnv& env, int index, int colour,
                          const Target& target);

// Draws every element of library part `part` (1-based) in index order with
// its part point (0, 0) at window offset (offsetX, offsetY), turned by
// `orientation`; returns the part's element count (0 for an index out of
// range).
int drawPart(const Scene& scene, const RenderEnv& env, int part, int64_t offsetX, int64_t offsetY, int orientation,
             int colour, const Target& target);
int drawPart(const Editor& editor, const RenderEnv& env, int part, int64_t offsetX, int64_t offsetY,
             int orientation, int colour, const Target& target);

// Draws element `element` of library part `part` as drawPart would.
void drawPartElement(const Scene& scene, const RenderEnv& env, int part, int element, int64_t offsetX,
                     int64_t offsetY, int orientation, int colour, const Target& target);
void drawPartElement(const Editor& editor, const RenderEnv& env, int part, int element, int64_t offsetX,
                     int64_t offsetY, int orientation, int colour, const Target& target);

// How many rows from the top of an image being drawn are final: the drawing
// publishes, a reader (the PNG writer) waits. Publishing goes only up.
class RowGate {
public:
    void publish(int64_t rows);
    // Blocks until at least `rows` rows are final; returns how many are.
    int64_t waitFor(int64_t rows) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int64_t final_ = 0;
};

// drawSchematic into an image, publishing its rows as they become final so
// that they can be written while the rest is drawn. The pixels are those of
// drawSchematic: everything up to the last fill (or element of unknown
// extent) is drawn first in index order; what follows only sets ink, in
// which order does not matter, so it is drawn by the top row of its box and
// a row is final once nothing left can reach it (a drawing with ink enough
// to cover its image twice is drawn in bands of rows on every core instead,
// a band's rows final once it is done). When a text's font holds
// other values than ink, the whole drawing keeps index order and the rows
// are published at the end. Reports of missing parts are made, in order,
// before this returns its first row.
void drawSchematicByRows(const Scene& scene, const RenderEnv& env, Image& image, RowGate& gate);

// The thick-drawing walks, exposed for their tests. Coordinates are zoomed
// (unit x zoom); (ox, oy) is added to every disc centre; r is the disc
// radius. Discs that cannot touch the target are skipped, every pixel inside
// is set exactly as by the full walk. With a cover of the target in the
// colour, what would only set pixels it knows is left out.
// (shiftX, shiftY) says that the target shows the drawing moved up and left
// by that many pixels (its pixel (x, y) is the drawing's (x + shiftX,
// y + shiftY); ox and oy already hold the move): the centres of a slanted
// line with a stamped disc are rounded where the drawing has them, so the
// moved target gets the drawing's pixels.
void drawThickLine(const Target& target, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t ox, int64_t oy,
                   int64_t r, int colour, bool dashed = false, int32_t zoom = 1, InkCover* cover = nullptr,
                   int64_t shiftX = 0, int64_t shiftY = 0);
// The arc runs from start to end counter-clockwise (end raised by 2 pi when
// below start), at most two full turns.
void drawThickArc(const Target& target, int64_t cx, int64_t cy, int64_t radius, float start, float end,
                  int64_t r, int colour, InkCover* cover = nullptr);
void drawThickCircle(const Target& target, int64_t cx, int64_t cy, int64_t radius, int64_t r, int colour,
                     InkCover* cover = nullptr);

}  // namespace skorvin
