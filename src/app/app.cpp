#include "app/app.h"

#include "app/commands.h"
#include "files/files.h"
#include "files/items.h"
#include "model/file_names.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "shell/shell.h"
#include "shell/text.h"

#ifndef SKORVIN_VERSION
#define SKORVIN_VERSION "0.0.0"
#endif

namespace skorvin {

namespace {

constexpr const char* kDefaultPreviousSchematic = "testcircuit.sks";
constexpr const char* kStartHint = "If you have no idea how to start, press h for help! ";
constexpr const char* kSchematicExtension = ".sks";

std::string missingSchematicMessage(const std::string& name) {
    return "The schematic " + name + " doesn't exist!  Will load previous schematic.";
}

static_assert(kMaxStoredFileName == kMaxWrittenString, "a stored name is one string item");

// Shown when Q could not write every file; a second Q while it is shown
// quits. It names only the files that failed and says whether the others
// were written.
std::string saveFailedMessage(const std::vector<std::string>& failed, bool othersSaved) {
    std::string names;
    for (const std::string& f : failed) names += (names.empty() ? "" : ", ") + f;
    if (othersSaved) return "Could not write " + names + "! The other files were saved. Press Q again to quit. ";
    return "Could not write " + names + "! Press Q again to quit without saving. ";
}

// What start-up takes for a name or size the configuration left empty (a
// missing item reads as "" or 0): the value a first start has. An empty name
// could be neither read nor written, and a size of 0 or less is no window.
void fillConfigGaps(Editor& editor, std::string& previousSchematic) {
    const Editor defaults;
    if (previousSchematic.empty()) previousSchematic = kDefaultPreviousSchematic;
    if (editor.libraryFile.empty()) editor.libraryFile = defaults.libraryFile;
    if (editor.windowWidth <= 0) editor.windowWidth = defaults.windowWidth;
    if (editor.windowHeight <= 0) editor.windowHeight = defaults.windowHeight;
}

// The program's whole run on one shell.
class App {
public:
    App(Editor& editor, Platform& platform, const AppOptions& options)
        : editor_(editor), shell_(editor, platform), options_(options), commands_(schematicCommands()) {}

    int run() {
        if (!argumentProblem(options_.schematicArgument).empty()) return kExitBadArgument;
        if (!startUp()) return 0;
        try {
            return commandLoop();
        } catch (const TerminationRequest&) {
            const std::vector<std::string> failed = saveAll();
            return failed.empty() ? 0 : endUnsaved(failed);
        }
    }

private:
    // Steps 1 to 11 of start-up. False when the program ends here (a font
    // could not be loaded). A termination request during the wait for the
    // missing-schematic message finishes start-up, then saves and ends.
    bool startUp() {
        // 1. The start values.
        editor_ = Editor();
        std::string previousSchematic = kDefaultPreviousSchematic;
        // 2. The configuration, silently absent; its gaps take the defaults.
        readConfig(editor_, previousSchematic);
        fillConfigGaps(editor_, previousSchematic);
        // 3. The schematic's name.
        editor_.schematicFile = schematicNameFromArgument(options_.schematicArgument, previousSchematic);
        // 4. - 5. The window, at a size a person can use on this desktop.
        const WindowSize size =
            usableWindowSize(editor_.windowWidth, editor_.windowHeight, shell_.platform.largestWindow());
        editor_.windowWidth = size.width;
        editor_.windowHeight = size.height;
        openWorkingWindow(shell_);
        shell_.screen.clearScreen();
        setTitle(shell_);
        // 6. The fonts.
        int failed = 0;
        if (options_.fonts && options_.fonts->complete()) shell_.fonts = *options_.fonts;  // shares the images
        else failed = loadFontTable(shell_.fonts, options_.fontDirs);
        if (failed != 0) {
            printText(shell_, kFontLoadFailed[static_cast<size_t>(failed - 1)], TextEnding::LineEnd);
            try {
                waitForKey(shell_);
            } catch (const TerminationRequest&) {
            }
            return false;
        }
        // 7. The cursor sprite.
        shell_.cursorSprite = createCursorSprite();
        // 8. The library; a file that exists but cannot be read is kept.
        libraryWritable_ = readLibrary(editor_) != LibraryRead::Unreadable;
        // 9. - 10. The schematic, or the previous one.
        const int32_t count = loadSchematic(shell_);
        if (count < 8) {
            showStatus(shell_, missingSchematicMessage(editor_.schematicFile));
            bool terminate = false;
            try {
                waitForKey(shell_);
            } catch (const TerminationRequest&) {
                terminate = true;
            }
            editor_.schematicFile = previousSchematic;
            setTitle(shell_);
            loadSchematic(shell_);
            if (terminate) {
                terminateAfterStartUp_ = true;
            }
        }
        // 11. The schematic, the hint and the cursor.
        drawWholeSchematic(shell_);
        showStatus(shell_, kStartHint);
        if (!libraryWritable_) {
            locateText(shell_, 2, 1);
            printText(shell_, kLibraryUnreadableMessage, TextEnding::LineEnd);
        }
        centreCursor(shell_);
        drawCursor(shell_, editor_.cursorX, editor_.cursorY);
        editor_.inputMode = "sch";
        return true;
    }

