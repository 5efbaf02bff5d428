// The connectivity reader over a fuzzed schematic, library and pins file:
// the drawing's nets, the check and the four writings of them. Nothing may
// crash or run away, and what the circuit says must hold together: every
// pin and wire is on a net that lists it, and every finding has a reason.
//
// Input: bytes 0-1 and 2-3 (little-endian) the lengths of the library file
// and of the pins file that follow; the rest is the schematic file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "connectivity/connectivity.h"
#include "connectivity/netlist.h"
#include "connectivity/pin_table.h"
#include "files/files.h"

using namespace skorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const size_t libraryBytes = std::min<size_t>(data[0] | (data[1] << 8), size - 4);
    const size_t pinsBytes = std::min<size_t>(data[2] | (data[3] << 8), size - 4 - libraryBytes);
    const char* bytes = reinterpret_cast<const char*>(data + 4);

    Editor editor;
    editor.library = decodeLibrary(std::string(bytes, libraryBytes));
    PinTable pins;
    std::string error;
    if (!parsePinTable(std::string(bytes + libraryBytes, pinsBytes), pins, error) && error.empty()) std::abort();
    decodeSchematic(std::string(bytes + libraryBytes + pinsBytes, size - 4 - libraryBytes - pinsBytes), editor);

    const Circuit c = connect(editor.schematic, editor.library, pins);
    for (size_t n = 0; n < c.nets.size(); ++n) {
        if (c.nets[n].name.empty()) std::abort();
        for (int w : c.nets[n].wires)
            if (w < 0 || static_cast<size_t>(w) >= c.wires.size() || c.wires[static_cast<size_t>(w)].net != static_cast<int>(n))
                std::abort();
        for (int p : c.nets[n].pins)
            if (p < 0 || static_cast<size_t>(p) >= c.pins.size() || c.pins[static_cast<size_t>(p)].net != static_cast<int>(n))
                std::abort();
    }
    for (const Pin& p : c.pins)
        if (p.net < 0 || static_cast<size_t>(p.net) >= c.nets.size()) std::abort();
    for (const Finding& f : c.findings)
        if (f.reason.empty()) std::abort();
    const std::string all = checkReport(c, "f.sks") + plainNetlist(c) + spiceNetlist(c, pins, "f.sks") +
                            billOfMaterials(c);
    if (all.empty()) std::abort();
    return 0;
}
