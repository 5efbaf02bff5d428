#include "platform/x11_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

#include "platform/termination.h"

namespace skorvin {
namespace {

using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, IoErrorExitHandler, void*);

std::atomic<bool> gConnectionLost{false};
SetIoErrorExitHandler gSetExitHandler = nullptr;

// Called by Xlib instead of exit(1) after a fatal I/O error. Returning is
// allowed (Xlib 1.7 and later): the display then fails every request, which
// the backend no longer makes.
extern "C" void onConnectionExit(Display*, void*) {}

// Called by Xlib at a fatal I/O error on any display, before its exit
// handler; makes sure that display's exit handler is ours too.
extern "C" int onConnectionBroken(Display* display) {
    if (!gConnectionLost.exchange(true))
        std::fputs("skorvin: the connection to the X server was lost; saving and ending\n", stderr);
    requestTermination();
    if (gSetExitHandler) gSetExitHandler(display, onConnectionExit, nullptr);
    return 0;
}

}  // namespace

void watchX11Connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The Xlib that SDL loaded; never a second copy.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    gSetExitHandler = reinterpret_cast<SetIoErrorExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
    // Without the exit handler (an Xlib older than 1.7) Xlib would still end
    // the program after the handler; leave its default alone then.
    if (setHandler && gSetExitHandler) {
        setHandler(onConnectionBroken);
        gSetExitHandler(info.info.x11.display, onConnectionExit, nullptr);
    }
    dlclose(xlib);  // SDL keeps it loaded
}

bool x11ConnectionLost() { return gConnectionLost.load(); }

}  // namespace skorvin
