#pragma once
// Journeys: the whole program run on the scripted platform in a temporary
// working directory, with the drawing fonts of the build.
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "shell/test_support.h"
#include "support/frame_schematics.h"
#include "support/watching_platform.h"

namespace skorvin::testing {

struct Journey {
    TempWorkDir dir;
    ScriptedPlatform platform;
    WatchingPlatform watch{platform};
    Editor editor;
    std::vector<std::string> fontDirs = {SKORVIN_TEST_FONT_DIR};
    // Fonts already loaded, used instead of reading fontDirs when complete.
    const FontTable* fonts = nullptr;
    // What the program said on standard error.
    std::ostringstream err;

    // Runs the program with the argument ("" for none) and the script.
    int run(const std::string& argument, const std::vector<ScriptItem>& script) {
        for (const ScriptItem& item : script) platform.append(item);
        AppOptions options;
        options.schematicArgument = argument;
        options.fontDirs = fontDirs;
        options.fonts = fonts;
        options.err = &err;
        return runApp(editor, watch, options);
    }
    std::string file(const std::string& name) const { return readFile(dir.path() / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir.path() / name); }
    void put(const std::string& name, const std::string& bytes) const { writeFile(dir.path() / name, bytes); }
};

// The frame-only schematic of a new default worksheet, which most journeys
// start from.
inline constexpr const char* kFrameSchematic = kFrame1920x1200;

inline const char kDefaultConfig[] = "\"testcircuit.sks\"\r\n\"skorvinlib.skl\"\r\n800,480\r\n";
inline const char kHint[] = "If you have no idea how to start, press h for help! ";

// A prompt's answer typed as one item: its characters, then Enter.
inline ScriptItem typed(const std::string& s) {
    std::vector<ScriptStep> steps = script::text(s).steps;
    steps.push_back(script::key(keys::Enter).steps.front());
    return ScriptItem(steps);
}

}  // namespace skorvin::testing
