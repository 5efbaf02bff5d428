#include "app/app.h"

#include "app/autosave.h"
#include "app/commands.h"
#include "app/quit.h"
#include "files/files.h"
#include "files/items.h"
#include "files/locks.h"
#include "model/file_names.h"
#include "model/frame.h"
#include "shell/command_loop.h"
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

// What start-up takes for a name or size the configuration left empty (a
// missing item reads as "" or 0): the value a first start has. An empty name
// could be neither read nor written, and a size of 0 or less is no window.
// A name with a NUL is refused the same way: the system would take it for
// the shorter name before the NUL and write that file.
void fillConfigGaps(Editor& editor, std::string& previousSchematic) {
    const Editor defaults;
    if (previousSchematic.find('\0') != std::string::npos) previousSchematic.clear();
    if (editor.libraryFile.find('\0') != std::string::npos) editor.libraryFile.clear();
    if (previousSchematic.empty()) previousSchematic = kDefaultPreviousSchematic;
    if (editor.libraryFile.empty()) editor.libraryFile = defaults.libraryFile;
    if (editor.windowWidth <= 0) editor.windowWidth = defaults.windowWidth;
    if (editor.windowHeight <= 0) editor.windowHeight = defaults.windowHeight;
}

// The program's whole run on one shell.
class App {
public:
    App(Editor& editor, Platform& platform, const AppOptions& options)
        : editor_(editor),
          shell_(editor, platform),
          options_(options),
          quit_(std::make_shared<Quit>(options.err)),
          mode_(schematicMode(quit_)) {}