    int commandLoop() {
        if (terminateAfterStartUp_) throw TerminationRequest();
        // A Q whose save failed arms the next Q to quit without saving, for as
        // long as its message is on the screen: every redraw disarms it.
        bool quitArmed = false;
        for (;;) {
            const int32_t key = readInput(shell_);
            if (key > 255 || key < 1) {
                // Function keys, Home, Delete, the close button: nothing. A
                // cursor key redraws only when it scrolls.
                if (isCursorKey(key) && cursorKey(key)) quitArmed = false;
                continue;
            }
            // Every command and the redraw branch redraw the window.
            const bool secondQuit = quitArmed;
            quitArmed = false;
            editor_.cmdKey = std::string(1, static_cast<char>(toUpper(key)));
            if (const Command* command = commands_.find(static_cast<unsigned char>(editor_.cmdKey[0]))) {
                (*command)(shell_);
            } else {
                redraw(shell_);
            }
            if (editor_.cmdKey == "Q") {
                if (secondQuit) return endUnsaved(unsaved_);
                int written = 0;
                const std::vector<std::string> failed = saveAll(&written);
                if (failed.empty()) return 0;
                unsaved_ = failed;
                showStatus(shell_, saveFailedMessage(failed, written > 0));
                quitArmed = true;
            }
        }
    }

    // Moves the cursor, or scrolls and redraws; true when it redrew.
    bool cursorKey(int32_t key) {
        moveCursorOrScroll(shell_, key);
        if (editor_.scrolled) {
            eraseCursor(shell_);
            redraw(shell_);
            editor_.scrolled = false;
            return true;
        }
        moveCursor(shell_, editor_.cursorX, editor_.cursorY);
        return false;
    }

