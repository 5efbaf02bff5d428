#pragma once
// The browser backend: the window raster drawn into the page's canvas
// (#screen) through its palette with putImageData, the keyboard and the mouse
// from the page's events (emscripten's html5.h), and waits that hand the
// browser back its event loop (asyncify), so that a prompt waiting for a key
// does not freeze the page. Built only by the web build.
#include <memory>
#include <string>

#include "platform/platform.h"

namespace skorvin {

class WebPlatform final : public Platform {
public:
    // Starts listening to the page's keyboard and to the canvas's mouse.
    WebPlatform();
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Sizes the canvas (the page scales it by whole pixels) and shows the
    // raster. False for sizes outside 1..largestWindow().
    bool openWindow(Screen& screen, int32_t width, int32_t height) override;
    // Draws the changed part of the raster into the canvas.
    void present(const Screen& screen) override;
    // The page's title; a code page 437 byte string.
    void setTitle(const std::string& title) override;

    int32_t takeKey() override;
    bool keyWaiting() override;
    MouseState mouse() override;
    // Returns to the browser until an input event arrives or `milliseconds`
    // pass; files saved since the last wait are written to the browser's
    // storage meanwhile.
    void waitForEvent(int milliseconds) override;
    // The size of the screen the page is on, at most 8192 x 8192.
    WindowSize largestWindow() const override;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace skorvin
