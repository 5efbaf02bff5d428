/*
 * Chooses the backend that does the PDF and fill-tracing work: one set through useVectorBackend,
 * or else one from a module opened at first need. Each call asks vectorBackend again, so a backend
 * set later takes over at the next call, even after a module was loaded. With no backend, tracing
 * leaves the drawing as it is, while the PDF call returns false with an error.
 */
#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "platform/sdl_loader.h"
#include "vector/vector.h"
#include "vector/vector_backend.h"

namespace skorvin {

namespace {

// Constant-initialized, so another file's static initializer can store a backend here before main.
std::atomic<const VectorBackend*> given{nullptr};

struct Loaded {
    const VectorBackend* backend = nullptr;
    std::string error;
};

// The module, loaded once; never closed (cairo keeps its fonts to the end).
const Loaded& loadedModule() {
    // A failure is kept too: later calls get the same error without another search.
    static const Loaded loaded = [] {
        Loaded result;
        // The program's modules all live where the window module does.
        for (const std::string& dir : sdlModuleDirs()) {
            const std::string path = dir + "/" + kVectorModuleFile;
            // RTLD_NOW makes an unresolved symbol fail here, where the next folder can still be
            // tried.
            void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                const char* why = ::dlerror();
                // The first folder's reason is kept: if two folders fail, the second's is dropped.
                if (result.error.empty() && why) result.error = why;
                continue;
            }
            auto entry = reinterpret_cast<VectorBackendEntry>(::dlsym(module, kVectorBackendEntry));
            result.backend = entry ? entry() : nullptr;
            result.error = result.backend ? "" : std::string("no ") + kVectorBackendEntry + " in " + path;
            // The first module that opens ends the search, even if it gave no backend.
            break;
        }
        return result;
    }();
    return loaded;
}

}  // namespace

const VectorBackend* vectorBackend(std::string& error) {
    if (const VectorBackend* b = given.load()) return b;
    const Loaded& loaded = loadedModule();
    if (!loaded.backend) error = loaded.error;
    return loaded.backend;
}

std::string vectorFontFile() { return SKORVIN_VECTOR_TTF; }

void useVectorBackend(const VectorBackend* backend) { given.store(backend); }

// Ink in both images, such as a line, is left out; only ink missing from withoutFills counts as
// fill.
void traceFills(VectorDrawing& drawing, const Image& withFills, const Image& withoutFills, int32_t zoom) {
    if (withFills.width != withoutFills.width || withFills.height != withoutFills.height) return;
    BitRaster fills;
    if (!fills.allocate(withFills.width, withFills.height)) return;
    for (int32_t y = 0; y < fills.height; ++y) {
        const uint8_t* a = withFills.row(y);
        const uint8_t* b = withoutFills.row(y);
        for (int32_t x = 0; x < fills.width; ++x)
            if (a[x] == kInk && b[x] != kInk) fills.set(x, y);
    }
    traceFills(drawing, fills, zoom);
}

void traceFills(VectorDrawing& drawing, const BitRaster& fills, int32_t zoom) {
    std::string error;
    if (const VectorBackend* b = vectorBackend(error)) b->traceFills(drawing, fills, zoom);
}

bool pdfDocument(const VectorDrawing& drawing, const std::string& fontFile, std::string& pdf, std::string& error,
                 const VectorPage& page) {
    std::string why;
    const VectorBackend* b = vectorBackend(why);
    if (!b) {
        error = "the vector module " + std::string(kVectorModuleFile) + " could not be loaded: " + why;
        return false;
    }
    return b->pdfDocument(drawing, fontFile, pdf, error, page);
}

}  // namespace skorvin
