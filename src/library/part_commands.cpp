// Part management in library edit mode: G (get), C (copy), K (kill), N (new)
// and E (edit handle, name or group).
#include "library/library.h"
#include "model/part_rules.h"
#include "schematic/get_part.h"
#include "shell/change.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/prompt.h"
#include "shell/text.h"

namespace skorvin {

namespace {

constexpr const char* kHandleQuestion = "Handle:";
constexpr const char* kNewHandleQuestion = "Handle of new part:";
constexpr const char* kNameQuestion = "Name:";
constexpr const char* kGroupQuestion = "Group:";
constexpr const char* kCopyAborted = "Copy aborted! ";
constexpr const char* kEditQuestion = "Edit handle, name or group?";

std::string inUseMessage(const std::string& handle) {
    return "The handle " + handle + " is already in use! Please invent a new one:";
}
std::string killQuestion(const std::string& handle) {
    return "Are you sure you want to kill, delete, erase and destroy " + handle + "?";
}
std::string killedMessage(const std::string& handle) { return handle + " has been killed!"; }
std::string escapedMessage(const std::string& handle) { return "Phew! " + handle + " escaped death!"; }

// A typed answer: the first item of the line typed after the question.
std::string askItem(Shell& shell, const std::string& question) {
    showStatus(shell, question);
    return itemPrompt(shell).readString();
}

// The unique-handle dialogue of C, N and E, after its question: reads typed
// answers until one is empty or used by no part other than `except`.
std::string readUniqueHandle(Shell& shell, int except) {
    for (;;) {
        std::string answer = itemPrompt(shell).readString();
        if (answer.empty() || !handleInUse(shell.editor.library, answer, except)) return answer;
        showStatus(shell, inUseMessage(answer));
    }
}

// The library grid with the current part on it, no header, no cursor.
void showGridAndPart(Shell& shell) {
    ScreenBatch batch(shell.screen);
    drawLibraryGrid(shell);
    drawCurrentPart(shell);
}

void cursorToPartOrigin(Editor& e) {
    e.cursorX = partOriginInWindow(e);
    e.cursorY = partOriginInWindow(e);
}

// The part that C or N appended while its handle is not yet given: taken
// back when the command gives up or is cut short, so that a termination at
// the handle prompt never saves a second part under the copied handle.
class PendingPart {
public:
    explicit PendingPart(Editor& e) : e_(e), index_(e.library.upperBound()) {}
    ~PendingPart() { drop(); }
    PendingPart(const PendingPart&) = delete;
    PendingPart& operator=(const PendingPart&) = delete;

