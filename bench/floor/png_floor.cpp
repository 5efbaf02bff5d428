// png_floor INK_FILE PNG_FILE: writes the picture of an ink file (made by
// export_floor_bench --write) as the export would, and nothing else: the
// whole-process floor of an export, linking only libpng.
// png_floor --deflate INK_FILE OUT_FILE: packs the picture's rows and
// writes them deflated in one call, as the export's image data: the
// deflate-only limit of an export as a whole process.
#include <cstdio>
#include <cstring>

#include "png_floor.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--deflate") == 0) {
        skorvin::bench::Ink ink;
        if (!skorvin::bench::loadInk(ink, argv[2])) {
            std::fprintf(stderr, "png_floor: cannot read %s\n", argv[2]);
            return 1;
        }
        std::vector<uint8_t> out;
        const size_t n = skorvin::bench::deflateRows(skorvin::bench::packedRows(ink), out);
        std::FILE* f = std::fopen(argv[3], "wb");
        if (!f || n == 0) return 1;
        const bool ok = std::fwrite(out.data(), 1, n, f) == n;
        return std::fclose(f) == 0 && ok ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_floor [--deflate] INK_FILE OUT_FILE\n");
        return 2;
    }
    skorvin::bench::Ink ink;
    if (!skorvin::bench::loadInk(ink, argv[1])) {
        std::fprintf(stderr, "png_floor: cannot read %s\n", argv[1]);
        return 1;
    }
    return skorvin::bench::writeInkPng(ink, argv[2]) ? 0 : 1;
}
