#pragma once
// The whole editor driven by a key and click script made from arbitrary
// bytes, for the editor fuzzer and its test: both modes, every command, the
// prompts, the mouse. A run must end (q, or the termination request at the
// end of every script), and what it wrote must read back to what it held.
//
// The bytes are read as a little script language, mostly readable so that
// seed scripts can be written by hand:
//
//   a-z A-Z            that letter key (commands, answers, text at prompts)
//   0-9 , - . space "  that character (numbers, names and texts at prompts)
//   ` _ ' ; :          that character
//   \n \r              Enter          !  or 0x1B   Escape
//   [  ]  {  }         Left Right Up Down
//   (  )  <  >         Ctrl+Left Ctrl+Right Ctrl+Up Ctrl+Down
//   ~                  Delete         0x08 Backspace    0x09 Tab
//   0x1A 0x19          Ctrl+Z (undo)  Ctrl+Y (redo)
//   0x01               the ! key (the drawing check)
//   #  $               Home  End
//   @ x y              left click at (x, y)       % x y    right click
//   * x y              pointer moved to (x, y)    & x y x y  drag
//   ^  ?  |            the wheel a notch down, up, and down with Shift
//   +                  a wait in which nothing happens
//   =                  the desktop asks the program to end (as SIGTERM)
//   128-255            that character (code page 437 text at prompts)
// Any other byte is skipped; '/' and '\' never reach a prompt, so typed file
// names stay in the working directory. The coordinate bytes x and y are
// scaled into the window (x * 320 / 256, y * 200 / 256).
//
// The first byte chooses the files the run starts with (see StartFiles).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "files/files.h"
#include "model/editor.h"
#include "model/frame.h"
#include "platform/scripted_platform.h"
#include "render/fonts.h"
#include "support/files.h"

