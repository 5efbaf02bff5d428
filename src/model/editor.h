#pragma once
// The program-wide editor state: one Editor object holds the state variables,
// the open Schematic and the Library. Operations take it by reference.
#include <cstdint>
#include <string>
#include <vector>

#include "model/kinds.h"
#include "model/model.h"

namespace skorvin {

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
