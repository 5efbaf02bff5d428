/*
 * Hands out one static table of the potrace and cairo implementations.
 */
#include "vector/vector_backend.h"

namespace skorvin {

const VectorBackend* directVectorBackend() {
    static const VectorBackend backend{traceFillsWithPotrace, pdfDocumentWithCairo};
    return &backend;
}

}  // namespace skorvin
