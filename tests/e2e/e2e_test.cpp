// End-to-end: the built program in a real X server, driven by real key and
// mouse events from xdotool. Needs DISPLAY (scripts/test starts Xvfb).
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/frame_schematics.h"
#include "text_font.inc"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program (no shell) and returns its exit status; its standard output
// goes to `out` when given.
int runProgram(const std::vector<std::string>& args, std::string* out = nullptr, const std::string& display = "") {
    int pipeFd[2] = {-1, -1};
    if (out && pipe(pipeFd) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out) {
        posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The same environment, with DISPLAY replaced when one is given.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (display.empty() || std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    if (!display.empty()) env.emplace_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (out) close(pipeFd[1]);
    if (rc != 0) {
        if (out) close(pipeFd[0]);
        return -1;
    }
    if (out) {
        char buf[4096];
        ssize_t n;
        while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) out->append(buf, static_cast<size_t>(n));
        close(pipeFd[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using skorvin::testing::readFile;
using skorvin::testing::writeFile;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Shot {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool readPng(const fs::path& file, Shot& shot) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buf.data(), 0, nullptr)) return false;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.pixels.resize(buf.size() / 3);
    for (size_t i = 0; i < shot.pixels.size(); ++i)
        shot.pixels[i] = {buf[3 * i], buf[3 * i + 1], buf[3 * i + 2]};
    return true;
}

const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
const Rgb kCursorRed{255, 0, 64};

class RunningEditor {
public:
    ~RunningEditor() { stop(); }
    pid_t pid = -1;
    void stop() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    // True when the program has ended (it is then reaped).
    bool ended() {
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) pid = -1;
        return pid <= 0;
    }
    // Waits for the program to end; returns its exit status or -1 on timeout.
    int wait(std::chrono::seconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
};

// The frame-only schematic of a new 1920 x 1200 worksheet.
constexpr const char* kFrameSchematic = skorvin::testing::kFrame1920x1200;

bool statusLineShows(const Shot& s, const std::string& text);

// What the status line shows when the editor has started.
const char* const kStartHint = "If you have no idea how to start, press h for help! ";

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
        if (runProgram({"xdotool", "version"}) != 0) GTEST_SKIP() << "xdotool is missing";
        dir = fs::temp_directory_path() / ("skorvin-e2e-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        editor.stop();
        if (!dir.empty()) fs::remove_all(dir);
    }

    // `display` replaces DISPLAY ("" removes it); `errors` receives the
    // program's standard error.
    void start(const std::string& schematic, const std::string* display = nullptr,
               const fs::path* errors = nullptr) {
        // SDL must use the X server: with the x11 driver forced it cannot fall
        // back silently to an off-screen driver.
        std::string dirArg = dir.string();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v(*e);
            if (v.rfind("SDL_VIDEODRIVER=", 0) == 0) continue;
            if (display && v.rfind("DISPLAY=", 0) == 0) continue;
            env.emplace_back(*e);
        }
        if (display && !display->empty()) env.emplace_back("DISPLAY=" + *display);
        // Without a display the driver is left to SDL, which would fall back
        // to one that shows nothing.
        if (!display || !display->empty()) env.emplace_back("SDL_VIDEODRIVER=x11");
        // In a sanitizer build, the X libraries that SDL loads and unloads at
        // run time leave small allocations behind that no suppression can
        // name; the scripted journeys check our own code for leaks.
        env.emplace_back(std::string("ASAN_OPTIONS=detect_leaks=0") +
                         (extraEnv.empty() ? "" : ":verify_asan_link_order=0"));
        for (const std::string& e : extraEnv) env.push_back(e);
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = SKORVIN_BINARY;
        std::vector<char*> argv = {program.data(), const_cast<char*>(schematic.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dirArg.c_str());
        if (errors)
            posix_spawn_file_actions_addopen(&actions, 2, errors->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_EQ(posix_spawn(&editor.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    std::string findWindow(const std::string& title) {
        for (int i = 0; i < 100 && !editor.ended(); ++i) {
            std::string out;
            if (runProgram({"xdotool", "search", "--name", "^" + title + "$"}, &out, xdotoolDisplay) == 0 &&
                !out.empty())
                return out.substr(0, out.find('\n'));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "";
    }

    // Starts the editor on `schematic` (named without .sks) and waits for
    // its window, which its title names. An X server under load can refuse
    // a connection now and then, so an editor that ended before its window
    // appeared is started once more; a program that cannot start at all
    // fails the second try as well.
    void startAndFindWindow(const std::string& schematic) {
        const std::string title = "SKORVIN: " + schematic + ".sks";
        start(schematic);
        window = findWindow(title);
        if (window.empty() && editor.ended()) {
            std::cerr << "the editor ended before its window appeared; starting it again\n";
            start(schematic);
            window = findWindow(title);
        }
        ASSERT_FALSE(window.empty()) << "no X window titled '" << title << "'";
    }

    bool screenshot(Shot& shot) {
        fs::path file = dir / "shot.png";
        fs::remove(file);
        if (runProgram({"import", "-window", window, file.string()}, nullptr, xdotoolDisplay) != 0) return false;
        return readPng(file, shot);
    }

    // Takes screenshots until `ready` holds (or 10 s pass) and returns the last.
    Shot waitForScreen(const std::function<bool(const Shot&)>& ready) {
        Shot shot;
        for (int i = 0; i < 50; ++i) {
            if (screenshot(shot) && ready(shot)) return shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return shot;
    }

    static bool cursorAt(const Shot& s, int x, int y) {
        if (s.width < 800 || s.height < 480) return false;
        // Cross arms 20 pixels out from the centre, on white paper.
        return s.at(x, y - 20) == kCursorRed && s.at(x, y + 20) == kCursorRed &&
               s.at(x - 20, y) == kCursorRed && s.at(x + 20, y) == kCursorRed;
    }

    void key(const std::string& name) { ASSERT_EQ(runProgram({"xdotool", "key", name}), 0); }

    // P, then an area by two clicks at window (x1, y1) and (x2, y2), each
    // after the question it answers.
    void pickByClicks(int x1, int y1, int x2, int y2) {
        key("p");
        waitForScreen([](const Shot& s) { return statusLineShows(s, "First corner of area to select? "); });
        ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", window, std::to_string(x1), std::to_string(y1),
                              "click", "1"}),
                  0);
        waitForScreen([](const Shot& s) { return statusLineShows(s, "Second corner of area to select? "); });
        ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", window, std::to_string(x2), std::to_string(y2),
                              "click", "1"}),
                  0);
    }

    // Types `text` into the window and presses Enter.
    void typeText(const std::string& text) {
        ASSERT_EQ(runProgram({"xdotool", "type", "--delay", "30", text}), 0);
        key("Return");
    }

    // Polls the window title until it reads `title` (10 s at most).
    bool titleBecomes(const std::string& title) {
        for (int i = 0; i < 100; ++i) {
            std::string out;
            if (runProgram({"xdotool", "getwindowname", window}, &out) == 0 && out == title + "\n") return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // Takes screenshots until the status line shows `text` (10 s at most).
    bool statusBecomes(const std::string& text) {
        Shot s = waitForScreen([&](const Shot& shot) { return statusLineShows(shot, text); });
        return statusLineShows(s, text);
    }
    // The same, failing the test when it does not; true when it does.
    bool awaitStatus(const std::string& text) {
        const bool shown = statusBecomes(text);
        EXPECT_TRUE(shown) << "the status line never showed \"" << text << "\"";
        return shown;
    }
    bool awaitTitle(const std::string& title) {
        const bool shown = titleBecomes(title);
        EXPECT_TRUE(shown) << "the title never became \"" << title << "\"";
        return shown;
    }

    // E enters library edit mode and N makes part R1 (resistor, passive),
    // each answer typed once its question shows. False when a title or a
    // status line did not appear (each such step also fails the test).
    bool newPartR1() {
        key("e");
        bool all = awaitTitle("SKORVIN library editor");
        key("n");
        all = awaitStatus("Handle of new part:? ") && all;
        typeText("R1");
        all = awaitStatus("Name:? ") && all;
        typeText("resistor");
        all = awaitStatus("Group:? ") && all;
        typeText("passive");
        all = awaitStatus("Handle:R1   Name:resistor   Group:passive") && all;
        return all;
    }

    fs::path dir;
    RunningEditor editor;
    std::string window;
    // More of the environment the editor starts with (the failing-call
    // shim and its rules).
    std::vector<std::string> extraEnv;
    // The display xdotool and the screenshots talk to ("" for DISPLAY).
    std::string xdotoolDisplay;
};

// The status line as the text overlay draws it: 8 x 16 cells, ink glyph
// pixels on white.
bool statusLineShows(const Shot& s, const std::string& text) {
    if (s.width < static_cast<int>(text.size()) * 8 || s.height < 16) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* glyph = kTextFont[static_cast<unsigned char>(text[i])];
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 8; ++col) {
                bool ink = (glyph[row] >> (7 - col)) & 1;
                if (s.at(static_cast<int>(i) * 8 + col, row) != (ink ? kBlack : kWhite)) return false;
            }
    }
    return true;
}

TEST_F(EndToEnd, KeysAndMouseInARealWindowThenQuitSavesAllThreeFiles) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);

    const std::string hint = kStartHint;
    Shot first = waitForScreen([&](const Shot& s) { return statusLineShows(s, hint) && cursorAt(s, 400, 240); });
    EXPECT_TRUE(statusLineShows(first, hint)) << "status line does not show the start-up hint";
    EXPECT_TRUE(cursorAt(first, 400, 240)) << "cursor not centred at (400, 240)";
    EXPECT_EQ(first.width, 800);
    EXPECT_EQ(first.height, 480);

    key("Right");
    key("Right");
    key("Down");
    Shot moved = waitForScreen([](const Shot& s) { return cursorAt(s, 432, 256); });
    EXPECT_TRUE(cursorAt(moved, 432, 256)) << "arrow keys did not move the cursor to (432, 256)";
    EXPECT_EQ(moved.at(400, 220), kWhite) << "old cursor not erased";

    // A left click snaps the cursor to the nearest grid point and redraws.
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", window, "107", "248", "click", "1"}), 0);
    Shot clicked = waitForScreen([](const Shot& s) { return cursorAt(s, 112, 256); });
    EXPECT_TRUE(cursorAt(clicked, 112, 256)) << "click did not move the cursor to (112, 256)";
    EXPECT_FALSE(statusLineShows(clicked, hint)) << "redraw after the click should clear the status line";
    // The frame's top line (worksheet y = 2) is drawn in ink.
    EXPECT_EQ(clicked.at(300, 2), kBlack);

    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);

    EXPECT_EQ(readFile(dir / "circuit.sks"), kFrameSchematic);
    EXPECT_EQ(readFile(dir / "skorvinlib.skl"), "0\r\n");
    EXPECT_EQ(readFile(dir / "skorvin.cfg"), "\"circuit.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
}

