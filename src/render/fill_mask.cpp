// The fills of an export raster from bounded pieces: the elements by where
// they can ink, each fill flooded in a growing box over the ink drawn before
// it, and the ink of the other elements taken out of what the fills painted.
#include "render/fill_mask.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <unordered_map>

#include "render/drawing.h"
#include "render/placement.h"
#include "render/thick_pen.h"

namespace skorvin {

bool BitRaster::allocate(int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    wordsPerRow = (static_cast<int64_t>(w) + 63) / 64;
    try {
        words.assign(static_cast<size_t>(wordsPerRow * h), 0);
    } catch (const std::bad_alloc&) {
        words.clear();
        return false;
    }
    return true;
}

namespace {

// Single precision holds every integer below 2^24; the pieces move the
// points by up to a worksheet's size, so both stay below 2^23.
constexpr int64_t kExact = int64_t{1} << 23;
// The side of the smallest squares the elements are filed under, in
// pixels; each level of squares is four times as wide as the one below.
constexpr int64_t kCell = 64;
// An element is filed at the lowest level where its reach spans at most
// this many squares across and down.
constexpr int64_t kMostCells = 4;
// The most pixels of one piece drawn at a time.
constexpr int64_t kPiecePixels = int64_t{1} << 22;
// The first box a fill is flooded in, around its seed.
constexpr int64_t kFirstBox = 32;

// A box of pixels, both corners included; empty when x0 > x1 or y0 > y1.
struct Rect {
    int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool empty() const { return x0 > x1 || y0 > y1; }
    int64_t width() const { return x1 - x0 + 1; }
    int64_t height() const { return y1 - y0 + 1; }
    bool meets(const Rect& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    bool holds(const Rect& o) const { return x0 <= o.x0 && o.x1 <= x1 && y0 <= o.y0 && o.y1 <= y1; }
};

// One element of the drawing, placed, with the pixels it can ink.
struct Item {
    const Element* element;
    Placement placement;
    Rect reach;
    bool fill = false;
    // A text: the rows its glyphs land on, cut to the worksheet, and
    // whether it holds a byte outside its font (which moves the pen by the
    // number of rows the target shows of it).
    bool text = false;
    bool outsideFont = false;
    int64_t textTop = 0, textBottom = -1;
};

class Drawing {
public:
    Drawing(const Schematic& schematic, const Library& library, int32_t width, int32_t height,
            ExportSettings settings, const RenderEnv& env)
        : schematic_(schematic),
          library_(library),
          view_{settings.zoom, settings.lineWidth, 0, 0},
          env_(env),
          sheet_{0, 0, static_cast<int64_t>(width) - 1, static_cast<int64_t>(height) - 1} {}

    // Places every element and files it; false when the pieces could not
    // give the whole raster's pixels.
    bool prepare() {
        // Only discs of a stamp are drawn where the drawing rounds them.
        if (!stampedWalks(view_) || sheet_.width() >= kExact || sheet_.height() >= kExact) return false;
        if (env_.fonts) {
            for (ElementKind kind : {ElementKind::Text, ElementKind::LargeText}) {
                const Image* font = selectFont(*env_.fonts, kind, view_.zoom, kInk);
                if (!font) continue;
                const FontRuns* runs = selectFontRuns(*env_.fonts, kind, view_.zoom, kInk);
                if (!runs || &runs->font() != font || !runs->onlyValue(static_cast<uint8_t>(kInk))) return false;
            }
        }
        std::unordered_map<std::string, int> parts;
        auto findPlaced = [&](const std::string& handle) {
            const std::string key = upperCase(handle);
            auto it = parts.find(key);
            if (it == parts.end()) it = parts.emplace(key, findPart(library_, handle)).first;
            return it->second;
        };
        const Placement sheet = schematicPlacement(view_);
        for (int i = 1; i <= schematic_.upperBound(); ++i) {
            const Element& e = schematic_[i];
            if (e.kind != ElementKind::Part) {
                if (!add(e, sheet)) return false;
                continue;
            }
            const int part = findPlaced(e.text);
            if (part == 0) continue;
            const LibraryPart& p = library_[part];
            const int64_t ox = static_cast<int64_t>(e.x1) * view_.zoom;
            const int64_t oy = static_cast<int64_t>(e.y1) * view_.zoom;
            const Placement pl = partPlacement(p, view_, ox, oy, e.param);
            for (int j = 1; j <= p.elements.upperBound(); ++j)
                if (!add(p.elements[j], pl)) return false;
        }
        fileItems();
        return true;
    }