namespace skorvin::editorscript {

// The window of every run: small, so that a redraw is cheap.
inline constexpr int32_t kWindowWidth = 320;
inline constexpr int32_t kWindowHeight = 200;
// The largest window R can make.
inline constexpr WindowSize kLargestWindow{640, 400};
// Actions read from the bytes; the rest is ignored.
inline constexpr std::size_t kMaxActions = 400;
// The largest export image a run may make, in pixels. W can make a
// worksheet of any size, and an export at H or F is 25 times its area; an
// export answer (L, H or F at the X question) that would pass this is
// turned into Escape by GuardedPlatform, so a run stays fast and small.
inline constexpr int64_t kMaxExportPixels = 4'000'000;
// The drawing (schematic and parts together) past which a run's keys stop
// reaching the program (see GuardedPlatform). Every command redraws it, which
// for 15,000 elements takes about half a second, and over ten with the
// sanitizers; every command is reached with far fewer.
inline constexpr int64_t kMaxDrawingElements = 5'000;

// The files a run starts with, from the first byte (its value modulo 3).
enum class StartFiles {
    Seeded,     // '0': the configuration, a small schematic and a library of two parts
    Fresh,      // '1': nothing (a first start: no configuration, no files)
    NoLibrary,  // '2': the configuration and the schematic, no library file
};

inline constexpr const char* kSchematicName = "start.sks";
inline constexpr const char* kLibraryName = "parts.skl";

// The seeded schematic: the frame of a 320 x 208 worksheet, a line, a dashed
// line, a small text, a circle and one placed part of each library part.
inline std::string seededSchematic() {
    Editor e;
    e.worksheetWidth = 320;
    e.worksheetHeight = 208;
    buildWorksheetFrame(e);
    auto add = [&e](Element el) { e.schematic.append(el); };
    add({ElementKind::Line, 32, 48, 128, 48, 0, 0, 0, ""});
    add({ElementKind::Dashed, 128, 48, 128, 112, 0, 0, 0, ""});
    add({ElementKind::Text, 48, 128, 62, 141, 0, 0, 0, "R1"});
    add({ElementKind::Circle, 224, 96, 0, 0, 0, 0, 16, ""});
    add({ElementKind::Part, 160, 64, 192, 80, 0, 0, 0, "R1"});
    add({ElementKind::Part, 208, 144, 224, 160, 0, 0, 3, "C1"});
    return encodeSchematic(e);
}

// Two parts with a few elements each, as library edit mode leaves them.
inline const char kSeededLibrary[] =
    "2\r\n"
    "\"R1\",\"resistor\",\"passive\",32,16,3\r\n"
    "\"l\",0,8,8,8,0,0,0,\"\"\r\n"
    "\"l\",24,8,32,8,0,0,0,\"\"\r\n"
    "\"t\",8,0,22,13,0,0,0,\"R\"\r\n"
    "\"C1\",\"capacitor\",\"passive\",16,16,2\r\n"
    "\"l\",0,0,16,0,0,0,0,\"\"\r\n"
    "\"a\",8,8,0,0,0,3.141593,8,\"\"\r\n";

inline std::string seededConfig(bool library) {
    Editor e;
    e.schematicFile = kSchematicName;
    e.libraryFile = library ? kLibraryName : "absent.skl";
    e.windowWidth = kWindowWidth;
    e.windowHeight = kWindowHeight;
    return encodeConfig(e);
}

// The script that the bytes stand for, after the byte that chooses the
// start files: at most kMaxActions actions, then the ending every script
// has. The ending leaves any prompt (Escape clears the line, Enter ends
// it), any position input and library edit mode (Escape, q), quits (q), and
// quits again should a save have failed (a second q); a termination request
// comes last, for a run that is still going.
inline std::vector<ScriptItem> scriptFromBytes(std::string_view bytes) {
    using namespace script;
    std::vector<ScriptItem> out;
    std::size_t i = 1;
    auto next = [&]() -> uint8_t { return i < bytes.size() ? static_cast<uint8_t>(bytes[i++]) : 0; };
    auto x = [&] { return static_cast<int32_t>(next()) * kWindowWidth / 256; };
    auto y = [&] { return static_cast<int32_t>(next()) * kWindowHeight / 256; };
    std::size_t actions = 0;
    while (i < bytes.size() && actions < kMaxActions) {
        const uint8_t b = next();
        ++actions;
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b >= 128) {
            out.push_back(key(b));
            continue;
        }
        switch (b) {
            case ',': case '-': case '.': case ' ': case '"': case '`': case '_': case '\'': case ';': case ':':
                out.push_back(key(b));
                break;
            case '\n': case '\r': out.push_back(key(keys::Enter)); break;
            case '!': case 0x1B: out.push_back(key(keys::Escape)); break;
            case '[': out.push_back(key(keys::Left)); break;
            case ']': out.push_back(key(keys::Right)); break;
            case '{': out.push_back(key(keys::Up)); break;
            case '}': out.push_back(key(keys::Down)); break;
            case '(': out.push_back(key(keys::CtrlLeft)); break;
            case ')': out.push_back(key(keys::CtrlRight)); break;
            case '<': out.push_back(key(keys::CtrlUp)); break;
            case '>': out.push_back(key(keys::CtrlDown)); break;
            case '~': out.push_back(key(keys::Delete)); break;
            case 0x1A: out.push_back(key(keys::CtrlZ)); break;
            case 0x19: out.push_back(key(keys::CtrlY)); break;
            case 0x01: out.push_back(key('!')); break;
            case 0x08: out.push_back(key(keys::Backspace)); break;
            case 0x09: out.push_back(key(keys::Tab)); break;
            case '#': out.push_back(key(keys::Home)); break;
            case '$': out.push_back(key(keys::End)); break;
            case '@': { const int32_t cx = x(); out.push_back(click(cx, y())); break; }
            case '%': { const int32_t cx = x(); out.push_back(rightClick(cx, y())); break; }
            case '*': { const int32_t cx = x(); out.push_back(moveTo(cx, y())); break; }
            case '&': {
                const int32_t x1 = x(), y1 = y(), x2 = x();
                out.push_back(drag(x1, y1, x2, y()));
                break;
            }
            case '^': out.push_back(wheel(-1)); break;
            case '?': out.push_back(wheel(1)); break;
            case '|': out.push_back(wheel(-1, true)); break;
            case '+': out.push_back(idle()); break;
            case '=': out.push_back(terminate()); break;
            default: --actions; break;  // skipped
        }
    }
    for (int k = 0; k < 3; ++k) {
        out.push_back(key(keys::Escape));
        out.push_back(key(keys::Enter));
        out.push_back(key(keys::Escape));
    }
    out.push_back(key('q'));
    out.push_back(key(keys::Escape));
    out.push_back(key(keys::Enter));
    out.push_back(key(keys::Escape));
    out.push_back(key('q'));
    out.push_back(key('q'));
    out.push_back(terminate());
    return out;
}

inline StartFiles startFilesFromBytes(std::string_view bytes) {
    const uint8_t first = bytes.empty() ? '0' : static_cast<uint8_t>(bytes[0]);
    return static_cast<StartFiles>(first % 3);
}