// Drawing with real keys and the mouse: a line, an arc and a text, each
// step awaited on the screen, then q; the saved file holds them as drawn.
TEST_F(EndToEnd, DrawALineAnArcAndATextThenQuitSavesThem) {
    writeFile(dir / "drawing.sks", kFrameSchematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("drawing"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    waitForScreen([](const Shot& s) { return cursorAt(s, 400, 240); });

    auto clickAt = [&](int x, int y) {
        ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y),
                              "click", "1"}),
                  0);
    };
    auto awaitCursor = [&](int x, int y) {
        Shot s = waitForScreen([&](const Shot& shot) { return cursorAt(shot, x, y); });
        EXPECT_TRUE(cursorAt(s, x, y)) << "the cursor never showed at " << x << "," << y;
    };

    // A line from (96, 96) to (160, 96), ended by Escape.
    clickAt(96, 96);
    awaitCursor(96, 96);
    key("l");
    awaitStatus("Drawing line... ");
    clickAt(160, 96);
    awaitStatus("Drawing next segment... ");
    key("Escape");
    Shot line = waitForScreen([](const Shot& s) { return s.at(128, 96) == kBlack && !statusLineShows(s, "Drawing"); });
    EXPECT_EQ(line.at(128, 96), kBlack) << "the line is not drawn";

    // An arc around (400, 240) from straight up to the left, radius 48.
    clickAt(400, 240);
    awaitCursor(400, 240);
    key("a");
    awaitStatus("Radius (and arc start point) ");
    clickAt(400, 192);
    awaitStatus("Arc end point, or enter for full circle ");
    clickAt(352, 240);
    awaitCursor(352, 240);

    // A small text at (64, 320).
    clickAt(64, 320);
    awaitCursor(64, 320);
    key("t");
    awaitStatus("Enter text: ");
    ASSERT_EQ(runProgram({"xdotool", "type", "R1"}), 0);
    key("Return");
    awaitStatus("Now place R1. Use R to resize. ");
    key("Return");
    awaitStatus("Enter text: ");
    key("Return");
    awaitCursor(64, 320);

    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    const std::string frame = kFrameSchematic;
    EXPECT_EQ(readFile(dir / "drawing.sks"), "1920,1200,11" + frame.substr(frame.find("\r\n")) +
                                                 "\"l\",96,96,160,96,0,0,0,\"\"\r\n"
                                                 "\"a\",400,240,0,0,1.570796,3.141593,48,\"\"\r\n"
                                                 "\"t\",64,320,78,333,0,0,0,\"R1\"\r\n");
}

