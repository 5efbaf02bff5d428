// readLibrary's decoding over any bytes: no crash, memory bounded by the
// input, and a written library reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/files.h"
#include "fuzz_options.h"

using namespace skorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Library library = decodeLibrary(std::string(reinterpret_cast<const char*>(data), size));
    if (library.upperBound() > static_cast<int>(size)) std::abort();
    std::string settled = encodeLibrary(decodeLibrary(encodeLibrary(library)));
    if (encodeLibrary(decodeLibrary(settled)) != settled) std::abort();
    return 0;
}