// The scripted platform with two guards in front of it. An export answer
// that would make an image larger than kMaxExportPixels arrives as Escape,
// which cancels the export. The answer is the key read while cmdKey is
// "X" (outside the export the X key only redraws, so at worst a command
// letter after it in library edit mode is turned into Escape). And once
// the drawing holds more than kMaxDrawingElements elements (a selection
// copied over and over doubles it each time: a million elements after a
// few dozen keys, every command then as slow as the drawing is large), no
// key arrives any more and the desktop asks the program to end, as at the
// end of every script: it saves and ends at its next wait for input.
class GuardedPlatform final : public Platform {
public:
    GuardedPlatform(ScriptedPlatform& inner, const Editor& editor) : inner_(inner), editor_(editor) {}

    bool openWindow(Screen& screen, int32_t width, int32_t height) override {
        return inner_.openWindow(screen, width, height);
    }
    void present(const Screen& screen) override { inner_.present(screen); }
    void setTitle(const std::string& title) override { inner_.setTitle(title); }
    int32_t takeKey() override {
        if (grown()) {
            ++keysRefused;
            return 0;
        }
        const int32_t k = inner_.takeKey();
        if (editor_.cmdKey == "X" && exportPixels(k) > kMaxExportPixels) {
            ++exportsRefused;
            return keys::Escape;
        }
        return k;
    }
    bool keyWaiting() override { return !grown() && inner_.keyWaiting(); }
    MouseState mouse() override { return inner_.mouse(); }
    void waitForEvent(int milliseconds) override { inner_.waitForEvent(milliseconds); }
    bool terminationRequested() override { return inner_.terminationRequested() || grown(); }
    WindowSize largestWindow() const override { return inner_.largestWindow(); }

    int exportsRefused = 0;
    int keysRefused = 0;

private:
    // True once the schematic and every part hold more than
    // kMaxDrawingElements elements together.
    bool grown() const {
        int64_t n = editor_.schematic.upperBound();
        for (int i = 1; i <= editor_.library.upperBound(); ++i) n += editor_.library[i].elements.upperBound();
        return n > kMaxDrawingElements;
    }
    // The pixels of the export image that key k asks for; 0 for a key that
    // is no export answer.
    int64_t exportPixels(int32_t k) const {
        const int64_t area = std::llabs(static_cast<int64_t>(editor_.worksheetWidth)) *
                             std::llabs(static_cast<int64_t>(editor_.worksheetHeight));
        if (k == 'l' || k == 'L') return area;
        if (k == 'h' || k == 'H' || k == 'f' || k == 'F') return area * 25;
        return 0;
    }
    ScriptedPlatform& inner_;
    const Editor& editor_;
};

inline bool fileBytes(const std::string& name, std::string& bytes) {
    return readFileBytes(name, bytes) == FileRead::Ok;
}

// Checks that what the run left is sound: the three files exist, each read
// back with the program's own readers and written again gives the same
// bytes, and the schematic, library and configuration the program held at
// the end are what the files hold. "" when all holds, else what failed.
// (Left-over temporary files of a save are not looked for: a typed file
// name can look just like one.)
inline std::string checkFilesRoundTrip(const Editor& end) {
    std::string problems;
    auto fail = [&problems](const std::string& what) { problems += what + "; "; };

    // The configuration: the names and the window size the run ended with.
    std::string config;
    if (!fileBytes(kConfigFile, config)) {
        fail("no configuration file");
    } else {
        Editor back;
        std::string previous;
        if (!readConfig(back, previous)) fail("the configuration does not read");
        back.schematicFile = previous;
        if (encodeConfig(back) != config) fail("the configuration does not write back to its bytes");
        if (encodeConfig(end) != config) fail("the configuration is not what the program held");
    }

    // The schematic.
    if (!end.schematicFile.empty()) {
        std::string schematic;
        if (!fileBytes(end.schematicFile, schematic)) {
            fail("the schematic " + end.schematicFile + " was not written");
        } else {
            Editor back;
            back.schematicFile = end.schematicFile;
            bool opened = true;
            readSchematic(back, &opened);
            if (!opened) fail("the schematic does not read");
            if (encodeSchematic(back) != schematic) fail("the schematic does not write back to its bytes");
            if (encodeSchematic(end) != schematic) fail("the schematic is not what the program held");
        }
    }

    // The library.
    if (!end.libraryFile.empty()) {
        std::string library;
        if (!fileBytes(end.libraryFile, library)) {
            fail("the library " + end.libraryFile + " was not written");
        } else {
            Editor back;
            back.libraryFile = end.libraryFile;
            if (readLibrary(back) != LibraryRead::Ok) fail("the library does not read");
            if (encodeLibrary(back.library) != library) fail("the library does not write back to its bytes");
            if (encodeLibrary(end.library) != library) fail("the library is not what the program held");
        }
    }

    return problems;
}