TEST_F(EndToEnd, LibraryEditModeMakesAPartAndSavesTheLibrary) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    const std::string hint = kStartHint;
    waitForScreen([&](const Shot& s) { return statusLineShows(s, hint); });

    newPartR1();
    key("s");
    EXPECT_TRUE(statusBecomes("Library file saved!"));
    const std::string library = "1\r\n\"R1\",\"resistor\",\"passive\",0,0,0\r\n";
    EXPECT_EQ(readFile(dir / "skorvinlib.skl"), library);

    key("q");
    EXPECT_TRUE(titleBecomes("SKORVIN: circuit.sks"));
    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    EXPECT_EQ(readFile(dir / "skorvinlib.skl"), library);
    EXPECT_EQ(readFile(dir / "circuit.sks"), kFrameSchematic);
}

// G places a part from the library with real keys, then P picks it with two
// mouse clicks and moves it with the arrow keys, and P picks a junction and
// kills it; the saved schematic holds the moved part and not the junction.
TEST_F(EndToEnd, PlaceAPartThenPickMoveAndKillInARealWindow) {
    std::string schematic = kFrameSchematic;
    schematic.replace(schematic.find(",8\r\n"), 4, ",9\r\n");
    schematic += "\"j\",160,160,0,0,0,0,0,\"\"\r\n";
    writeFile(dir / "parts.sks", schematic);
    const std::string library =
        "1\r\n"
        "\"RES\",\"Resistor\",\"Passive\",32,16,2\r\n"
        "\"l\",0,0,32,0,0,0,0,\"\"\r\n"
        "\"l\",0,16,32,16,0,0,0,\"\"\r\n";
    writeFile(dir / "skorvinlib.skl", library);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("parts"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    const std::string hint = kStartHint;
    waitForScreen([&](const Shot& s) { return statusLineShows(s, hint) && cursorAt(s, 400, 240); });

    // G, the handle typed in lower case, one R, Enter: the part turned a
    // quarter at the cursor (400, 240).
    key("g");
    ASSERT_TRUE(statusLineShows(waitForScreen([](const Shot& s) { return statusLineShows(s, "Get which symbol? "); }),
                                "Get which symbol? "));
    for (const char* k : {"r", "e", "s", "Return"}) key(k);
    ASSERT_TRUE(statusLineShows(waitForScreen([](const Shot& s) { return statusLineShows(s, "Rotate or place. "); }),
                                "Rotate or place. "));
    key("r");
    key("Return");
    ASSERT_TRUE(statusLineShows(
        waitForScreen([](const Shot& s) { return statusLineShows(s, "Place another one, or escape. "); }),
        "Place another one, or escape. "));
    key("Escape");
    // The cross-hair is back (its lower and right arms cross the part's
    // lines) and the redraw cleared the status line.
    const Shot ended = waitForScreen([](const Shot& s) {
        return s.width >= 800 && s.at(400, 220) == kCursorRed && s.at(380, 240) == kCursorRed &&
               !statusLineShows(s, "Place another one, or escape. ");
    });
    EXPECT_EQ(ended.at(400, 220), kCursorRed) << "no cross-hair after G ended";

    // P: an area around the part by two clicks, then M and two steps right.
    ASSERT_NO_FATAL_FAILURE(pickByClicks(381, 226, 430, 290));
    ASSERT_TRUE(statusLineShows(
        waitForScreen([](const Shot& s) { return statusLineShows(s, "Select more elements, or Move, Copy, Kill! "); }),
        "Select more elements, or Move, Copy, Kill! "));
    key("m");
    waitForScreen([](const Shot& s) { return statusLineShows(s, "Moving... "); });
    key("Right");
    key("Right");
    key("Return");
    waitForScreen([](const Shot& s) { return cursorAt(s, 464, 288); });

    // P: an area around the junction by two clicks, then K.
    ASSERT_NO_FATAL_FAILURE(pickByClicks(150, 150, 170, 170));
    waitForScreen([](const Shot& s) { return statusLineShows(s, "Select more elements, or Move, Copy, Kill! "); });
    key("k");
    const Shot killed =
        waitForScreen([](const Shot& s) { return statusLineShows(s, "That poor element has been killed!"); });
    EXPECT_TRUE(statusLineShows(killed, "That poor element has been killed!"));

    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    std::string expected = kFrameSchematic;
    expected.replace(expected.find(",8\r\n"), 4, ",9\r\n");
    expected += "\"p\",432,240,448,272,0,0,2,\"RES\"\r\n";
    EXPECT_EQ(readFile(dir / "parts.sks"), expected);
    EXPECT_EQ(readFile(dir / "skorvinlib.skl"), library);
}

// P picks a junction and the end of a wire with two clicks and S stretches
// them one step right; Ctrl+Z takes the stretch back, Ctrl+Shift+Z makes it
// again, Ctrl+Z and Ctrl+Y once more, all with real keys; the saved
// schematic holds the stretched wire.
TEST_F(EndToEnd, StretchThenUndoAndRedoWithRealKeys) {
    std::string schematic = kFrameSchematic;
    schematic.replace(schematic.find(",8\r\n"), 4, ",10\r\n");
    schematic += "\"j\",160,160,0,0,0,0,0,\"\"\r\n\"l\",96,160,160,160,0,0,0,\"\"\r\n";
    writeFile(dir / "wires.sks", schematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("wires"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    const std::string hint = kStartHint;
    waitForScreen([&](const Shot& s) { return statusLineShows(s, hint) && cursorAt(s, 400, 240); });

    ASSERT_NO_FATAL_FAILURE(pickByClicks(150, 150, 170, 170));
    waitForScreen([](const Shot& s) { return statusLineShows(s, "Select more elements, or Move, Copy, Kill! "); });
    key("s");
    waitForScreen([](const Shot& s) { return statusLineShows(s, "Stretching... "); });
    key("Right");
    key("Return");
    waitForScreen([](const Shot& s) { return cursorAt(s, 192, 176); });
    const char* undone = "Undone: the stretch of 2 elements. ";
    const char* redone = "Redone: the stretch of 2 elements. ";
    key("ctrl+z");
    EXPECT_TRUE(statusLineShows(waitForScreen([&](const Shot& s) { return statusLineShows(s, undone); }), undone));
    key("ctrl+shift+z");
    EXPECT_TRUE(statusLineShows(waitForScreen([&](const Shot& s) { return statusLineShows(s, redone); }), redone));
    key("ctrl+z");
    waitForScreen([&](const Shot& s) { return statusLineShows(s, undone); });
    key("ctrl+y");
    EXPECT_TRUE(statusLineShows(waitForScreen([&](const Shot& s) { return statusLineShows(s, redone); }), redone));

    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    std::string expected = kFrameSchematic;
    expected.replace(expected.find(",8\r\n"), 4, ",10\r\n");
    expected += "\"j\",176,160,16,0,0,0,0,\"\"\r\n\"l\",96,160,176,160,0,0,0,\"\"\r\n";
    EXPECT_EQ(readFile(dir / "wires.sks"), expected);
}

// A display number no X server answers on.
std::string unservedDisplay() {
    for (int n = 900;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

class EndToEndWithoutADisplay : public ::testing::TestWithParam<bool> {};

// Without a display (none set, or one that refuses the connection) the
// program must not run on SDL's off-screen fallback, waiting for keys nobody
// can press: it refuses to start, says why, and writes nothing.
TEST_P(EndToEndWithoutADisplay, RefusesToStartAndWritesNothing) {
    const bool refused = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("skorvin-e2e-nodisplay-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
    writeFile(dir / "work" / "circuit.sks", kFrameSchematic);
    const fs::path errors = dir / "stderr.txt";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            v.rfind("SDL_VIDEODRIVER=", 0) == 0)
            continue;
        env.push_back(v);
    }
    if (refused) env.emplace_back("DISPLAY=" + unservedDisplay());
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = SKORVIN_BINARY;
    std::string argument = "circuit";
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string work = (dir / "work").string();
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RunningEditor editor;
    ASSERT_EQ(posix_spawn(&editor.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    const int status = editor.wait(std::chrono::seconds(15));
    EXPECT_NE(status, -1) << "the program kept running without a display";
    EXPECT_NE(status, 0);
    const std::string said = readFile(errors);
    EXPECT_NE(said.find("skorvin: cannot open a window: "), std::string::npos) << said;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir / "work")) files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"circuit.sks"});
    EXPECT_EQ(readFile(dir / "work" / "circuit.sks"), kFrameSchematic);
    editor.stop();
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Displays, EndToEndWithoutADisplay, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "ARefusedConnection" : "NoDisplaySet"); });

