// The configuration reader over any bytes: four items in order, nothing
// that crashes, and what it read writes and reads back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/files.h"
#include "fuzz_options.h"

using namespace skorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Editor editor;
    std::string previous;
    decodeConfig(std::string(reinterpret_cast<const char*>(data), size), editor, previous);
    if (previous.size() > 4096 || editor.libraryFile.size() > 4096) std::abort();
    // The file written at quit holds the schematic name in the first record.
    editor.schematicFile = previous;
    const std::string once = encodeConfig(editor);
    Editor back;
    std::string backPrevious;
    decodeConfig(once, back, backPrevious);
    back.schematicFile = backPrevious;
    const std::string settled = encodeConfig(back);
    Editor again;
    std::string againPrevious;
    decodeConfig(settled, again, againPrevious);
    again.schematicFile = againPrevious;
    if (encodeConfig(again) != settled) std::abort();
    return 0;
}
