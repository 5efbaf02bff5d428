#pragma once
// The rig of the command tests: a shell on the scripted platform with the
// drawing fonts of the build, the cursor sprite and a frame-only schematic
// on the default worksheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/frame.h"
#include "render/fonts.h"
#include "shell/cursor.h"
#include "shell/test_support.h"

namespace skorvin::testing {

struct CommandRig : ShellRig {
    explicit CommandRig(int32_t width = 800, int32_t height = 480) : ShellRig(width, height) {
        const int failed = loadFontTable(shell.fonts, {SKORVIN_TEST_FONT_DIR});
        EXPECT_EQ(failed, 0) << "the drawing fonts of the build are missing";
        shell.cursorSprite = createCursorSprite();
        buildWorksheetFrame(editor);
        editor.inputMode = "sch";
    }
    void play(const std::vector<ScriptItem>& items) {
        for (const ScriptItem& item : items) platform.append(item);
    }
};

}  // namespace skorvin::testing