// Text row `row` (1 = the status line) as the text overlay draws it.
bool rowShows(const Shot& s, int row, const std::string& text) {
    const int top = (row - 1) * 16;
    if (s.width < static_cast<int>(text.size()) * 8 || s.height < top + 16) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* glyph = kTextFont[static_cast<unsigned char>(text[i])];
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool ink = (glyph[y] >> (7 - x)) & 1;
                if (s.at(static_cast<int>(i) * 8 + x, top + y) != (ink ? kBlack : kWhite)) return false;
            }
    }
    return true;
}

// Two editors on one folder: the second is told at start that the first
// holds the schematic, and when the first has saved, the second's Q asks
// before writing over it; told no, it leaves the first's save as it is.
TEST_F(EndToEnd, TwoEditorsOnOneFolderDoNotLoseTheFirstsSave) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    const std::string hint = kStartHint;
    ASSERT_TRUE(statusLineShows(waitForScreen([&](const Shot& s) { return statusLineShows(s, hint); }), hint));
    RunningEditor first;
    first.pid = editor.pid;
    editor.pid = -1;
    const std::string firstWindow = window;

    // The second editor, its window told apart from the first's by its id.
    start("circuit");
    window.clear();
    for (int i = 0; i < 100 && window.empty() && !editor.ended(); ++i) {
        std::string out;
        runProgram({"xdotool", "search", "--name", "^SKORVIN: circuit.sks$"}, &out, xdotoolDisplay);
        std::istringstream ids(out);
        for (std::string id; std::getline(ids, id);)
            if (!id.empty() && id != firstWindow) window = id;
        if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "no second window";
    const std::string held = "circuit.sks is open in another editor (process " + std::to_string(first.pid);
    Shot second = waitForScreen([&](const Shot& s) { return statusLineShows(s, hint) && rowShows(s, 3, held); });
    EXPECT_TRUE(rowShows(second, 3, held));  // below the library's

    // The first draws a junction and saves.
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", firstWindow}), 0);
    key("j");
    key("Return");
    key("Escape");
    key("s");
    std::string saved;
    for (int i = 0; i < 100 && (saved = readFile(dir / "circuit.sks")) == kFrameSchematic; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_NE(saved, kFrameSchematic) << "the first editor did not save";

    // The second quits: asked, it keeps the first's save; Q again ends it.
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    key("q");
    EXPECT_TRUE(statusBecomes("The file has changed on disk since it was read (another editor?). Write over it?"));
    key("n");
    EXPECT_TRUE(statusBecomes("Could not write circuit.sks (changed on disk since it was read, not confirmed)!"));
    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 1);
    EXPECT_EQ(readFile(dir / "circuit.sks"), saved);
    // The first still holds its lock. The second wrote the library at its
    // Q, so the first is asked about that file in turn; it writes over it
    // and ends cleanly.
    EXPECT_TRUE(fs::exists(dir / ".circuit.sks.lock"));
    window = firstWindow;
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", firstWindow}), 0);
    key("q");
    EXPECT_TRUE(statusBecomes("The file has changed on disk since it was read (another editor?). Write over it?"));
    key("y");
    EXPECT_EQ(first.wait(std::chrono::seconds(15)), 0);
    EXPECT_FALSE(fs::exists(dir / ".circuit.sks.lock"));
    EXPECT_FALSE(fs::exists(dir / "circuit.sks.autosave"));
}

