#include "files/picture_records.h"

#include <array>
#include <charconv>
#include <utility>

namespace skorvin {

namespace {

constexpr const char* kFirstLine = "SKORVIN records 1";
constexpr const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineChars = 76;

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

// The bytes in base64 with padding, a line end after every 76 characters
// and after the last.
void appendBase64(std::string& out, const std::string& bytes) {
    std::string line;
    auto put = [&](char c) {
        line.push_back(c);
        if (line.size() == kLineChars) {
            out += line;
            out.push_back('\n');
            line.clear();
        }
    };
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                           (uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                           uint32_t{static_cast<unsigned char>(bytes[i + 2])};
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    if (i < bytes.size()) {
        uint32_t v = uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        if (i + 1 < bytes.size()) v |= uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
        put(kAlphabet[v >> 18]);
        put(kAlphabet[(v >> 12) & 63]);
        put(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    if (!line.empty()) {
        out += line;
        out.push_back('\n');
    }
}

// Reads one line (without its LF) at `pos`; false at the end of the text.
bool readLine(const std::string& text, size_t& pos, std::string& line) {
    if (pos >= text.size()) return false;
    const size_t end = text.find('\n', pos);
    if (end == std::string::npos) return false;  // every line ends in LF
    line.assign(text, pos, end - pos);
    pos = end + 1;
    return true;
}

// "NAME N" with N a length in bytes.
bool readLength(const std::string& text, size_t& pos, const std::string& name, size_t& length) {
    std::string line;
    if (!readLine(text, pos, line) || line.compare(0, name.size() + 1, name + " ") != 0) return false;
    const char* first = line.data() + name.size() + 1;
    const char* last = line.data() + line.size();
    // Written as std::to_string writes it: no sign, no leading zero.
    if (first == last || (*first == '0' && last - first > 1)) return false;
    const auto [ptr, ec] = std::from_chars(first, last, length);
    return ec == std::errc() && ptr == last;
}

// Decodes the base64 lines of `length` bytes at `pos`.
bool readBase64(const std::string& text, size_t& pos, size_t length, std::string& bytes) {
    bytes.clear();
    // Base64 is longer than what it holds: a length beyond the text is false,
    // and checked first so that the count of characters cannot wrap.
    if (length > text.size()) return false;
    const size_t chars = (length + 2) / 3 * 4;
    if (chars > text.size()) return false;
    bytes.reserve(length);
    std::string line;
    size_t seen = 0;
    uint32_t group = 0;
    int inGroup = 0;
    int padding = 0;
    while (seen < chars) {
        if (!readLine(text, pos, line) || line.empty() || line.size() > kLineChars) return false;
        if (line.size() != kLineChars && seen + line.size() != chars) return false;
        for (const char c : line) {
            if (c == '=') {
                // Only at the end of the last group: one or two.
                if (seen + 2 < chars) return false;
                ++padding;
                group <<= 6;
            } else {
                const int8_t v = kDecode[static_cast<unsigned char>(c)];
                if (v < 0 || padding > 0) return false;
                group = (group << 6) | static_cast<uint32_t>(v);
            }
            if (++inGroup == 4) {
                // The bits that padding drops are 0, as the writer leaves them.
                if (padding > 0 && (group & ((1u << (8 * padding)) - 1)) != 0) return false;
                const char out[3] = {static_cast<char>(group >> 16), static_cast<char>((group >> 8) & 0xFF),
                                     static_cast<char>(group & 0xFF)};
                bytes.append(out, static_cast<size_t>(3 - padding));
                group = 0;
                inGroup = 0;
            }
            ++seen;
            if (seen > chars) return false;
        }
    }
    const int wantPadding = length % 3 == 0 ? 0 : static_cast<int>(3 - length % 3);
    return padding == wantPadding && bytes.size() == length;
}

}  // namespace

std::string packPictureRecords(const std::string& schematicFile, const std::string& libraryFile) {
    std::string text = std::string(kFirstLine) + "\n";
    text += "schematic " + std::to_string(schematicFile.size()) + "\n";
    appendBase64(text, schematicFile);
    text += "library " + std::to_string(libraryFile.size()) + "\n";
    appendBase64(text, libraryFile);
    return text;
}

bool unpackPictureRecords(const std::string& text, std::string& schematicFile, std::string& libraryFile) {
    schematicFile.clear();
    libraryFile.clear();
    size_t pos = 0;
    std::string line;
    size_t schematicLength = 0, libraryLength = 0;
    std::string schematic, library;
    const bool ok = readLine(text, pos, line) && line == kFirstLine &&
                    readLength(text, pos, "schematic", schematicLength) &&
                    readBase64(text, pos, schematicLength, schematic) &&
                    readLength(text, pos, "library", libraryLength) &&
                    readBase64(text, pos, libraryLength, library) && pos == text.size();
    if (!ok) return false;
    schematicFile = std::move(schematic);
    libraryFile = std::move(library);
    return true;
}

}  // namespace skorvin