    int run() {
        if (!argumentProblem(options_.schematicArgument).empty()) return kExitBadArgument;
        // The locks go with the run, however it ends.
        struct LocksReleased {
            Editor& editor;
            ~LocksReleased() { releaseAllLocks(editor); }
        } locks{editor_};
        if (!startUp()) return 0;
        // While there are unsaved changes, they are kept beside the files.
        shell_.onIdle = [this](Shell& shell) { autosave_.tick(shell); };
        int status = 0;
        try {
            if (terminateAfterStartUp_) throw TerminationRequest();
            runCommandLoop(shell_, mode_);
            status = quit_->exitStatus();
        } catch (const TerminationRequest&) {
            status = quit_->saveAndEnd(shell_);
        }
        shell_.onIdle = nullptr;
        autosave_.end(editor_);
        return status;
    }

private:
    // Start-up, from the start values to the first screen. False when the
    // program ends here (a font could not be loaded). A termination request during the wait for the
    // missing-schematic message finishes start-up, then saves and ends.
    bool startUp() {
        // The start values.
        editor_ = Editor();
        std::string previousSchematic = kDefaultPreviousSchematic;
        // The configuration, silently absent; its gaps take the defaults.
        readConfig(editor_, previousSchematic);
        fillConfigGaps(editor_, previousSchematic);
        // The schematic's name.
        editor_.schematicFile = schematicNameFromArgument(options_.schematicArgument, previousSchematic);
        // Names from the configuration that lead out of the working folder
        // are written only once the user says so: a folder from elsewhere
        // may name any file. A name given on the command line is the user's.
        if (leavesWorkingFolder(editor_.libraryFile)) editor_.unconfirmedFiles.push_back(editor_.libraryFile);
        if (leavesWorkingFolder(previousSchematic) &&
            (options_.schematicArgument.empty() || editor_.schematicFile != previousSchematic))
            editor_.unconfirmedFiles.push_back(previousSchematic);
        // The window, at a size a person can use on this desktop.
        const WindowSize size =
            usableWindowSize(editor_.windowWidth, editor_.windowHeight, shell_.platform.largestWindow());
        editor_.windowWidth = size.width;
        editor_.windowHeight = size.height;
        openWorkingWindow(shell_);
        shell_.screen.clearScreen();
        setTitle(shell_);
        // The fonts.
        int failed = 0;
        if (options_.fonts && options_.fonts->complete()) shell_.fonts = *options_.fonts;  // shares the images
        else failed = loadFontTable(shell_.fonts, options_.fontDirs, fontNeedsForWindow());
        if (failed != 0) {
            printText(shell_, kFontLoadFailed[static_cast<size_t>(failed - 1)], TextEnding::LineEnd);
            try {
                waitForKey(shell_);
            } catch (const TerminationRequest&) {
            }
            return false;
        }
        // The cursor sprite.
        shell_.cursorSprite = createCursorSprite();
        // The library; a file that exists but cannot be read is kept.
        const bool libraryWritable = readLibrary(editor_) != LibraryRead::Unreadable;
        quit_->setLibraryWritable(libraryWritable);
        autosave_.setLibraryWritable(libraryWritable);
        // The schematic, or the previous one when it holds no worksheet.
        const int32_t count = loadSchematic(shell_);
        if (count < kWorksheetFrameElements) {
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
        // Unsaved work of a run that did not end cleanly, newer than its
        // file, is offered over the drawing. Unanswered (a termination
        // request), it is left for the next start.
        std::string recovered;
        try {
            recovered = autosave_.offerRecovery(shell_);
        } catch (const TerminationRequest&) {
            autosave_.keep();
            terminateAfterStartUp_ = true;
        }
        // The locks of the library and the schematic: another editor that
        // holds one is told below the hint.
        std::vector<std::string> lockNotices;
        for (const std::string& file : {editor_.libraryFile, editor_.schematicFile}) {
            const LockResult lock = takeLock(editor_, file);
            if (lock.heldElsewhere) lockNotices.push_back(lockedElsewhereMessage(file, lock.holder));
        }
        // The schematic, the hint and the cursor.
        drawWholeSchematic(shell_);
        showStatus(shell_, kStartHint);
        int row = 2;
        if (!libraryWritable) {
            locateText(shell_, row++, 1);
            printText(shell_, kLibraryUnreadableMessage, TextEnding::LineEnd);
        }
        for (const std::string& notice : lockNotices) {
            locateText(shell_, row++, 1);
            printText(shell_, notice, TextEnding::LineEnd);
        }
        if (!recovered.empty()) {
            locateText(shell_, row, 1);
            printText(shell_, recoveredMessage(recovered), TextEnding::LineEnd);
        }
        centreCursor(shell_);
        drawCursor(shell_, editor_.cursorX, editor_.cursorY);
        editor_.inputMode = InputMode::Schematic;
        return true;
    }

    Editor& editor_;
    Shell shell_;
    const AppOptions& options_;
    std::shared_ptr<Quit> quit_;
    Autosave autosave_;
    const Mode mode_;
    bool terminateAfterStartUp_ = false;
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
           "       skorvin --extract PICTURE [--force]\n"
           "       skorvin --diff OLD NEW -o PICTURE [--library FILE] [--mode L|H]\n"
           "       skorvin --check SCHEMATIC [--library FILE]\n"
           "       skorvin --netlist plain|spice SCHEMATIC [--library FILE] [-o FILE]\n"
           "       skorvin --bom SCHEMATIC [--library FILE] [-o FILE]\n"
           "       skorvin --help | --version\n"
           "\n"
           "SKORVIN is a keyboard-driven schematic editor. It opens SCHEMATIC (\".sks\" is\n"
           "appended unless the name ends in it), or the schematic of the last run, in\n"
           "its working window. Type h in the window for the list of commands and q to\n"
           "save everything and quit; Ctrl+Z undoes a change and Ctrl+Y redoes it.\n"
           "To find your way on a large worksheet: z shows it whole (the arrows or a\n"
           "click move the view, Enter keeps it), the mouse wheel scrolls (Shift:\n"
           "sideways), . shows grid dots and / finds a text.\n"
           "\n"
           "  --export MODE SCHEMATIC  write SCHEMATIC as a PNG image without a window;\n"
           "                           MODE L is low resolution, H high resolution,\n"
           "                           F high resolution with fat lines\n"
           "  --export svg|pdf ...     write SCHEMATIC as an SVG or PDF drawing (one\n"
           "                           unit is 0.4 pt); --fat: the fat-line widths\n"
           "  --export MODE FILE...    export many schematics at once, on every core,\n"
           "                           each as its own call would; a failure stops\n"
           "                           none of the others (exit status: the worst)\n"
           "  --check SCHEMATIC        list what looks wrong in the drawing's wiring,\n"
           "                           one line each; exit 1 when there is anything\n"
           "  --netlist plain|spice    write the nets, or a SPICE deck, of SCHEMATIC\n"
           "  --bom SCHEMATIC          write the parts list of SCHEMATIC as CSV\n"
           "  -o FILE                  write the netlist or parts list into FILE\n"
           "  --library FILE           the parts library of the export (default: the\n"
           "                           one the configuration names)\n"
           "  --strict                 a placed part missing from the library is an\n"
           "                           error: nothing is written, exit status 1\n"
           "  --crop [MARGIN]          cut the picture to the ink plus MARGIN units\n"
           "                           (default 16)\n"
           "  --no-frame               leave out the worksheet frame\n"
           "  --scale N                PNG: N pixels per unit (1 to 8)\n"
           "  --background none        a transparent paper (PNG, SVG, PDF)\n"
           "  --embed                  keep the schematic and its parts inside the\n"
           "                           PNG or SVG, for --extract\n"
           "  --extract PICTURE        write the schematic and library a picture\n"
           "                           keeps; --force overwrites existing files\n"
           "  --diff OLD NEW -o PNG    a picture of the changes (old only red, new\n"
           "                           only blue, both grey) and a summary; exits 0\n"
           "                           when nothing changed, 1 when something did\n"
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
