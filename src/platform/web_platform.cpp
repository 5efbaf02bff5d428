/*
 * Runs the program's window on a browser canvas through Emscripten. DOM callbacks turn key and
 * mouse events into entries of the key queue and mouse tracker in the shared Impl, and the program
 * reads these through takeKey, keyWaiting and mouse. None of those readers fetches events;
 * waitForEvent hands control to the browser, which is when callbacks get to run. In the other
 * direction, present converts the changed rectangle of the raster to RGBA and passes it to the
 * page's script, which needs an earlier openWindow to have set the size.
 */
#include "platform/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas/cp437.h"
#include "platform/dom_keys.h"
#include "platform/key_queue.h"
#include "platform/mouse_tracker.h"
#include "platform/shown_frame.h"

namespace skorvin {
namespace {

constexpr const char* kCanvas = "#screen";
constexpr int32_t kLargestSurface = 8192;

}  // namespace

// The page's side (web/page.js): sizing the canvas, drawing into it, the
// title, and the wait that an event ends early.
EM_JS(void, skorvin_canvas_size, (int width, int height), { Module.skorvinPage.setSize(width, height); });
// `pixels` is the whole frame, width * height words, as an address in the module's memory; x, y, w
// and h select the part to draw.
EM_JS(void, skorvin_canvas_put, (const uint32_t* pixels, int width, int height, int x, int y, int w, int h), {
    Module.skorvinPage.put(pixels, width, height, x, y, w, h);
});
EM_JS(void, skorvin_title, (const char* utf8), { document.title = UTF8ToString(utf8); });
// `| 0` makes the value an integer, and a missing one 0, which largestWindow takes as unknown.
EM_JS(int, skorvin_screen_width, (), { return window.screen.width | 0; });
EM_JS(int, skorvin_screen_height, (), { return window.screen.height | 0; });
EM_JS(double, skorvin_canvas_scale, (), { return Module.skorvinPage.scale(); });
EM_JS(double, skorvin_canvas_left, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, skorvin_canvas_top, (), { return Module.canvas.getBoundingClientRect().top; });
EM_JS(void, skorvin_idle, (int unread), { Module.skorvinPage.idle(unread); });
EM_JS(void, skorvin_event_seen, (), { Module.skorvinPage.events++; });
// Sleeps until the timeout or until an input event calls the wake-up (which
// resumes from the browser's event loop, never inside a handler).
EM_JS(void, skorvin_wait, (int milliseconds), {
    Asyncify.handleSleep(function(wakeUp) {
        // Both the timer and a wake-up can call finish, and several events may each queue it; the
        // sleep must be resumed exactly once.
        var done = false;
        var finish = function() {
            if (done) return;
            done = true;
            clearTimeout(timer);
            Module.skorvinWake = null;
            wakeUp();
        };
        var timer = setTimeout(finish, milliseconds);
        Module.skorvinWake = function() { setTimeout(finish, 0); };
    });
});
// Does nothing when no sleep is under way; eventArrived then remembers the event for the next
// wait.
EM_JS(void, skorvin_wake, (), {
    if (Module.skorvinWake) Module.skorvinWake();
});

struct WebPlatform::Impl {
    KeyQueue keys;
    MouseTracker mouse;
    bool eventArrived = false;
    int32_t width = 0, height = 0;
    const Screen* screen = nullptr;
    std::string title;

    // The pointer as the page last reported it, in window pixels.
    bool inside = false;
    int32_t x = 0, y = 0, buttons = 0;

    // What the canvas shows, so that a present converts only the rows and
    // columns that changed.
    ShownFrame shown;
    // One word per window pixel, kept between presents. It is sized only on a full change, since
    // partial ones have the same width and height.
    std::vector<uint32_t> rgba;

    // Every keyboard and mouse event ends the wait, as the desktop's do,
    // and is counted for the page (which tells when all were read).
    void arrived() {
        eventArrived = true;
        skorvin_event_seen();
        skorvin_wake();
    }