    void keep() { kept_ = true; }
    void drop() {
        if (kept_) return;
        kept_ = true;
        if (e_.library.upperBound() == index_) e_.library.dropLast();
        e_.currentPart = 0;
    }

private:
    Editor& e_;
    int index_;
    bool kept_ = false;
};

}  // namespace

// Every dialogue ends with the cross-hair drawn on the grid it left (the
// grid is cleared and drawn afresh), so the next cursor step moves it.
void getLibraryPart(Shell& shell) {
    Editor& e = shell.editor;
    drawLibraryGrid(shell);
    const PartAnswer answer = askForPart(shell);
    e.currentPart = 0;
    if (answer.reply.empty()) {
        drawLibraryGrid(shell);
        drawCursor(shell, e.cursorX, e.cursorY);
        return;
    }
    if (answer.part == 0) {
        drawCursor(shell, e.cursorX, e.cursorY);
        return;
    }
    e.currentPart = answer.part;
    e.modifyConfirmed = false;
    cursorToPartOrigin(e);
    showPart(shell, true);
}

void copyLibraryPart(Shell& shell) {
    Editor& e = shell.editor;
    const LibraryPart* current = currentPartOf(e);
    if (!current) return;
    ChangeScope change(shell, Document::Library);
    // The copy, with every element, becomes the current part.
    const LibraryPart copy = *current;
    e.library.append(copy);
    PendingPart pending(e);
    e.currentPart = e.library.upperBound();
    showGridAndPart(shell);
    // Its handle, which no part may have yet (the original's
    // included); an empty one gives up.
    showStatus(shell, kHandleQuestion);
    const std::string handle = readUniqueHandle(shell, 0);
    if (handle.empty()) {
        pending.drop();
        drawLibraryGrid(shell);
        showStatus(shell, kCopyAborted);
        drawCursor(shell, e.cursorX, e.cursorY);
        return;
    }
    LibraryPart& part = e.library[e.currentPart];
    part.handle = handle;
    pending.keep();
    // Name and group; an empty answer keeps the copied one.
    showGridAndPart(shell);
    std::string answer = askItem(shell, "Name (" + part.name + "):");
    if (!answer.empty()) e.library[e.currentPart].name = answer;
    showGridAndPart(shell);
    answer = askItem(shell, "Group (" + e.library[e.currentPart].group + "):");
    if (!answer.empty()) e.library[e.currentPart].group = answer;
    // The copy shown with its header; it may be changed without asking.
    showPart(shell, true);
    e.modifyConfirmed = true;
    change.commit("the copy " + handle + " of " + copy.handle);
}

void killLibraryPart(Shell& shell) {
    Editor& e = shell.editor;
    if (!currentPartOf(e)) return;
    drawLibraryGrid(shell);
    showStatus(shell, killQuestion(currentPartOf(e)->handle));
    drawCurrentPart(shell);
    const bool yes = readYesKey(shell);
    LibraryPart& part = *currentPartOf(e);
    if (yes) {
        ChangeScope change(shell, Document::Library);
        drawLibraryGrid(shell);
        showStatus(shell, killedMessage(part.handle));
        const std::string handle = part.handle;
        // The slot stays; its elements, name and group stay in memory.
        part.handle.clear();
        e.currentPart = 0;
        change.commit("the kill of " + handle);
    } else {
        drawLibraryGrid(shell);
        drawCurrentPart(shell);
        showStatus(shell, escapedMessage(part.handle));
    }
    drawCursor(shell, e.cursorX, e.cursorY);
}

void newLibraryPart(Shell& shell) {
    Editor& e = shell.editor;
    ChangeScope change(shell, Document::Library);
    // An empty part becomes the current part.
    e.library.append(LibraryPart());
    PendingPart pending(e);
    e.currentPart = e.library.upperBound();
    drawLibraryGrid(shell);
    showStatus(shell, kNewHandleQuestion);
    // Its handle; an empty one gives up silently.
    const std::string handle = readUniqueHandle(shell, 0);
    if (handle.empty()) {
        pending.drop();
        drawLibraryGrid(shell);
        drawCursor(shell, e.cursorX, e.cursorY);
        return;
    }
    e.library[e.currentPart].handle = handle;
    pending.keep();
    // Name and group, empty answers included.
    drawLibraryGrid(shell);
    const std::string name = askItem(shell, kNameQuestion);
    e.library[e.currentPart].name = name;
    drawLibraryGrid(shell);
    const std::string group = askItem(shell, kGroupQuestion);
    LibraryPart& part = e.library[e.currentPart];
    part.group = group;
    // Its header, an empty box, the cursor at its origin; it may be
    // drawn on without asking.
    drawLibraryGrid(shell);
    showStatus(shell, partHeader(part));
    part.width = 0;
    part.height = 0;
    cursorToPartOrigin(e);
    drawCursor(shell, e.cursorX, e.cursorY);
    e.modifyConfirmed = true;
    change.commit("the new part " + handle);
}

void editPartFields(Shell& shell) {
    Editor& e = shell.editor;
    if (!currentPartOf(e)) return;
    ChangeScope change(shell, Document::Library);
    showGridAndPart(shell);
    showStatus(shell, kEditQuestion);
    const int32_t key = readKeyWaiting(shell);
    LibraryPart& part = *currentPartOf(e);
    if (key == 'h' || key == 'H') {
        showGridAndPart(shell);
        showStatus(shell, "New handle (" + part.handle + "):");
        // An empty answer keeps the present handle, even when a damaged
        // library gave another part the same one.
        const std::string handle = readUniqueHandle(shell, e.currentPart);
        if (!handle.empty()) currentPartOf(e)->handle = handle;
    } else if (key == 'n' || key == 'N') {
        showGridAndPart(shell);
        const std::string name = askItem(shell, "New name (" + part.name + "):");
        if (!name.empty()) currentPartOf(e)->name = name;
    } else if (key == 'g' || key == 'G') {
        showGridAndPart(shell);
        const std::string group = askItem(shell, "New group (" + part.group + "):");
        if (!group.empty()) currentPartOf(e)->group = group;
    }
    change.commit("the edit of " + currentPartOf(e)->handle);
    showPart(shell, true);
}

}  // namespace skorvin
