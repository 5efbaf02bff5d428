#include "platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "canvas/cp437.h"
#include "platform/key_queue.h"
#include "platform/mouse_tracker.h"
#include "platform/shown_frame.h"
#include "platform/sdl_keys.h"
#include "platform/termination.h"
#include "platform/x11_connection.h"

namespace skorvin {
namespace {

// The longest single block in a wait, so a termination signal is noticed
// soon even when SDL retries its poll after the interruption.
constexpr uint32_t kWaitSliceMs = 100;

// The drivers on which SDL shows nothing on any screen. SDL falls back to
// them when no display can be reached; a program waiting there for keys
// nobody can press would hang invisibly, so they are used only when asked
// for by name (SDL_VIDEODRIVER, as the tests do).
bool showsNothing(const char* driver) {
    return driver && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
                      SDL_strcasecmp(driver, "evdev") == 0);
}

// Why no window can be shown, for the refusal to start.
std::string noDisplayReason() {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) return "no display (DISPLAY is not set)";
    std::string which = display && *display ? std::string("the X display ") + display
                                            : std::string("the Wayland display ") + wayland;
    return which + " cannot be reached";
}

// The largest window SDL may make, whatever the desktop.
constexpr int32_t kLargestSurface = 8192;

}  // namespace

struct SdlPlatform::Impl {
    std::string initError;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    int32_t width = 0, height = 0;
    std::string title;
    const Screen* screen = nullptr;

    KeyQueue keys;
    MouseTracker mouse;
    SdlEventTranslator translator{keys, mouse};

    // What the window shows, as raster bytes and palette, so that a present
    // converts only the rows and columns that changed.
    ShownFrame shown;
    SDL_Surface* source = nullptr;  // the raster as an 8-bit SDL surface

    ~Impl() {
        // After the X server went away every call would fail or block; the
        // program is ending anyway.
        if (x11ConnectionLost()) return;
        if (source) SDL_FreeSurface(source);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void handle(const SDL_Event& event) {
        translator.handle(event);
        if (event.type != SDL_WINDOWEVENT) return;
        switch (event.window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
                if (shown.valid()) SDL_UpdateWindowSurface(window);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The window surface is new and empty.
                shown.forget();
                if (screen && screen->lockCount() == 0) present(*screen);
                break;
            default:
                break;
        }
    }

    // Handles every event that has arrived; true when there was one.
    bool pump() {
        if (!videoStarted || x11ConnectionLost()) return false;
        bool any = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            handle(event);
            any = true;
        }
        return any;
    }

    bool wrapRaster(const Image& image) {
        if (source && source->pixels == image.pixels && source->w == image.width &&
            source->h == image.height && source->pitch == image.pitch)
            return true;
        if (source) SDL_FreeSurface(source);
        source = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels, image.width, image.height, 8,
                                                    image.pitch, SDL_PIXELFORMAT_INDEX8);
        shown.forget();
        return source != nullptr;
    }

    void present(const Screen& s) {
        const Image* image = s.raster();
        if (!window || !image || !image->pixels || x11ConnectionLost()) return;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || !wrapRaster(*image)) return;

        const FrameChange c = shown.take(*image, s.palette());
        if (c.full) {
            SDL_Color colours[256];
            for (int i = 0; i < 256; ++i)
                colours[i] = {shown.palette()[i].r, shown.palette()[i].g, shown.palette()[i].b, 255};
            SDL_SetPaletteColors(source->format->palette, colours, 0, 256);
        }
        if (c.empty()) return;  // nothing changed
        SDL_Rect rect{c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1};
        SDL_Rect target = rect;
        SDL_BlitSurface(source, &rect, surface, &target);
        // The blit clips `target` to the window surface.
        if (target.w > 0 && target.h > 0) SDL_UpdateWindowSurfaceRects(window, &target, 1);
    }
};

SdlPlatform::SdlPlatform() : impl_(std::make_shared<Impl>()) {
    installTerminationHandlers();
    // The program handles SIGTERM itself; SDL's handlers would turn it and
    // SIGINT into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A plain framebuffer for the window surface: through OpenGL, SDL would
    // load a GL driver (a software rasteriser on most machines) for what is
    // a copy of an 8-bit raster, tens of milliseconds and most of the memory.
    // It also keeps a lost X server from crashing the GL threads before the
    // files are saved.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        impl_->initError = SDL_GetError();
        return;
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (showsNothing(SDL_GetCurrentVideoDriver()) && !(asked && *asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        impl_->initError = noDisplayReason();
        return;
    }
    impl_->videoStarted = true;
}

SdlPlatform::~SdlPlatform() = default;

const std::string& SdlPlatform::initError() const { return impl_->initError; }

std::string SdlPlatform::videoDriver() const {
    const char* name = impl_->videoStarted ? SDL_GetCurrentVideoDriver() : nullptr;
    return name ? name : "";
}

WindowSize SdlPlatform::largestWindow() const {
    const Impl& im = *impl_;
    WindowSize limit{kLargestSurface, kLargestSurface};
    if (!im.videoStarted || x11ConnectionLost()) return limit;
    int display = im.window ? SDL_GetWindowDisplayIndex(im.window) : 0;
    if (display < 0) display = 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        limit.width = std::min<int32_t>(limit.width, mode.w);
        limit.height = std::min<int32_t>(limit.height, mode.h);
    }
    return limit;
}