// In a folder whose permissions refuse a temporary file (the failing-call
// shim plays that folder: root's permissions refuse nothing), S writes the
// schematic in place, the one way to save it there, and says so below its
// message.
TEST_F(EndToEnd, ASaveWrittenInPlaceSaysSoOnTheStatusLine) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    writeFile(dir / "circuit.sks.bak", "an earlier previous version");  // written in place too
    extraEnv = {std::string("LD_PRELOAD=") + SKORVIN_FAIL_SHIM, "SKORVIN_FAIL=open:.skorvin-save-:1+:EACCES"};
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    ASSERT_TRUE(statusBecomes(kStartHint));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    key("j");
    key("Return");
    key("Escape");
    key("s");
    const std::string note = "circuit.sks was written in place: its folder takes no temporary file.";
    Shot shot = waitForScreen([&](const Shot& s) {
        return statusLineShows(s, "The schematic diagram has been saved to circuit.sks.") && rowShows(s, 2, note);
    });
    EXPECT_TRUE(statusLineShows(shot, "The schematic diagram has been saved to circuit.sks."));
    EXPECT_TRUE(rowShows(shot, 2, note));
    EXPECT_NE(readFile(dir / "circuit.sks"), kFrameSchematic);
    EXPECT_EQ(readFile(dir / "circuit.sks.bak"), kFrameSchematic);
    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
}

