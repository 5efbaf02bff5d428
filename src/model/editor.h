#pragma once
// The program-wide editor state: one Editor object holds the state variables,
// the open Schematic and the Library. Operations take it by reference.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/kinds.h"
#include "model/model.h"

namespace skorvin {

// What a file on disk was when the program last read or wrote it, to tell
// whether someone else has written it since.
struct FileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0;  // modification time, in nanoseconds
    uint64_t inode = 0;
    uint64_t device = 0;
    bool operator==(const FileStamp&) const = default;
};

struct Editor {
    std::string schematicFile;
    std::string libraryFile = "skorvinlib.skl";
    int32_t windowWidth = 800;
    int32_t windowHeight = 480;
    int32_t worksheetWidth = 1920;
    int32_t worksheetHeight = 1200;
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t zoom = 1;
    float lineWidth = 1.0f;
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    InputMode inputMode = InputMode::Library;
    bool scrolled = false;
    std::string cmdKey;
    int32_t currentPart = 0;
    bool modifyConfirmed = false;
    // Files that exist but were not read whole (a schematic declaring fewer
    // elements than start-up takes, a damaged library): their bytes are
    // copied aside before the first write over them.
    std::vector<std::string> unreadFiles;
    // Names that the configuration file gave and that lead out of the
    // working folder (a folder from elsewhere may name any file there): not
    // written until the user has said yes to writing them. A typed name is
    // the user's own choice and never among them.
    std::vector<std::string> unconfirmedFiles;
    // Files whose previous version has been kept beside them in this run
    // (NAME.bak, before the first write over them).
    std::vector<std::string> previousVersionsKept;
    // The schematic and library files as they were when last read or
    // written (path and stamp): a save first checks that the file on disk
    // is still that one.
    std::vector<std::pair<std::string, FileStamp>> diskStamps;
    // The lock files this run holds beside its schematic and library.
    std::vector<std::string> heldLocks;

    Schematic schematic;
    // Until the library file is read the Library holds one empty part.
    Library library = initialLibrary();

    static Library initialLibrary() {
        Library lib;
        lib.append();
        return lib;
    }
};

}  // namespace skorvin