    // Every fill flooded in turn; the pixels they paint that no other
    // element inks are left in `fills` (the worksheet's size).
    bool floodFills(BitRaster& fills) {
        fills = BitRaster{};
        // Without fills there is nothing to keep (a raster of the worksheet's
        // size would cost its memory all the same).
        if (std::none_of(items_.begin(), items_.end(), [](const Item& it) { return it.fill; })) return true;
        if (!fills.allocate(static_cast<int32_t>(sheet_.width()), static_cast<int32_t>(sheet_.height())))
            return false;
        std::vector<Rect> painted;
        for (size_t k = 0; k < items_.size(); ++k) {
            if (!items_[k].fill) continue;
            Rect region;
            if (!flood(k, fills, region)) return false;
            if (!region.empty()) painted.push_back(region);
        }
        // What a fill painted and an element after it inks is that element's
        // ink, in both rasters: it is taken out once every flood is done (the
        // floods after it are bounded by all that was painted).
        // A box inside the largest one done so far is done with it.
        Rect largest;
        for (const Rect& r : painted) {
            if (!largest.empty() && largest.holds(r)) continue;
            const Rect box = aligned(r);
            BitRaster ink;
            if (!drawInk(box, items_.size(), ink)) return false;
            for (int64_t y = box.y0; y <= box.y1; ++y) {
                uint64_t* out = fills.row(static_cast<int32_t>(y)) + box.x0 / 64;
                const uint64_t* in = ink.row(static_cast<int32_t>(y - box.y0));
                for (int64_t w = 0; w < ink.wordsPerRow; ++w) out[w] &= ~in[w];
            }
            if (largest.empty() || box.width() * box.height() > largest.width() * largest.height()) largest = box;
        }
        return true;
    }

    // The box of the ink of the other elements, in pieces.
    bool otherInkBox(Rect& box) {
        box = Rect{};
        return drawPieces(sheet_, items_.size(), [&](const Image& image, int64_t px, int64_t py) {
            for (int32_t y = 0; y < image.height; ++y) {
                const uint8_t* row = image.row(y);
                const void* first = std::memchr(row, kInk, static_cast<size_t>(image.width));
                if (!first) continue;
                int64_t last = image.width - 1;
                while (row[last] != kInk) --last;
                const int64_t x0 = px + (static_cast<const uint8_t*>(first) - row), x1 = px + last;
                if (box.empty()) box = Rect{x0, py + y, x1, py + y};
                box.x0 = std::min(box.x0, x0);
                box.x1 = std::max(box.x1, x1);
                box.y0 = std::min(box.y0, py + y);
                box.y1 = std::max(box.y1, py + y);
            }
        });
    }

    const Rect& sheet() const { return sheet_; }

private:
    bool add(const Element& e, const Placement& pl) {
        Item it{&e, pl, {}};
        if (e.kind == ElementKind::Fill) {
            it.fill = true;
            items_.push_back(it);
            return true;
        }
        if (isText(e.kind) && (!env_.fonts || !selectFont(*env_.fonts, e.kind, view_.zoom, kInk))) {
            items_.push_back(it);  // draws nothing without its font
            return true;
        }
        Box b{0, 0, 0, 0, -1};
        if (!elementBox(e, pl, view_, env_, kInk, b)) {
            it.reach = sheet_;
        } else if (b.margin >= 0) {
            constexpr int64_t kBig = int64_t{1} << 40;
            auto mag = [](int64_t v) { return v < 0 ? -v : v; };
            const int64_t extent = std::max(std::max(mag(b.x1), mag(b.x2)), std::max(mag(b.y1), mag(b.y2)));
            if (extent >= kBig || b.margin >= kBig) {
                it.reach = sheet_;
            } else {
                // The slack of the renderer's own test for boxes that miss.
                const int64_t m = b.margin + (extent >> 22) + 2;
                it.reach = Rect{std::max(sheet_.x0, std::min(b.x1, b.x2) - m),
                                std::max(sheet_.y0, std::min(b.y1, b.y2) - m),
                                std::min(sheet_.x1, std::max(b.x1, b.x2) + m),
                                std::min(sheet_.y1, std::max(b.y1, b.y2) + m)};
            }
        }
        if (isText(e.kind) && !it.reach.empty()) {
            // Its box is from the text's origin (b.x1, b.y1), known here.
            const Image* font = selectFont(*env_.fonts, e.kind, view_.zoom, kInk);
            const FontRuns* runs = selectFontRuns(*env_.fonts, e.kind, view_.zoom, kInk);
            if (b.x1 <= -kExact || b.x1 >= kExact || b.y1 <= -kExact || b.y1 >= kExact) return false;
            it.text = true;
            it.textTop = std::max<int64_t>(b.y1, 0);
            it.textBottom = std::min<int64_t>(b.y1 + font->height - 2, sheet_.y1);
            for (unsigned char c : e.text)
                if (c < runs->first() || c > runs->last()) it.outsideFont = true;
        }
        if (e.kind == ElementKind::Junction && !it.reach.empty() &&
            (b.x1 <= -kExact || b.x1 >= kExact || b.y1 <= -kExact || b.y1 >= kExact))
            return false;
        items_.push_back(it);
        return true;
    }