    // Records the position only when it lies in 0..width-1 and 0..height-1: at width 640, x = 640
    // is already outside and gives the default MouseState. The wait ends either way.
    void recordMouse(bool buttonChange) {
        const bool over = (inside || buttons != 0) && x >= 0 && y >= 0 && x < width && y < height;
        mouse.record(over ? MouseState{x, y, buttons} : MouseState{}, buttonChange);
        arrived();
    }

    void pointerAt(const EmscriptenMouseEvent& e) {
        double scale = skorvin_canvas_scale();
        if (scale <= 0) scale = 1;
        // Page pixels to window pixels: at scale 2, targetX 641 becomes 320.
        x = static_cast<int32_t>(std::floor(e.targetX / scale));
        y = static_cast<int32_t>(std::floor(e.targetY / scale));
    }

    void present(const Screen& s) {
        const Image* image = s.raster();
        if (!image || !image->pixels || width <= 0) return;
        const int32_t w = image->width, h = image->height;
        const FrameChange c = shown.take(*image, s.palette());
        // A palette change is a full change too, so no pixel converted with old colours stays; the
        // loop below then overwrites the whole buffer.
        if (c.full) rgba.assign(static_cast<std::size_t>(w) * h, 0);
        if (c.empty()) return;
        // The canvas takes bytes R, G, B, A in memory order.
        uint32_t colour[256];
        for (int i = 0; i < 256; ++i) {
            const Rgb& p = shown.palette()[i];
            // WebAssembly is little-endian, so red 0x11, green 0x22, blue 0x33 make 0xFF332211,
            // stored as 11 22 33 FF.
            colour[i] = static_cast<uint32_t>(p.r) | (static_cast<uint32_t>(p.g) << 8) |
                        (static_cast<uint32_t>(p.b) << 16) | 0xFF000000u;
        }
        for (int32_t row = c.top; row <= c.bottom; ++row) {
            const uint8_t* src = shown.row(row);
            uint32_t* dst = &rgba[static_cast<std::size_t>(row) * w];
            for (int32_t col = c.left; col <= c.right; ++col) dst[col] = colour[src[col]];
        }
        // The corners are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
        skorvin_canvas_put(rgba.data(), w, h, c.left, c.top, c.right - c.left + 1, c.bottom - c.top + 1);
    }
};

namespace {

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* data) {
    auto* im = static_cast<WebPlatform::Impl*>(data);
    DomKeyDown key;
    key.code = e->code;
    key.key = e->key;
    key.shift = e->shiftKey;
    key.ctrl = e->ctrlKey;
    key.alt = e->altKey;
    key.meta = e->metaKey;
    const bool taken = pushDomKeyDown(key, im->keys);
    im->arrived();
    return taken ? EM_TRUE : EM_FALSE;  // true: the browser's own action is prevented
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* im = static_cast<WebPlatform::Impl*>(data);
    im->pointerAt(*e);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
        case EMSCRIPTEN_EVENT_MOUSEUP: {
            // The DOM numbers the buttons left 0, middle 1, right 2; the program's mask has left
            // 1, right 2, middle 4. Other buttons give 0 and only end the wait.
            const int32_t bit = e->button == 0 ? 1 : e->button == 2 ? 2 : e->button == 1 ? 4 : 0;
            if (bit == 0) {
                im->arrived();
                return EM_FALSE;
            }
            if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
                im->buttons |= bit;
                // A press on the canvas proves the pointer is there, even if no enter event came
                // since openWindow cleared the flag.
                im->inside = true;
            } else {
                im->buttons &= ~bit;
            }
            im->recordMouse(true);
            return EM_TRUE;
        }
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            im->recordMouse(false);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEENTER:
            im->inside = true;
            im->recordMouse(false);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            im->inside = false;
            im->recordMouse(false);
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

// A release or a move outside the canvas while a button is held still
// belongs to the window, as on the desktop (outside it, the pointer is
// reported as outside).
EM_BOOL onDocumentMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* im = static_cast<WebPlatform::Impl*>(data);
    // Canvas events bubble up to the document, so those onMouse has dealt with must not be
    // recorded twice. With no button held, the rest of the page is of no concern.
    if (im->inside || im->buttons == 0) return EM_FALSE;
    double scale = skorvin_canvas_scale();
    if (scale <= 0) scale = 1;
    // floor matters left of the canvas: half a window pixel outside, -0.5 becomes -1, while a
    // plain cast would give 0, which counts as inside.
    im->x = static_cast<int32_t>(std::floor((e->clientX - skorvin_canvas_left()) / scale));
    im->y = static_cast<int32_t>(std::floor((e->clientY - skorvin_canvas_top()) / scale));
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        const int32_t bit = e->button == 0 ? 1 : e->button == 2 ? 2 : e->button == 1 ? 4 : 0;
        im->buttons &= ~bit;
        im->recordMouse(true);
    } else {
        im->recordMouse(false);
    }
    return EM_FALSE;
}

}  // namespace

