// The records text that pictures carry, over any bytes: nothing that
// crashes, and a text that unpacks packs again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/picture_records.h"
#include "fuzz_options.h"

using namespace skorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string schematic, library;
    if (!unpackPictureRecords(text, schematic, library)) {
        if (!schematic.empty() || !library.empty()) std::abort();
        return 0;
    }
    if (schematic.size() + library.size() > text.size()) std::abort();
    if (packPictureRecords(schematic, library) != text) std::abort();
    return 0;
}
