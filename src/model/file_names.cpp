/*
 * Judges and completes file names from their bytes alone, with no shared state and no disk access;
 * completion adds four bytes, so the length check holds only for the completed name.
 */
#include "model/file_names.h"

namespace skorvin {

bool storableFileName(const std::string& name) {
    if (name.size() > kMaxStoredFileName) return false;
    for (const char c : name)
        if (c == '"' || c == '\r' || c == '\n' || c == '\x1A' || c == '\0') return false;
    return true;
}

bool leavesWorkingFolder(const std::string& name) {
    if (!name.empty() && name[0] == '/') return true;
    int depth = 0;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            // Tested at every part, since "../a" ends at depth 0 but has already been at -1.
            if (--depth < 0) return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        // After the last part this is name.size() + 1, which ends the loop.
        start = end + 1;
    }
    return false;
}

namespace {
constexpr const char* kTypedNameExtension = ".sks";
}  // namespace

std::string completeSchematicName(const std::string& typed) {
    if (typed.empty() || typed.find('.') != std::string::npos) return typed;
    return typed + kTypedNameExtension;
}

}  // namespace skorvin
