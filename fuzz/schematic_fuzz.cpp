// readSchematic's decoding over any bytes: it must not crash or run out of
// memory, and what it reads must write and read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/files.h"
#include "fuzz_options.h"

using namespace skorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Editor editor;
    decodeSchematic(std::string(reinterpret_cast<const char*>(data), size), editor);
    if (editor.schematic.upperBound() > static_cast<int>(size)) std::abort();
    // Once written, a schematic reads back to the same file. Reals need one
    // pass through the 7-digit form to settle.
    Editor once;
    decodeSchematic(encodeSchematic(editor), once);
    std::string settled = encodeSchematic(once);
    Editor twice;
    decodeSchematic(settled, twice);
    if (encodeSchematic(twice) != settled) std::abort();
    return 0;
}
