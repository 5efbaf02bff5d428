#pragma once
// Journeys: the whole program run on the scripted platform in a temporary
// working directory, with the drawing fonts of the build.
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "shell/test_support.h"

namespace skorvin::testing {

// Passes everything to the scripted platform and notes, at every wait, what
// the status line (text row 1) and row 2 show, so a journey can tell which
// messages the user saw.
class WatchingPlatform final : public Platform {
public:
    explicit WatchingPlatform(ScriptedPlatform& inner) : inner_(inner) {}

    bool openWindow(Screen& screen, int32_t width, int32_t height) override {
        return inner_.openWindow(screen, width, height);
    }
    void present(const Screen& screen) override { inner_.present(screen); }
    void setTitle(const std::string& title) override {
        inner_.setTitle(title);
        titles.push_back(title);
    }
    int32_t takeKey() override { return inner_.takeKey(); }
    bool keyWaiting() override { return inner_.keyWaiting(); }
    MouseState mouse() override { return inner_.mouse(); }
    void waitForEvent(int milliseconds) override {
        note(1, rows);
        note(2, secondRows);
        inner_.waitForEvent(milliseconds);
    }
    bool terminationRequested() override { return inner_.terminationRequested(); }
    WindowSize largestWindow() const override { return inner_.largestWindow(); }

    // True when row 1 (row 2) showed `text` from column 1 at some wait.
    bool sawStatus(const std::string& text) const { return saw(rows, text); }
    bool sawOnRow2(const std::string& text) const { return saw(secondRows, text); }

    std::vector<std::string> rows;
    std::vector<std::string> secondRows;
    std::vector<std::string> titles;

private:
    void note(int row, std::vector<std::string>& into) {
        const Image* frame = inner_.frame();
        if (!frame) return;
        const std::string shown = textAt(*frame, row, 1, frame->width / 8);
        if (into.empty() || into.back() != shown) into.push_back(shown);
    }
    static bool saw(const std::vector<std::string>& seen, const std::string& text) {
        for (const std::string& s : seen)
            if (s.compare(0, text.size(), text) == 0) return true;
        return false;
    }
    ScriptedPlatform& inner_;
};

struct Journey {
    TempWorkDir dir;
    ScriptedPlatform platform;
    WatchingPlatform watch{platform};
    Editor editor;
    std::vector<std::string> fontDirs = {SKORVIN_TEST_FONT_DIR};
    // What the program said on standard error.
    std::ostringstream err;

    // Runs the program with the argument ("" for none) and the script.
    int run(const std::string& argument, const std::vector<ScriptItem>& script) {
        for (const ScriptItem& item : script) platform.append(item);
        AppOptions options;
        options.schematicArgument = argument;
        options.fontDirs = fontDirs;
        options.err = &err;
        return runApp(editor, watch, options);
    }
    std::string file(const std::string& name) const { return readFile(dir.path() / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    void put(const std::string& name, const std::string& bytes) const { writeFile(dir.path() / name, bytes); }
};

// The frame-only schematic of a new 1920 x 1200 worksheet.
inline const char kFrameSchematic[] =
    "1920,1200,8\r\n"
    "\"a\",18,18,0,0,1.570796,3.141593,16,\"\"\r\n"
    "\"a\",1902,18,0,0,0,1.570796,16,\"\"\r\n"
    "\"a\",1902,1182,0,0,4.712389,6.283185,16,\"\"\r\n"
    "\"a\",18,1182,0,0,3.141593,4.712389,16,\"\"\r\n"
    "\"l\",18,2,1902,2,0,0,0,\"\"\r\n"
    "\"l\",18,1198,1902,1198,0,0,0,\"\"\r\n"
    "\"l\",2,18,2,1182,0,0,0,\"\"\r\n"
    "\"l\",1918,18,1918,1182,0,0,0,\"\"\r\n";

inline const char kDefaultConfig[] = "\"testcircuit.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n";
inline const char kHint[] = "If you have no idea how to start, press h for help! ";

}  // namespace skorvin::testing
