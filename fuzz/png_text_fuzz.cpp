// Reading the records chunk out of any file: nothing that crashes or hangs,
// and never more text than the bound.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_options.h"
#include "render/picture.h"

using namespace skorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/skorvin-png-text-fuzz-" + std::to_string(::getpid()) + ".png";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::string text;
    constexpr int64_t kBound = 1 << 16;
    const PngTextRead r = readPngText(path, "SKORVIN records", kBound, text);
    if (r != PngTextRead::Found && !text.empty()) std::abort();
    if (static_cast<int64_t>(text.size()) > kBound) std::abort();
    std::remove(path.c_str());
    return 0;
}