    static int32_t toUpper(int32_t key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

    // Writes the library, the schematic and the configuration, in this
    // order, at Q and at a termination request; returns the names of the
    // files that could not be written and counts in *written those that
    // were. A library file that could not be read is left as it is, and a
    // write to an empty name is skipped silently (there is no such file to
    // write; it is no failure).
    std::vector<std::string> saveAll(int* written = nullptr) {
        std::vector<std::string> failed;
        int done = 0;
        auto save = [&](bool ok, const std::string& name, const std::string& notice) {
            if (ok) ++done;
            else failed.push_back(name);
            // The program ends: a copy kept of a file it could not read is
            // told on the terminal.
            if (!notice.empty() && options_.err)
                *options_.err << "skorvin: " << notice.substr(0, notice.find_last_not_of(' ') + 1) << "\n";
        };
        std::string notice;
        if (libraryWritable_ && !editor_.libraryFile.empty()) {
            const bool ok = saveLibraryFile(editor_, &notice);
            save(ok, editor_.libraryFile, notice);
        }
        notice.clear();
        if (!editor_.schematicFile.empty()) {
            const bool ok = saveSchematicFile(editor_, &notice);
            save(ok, editor_.schematicFile, notice);
        }
        save(writeConfig(editor_), kConfigFile, "");
        if (written) *written = done;
        return failed;
    }

    // The end of a run that did not save everything: the files that could
    // not be written are named on the terminal too.
    int endUnsaved(const std::vector<std::string>& failed) {
        if (options_.err) *options_.err << unsavedFilesReport(failed);
        return kExitSaveFailed;
    }

    Editor& editor_;
    Shell shell_;
    const AppOptions& options_;
    CommandTable commands_;
    bool libraryWritable_ = true;
    bool terminateAfterStartUp_ = false;
    // The files the last failed save at Q could not write.
    std::vector<std::string> unsaved_;
};

}  // namespace

std::string schematicNameFromArgument(const std::string& argument, const std::string& previousSchematic) {
    if (argument.empty()) return previousSchematic;
    if (argument.size() < 5 || upperCase(argument.substr(argument.size() - 4)) != ".SKS")
        return argument + kSchematicExtension;
    return argument;
}

std::string argumentProblem(const std::string& argument) {
    if (argument.empty() || storableFileName(schematicNameFromArgument(argument, ""))) return "";
    return "cannot use the file name \"" + argument +
           "\": skorvin.cfg cannot keep a name with a double quote or a line break, or one longer than " +
           std::to_string(kMaxStoredFileName) + " bytes";
}

int runApp(Editor& editor, Platform& platform, const AppOptions& options) {
    App app(editor, platform, options);
    return app.run();
}

std::string helpText() {
    return "Usage: skorvin [SCHEMATIC]\n"
           "       skorvin --export L|H|F SCHEMATIC [--library FILE]\n"
           "       skorvin --export svg|pdf SCHEMATIC [--library FILE] [--fat]\n"
           "       skorvin --help | --version\n"
           "\n"
           "SKORVIN is a keyboard-driven schematic editor. It opens SCHEMATIC (\".sks\" is\n"
           "appended unless the name ends in it), or the schematic of the last run, in\n"
           "its working window. Type h in the window for the list of commands and q to\n"
           "save everything and quit.\n"
           "\n"
           "  --export MODE SCHEMATIC  write SCHEMATIC as a PNG image without a window;\n"
           "                           MODE L is low resolution, H high resolution,\n"
           "                           F high resolution with fat lines\n"
           "  --export svg|pdf ...     write SCHEMATIC as an SVG or PDF drawing (one\n"
           "                           unit is 0.4 pt); --fat: the fat-line widths\n"
           "  --library FILE           the parts library of the export (default: the\n"
           "                           one the configuration names)\n"
           "  --help                   show this help and exit\n"
           "  --version                show the version and exit\n"
           "\n"
           "The files skorvin.cfg, the parts library and the schematics are read from\n"
           "and written to the working directory.\n"
           "\n"
           "The starter parts library skorvinlib.skl and the demo testcircuit.sks are\n"
           "installed in " + starterDataDir() + ". To start a folder of your own:\n"
           "  mkdir ~/circuits && cd ~/circuits\n"
           "  cp " + starterDataDir() + "/skorvinlib.skl " + starterDataDir() + "/testcircuit.sks .\n"
           "  skorvin\n"
           "The manual: man skorvin, or " +
           starterDataDir().substr(0, starterDataDir().rfind('/') + 1) + "doc/skorvin/SKORVIN.pdf\n";
}

std::string versionText() { return std::string("skorvin ") + SKORVIN_VERSION + "\n"; }

}  // namespace skorvin
