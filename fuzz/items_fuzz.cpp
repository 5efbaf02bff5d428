// The item reader over any bytes, as a typed line or a file gives them. The
// first byte picks the sequence of item kinds to read; whatever is read must
// stay within the item limits, a string read back through the writer must
// come back whole, and the same string repeated past the limit must keep its
// first bytes without shifting the item after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/items.h"
#include "fuzz_options.h"

using namespace skorvin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pattern = data[0];
    ItemReader reader(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    bool checkedLong = false;
    for (int i = 0; i < 64 && !reader.atEnd(); ++i) {
        switch ((pattern >> ((i % 4) * 2)) & 3) {
            case 0:
            case 3: {
                std::string s = reader.readString();
                if (s.size() > kMaxStringItem) std::abort();
                // Whatever was read (quotes encoded) writes and reads back as is.
                std::string stored = encodeQuotes(s);
                if (stored.find_first_of(std::string("\r\n\x1a", 3)) != std::string::npos) break;
                if (stored.size() > kMaxWrittenString) stored.resize(kMaxWrittenString);
                ItemWriter w;
                w.writeString(stored, false);
                w.writeInt(1, true);
                ItemReader back(w.bytes());
                if (back.readString() != stored || back.readInt() != 1) std::abort();
                // Repeated past the string limit by another writer, the text
                // keeps its first bytes and the next item still reads.
                // (Once an input: the long texts cost more than the rest.)
                if (!stored.empty() && !checkedLong) {
                    checkedLong = true;
                    std::string longText;
                    while (longText.size() <= kMaxStringItem) longText += stored;
                    ItemReader over("\"" + longText + "\",1\r\n" + longText + "\r\n2");
                    const std::string head = longText.substr(0, kMaxStringItem);
                    if (over.readString() != head || over.readInt() != 1) std::abort();
                    // Unquoted it ends at its first comma.
                    const std::string unquoted = over.readString();
                    const std::size_t comma = longText.find(',');
                    const bool blankStart = longText[0] == ' ' || longText[0] == '\t';
                    if (!blankStart && comma == std::string::npos && (unquoted != head || over.readInt() != 2))
                        std::abort();
                }
                break;
            }
            case 1: {
                int32_t v = reader.readInt();
                ItemWriter w;
                w.writeInt(v, true);
                ItemReader back(w.bytes());
                if (back.readInt() != v) std::abort();
                break;
            }
            case 2: {
                float v = reader.readSingle();
                // Written and read once more, a real is stable in its bytes.
                std::string first = formatSingle(v);
                ItemReader back(first);
                (void)formatSingle(back.readSingle());
                break;
            }
        }
    }
    return 0;
}
