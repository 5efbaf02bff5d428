/*
 * Turns the text of a pins file into a table of parts, one line at a time. A part line opens an
 * entry and the pin, spice and net lines after it fill that entry, so their order matters. Lines
 * that start with a dot belong to the whole table. Reading stops at the first bad line, and what
 * was read before it stays in the table.
 */
#include "connectivity/pin_table.h"

#include <charconv>
#include <sstream>
#include <unordered_set>

#include "model/model.h"

namespace skorvin {

// The pointer leads into parts, so it holds only until that vector grows or is replaced.
const PartPins* PinTable::find(const std::string& handle) const {
    for (const PartPins& p : parts)
        if (sameHandle(p.handle, handle)) return &p;
    return nullptr;
}

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool parseCoordinate(const std::string& s, int32_t& v) {
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // The whole word must be used up: 16 passes, while 16.5 stops at the point and +16 fails at
    // once.
    return ec == std::errc() && ptr == end;
}

// The text after the first word, without the spaces that start it.
std::string rest(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    i = line.find_first_of(" \t", i);
    if (i == std::string::npos) return {};
    i = line.find_first_not_of(" \t", i);
    return i == std::string::npos ? std::string() : line.substr(i);
}

}  // namespace

bool parsePinTable(const std::string& text, PinTable& table, std::string& error) {
    table = PinTable{};
    std::istringstream in(text);
    int number = 0;
    PartPins* part = nullptr;
    std::unordered_set<std::string> handles;
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(number) + ": " + reason;
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        if (w[0][0] == '.') {
            // Cutting at the first dot drops the indentation; the current part stays open.
            table.spiceLines.push_back(line.substr(line.find('.')));
            continue;
        }
        if (w[0] == "part") {
            if (w.size() != 2) return fail("part needs one handle");
            // Upper case makes r and R the same handle, so the second is refused.
            if (!handles.insert(upperCase(w[1])).second) return fail("part " + w[1] + " is named twice");
            // Growing the vector may move its entries, but part is set anew each time, so it never
            // points at an old place.
            part = &table.parts.emplace_back();
            part->handle = w[1];
            continue;
        }
        if (!part) return fail("\"" + w[0] + "\" before the first part line");
        if (w[0] == "pin") {
            PinName pin;
            if (w.size() != 4 || !parseCoordinate(w[2], pin.x) || !parseCoordinate(w[3], pin.y))
                return fail("pin needs a name and two whole numbers");
            pin.name = w[1];
            part->pins.push_back(pin);
        } else if (w[0] == "spice") {
            if (w.size() < 2) return fail("spice needs a template");
            part->spice = rest(line);
        } else if (w[0] == "net") {
            if (w.size() != 2) return fail("net needs one name");
            part->net = w[1];
        } else {
            return fail("unknown word \"" + w[0] + "\"");
        }
    }
    return true;
}

std::string pinTableFileFor(const std::string& libraryFile) {
    const size_t slash = libraryFile.find_last_of('/');
    const size_t dot = libraryFile.find_last_of('.');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    // A dot in a folder name or at the start of the file name is no extension: a.b/lib becomes
    // a.b/lib.pins.
    if (dot == std::string::npos || dot <= start) return libraryFile + ".pins";
    return libraryFile.substr(0, dot) + ".pins";
}

}  // namespace skorvin