    // The elements by the squares their reach meets: each at the lowest
    // level of squares where it meets at most kMostCells of them across and
    // down (the top level's one square holds the worksheet).
    void fileItems() {
        for (int64_t cell = kCell;; cell *= 4) {
            Level level;
            level.cell = cell;
            level.across = (sheet_.width() + cell - 1) / cell;
            level.down = (sheet_.height() + cell - 1) / cell;
            levels_.push_back(level);
            if (level.across <= 1 && level.down <= 1) break;
        }
        auto levelOf = [&](const Item& it) {
            size_t l = 0;
            while (l + 1 < levels_.size() &&
                   (it.reach.x1 / levels_[l].cell - it.reach.x0 / levels_[l].cell >= kMostCells ||
                    it.reach.y1 / levels_[l].cell - it.reach.y0 / levels_[l].cell >= kMostCells))
                ++l;
            return l;
        };
        auto eachCell = [&](const Item& it, const Level& level, const std::function<void(size_t)>& f) {
            for (int64_t cy = it.reach.y0 / level.cell; cy <= it.reach.y1 / level.cell; ++cy)
                for (int64_t cx = it.reach.x0 / level.cell; cx <= it.reach.x1 / level.cell; ++cx)
                    f(static_cast<size_t>(cy * level.across + cx));
        };
        std::vector<uint8_t> levelOfItem(items_.size(), 0);
        for (Level& level : levels_) level.start.assign(static_cast<size_t>(level.across * level.down) + 1, 0);
        for (size_t n = 0; n < items_.size(); ++n) {
            const Item& it = items_[n];
            if (it.fill || it.reach.empty()) continue;
            levelOfItem[n] = static_cast<uint8_t>(levelOf(it));
            Level& level = levels_[levelOfItem[n]];
            eachCell(it, level, [&](size_t c) { ++level.start[c + 1]; });
        }
        std::vector<std::vector<uint32_t>> next(levels_.size());
        for (size_t l = 0; l < levels_.size(); ++l) {
            Level& level = levels_[l];
            for (size_t c = 1; c < level.start.size(); ++c) level.start[c] += level.start[c - 1];
            level.items.assign(level.start.back(), Entry{});
            next[l] = level.start;
        }
        for (size_t n = 0; n < items_.size(); ++n) {
            const Item& it = items_[n];
            if (it.fill || it.reach.empty()) continue;
            const size_t l = levelOfItem[n];
            const Entry entry{static_cast<uint32_t>(n), static_cast<int32_t>(it.reach.x0), static_cast<int32_t>(it.reach.y0),
                              static_cast<int32_t>(it.reach.x1), static_cast<int32_t>(it.reach.y1)};
            eachCell(it, levels_[l], [&](size_t c) { levels_[l].items[next[l][c]++] = entry; });
        }
        seen_.assign(items_.size(), 0);
    }

    // The elements before item `end` (fills left out) whose reach meets the
    // box, in no particular order: they only set ink.
    void elementsMeeting(const Rect& box, size_t end, std::vector<uint32_t>& out) {
        out.clear();
        ++visit_;
        auto take = [&](const Entry& e) {
            if (e.n >= end || e.x0 > box.x1 || box.x0 > e.x1 || e.y0 > box.y1 || box.y0 > e.y1 || seen_[e.n] == visit_)
                return;
            seen_[e.n] = visit_;
            out.push_back(e.n);
        };
        for (const Level& level : levels_)
            for (int64_t cy = box.y0 / level.cell; cy <= box.y1 / level.cell; ++cy)
                for (int64_t cx = box.x0 / level.cell; cx <= box.x1 / level.cell; ++cx) {
                    const size_t c = static_cast<size_t>(cy * level.across + cx);
                    for (uint32_t k = level.start[c]; k < level.start[c + 1]; ++k) take(level.items[k]);
                }
    }

