// The whole editor over a key and click script made from the input (see
// tests/support/editor_script.h for the script language): both modes, every
// command. The run must end, by its q or the termination request at the end
// of every script, and the schematic, library and configuration it wrote
// must read back to what the program held and write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/editor_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const skorvin::editorscript::RunResult r = skorvin::editorscript::runEditorScript(bytes, SKORVIN_FUZZ_FONT_DIR);
    if (!r.failure.empty()) {
        std::fprintf(stderr, "editor run failed: %s\n", r.failure.c_str());
        std::abort();
    }
    return 0;
}
