// For the failing-call tests: saves one file as the program does, in a
// process of its own that the shim can be preloaded into.
//   skorvin_save_tool PATH BYTES   exit 0 when saved, 1 when the save failed
#include <string>

#include "files/files.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    return skorvin::writeFileAtomically(argv[1], argv[2]) ? 0 : 1;
}