    // Draws one element into an image that shows the worksheet's pixels
    // from (px, py) on.
    void drawAt(const Item& it, const Image& image, int64_t px, int64_t py) {
        Placement pl = it.placement;
        pl.ox -= px;
        pl.oy -= py;
        pl.shiftX += px;
        pl.shiftY += py;
        drawElement(*it.element, pl, view_, env_, kInk, Target(const_cast<Image&>(image)));
    }

    // The ink of the elements before item `end` over the box, a piece of at
    // most kPiecePixels at a time; each piece, once drawn, is given to
    // `take` with the worksheet pixel of its corner.
    bool drawPieces(const Rect& box, size_t end, const std::function<void(const Image&, int64_t, int64_t)>& take) {
        std::vector<uint32_t> here;
        const int64_t pieceWidth = std::min<int64_t>(box.width(), 8192);
        const int64_t pieceHeight = std::max<int64_t>(16, kPiecePixels / pieceWidth);
        for (int64_t py = box.y0; py <= box.y1; py += pieceHeight) {
            for (int64_t px = box.x0; px <= box.x1; px += pieceWidth) {
                const Rect piece{px, py, std::min(box.x1, px + pieceWidth - 1), std::min(box.y1, py + pieceHeight - 1)};
                ImagePtr image = createImage(static_cast<int32_t>(piece.width()), static_cast<int32_t>(piece.height()));
                if (!image) return false;
                elementsMeeting(piece, end, here);
                for (uint32_t n : here) {
                    const Item& it = items_[n];
                    if (it.text && it.outsideFont && it.textTop <= it.textBottom &&
                        (it.textTop < piece.y0 || it.textBottom > piece.y1)) {
                        // A byte outside the font moves the pen by the rows
                        // the target shows of the text: it is drawn where
                        // all its rows on the worksheet show, then copied.
                        ImagePtr strip = createImage(static_cast<int32_t>(piece.width()),
                                                     static_cast<int32_t>(it.textBottom - it.textTop + 1));
                        if (!strip) return false;
                        drawAt(it, *strip, piece.x0, it.textTop);
                        const int64_t from = std::max(piece.y0, it.textTop), to = std::min(piece.y1, it.textBottom);
                        for (int64_t y = from; y <= to; ++y) {
                            const uint8_t* s = strip->row(static_cast<int32_t>(y - it.textTop));
                            uint8_t* d = image->row(static_cast<int32_t>(y - piece.y0));
                            for (int32_t x = 0; x < image->width; ++x)
                                if (s[x] == kInk) d[x] = kInk;
                        }
                        continue;
                    }
                    drawAt(it, *image, piece.x0, piece.y0);
                }
                take(*image, piece.x0, piece.y0);
            }
        }
        return true;
    }

    // The ink of the elements before item `end` over the box, as bits.
    bool drawInk(const Rect& box, size_t end, BitRaster& ink) {
        if (!ink.allocate(static_cast<int32_t>(box.width()), static_cast<int32_t>(box.height()))) return false;
        return drawPieces(box, end, [&](const Image& image, int64_t px, int64_t py) {
            for (int32_t y = 0; y < image.height; ++y) {
                const uint8_t* row = image.row(y);
                const int32_t r = static_cast<int32_t>(py - box.y0 + y);
                // The pieces start at whole words of the box; a piece holds
                // only paper (0) and ink (15), told apart by the low bit.
                const int64_t x0 = px - box.x0;
                uint64_t* out = ink.row(r) + x0 / 64;
                int32_t x = 0;
                for (; x + 8 <= image.width; x += 8) {
                    uint64_t eight = 0;
                    for (int i = 0; i < 8; ++i) eight |= static_cast<uint64_t>(row[x + i] & 1) << (8 * i);
                    if (eight == 0) continue;
                    // Byte i's low bit to bit 7 - i of the top byte.
                    const uint64_t bits = (eight * 0x8040201008040201ull) >> 56;
                    out[x / 64] |= bits << (56 - x % 64);
                }
                for (; x < image.width; ++x)
                    if (row[x] == kInk) ink.set(x0 + x, r);
            }
        });
    }

