#pragma once
// Outliving the X server. When the connection to the X server breaks (the
// server ends, the session's network goes away), Xlib's default ends the
// program at once with status 1, losing the unsaved work. Instead, the SDL
// backend turns it into a termination request: the program saves as it does
// on SIGTERM and ends.
//
// Only the SDL backend calls this; it needs no X11 headers and no link to
// Xlib: it looks Xlib up in the process, where SDL's X11 driver loaded it.

struct SDL_Window;

namespace skorvin {

// When `window` is an X11 window: from now on a broken connection to its X
// server requests termination (requestTermination) instead of ending the
// program. Does nothing for other video drivers or when Xlib is not loaded.
void watchX11Connection(SDL_Window* window);

// True once a connection watched this way broke; the backend then stops
// talking to the window system (it would only fail, or block).
bool x11ConnectionLost();

}  // namespace skorvin
