#include "shell/cursor.h"

#include <algorithm>

namespace skorvin {

namespace {
constexpr int32_t kSpriteSize = 49;
constexpr int32_t kSpriteCentre = 24;

bool canPut(const Shell& shell) { return shell.cursorSprite && shell.screen.raster(); }

// One exclusive-or put of `image` (the sprite or what is left of it) centred
// on (x, y).
void putCentred(Shell& shell, const Image& image, int32_t x, int32_t y) {
    putImage(shell.screen, static_cast<float>(static_cast<int64_t>(x) - kSpriteCentre),
             static_cast<float>(static_cast<int64_t>(y) - kSpriteCentre), image, nullptr, PutOp::Xor);
}

// The sprite rows and columns that lie on the window with the sprite
// centred on (x, y); empty (first > last) when none do.
struct SpriteSpan {
    int64_t firstColumn, lastColumn, firstRow, lastRow;
    bool empty() const { return firstColumn > lastColumn || firstRow > lastRow; }
};

SpriteSpan spanWithin(int64_t x, int64_t y, int64_t left, int64_t top, int64_t width, int64_t height) {
    const int64_t cornerX = x - kSpriteCentre;
    const int64_t cornerY = y - kSpriteCentre;
    return {std::max<int64_t>(0, left - cornerX), std::min<int64_t>(kSpriteSize - 1, left + width - 1 - cornerX),
            std::max<int64_t>(0, top - cornerY), std::min<int64_t>(kSpriteSize - 1, top + height - 1 - cornerY)};
}

SpriteSpan spanOnWindow(const Shell& shell, int64_t x, int64_t y) {
    const Image& raster = *shell.screen.raster();
    return spanWithin(x, y, 0, 0, raster.width, raster.height);
}

bool anyPixel(const Image& image, const SpriteSpan& span) {
    for (int64_t row = span.firstRow; row <= span.lastRow; ++row)
        for (int64_t column = span.firstColumn; column <= span.lastColumn; ++column)
            if (image.at(static_cast<int32_t>(column), static_cast<int32_t>(row)) != 0) return true;
    return false;
}

void clearPixels(Image& image, const SpriteSpan& span) {
    for (int64_t row = span.firstRow; row <= span.lastRow; ++row)
        for (int64_t column = span.firstColumn; column <= span.lastColumn; ++column)
            image.at(static_cast<int32_t>(column), static_cast<int32_t>(row)) = 0;
}

const Image& whatIsLeft(const Shell& shell) {
    return shell.crossHair.whole ? *shell.cursorSprite : *shell.crossHair.left;
}

// From here on the pixels still on the window are kept one by one: `left`
// starts as the sprite's pixels that the put reached. False when there is
// no memory for it (the cross-hair is then taken as whole).
bool keepPixelByPixel(Shell& shell) {
    Shell::CrossHairOnWindow& c = shell.crossHair;
    if (!c.whole) return true;
    if (!c.left) c.left = createImage(kSpriteSize, kSpriteSize);
    if (!c.left) return false;
    const Image& sprite = *shell.cursorSprite;
    Image& left = *c.left;
    const SpriteSpan on = spanOnWindow(shell, c.x, c.y);
    for (int32_t row = 0; row < kSpriteSize; ++row)
        for (int32_t column = 0; column < kSpriteSize; ++column) {
            const bool reached = !on.empty() && row >= on.firstRow && row <= on.lastRow &&
                                 column >= on.firstColumn && column <= on.lastColumn;
            left.at(column, row) = reached ? sprite.at(column, row) : 0;
        }
    c.whole = false;
    return true;
}

// Once nothing of it is left on the window, there is nothing to erase.
void forgetWhenNoneLeft(Shell& shell) {
    Shell::CrossHairOnWindow& c = shell.crossHair;
    if (!c.whole && !anyPixel(*c.left, {0, kSpriteSize - 1, 0, kSpriteSize - 1})) c.drawn = false;
}
}  // namespace

ImagePtr createCursorSprite() {
    ImagePtr sprite = createImage(kSpriteSize, kSpriteSize);
    if (!sprite) return sprite;
    // Both lines run one pixel past the image; the canvas clips the ends.
    drawLine(*sprite, kSpriteCentre, 0, kSpriteCentre, kSpriteSize, kPreview, kSolid);
    drawLine(*sprite, 0, kSpriteCentre, kSpriteSize, kSpriteCentre, kPreview, kSolid);
    return sprite;
}

bool crossHairShown(const Shell& shell) {
    return shell.crossHair.drawn && shell.crossHair.wipes == shell.screen.wipes() && canPut(shell);
}

void drawCursor(Shell& shell, int32_t x, int32_t y) {
    shell.cursorDrawnX = x;
    shell.cursorDrawnY = y;
    if (!canPut(shell)) return;
    Shell::CrossHairOnWindow& c = shell.crossHair;
    const bool samePlace = crossHairShown(shell) && c.x == x && c.y == y;
    putCentred(shell, *shell.cursorSprite, x, y);
    if (!samePlace) {
        c.drawn = true;
        c.x = x;
        c.y = y;
        c.wipes = shell.screen.wipes();
        c.whole = true;
    } else if (c.whole) {
        c.drawn = false;
    } else {
        // The pieces that were left are gone; those that had been drawn over
        // are now on top of that drawing.
        const Image& sprite = *shell.cursorSprite;
        const SpriteSpan on = spanOnWindow(shell, x, y);
        for (int64_t row = on.firstRow; row <= on.lastRow; ++row)
            for (int64_t column = on.firstColumn; column <= on.lastColumn; ++column)
                c.left->at(static_cast<int32_t>(column), static_cast<int32_t>(row)) ^=
                    sprite.at(static_cast<int32_t>(column), static_cast<int32_t>(row));
        forgetWhenNoneLeft(shell);
    }
}

void eraseCursor(Shell& shell) {
    if (!crossHairShown(shell)) return;
    shell.crossHair.drawn = false;
    putCentred(shell, whatIsLeft(shell), shell.crossHair.x, shell.crossHair.y);
}

void moveCursor(Shell& shell, int32_t x, int32_t y) {
    ScreenBatch batch(shell.screen);
    eraseCursor(shell);
    drawCursor(shell, x, y);
}

void crossHairCovered(Shell& shell, int64_t x, int64_t y, int64_t width, int64_t height) {
    if (!crossHairShown(shell) || width <= 0 || height <= 0) return;
    const SpriteSpan under = spanWithin(shell.crossHair.x, shell.crossHair.y, x, y, width, height);
    if (under.empty() || !anyPixel(whatIsLeft(shell), under)) return;
    if (!keepPixelByPixel(shell)) return;
    clearPixels(*shell.crossHair.left, under);
    forgetWhenNoneLeft(shell);
}

void crossHairMovedUp(Shell& shell, int32_t pixels) {
    if (!crossHairShown(shell) || pixels <= 0) return;
    Shell::CrossHairOnWindow& c = shell.crossHair;
    const int64_t height = shell.screen.raster()->height;
    const int64_t movedY = static_cast<int64_t>(c.y) - pixels;
    if (movedY < INT32_MIN || height <= pixels) {
        c.drawn = false;
        return;
    }
    if (!keepPixelByPixel(shell)) return;
    c.y = static_cast<int32_t>(movedY);
    // What moved above the top is gone, and so is all that stood in the
    // rows now blanked at the bottom.
    const SpriteSpan kept = spanWithin(c.x, c.y, INT32_MIN, 0, INT64_C(1) << 33, height - pixels);
    clearPixels(*c.left, {0, kSpriteSize - 1, 0, std::min<int64_t>(kSpriteSize - 1, kept.firstRow - 1)});
    clearPixels(*c.left, {0, kSpriteSize - 1, std::max<int64_t>(0, kept.lastRow + 1), kSpriteSize - 1});
    forgetWhenNoneLeft(shell);
}

}  // namespace skorvin
