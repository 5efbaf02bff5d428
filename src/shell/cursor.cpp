#include "shell/cursor.h"

namespace skorvin {

namespace {
constexpr int32_t kSpriteSize = 49;
constexpr int32_t kSpriteCentre = 24;
}  // namespace

ImagePtr createCursorSprite() {
    ImagePtr sprite = createImage(kSpriteSize, kSpriteSize);
    if (!sprite) return sprite;
    // Both lines run one pixel past the image; the canvas clips the ends.
    drawLine(*sprite, kSpriteCentre, 0, kSpriteCentre, kSpriteSize, kPreview, kSolid);
    drawLine(*sprite, 0, kSpriteCentre, kSpriteSize, kSpriteCentre, kPreview, kSolid);
    return sprite;
}

void drawCursor(Shell& shell, int32_t x, int32_t y) {
    if (shell.cursorSprite && shell.screen.raster()) {
        putImage(shell.screen, static_cast<float>(static_cast<int64_t>(x) - kSpriteCentre),
                 static_cast<float>(static_cast<int64_t>(y) - kSpriteCentre), *shell.cursorSprite, nullptr,
                 PutOp::Xor);
    }
    shell.cursorDrawnX = x;
    shell.cursorDrawnY = y;
    shell.crossHairWiped = false;
}

void eraseCursor(Shell& shell) {
    if (shell.crossHairWiped) {
        shell.crossHairWiped = false;
        return;
    }
    if (!shell.cursorSprite || !shell.screen.raster()) return;
    putImage(shell.screen, static_cast<float>(static_cast<int64_t>(shell.cursorDrawnX) - kSpriteCentre),
             static_cast<float>(static_cast<int64_t>(shell.cursorDrawnY) - kSpriteCentre), *shell.cursorSprite,
             nullptr, PutOp::Xor);
}

void moveCursor(Shell& shell, int32_t x, int32_t y) {
    ScreenBatch batch(shell.screen);
    eraseCursor(shell);
    drawCursor(shell, x, y);
}

}  // namespace skorvin