// The drawing fonts of `dir`, loaded once for all runs of the process:
// loading and recolouring them is most of a short run's time.
inline const FontTable& fontsOnce(const std::string& dir) {
    static std::map<std::string, FontTable> loaded;
    auto it = loaded.find(dir);
    if (it == loaded.end()) {
        it = loaded.emplace(dir, FontTable{}).first;
        loadFontTable(it->second, {dir});
    }
    return it->second;
}

// Starts the program again in the same directory and quits at once: what
// it reads at start-up and writes at q must be the files as they were.
// "" when they are, else what changed.
inline std::string checkReopenKeepsFiles(const Editor& end, const FontTable& fonts) {
    const std::vector<std::string> names = {kConfigFile, end.schematicFile, end.libraryFile};
    std::vector<std::string> before(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) fileBytes(names[i], before[i]);
    ScriptedPlatform platform({script::key('q'), script::key('q'), script::terminate()});
    platform.setLargestWindow(kLargestWindow);
    Editor editor;
    AppOptions options;
    options.fonts = &fonts;
    try {
        if (const int status = runApp(editor, platform, options); status != 0)
            return "reopened, it quit with status " + std::to_string(status);
    } catch (const std::exception& e) {
        return std::string("reopened, it failed: ") + e.what();
    }
    std::string problems;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        std::string after;
        fileBytes(names[i], after);
        if (after != before[i]) problems += "reopened and quit, " + names[i] + " changed; ";
    }
    return problems;
}

// What one run did.
struct RunResult {
    std::string failure;  // "" when the run ended and its files read back
    int exitStatus = -1;
    std::size_t steps = 0;
    int exportsRefused = 0;
    int keysRefused = 0;
    // What the program held at the end, as its files hold it.
    std::string schematic;
    std::string library;
};

// Runs the program over the script of `bytes` in a fresh working directory
// with the drawing fonts from `fontDir`, and checks what it left: the files
// read back to what it held (checkFilesRoundTrip), and a second start that
// only quits leaves them as they are (checkReopenKeepsFiles).
inline RunResult runEditorScript(std::string_view bytes, const std::string& fontDir) {
    RunResult result;
    testing::TempWorkDir dir;  // the run's working directory, removed afterwards
    const StartFiles start = startFilesFromBytes(bytes);
    if (start != StartFiles::Fresh) {
        testing::writeFile(kConfigFile, seededConfig(start == StartFiles::Seeded));
        testing::writeFile(kSchematicName, seededSchematic());
        if (start == StartFiles::Seeded) testing::writeFile(kLibraryName, kSeededLibrary);
    }
    ScriptedPlatform platform(scriptFromBytes(bytes));
    platform.setLargestWindow(kLargestWindow);
    result.steps = platform.stepsLeft();
    Editor editor;
    GuardedPlatform guarded(platform, editor);
    AppOptions options;
    options.fontDirs = {fontDir};
    options.fonts = &fontsOnce(fontDir);
    std::ostringstream err;  // what the program tells as it ends
    options.err = &err;
    try {
        result.exitStatus = runApp(editor, guarded, options);
    } catch (const ScriptExhausted& e) {
        result.failure = std::string("hang: ") + e.what();
    } catch (const PolledWithoutWaiting& e) {
        result.failure = std::string("busy loop: ") + e.what();
    } catch (const std::exception& e) {
        result.failure = std::string("exception: ") + e.what();
    }
    result.exportsRefused = guarded.exportsRefused;
    result.keysRefused = guarded.keysRefused;
    result.schematic = encodeSchematic(editor);
    result.library = encodeLibrary(editor.library);
    if (!result.failure.empty()) return result;
    if (result.exitStatus != 0) {
        result.failure = "exit status " + std::to_string(result.exitStatus) + ": " + err.str();
        return result;
    }
    result.failure = checkFilesRoundTrip(editor);
    if (result.failure.empty()) result.failure = checkReopenKeepsFiles(editor, fontsOnce(fontDir));
    return result;
}

}  // namespace skorvin::editorscript
