#pragma once
// The desktop backend: one SDL2 window showing the window raster through its
// palette, the keyboard and the mouse. No SDL type appears here.
#include <memory>
#include <string>

#include "platform/platform.h"

namespace skorvin {

class SdlPlatform final : public Platform {
public:
    // Starts SDL's video subsystem and installs the SIGTERM/SIGHUP/SIGINT
    // handlers. When video cannot start, initError() says why and openWindow
    // fails. Video that would reach no screen (SDL's off-screen and dummy
    // drivers, its fallback when no display can be reached) counts as not
    // started unless that driver was asked for by name (SDL_VIDEODRIVER).
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Empty when SDL started; otherwise SDL's reason.
    const std::string& initError() const;
    // The video driver SDL runs on ("x11" on an X display; "dummy" or
    // "offscreen" means nothing reaches a screen); empty before start-up.
    std::string videoDriver() const;

    // Opens the window (not resizable) or resizes the open one, wires the
    // screen's presentation to it and shows the raster. `screen` must stay
    // alive while the window shows it. False for sizes outside
    // 1..largestWindow() or when SDL cannot make the window.
    bool openWindow(Screen& screen, int32_t width, int32_t height) override;
    // Copies the changed part of the raster through the palette to the
    // window and shows it.
    void present(const Screen& screen) override;
    // The title is a code page 437 byte string; the window shows its characters.
    void setTitle(const std::string& title) override;

    int32_t takeKey() override;
    bool keyWaiting() override;
    MouseState mouse() override;
    // Blocks on SDL's event queue (no busy loop); returns at the first event,
    // after `milliseconds`, or soon after a termination signal.
    void waitForEvent(int milliseconds) override;
    // True after SIGTERM, SIGHUP, SIGINT, or once the connection to the X
    // server broke.
    bool terminationRequested() override;
    // The size of the desktop the window is on (SDL's desktop display mode),
    // at most 8192 x 8192.
    WindowSize largestWindow() const override;

    // True once the connection to the X server broke. The window system's
    // libraries are then left as they are (their worker threads may still
    // run), so the program must end with std::_Exit after saving rather than
    // run their teardown.
    bool windowSystemLost() const override;

    // The title as the window shows it (UTF-8), for tests.
    std::string windowTitle() const;
    // The colour the window surface holds at (x, y), for tests; black outside.
    Rgb windowPixel(int32_t x, int32_t y) const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace skorvin
