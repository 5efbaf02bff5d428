// Linked into a program (the tests), this makes the implementations linked
// with it the vector backend, so that it needs no module.
#include "vector/vector_backend.h"

namespace {

const bool installed = [] {
    skorvin::useVectorBackend(skorvin::directVectorBackend());
    return true;
}();

}  // namespace
