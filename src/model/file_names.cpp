#include "model/file_names.h"

namespace skorvin {

bool storableFileName(const std::string& name) {
    if (name.size() > kMaxStoredFileName) return false;
    for (const char c : name)
        if (c == '"' || c == '\r' || c == '\n' || c == '\x1A' || c == '\0') return false;
    return true;
}

namespace {
constexpr const char* kTypedNameExtension = ".sks";
}  // namespace

std::string completeSchematicName(const std::string& typed) {
    if (typed.empty() || typed.find('.') != std::string::npos) return typed;
    return typed + kTypedNameExtension;
}

}  // namespace skorvin