bool SdlPlatform::openWindow(Screen& screen, int32_t width, int32_t height) {
    Impl& im = *impl_;
    if (!im.videoStarted || x11ConnectionLost()) return false;
    const WindowSize limit = largestWindow();
    if (width < 1 || height < 1 || width > limit.width || height > limit.height) return false;

    if (im.window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(im.window, &w, &h);
        if (w != width || h != height) SDL_SetWindowSize(im.window, width, height);
        SDL_GetWindowSize(im.window, &w, &h);
        if (w != width || h != height) {
            // The window system kept the old size: start a new window.
            SDL_DestroyWindow(im.window);
            im.window = nullptr;
        }
    }
    if (!im.window) {
        im.window = SDL_CreateWindow(cp437ToUtf8(im.title).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_SHOWN);
        if (!im.window) return false;
        watchX11Connection(im.window);
    }
    if (!SDL_GetWindowSurface(im.window)) {
        SDL_DestroyWindow(im.window);
        im.window = nullptr;
        return false;
    }
    im.width = width;
    im.height = height;
    im.shown.forget();
    im.screen = &screen;

    int x = 0, y = 0;
    const uint32_t sdlButtons = SDL_GetMouseState(&x, &y);
    im.translator.reset(width, height, SDL_GetMouseFocus() == im.window, x, y,
                        mouseButtonsFromSdl(sdlButtons));
    std::weak_ptr<Impl> weak = impl_;
    screen.onPresent = [weak](const Screen& s) {
        if (auto p = weak.lock()) p->present(s);
    };
    SDL_StartTextInput();
    im.present(screen);
    return true;
}

void SdlPlatform::present(const Screen& screen) { impl_->present(screen); }

void SdlPlatform::setTitle(const std::string& title) {
    impl_->title = title;
    if (impl_->window && !x11ConnectionLost()) SDL_SetWindowTitle(impl_->window, cp437ToUtf8(title).c_str());
}

int32_t SdlPlatform::takeKey() {
    impl_->pump();
    return impl_->keys.take();
}

bool SdlPlatform::keyWaiting() {
    impl_->pump();
    return !impl_->keys.empty();
}

MouseState SdlPlatform::mouse() {
    impl_->pump();
    return impl_->mouse.poll();
}

void SdlPlatform::waitForEvent(int milliseconds) {
    Impl& im = *impl_;
    im.mouse.beginWait();
    if (im.pump() || milliseconds <= 0) return;
    const uint64_t deadline = SDL_GetTicks64() + static_cast<uint64_t>(milliseconds);
    while (!terminationSignalled()) {
        const uint64_t now = SDL_GetTicks64();
        if (now >= deadline) return;
        const auto slice = static_cast<uint32_t>(std::min<uint64_t>(deadline - now, kWaitSliceMs));
        if (!im.videoStarted || x11ConnectionLost()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(slice));
            continue;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(slice))) {
            im.handle(event);
            im.pump();
            return;
        }
        // An error return must not turn the wait into a busy loop.
        const uint64_t after = SDL_GetTicks64();
        if (after < now + slice) SDL_Delay(static_cast<uint32_t>(now + slice - after));
    }
}

bool SdlPlatform::terminationRequested() { return terminationSignalled(); }

bool SdlPlatform::windowSystemLost() const { return x11ConnectionLost(); }

std::string SdlPlatform::windowTitle() const {
    return impl_->window ? SDL_GetWindowTitle(impl_->window) : "";
}

Rgb SdlPlatform::windowPixel(int32_t x, int32_t y) const {
    SDL_Surface* surface = impl_->window ? SDL_GetWindowSurface(impl_->window) : nullptr;
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {};
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int bpp = surface->format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) +
                       static_cast<int64_t>(y) * surface->pitch + static_cast<int64_t>(x) * bpp;
    uint32_t value = 0;
    std::memcpy(&value, p, bpp);  // little-endian host
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    Rgb c;
    SDL_GetRGB(value, surface->format, &c.r, &c.g, &c.b);
    return c;
}

}  // namespace skorvin
