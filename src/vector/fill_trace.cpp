/*
 * Turns a one-bit raster of filled pixels into closed outlines in worksheet units and appends them
 * to drawing.fills. The raster's words go to potrace directly or repacked, potrace returns a
 * linked list of closed curves, and each non-empty curve becomes a Move, its Lines and Curves, and
 * a Close. Nothing is appended before tracing has succeeded, so an early return leaves the drawing
 * as it was.
 */
#include <potracelib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/fill_mask.h"
#include "vector/vector.h"
#include "vector/vector_backend.h"

namespace skorvin {

namespace {

constexpr int kWordBits = static_cast<int>(sizeof(potrace_word) * 8);

struct StateFree {
    void operator()(potrace_state_t* s) const { potrace_state_free(s); }
};
struct ParamFree {
    void operator()(potrace_param_t* p) const { potrace_param_free(p); }
};

}  // namespace

void traceFillsWithPotrace(VectorDrawing& drawing, const BitRaster& fills, int32_t zoom) {
    const int32_t w = fills.width, h = fills.height;
    if (w <= 0 || h <= 0 || zoom <= 0) return;
    const bool any = std::any_of(fills.words.begin(), fills.words.end(), [](uint64_t word) { return word != 0; });
    if (!any) return;

    // Potrace keeps the rows in the order given, so its outlines come back
    // in the raster's own y-down coordinates; every pixel is the unit square
    // from its corner. Its words hold the leftmost pixel in the top bit, as
    // the raster's do; narrower words are filled from the raster's.
    std::vector<potrace_word> narrow;
    int64_t wordsPerRow = fills.wordsPerRow;
    potrace_word* map = nullptr;
    // With 64-bit words potrace reads the raster in place; the cast is needed because
    // potrace_bitmap_t holds a non-const pointer.
    if constexpr (kWordBits == 64) {
        map = const_cast<potrace_word*>(reinterpret_cast<const potrace_word*>(fills.words.data()));
    } else {
        // Rounded up so that a partly used last word has its place: 33 pixels in 32-bit words take
        // (33 + 31) / 32 = 2.
        wordsPerRow = (static_cast<int64_t>(w) + kWordBits - 1) / kWordBits;
        narrow.assign(static_cast<size_t>(wordsPerRow * h), 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (fills.get(x, y))
                    narrow[static_cast<size_t>(wordsPerRow * y + x / kWordBits)] |= potrace_word{1}
                                                                                  << (kWordBits - 1 - x % kWordBits);
        map = narrow.data();
    }

    potrace_bitmap_t bitmap;
    bitmap.w = w;
    bitmap.h = h;
    bitmap.dy = static_cast<int>(wordsPerRow);
    bitmap.map = map;
    std::unique_ptr<potrace_param_t, ParamFree> param(potrace_param_default());
    if (!param) return;
    param->turdsize = 0;  // keep every filled pixel, however small the area
    std::unique_ptr<potrace_state_t, StateFree> state(potrace_trace(param.get(), &bitmap));
    if (!state || state->status != POTRACE_STATUS_OK) return;

    const double scale = 1.0 / zoom;
    auto step = [&](VectorPathStep::Kind kind, std::initializer_list<potrace_dpoint_t> points) {
        VectorPathStep s{kind};
        int i = 0;
        for (const potrace_dpoint_t& p : points) {
            s.x[i] = p.x * scale;
            s.y[i] = p.y * scale;
            ++i;
        }
        drawing.fills.push_back(s);
    };
    // Holes are paths of the same list; their sign is not consulted, because the even-odd rule
    // leaves them empty.
    for (const potrace_path_t* path = state->plist; path; path = path->next) {
        const potrace_curve_t& curve = path->curve;
        if (curve.n <= 0) continue;
        // A segment stores only its end, and the curve is closed, so the last segment's end is
        // where the first begins.
        step(VectorPathStep::Move, {curve.c[curve.n - 1][2]});
        for (int i = 0; i < curve.n; ++i) {
            // A corner has its vertex in c[1] and its end in c[2], and c[0] is unused; otherwise c
            // holds two control points and the end.
            if (curve.tag[i] == POTRACE_CORNER) {
                step(VectorPathStep::Line, {curve.c[i][1]});
                step(VectorPathStep::Line, {curve.c[i][2]});
            } else {
                step(VectorPathStep::Curve, {curve.c[i][0], curve.c[i][1], curve.c[i][2]});
            }
        }
        step(VectorPathStep::Close, {});
    }
}

}  // namespace skorvin
