/*
 * Asks yes/no questions and decides with them whether a file may be written. confirmWrite asks up
 * to two questions about a path; a no to either ends it with false, and a yes updates the editor's
 * records.
 */
#include "shell/confirm.h"

#include <algorithm>

#include "files/files.h"
#include "files/locks.h"
#include "shell/input.h"
#include "shell/text.h"

namespace skorvin {

bool askYesNo(Shell& shell, const std::string& question, const std::string& detail) {
    showStatus(shell, question);
    if (!detail.empty()) {
        locateText(shell, 2, 1);
        printText(shell, detail);
    }
    const int32_t k = readKeyWaiting(shell);
    return k == 'y' || k == 'Y';
}

bool confirmWrite(Shell& shell, const std::string& path) {
    auto& files = shell.editor.unconfirmedFiles;
    if (std::find(files.begin(), files.end(), path) != files.end()) {
        if (!askYesNo(shell, kOutsideWriteQuestion, path)) return false;
        nameChosen(shell.editor, path);
    }
    // Not an alternative to the first question: a listed path that also changed on disk needs a
    // yes to both.
    if (changedOnDisk(shell.editor, path)) {
        if (!askYesNo(shell, kChangedOnDiskQuestion, path)) return false;
        noteStamp(shell.editor, path);
    }
    return true;
}

void nameChosen(Editor& editor, const std::string& path) {
    auto& files = editor.unconfirmedFiles;
    // Removes every duplicate of the path, and does nothing when it is not listed.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
}

}  // namespace skorvin
