#include "shell/cursor.h"

namespace skorvin {

namespace {
constexpr int32_t kSpriteSize = 49;
constexpr int32_t kSpriteCentre = 24;

// One exclusive-or put of the sprite centred on (x, y).
void putSprite(Shell& shell, int32_t x, int32_t y) {
    putImage(shell.screen, static_cast<float>(static_cast<int64_t>(x) - kSpriteCentre),
             static_cast<float>(static_cast<int64_t>(y) - kSpriteCentre), *shell.cursorSprite, nullptr, PutOp::Xor);
}

bool canPut(Shell& shell) { return shell.cursorSprite && shell.screen.raster(); }

void markDrawn(Shell& shell, int32_t x, int32_t y) {
    shell.crossHair.drawn = true;
    shell.crossHair.x = x;
    shell.crossHair.y = y;
    shell.crossHair.wipes = shell.screen.wipes();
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
    return shell.crossHair.drawn && shell.crossHair.wipes == shell.screen.wipes();
}

void drawCursor(Shell& shell, int32_t x, int32_t y) {
    const bool takesItAway = crossHairShown(shell) && shell.crossHair.x == x && shell.crossHair.y == y;
    if (canPut(shell)) {
        putSprite(shell, x, y);
        if (takesItAway) shell.crossHair.drawn = false;
        else markDrawn(shell, x, y);
    }
    shell.cursorDrawnX = x;
    shell.cursorDrawnY = y;
}

void eraseCursor(Shell& shell) {
    if (!crossHairShown(shell)) return;
    shell.crossHair.drawn = false;
    if (canPut(shell)) putSprite(shell, shell.crossHair.x, shell.crossHair.y);
}

void moveCursor(Shell& shell, int32_t x, int32_t y) {
    ScreenBatch batch(shell.screen);
    eraseCursor(shell);
    drawCursor(shell, x, y);
}

CrossHairSetAside::~CrossHairSetAside() {
    // A window wiped in between has no cross-hair to get back.
    if (!aside_ || wipes_ != shell_.screen.wipes() || !canPut(shell_)) return;
    putSprite(shell_, x_, y_);
    markDrawn(shell_, x_, y_);
}

void CrossHairSetAside::cover(int64_t x, int64_t y, int64_t width, int64_t height) {
    if (aside_ || !crossHairShown(shell_) || width <= 0 || height <= 0) return;
    const int64_t cx = shell_.crossHair.x;
    const int64_t cy = shell_.crossHair.y;
    // Arm from a to b (both included) against the rectangle's span.
    auto meets = [](int64_t a, int64_t b, int64_t from, int64_t length) { return a < from + length && b >= from; };
    const bool upright = meets(cx, cx, x, width) && meets(cy - kSpriteCentre, cy + kSpriteCentre, y, height);
    const bool across = meets(cy, cy, y, height) && meets(cx - kSpriteCentre, cx + kSpriteCentre, x, width);
    if (upright || across) setAside();
}

void CrossHairSetAside::coverAll() {
    if (!aside_ && crossHairShown(shell_)) setAside();
}

void CrossHairSetAside::setAside() {
    x_ = shell_.crossHair.x;
    y_ = shell_.crossHair.y;
    eraseCursor(shell_);
    wipes_ = shell_.screen.wipes();
    aside_ = true;
}

}  // namespace skorvin
