// png_floor INK_FILE PNG_FILE: writes the picture of an ink file (made by
// export_floor_bench --write) as the export would, and nothing else: the
// whole-process floor of an export, linking only libpng.
#include <cstdio>

#include "png_floor.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_floor INK_FILE PNG_FILE\n");
        return 2;
    }
    skorvin::bench::Ink ink;
    if (!skorvin::bench::loadInk(ink, argv[1])) {
        std::fprintf(stderr, "png_floor: cannot read %s\n", argv[1]);
        return 1;
    }
    return skorvin::bench::writeInkPng(ink, argv[2]) ? 0 : 1;
}
