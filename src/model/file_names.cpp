#include "model/file_names.h"

namespace skorvin {

namespace {
constexpr const char* kTypedNameExtension = ".sks";
}  // namespace

std::string completeSchematicName(const std::string& typed) {
    if (typed.empty() || typed.find('.') != std::string::npos) return typed;
    return typed + kTypedNameExtension;
}

}  // namespace skorvin