// Ctrl+C in the terminal the program was started from saves as Q does.
TEST_F(EndToEnd, CtrlCInTheTerminalSavesAllThreeFilesAndEnds) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    writeFile(dir / "skorvin.cfg", "\"other.sks\"\r\n\"skorvinlib.skl\"\r\n816,496\r\n");
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    const std::string hint = kStartHint;
    Shot first = waitForScreen([&](const Shot& s) { return statusLineShows(s, hint); });
    ASSERT_TRUE(statusLineShows(first, hint));
    ASSERT_EQ(kill(editor.pid, SIGINT), 0);
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    EXPECT_EQ(readFile(dir / "circuit.sks"), kFrameSchematic);
    EXPECT_EQ(readFile(dir / "skorvinlib.skl"), "0\r\n");
    EXPECT_EQ(readFile(dir / "skorvin.cfg"), "\"circuit.sks\"\r\n\"skorvinlib.skl\"\r\n816,496\r\n");
}

// When the X server goes away under the program, it saves as on SIGTERM and
// ends, instead of Xlib ending it with nothing written. The test runs its
// own X server, as it ends it.
TEST_F(EndToEnd, ALostConnectionToTheXServerSavesAllThreeFiles) {
    if (runProgram({"sh", "-c", "command -v Xvfb >/dev/null"}) != 0) GTEST_SKIP() << "Xvfb is missing";
    // Xvfb writes its display number to a pipe once it accepts connections.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                     "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    RunningEditor server;  // any child process that is killed at the end
    ASSERT_EQ(posix_spawnp(&server.pid, "Xvfb", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::string display = ":" + number;
    xdotoolDisplay = display;

    writeFile(dir / "circuit.sks", kFrameSchematic);
    // SDL's OpenGL framebuffer (Mesa's software rasteriser) runs worker
    // threads that crash when the server vanishes in the middle of a frame;
    // the program shows its raster through the plain X11 framebuffer.
    const char* acceleration = std::getenv("SDL_FRAMEBUFFER_ACCELERATION");
    const std::string oldAcceleration = acceleration ? acceleration : "";
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    start("circuit", &display);
    if (oldAcceleration.empty()) unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    else setenv("SDL_FRAMEBUFFER_ACCELERATION", oldAcceleration.c_str(), 1);
    window = findWindow("SKORVIN: circuit.sks");
    ASSERT_FALSE(window.empty()) << "no X window titled 'SKORVIN: circuit.sks' on " << display;
    // The window is found while the program may still be making it; the
    // server goes away under a program that has shown its first screen.
    const std::string hint = kStartHint;
    ASSERT_TRUE(statusLineShows(waitForScreen([&](const Shot& s) { return statusLineShows(s, hint); }), hint));
    // Ended as a desktop session ends it, so it cleans up its socket.
    ASSERT_EQ(kill(server.pid, SIGTERM), 0);
    EXPECT_NE(server.wait(std::chrono::seconds(10)), -1);
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    EXPECT_EQ(readFile(dir / "circuit.sks"), kFrameSchematic);
    EXPECT_EQ(readFile(dir / "skorvinlib.skl"), "0\r\n");
    EXPECT_EQ(readFile(dir / "skorvin.cfg"), "\"circuit.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
}

// The worksheet size, a new schematic, a save and a low-resolution export,
// typed into the real window; then the files they wrote.
TEST_F(EndToEnd, WorksheetSizeNewSaveAndExportWriteTheirFiles) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    awaitStatus(kStartHint);

    key("w");
    awaitStatus("Current worksheet size: 1920*1200 pixels. Enter new size (x,y): ");
    typeText("1000,700");
    awaitStatus("Worksheet size has been set to 992*688 pixels. ");

    key("n");
    awaitStatus("Enter filename for new schematic: ");
    typeText("tst");
    ASSERT_FALSE(findWindow("SKORVIN: tst.sks").empty()) << "the title did not name tst.sks";

    key("s");
    awaitStatus("The schematic diagram has been saved to tst.sks.");

    key("x");
    awaitStatus("Export Low resolution, High resolution, or High resolution with Fat lines image? ");
    key("l");
    awaitStatus("File tst.png has been created.");

    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);

    const std::string frame992x688 = skorvin::testing::kFrame992x688;
    // N saved the resized circuit first; S wrote the new schematic.
    EXPECT_EQ(readFile(dir / "circuit.sks"), frame992x688);
    EXPECT_EQ(readFile(dir / "tst.sks"), frame992x688);
    EXPECT_EQ(readFile(dir / "skorvin.cfg"), "\"tst.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n");
    Shot png;
    ASSERT_TRUE(readPng(dir / "tst.png", png)) << "tst.png is missing or not a PNG";
    EXPECT_EQ(png.width, 992);
    EXPECT_EQ(png.height, 688);
    EXPECT_EQ(png.at(2, 100), kBlack);   // the frame's left side
    EXPECT_EQ(png.at(100, 100), kWhite);
}

// Library edit mode: N makes a part, L draws a line of two segments with a
// click and arrow keys, S saves; Q and q leave, and the library file holds
// the part with its line.
TEST_F(EndToEnd, LibraryEditModeDrawsALineIntoANewPartWithKeysAndClicks) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    const std::string hint = kStartHint;
    waitForScreen([&](const Shot& s) { return statusLineShows(s, hint); });

    ASSERT_TRUE(newPartR1());

    // The cursor is on the part's origin (80, 80); two steps down make the
    // start part point (0, 2). A click takes (32, 2); four steps down and
    // Enter take (32, 6); Escape ends the line.
    key("Down");
    key("Down");
    key("l");
    ASSERT_TRUE(statusBecomes("Drawing line... "));
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", window, "241", "89", "click", "1"}), 0);
    ASSERT_TRUE(statusBecomes("Drawing next segment... "));
    for (int i = 0; i < 4; ++i) key("Down");
    key("Return");
    key("Escape");
    const Shot drawn = waitForScreen([](const Shot& s) {
        return statusLineShows(s, "Handle:R1   Name:resistor   Group:passive") && s.at(160, 90) == kBlack;
    });
    EXPECT_EQ(drawn.at(160, 90), kBlack) << "the first segment is not drawn enlarged";
    key("s");
    ASSERT_TRUE(statusBecomes("Library file saved!"));
    const std::string library =
        "1\r\n"
        "\"R1\",\"resistor\",\"passive\",32,16,2\r\n"
        "\"l\",0,2,32,2,0,0,0,\"\"\r\n"
        "\"l\",32,2,32,6,0,0,0,\"\"\r\n";
    EXPECT_EQ(readFile(dir / "skorvinlib.skl"), library);

    key("q");
    EXPECT_TRUE(titleBecomes("SKORVIN: circuit.sks"));
    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    EXPECT_EQ(readFile(dir / "skorvinlib.skl"), library);
    EXPECT_EQ(readFile(dir / "circuit.sks"), kFrameSchematic);
}

