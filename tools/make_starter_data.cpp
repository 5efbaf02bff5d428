// Writes the starter data files:
//   make_starter_data LIBRARY.skl DEMO.sks SHEET.sks PINS.pins
// the parts library, the demo schematic, the library sheet that places
// every part with its handle (for the manual's picture of the library), and
// the library's pins file.
#include <cstdio>
#include <exception>
#include <string>

#include "files/files.h"
#include "starter/starter.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_starter_data LIBRARY.skl DEMO.sks SHEET.sks PINS.pins\n");
        return 2;
    }
    try {
        using namespace skorvin;
        const Library library = starter::starterLibrary();
        bool ok = writeFileAtomically(argv[1], encodeLibrary(library));
        ok = writeFileAtomically(argv[2], encodeSchematic(starter::demoSchematic(library))) && ok;
        ok = writeFileAtomically(argv[3], encodeSchematic(starter::librarySheet(library))) && ok;
        ok = writeFileAtomically(argv[4], starter::starterPins(library)) && ok;
        if (!ok) {
            std::fprintf(stderr, "make_starter_data: could not write the files\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_starter_data: %s\n", e.what());
        return 1;
    }
    return 0;
}
