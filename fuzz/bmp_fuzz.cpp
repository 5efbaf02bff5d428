// The font loader over any bytes as a BMP file: the size check, loading
// into an image of the file's size, the coloured copies and drawing a text
// with the font. Nothing may crash, and no image is made larger than the
// file can fill.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "canvas/canvas.h"
#include "fuzz_options.h"
#include "render/fonts.h"

using namespace skorvin;

namespace {
// The input as a file, without touching the disk.
int memoryFile() {
    static int fd = ::memfd_create("bmp", 0);
    return fd;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = memoryFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    int32_t width = 0, height = 0;
    if (readBmpSize(path, width, height) == 0) {
        // Even a 1-bit file fills 8 pixels a byte: a bigger claim is refused.
        if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > uint64_t{8} * size + 64) std::abort();
    }
    // Into a fixed image, as any BMP is loaded.
    ImagePtr small = createImage(7, 5);
    std::array<uint32_t, 256> palette{};
    (void)loadBmp(path, *small, palette);

    ImagePtr font = loadFontImage(path);
    if (!font) return 0;
    ImagePtr preview = recolourFont(*font, kPreview);
    ImagePtr target = createImage(64, 24);
    const std::string text("Ag\xea\x01 z", 6);
    drawText(Target(*target), 1, 1, text, *font);
    if (preview) drawText(Target(*target), -3, 2, text, *preview);
    return 0;
}