// The status line as printed, apart from the pixels of a cross-hair centred
// on (cx, cy), which it may cross.
bool statusLineShowsBeside(const Shot& s, const std::string& text, int cx, int cy) {
    if (s.width < static_cast<int>(text.size()) * 8 || s.height < 16) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char* glyph = kTextFont[static_cast<unsigned char>(text[i])];
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 8; ++col) {
                const int x = static_cast<int>(i) * 8 + col;
                if ((x == cx && std::abs(row - cy) <= 24) || (row == cy && std::abs(x - cx) <= 24)) continue;
                bool ink = (glyph[row] >> (7 - col)) & 1;
                if (s.at(x, row) != (ink ? kBlack : kWhite)) return false;
            }
    }
    return true;
}

// A message printed over the cross-hair near the top of the window, then one
// cursor step: the message stays as printed, with no piece of the old
// cross-hair on it, and the new cross-hair is whole.
TEST_F(EndToEnd, AMessageOverTheCrossHairStaysAsPrintedAfterTheNextCursorStep) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    const std::string hint = kStartHint;
    waitForScreen([&](const Shot& s) { return statusLineShows(s, hint) && cursorAt(s, 400, 240); });

    // The click puts the cross-hair at (128, 16): its upper arm runs through
    // the status line.
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", window, "128", "16", "click", "1"}), 0);
    const Shot clicked = waitForScreen([&](const Shot& s) {
        return s.width >= 800 && s.at(128, 36) == kCursorRed && s.at(108, 16) == kCursorRed &&
               s.at(148, 16) == kCursorRed && !statusLineShows(s, hint);
    });
    ASSERT_EQ(clicked.at(128, 36), kCursorRed) << "the click did not move the cross-hair to (128, 16)";
    const std::string question = "First corner of area to select? ";
    key("p");
    ASSERT_TRUE(statusLineShows(waitForScreen([&](const Shot& s) { return statusLineShows(s, question); }), question));

    key("Down");
    const Shot stepped = waitForScreen([&](const Shot& s) {
        return s.width >= 800 && s.at(128, 52) == kCursorRed && s.at(128, 20) == kCursorRed &&
               s.at(108, 32) == kCursorRed && s.at(148, 32) == kCursorRed &&
               statusLineShowsBeside(s, question, 128, 32);
    });
    // Below the status line, every arm pixel of the new cross-hair is there.
    for (int y = 16; y <= 56; ++y) EXPECT_EQ(stepped.at(128, y), kCursorRed) << "at y = " << y;
    for (int x = 104; x <= 152; ++x) EXPECT_EQ(stepped.at(x, 32), kCursorRed) << "at x = " << x;
    EXPECT_TRUE(statusLineShowsBeside(stepped, question, 128, 32))
        << "pieces of the old cross-hair are left on the status line";

    key("Escape");
    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    EXPECT_EQ(readFile(dir / "circuit.sks"), kFrameSchematic);
}
}  // namespace