WebPlatform::WebPlatform() : impl_(std::make_shared<Impl>()) {
    Impl* im = impl_.get();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, im, EM_FALSE, onKeyDown);
    emscripten_set_mousedown_callback(kCanvas, im, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(kCanvas, im, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, im, EM_FALSE, onMouse);
    emscripten_set_mouseenter_callback(kCanvas, im, EM_FALSE, onMouse);
    emscripten_set_mouseleave_callback(kCanvas, im, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, im, EM_FALSE, onDocumentMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, im, EM_FALSE, onDocumentMouse);
}

// The callbacks hold a bare Impl pointer, so they must go before impl_ is released, which happens
// after this body. The call removes every HTML5 listener of the module, not just these.
WebPlatform::~WebPlatform() {
    emscripten_html5_remove_all_event_listeners();
}

WindowSize WebPlatform::largestWindow() const {
    WindowSize limit{kLargestSurface, kLargestSurface};
    const int w = skorvin_screen_width(), h = skorvin_screen_height();
    // Small screens still allow 320 x 200: one of 300 x 150 gives that limit, while an unknown
    // size leaves 8192.
    if (w > 0) limit.width = std::min<int32_t>(limit.width, std::max(w, 320));
    if (h > 0) limit.height = std::min<int32_t>(limit.height, std::max(h, 200));
    return limit;
}

bool WebPlatform::openWindow(Screen& screen, int32_t width, int32_t height) {
    Impl& im = *impl_;
    const WindowSize limit = largestWindow();
    if (width < 1 || height < 1 || width > limit.width || height > limit.height) return false;
    skorvin_canvas_size(width, height);
    im.width = width;
    im.height = height;
    im.shown.forget();
    im.screen = &screen;
    im.mouse.reset(MouseState{});
    im.inside = false;
    im.buttons = 0;
    // The screen may outlive this platform; with a weak pointer its hook then does nothing and
    // does not keep Impl alive.
    std::weak_ptr<Impl> weak = impl_;
    screen.onPresent = [weak](const Screen& s) {
        if (auto p = weak.lock()) p->present(s);
    };
    im.present(screen);
    return true;
}

void WebPlatform::present(const Screen& screen) { impl_->present(screen); }

void WebPlatform::setTitle(const std::string& title) {
    impl_->title = title;
    skorvin_title(cp437ToUtf8(title).c_str());
}

int32_t WebPlatform::takeKey() { return impl_->keys.take(); }

bool WebPlatform::keyWaiting() { return !impl_->keys.empty(); }

MouseState WebPlatform::mouse() { return impl_->mouse.poll(); }

void WebPlatform::waitForEvent(int milliseconds) {
    Impl& im = *impl_;
    im.mouse.beginWait();
    skorvin_idle(static_cast<int>(im.keys.size() + im.mouse.pending()));
    if (im.eventArrived) {
        // Cleared before the sleep, so an event arriving during it is flagged again and shortens
        // the next wait.
        im.eventArrived = false;
        // Still give the browser its turn, so that a stream of events never
        // keeps the page from painting.
        skorvin_wait(0);
        return;
    }
    if (milliseconds <= 0) {
        skorvin_wait(0);
        return;
    }
    skorvin_wait(milliseconds);
    // The event that ended this sleep is reported by returning; left set, the flag would cut the
    // next wait short for nothing.
    im.eventArrived = false;
}

}  // namespace skorvin