    // The box grown to whole words on the left, cut to the worksheet.
    Rect aligned(Rect r) const {
        r.x0 = r.x0 / 64 * 64;
        r.x0 = std::max(r.x0, sheet_.x0);
        r.y0 = std::max(r.y0, sheet_.y0);
        r.x1 = std::min(r.x1, sheet_.x1);
        r.y1 = std::min(r.y1, sheet_.y1);
        return r;
    }

    // Floods fill `k` over the ink before it and what the fills before it
    // painted (`painted`), marks what it paints there and gives its box.
    bool flood(size_t k, BitRaster& painted, Rect& region) {
        region = Rect{};
        const Item& it = items_[k];
        // The seed as the raster's flood takes it: the point in single
        // precision, rounded.
        const Point64 p = it.placement.mapped(it.element->x1, it.element->y1);
        const int64_t sx = toInt(toReal(p.x)), sy = toInt(toReal(p.y));
        if (sx < sheet_.x0 || sx > sheet_.x1 || sy < sheet_.y0 || sy > sheet_.y1) return true;
        if (painted.get(sx, sy)) return true;  // on what an earlier fill painted
        // A seed on ink is told from its own pixel.
        BitRaster seed;
        if (!drawInk(Rect{sx, sy, sx, sy}, k, seed)) return false;
        if (seed.get(0, 0)) return true;
        Rect box = aligned(Rect{sx - kFirstBox / 2, sy - kFirstBox / 2, sx + kFirstBox / 2, sy + kFirstBox / 2});
        for (;;) {
            BitRaster ink;
            if (!drawInk(box, k, ink)) return false;
            for (int64_t y = box.y0; y <= box.y1; ++y) {
                uint64_t* out = ink.row(static_cast<int32_t>(y - box.y0));
                const uint64_t* in = painted.row(static_cast<int32_t>(y)) + box.x0 / 64;
                for (int64_t w = 0; w < ink.wordsPerRow; ++w) out[w] |= in[w];
            }
            if (ink.get(sx - box.x0, sy - box.y0)) return true;  // the seed is on ink
            BitRaster flooded;
            if (!flooded.allocate(ink.width, ink.height)) return false;
            Rect r = floodBits(ink, flooded, sx - box.x0, sy - box.y0);
            const bool left = r.x0 == 0 && box.x0 > sheet_.x0, right = r.x1 == box.width() - 1 && box.x1 < sheet_.x1;
            const bool top = r.y0 == 0 && box.y0 > sheet_.y0, bottom = r.y1 == box.height() - 1 && box.y1 < sheet_.y1;
            if (left || right || top || bottom) {
                // It may go on past the box: flood again in a larger one.
                const int64_t w = box.width(), h = box.height();
                if (left) box.x0 -= w;
                if (right) box.x1 += w;
                if (top) box.y0 -= h;
                if (bottom) box.y1 += h;
                box = aligned(box);
                continue;
            }
            for (int64_t y = r.y0; y <= r.y1; ++y) {
                uint64_t* out = painted.row(static_cast<int32_t>(box.y0 + y)) + box.x0 / 64;
                const uint64_t* in = flooded.row(static_cast<int32_t>(y));
                for (int64_t w = 0; w < flooded.wordsPerRow; ++w) out[w] |= in[w];
            }
            region = Rect{box.x0 + r.x0, box.y0 + r.y0, box.x0 + r.x1, box.y0 + r.y1};
            return true;
        }
    }