// The wheel and the overview under a real X server: xdotool's buttons 4 and
// 5 are the wheel's notches, with Shift held sideways; z shows the whole
// worksheet, a click there centres the view, Enter keeps it.
TEST_F(EndToEnd, TheWheelScrollsAndTheOverviewMovesTheView) {
    writeFile(dir / "circuit.sks", kFrameSchematic);
    ASSERT_NO_FATAL_FAILURE(startAndFindWindow("circuit"));
    ASSERT_EQ(runProgram({"xdotool", "windowfocus", "--sync", window}), 0);
    awaitStatus(kStartHint);
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", window, "400", "300"}), 0);

    // The frame's left side is at worksheet x = 2, its top at y = 2 (right
    // of the start-up hint on the status line).
    Shot start = waitForScreen([](const Shot& s) { return s.at(2, 100) == kBlack && s.at(700, 2) == kBlack; });
    ASSERT_EQ(start.at(2, 100), kBlack);
    ASSERT_EQ(start.at(700, 2), kBlack);
    // Two notches down: the view at y = 320, the top line gone.
    ASSERT_EQ(runProgram({"xdotool", "click", "5", "click", "5"}), 0);
    Shot down = waitForScreen([](const Shot& s) { return s.at(700, 2) == kWhite; });
    EXPECT_EQ(down.at(700, 2), kWhite) << "the wheel did not scroll the view down";
    EXPECT_EQ(down.at(2, 100), kBlack);
    EXPECT_TRUE(cursorAt(down, 400, 240)) << "the cursor keeps its place in the window";
    // Shift with a notch down: sideways, the left side gone.
    ASSERT_EQ(runProgram({"xdotool", "keydown", "shift", "click", "5", "keyup", "shift"}), 0);
    Shot aside = waitForScreen([](const Shot& s) { return s.at(2, 100) == kWhite; });
    EXPECT_EQ(aside.at(2, 100), kWhite) << "Shift with the wheel did not scroll sideways";

    // The overview: the worksheet's surroundings are light grey, the
    // worksheet white; a click near its top left corner centres the view
    // there, which the arrow keys' bounds hold at (0, 0).
    key("z");
    awaitStatus("Overview: arrows or a click move the view, Enter or Z keeps it, Escape goes back. ");
    Shot overview = waitForScreen([](const Shot& s) { return s.at(10, 200) != kWhite && s.at(10, 200) != kBlack; });
    EXPECT_NE(overview.at(10, 200), kWhite);
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "--window", window, "40", "30", "click", "1"}), 0);
    key("Return");
    Shot back = waitForScreen([](const Shot& s) { return s.at(2, 100) == kBlack && s.at(700, 2) == kBlack; });
    EXPECT_EQ(back.at(2, 100), kBlack) << "the overview's click did not bring the view to the top left";
    EXPECT_EQ(back.at(700, 2), kBlack);
    EXPECT_TRUE(cursorAt(back, 400, 240));

    key("q");
    EXPECT_EQ(editor.wait(std::chrono::seconds(15)), 0);
    EXPECT_EQ(readFile(dir / "circuit.sks"), kFrameSchematic);
}
