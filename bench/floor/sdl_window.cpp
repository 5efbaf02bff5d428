// sdl_window_floor LAUNCH_TIME [WIDTH HEIGHT]: the floor of the window
// program's start-up. A bare SDL program that starts video as the editor's
// backend does (a plain framebuffer, no signal handlers), opens a window of
// the editor's size (default 800 x 480), shows one frame of an 8-bit raster
// (all white, through an 8-bit surface and a blit, as the editor's frames
// go), handles the events that have arrived, and prints the time since
// LAUNCH_TIME (bash's $EPOCHREALTIME when the caller started it) and the
// peak memory at the point where the editor would first ask for a key,
// in the same line as window_startup.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: sdl_window_floor LAUNCH_TIME [WIDTH HEIGHT]\n");
        return 2;
    }
    const double launch = std::strtod(argv[1], nullptr);
    const int width = argc == 4 ? std::atoi(argv[2]) : 800, height = argc == 4 ? std::atoi(argv[3]) : 480;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_SHOWN);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Surface* raster = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    if (!screen || !raster) {
        std::fprintf(stderr, "sdl_window_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Color colours[256];
    for (SDL_Color& c : colours) c = {255, 255, 255, 255};
    colours[0] = {0, 0, 0, 255};
    SDL_SetPaletteColors(raster->format->palette, colours, 0, 256);
    for (int y = 0; y < height; ++y) std::memset(static_cast<uint8_t*>(raster->pixels) + y * raster->pitch, 15, width);
    SDL_BlitSurface(raster, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(window);
    SDL_StartTextInput();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("start to first frame %.2f ms, peak memory %.1f MiB\n", (nowSeconds() - launch) * 1000.0,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    SDL_FreeSurface(raster);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