    // The pixels 4-connected to (sx, sy) that are clear in `ink`, set in
    // `region` (clear, of the same size), as the raster's flood by runs
    // finds them; gives their box.
    static Rect floodBits(const BitRaster& ink, BitRaster& region, int64_t sx, int64_t sy) {
        const int64_t width = ink.width, height = ink.height;
        auto blockedWord = [&](int64_t y, int64_t w) {
            return ink.row(static_cast<int32_t>(y))[w] | region.row(static_cast<int32_t>(y))[w];
        };
        // The first pixel in x..limit that is blocked (want true) or free
        // (want false); limit + 1 when none is.
        auto next = [&](int64_t y, int64_t x, int64_t limit, bool want) {
            while (x <= limit) {
                const int64_t w = x >> 6;
                uint64_t bits = blockedWord(y, w);
                if (!want) bits = ~bits;
                bits &= ~uint64_t{0} >> (x & 63);
                if (bits) return std::min(limit + 1, (w << 6) + __builtin_clzll(bits));
                x = (w + 1) << 6;
            }
            return limit + 1;
        };
        // The first pixel of the free stretch that ends at x (free).
        auto startOf = [&](int64_t y, int64_t x) {
            int64_t w = x >> 6;
            uint64_t bits = blockedWord(y, w) & (~uint64_t{0} << (63 - (x & 63)));
            for (;;) {
                if (bits) return (w << 6) + 63 - __builtin_ctzll(bits) + 1;
                if (w == 0) return int64_t{0};
                --w;
                bits = blockedWord(y, w);
            }
        };
        auto paint = [&](int64_t y, int64_t x1, int64_t x2) {
            uint64_t* row = region.row(static_cast<int32_t>(y));
            for (int64_t w = x1 >> 6; w <= x2 >> 6; ++w) {
                uint64_t bits = ~uint64_t{0};
                if (w == x1 >> 6) bits &= ~uint64_t{0} >> (x1 & 63);
                if (w == x2 >> 6) bits &= ~uint64_t{0} << (63 - (x2 & 63));
                row[w] |= bits;
            }
        };
        struct Pending {
            int64_t y, x1, x2;
        };
        Rect box{sx, sy, sx, sy};
        std::vector<Pending> stack{{sy, sx, sx}};
        while (!stack.empty()) {
            const Pending p = stack.back();
            stack.pop_back();
            int64_t cx = next(p.y, p.x1, p.x2, false);
            while (cx <= p.x2) {
                const int64_t left = startOf(p.y, cx);
                const int64_t right = next(p.y, cx, width - 1, true) - 1;
                paint(p.y, left, right);
                box.x0 = std::min(box.x0, left);
                box.x1 = std::max(box.x1, right);
                box.y0 = std::min(box.y0, p.y);
                box.y1 = std::max(box.y1, p.y);
                if (p.y > 0) stack.push_back({p.y - 1, left, right});
                if (p.y + 1 < height) stack.push_back({p.y + 1, left, right});
                cx = next(p.y, right + 2, p.x2, false);
            }
        }
        return box;
    }

    const Schematic& schematic_;
    const Library& library_;
    RenderView view_;
    const RenderEnv& env_;
    Rect sheet_;
    std::vector<Item> items_;
    // One level of squares: `cell` pixels wide, across x down of them, the
    // items of square c at items[start[c]] .. items[start[c + 1] - 1].
    // An item filed in a square, with its reach (inside the worksheet).
    struct Entry {
        uint32_t n = 0;
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    struct Level {
        int64_t cell = 0, across = 0, down = 0;
        std::vector<uint32_t> start;
        std::vector<Entry> items;
    };
    std::vector<Level> levels_;
    std::vector<uint32_t> seen_;
    uint32_t visit_ = 0;
};

}  // namespace

bool exportFillPixels(const Schematic& schematic, const Library& library, int32_t worksheetWidth,
                      int32_t worksheetHeight, ExportSettings settings, const RenderEnv& env, BitRaster& fills,
                      PixelBox* inkBox, bool* anyInk) {
    const int64_t w = static_cast<int64_t>(worksheetWidth) * settings.zoom;
    const int64_t h = static_cast<int64_t>(worksheetHeight) * settings.zoom;
    if (w <= 0 || h <= 0 || w >= kExact || h >= kExact) return false;
    Drawing drawing(schematic, library, static_cast<int32_t>(w), static_cast<int32_t>(h), settings, env);
    if (!drawing.prepare() || !drawing.floodFills(fills)) return false;
    if (!inkBox) return true;
    Rect box;
    if (!drawing.otherInkBox(box)) return false;
    // The fills' own pixels widen it.
    for (int32_t y = 0; y < fills.height; ++y) {
        const uint64_t* row = fills.row(y);
        for (int64_t k = 0; k < fills.wordsPerRow; ++k) {
            if (!row[k]) continue;
            const int64_t x0 = k * 64 + __builtin_clzll(row[k]);
            int64_t last = fills.wordsPerRow - 1;
            while (!row[last]) --last;
            const int64_t x1 = last * 64 + 63 - __builtin_ctzll(row[last]);
            if (box.empty()) box = Rect{x0, y, x1, y};
            box.x0 = std::min(box.x0, x0);
            box.x1 = std::max(box.x1, x1);
            box.y0 = std::min<int64_t>(box.y0, y);
            box.y1 = std::max<int64_t>(box.y1, y);
            break;
        }
    }
    if (anyInk) *anyInk = !box.empty();
    if (!box.empty()) *inkBox = PixelBox{box.x0, box.y0, box.width(), box.height()};
    return true;
}

}  // namespace skorvin
