#pragma once
// Helpers the drawing files of this folder share; not part of the render API.
#include <cstdint>

#include "model/kinds.h"
#include "model/model.h"

namespace skorvin {

// A zoomed coordinate as the canvas primitives take it, in single precision.
inline float toReal(int64_t v) { return static_cast<float>(v); }

}  // namespace skorvin
