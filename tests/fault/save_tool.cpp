// For the failing-call tests: saves one file as the program does, in a
// process of its own that the shim can be preloaded into.
//   skorvin_save_tool PATH BYTES [export|first|autosave]
// saves as the program saves its own files (saveFile) once their previous
// version has been kept, with "first" as the first save of a run (which
// keeps it), with "export" as an export writes its file, or with "autosave"
// as the autosave of PATH is brought up to date; exit 0 when
// saved, 1 when the save failed. On stderr: the reason of a failure as
// strerror gives it, or "in place" when the file was written in place.
#include <iostream>
#include <string>

#include "files/autosave.h"
#include "files/files.h"

int main(int argc, char** argv) {
    const std::string how = argc == 4 ? argv[3] : "";
    if ((argc != 3 && argc != 4) || (argc == 4 && how != "export" && how != "first" && how != "autosave")) return 2;
    if (how == "autosave") return skorvin::updateAutosave(argv[1], argv[2]) == skorvin::AutosaveUpdate::Failed;
    skorvin::SaveReport report;
    bool saved = false;
    if (how == "export") {
        saved = skorvin::writeFileAtomically(argv[1], argv[2], &report);
    } else {
        skorvin::Editor editor;
        if (how != "first") editor.previousVersionsKept.push_back(argv[1]);
        saved = skorvin::saveFile(editor, argv[1], argv[2], nullptr, &report);
    }
    if (!saved) std::cerr << skorvin::saveFailureReason(report);
    else if (report.inPlace) std::cerr << "in place";
    return saved ? 0 : 1;
}
