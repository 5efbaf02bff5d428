#pragma once
// The name rule of the file commands N, C and O: a typed name without any
// dot gets ".sks"; a name with a dot anywhere is kept as typed. (Start-up
// has its own rule for the command-line argument.)
#include <string>

namespace skorvin {

// "" stays "" (the user gave up); plan -> plan.sks; plan.txt, my.plans/x and
// .hidden are kept as typed.
std::string completeSchematicName(const std::string& typed);

}  // namespace skorvin
