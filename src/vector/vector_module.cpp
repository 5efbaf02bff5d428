// The entry of skorvin-vector.so: the PDF and the tracing of fills.
#include "vector/vector_backend.h"

extern "C" __attribute__((visibility("default"))) const skorvin::VectorBackend* skorvinVectorBackend() {
    return skorvin::directVectorBackend();
}
