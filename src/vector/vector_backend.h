#pragma once
// The parts of the vector export that need cairo, FreeType and potrace (the
// PDF and the tracing of fills) live in a module of their own,
// skorvin-vector.so, loaded only when an export needs them: the PNG export,
// --version and the window never load those libraries.
#include <string>

#include "canvas/canvas.h"
#include "render/fill_mask.h"
#include "vector/vector.h"

namespace skorvin {

// The module's file name; it is looked for where the window module is
// (beside the running program, in ../lib/skorvin from it, then in the
// installed module directory).
inline constexpr const char* kVectorModuleFile = "skorvin-vector.so";

// What the module gives: traceFills and pdfDocument as vector.h tells them.
struct VectorBackend {
    void (*traceFills)(VectorDrawing& drawing, const BitRaster& fills, int32_t zoom);
    bool (*pdfDocument)(const VectorDrawing& drawing, const std::string& fontFile, std::string& pdf,
                        std::string& error, const VectorPage& page);
};

// The module's entry: extern "C" const VectorBackend* skorvinVectorBackend().
inline constexpr const char* kVectorBackendEntry = "skorvinVectorBackend";
using VectorBackendEntry = const VectorBackend* (*)();

// The backend: the one given to useVectorBackend, else the module, loaded
// on the first call and kept for the rest of the run. Null, with `error`
// saying why, when the module cannot be loaded. Safe from any thread.
const VectorBackend* vectorBackend(std::string& error);

// Makes `backend` the one vectorBackend returns (a program or test that
// links the implementations itself).
void useVectorBackend(const VectorBackend* backend);

// The implementations, in the module (and in skorvin_vector_direct).
void traceFillsWithPotrace(VectorDrawing& drawing, const BitRaster& fills, int32_t zoom);
bool pdfDocumentWithCairo(const VectorDrawing& drawing, const std::string& fontFile, std::string& pdf,
                          std::string& error, const VectorPage& page);
// The table of those two.
const VectorBackend* directVectorBackend();

}  // namespace skorvin
