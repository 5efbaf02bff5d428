// !: the drawing check, finding by finding.
#include "schematic/check_command.h"

#include <algorithm>

#include "canvas/canvas.h"
#include "connectivity/connectivity.h"
#include "files/files.h"
#include "model/numbers.h"
#include "schematic/schematic_sheet.h"
#include "shell/action.h"
#include "shell/cursor.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

// Steps the user through the connectivity findings of the drawing, one at a time. The pins file is
// read first because its table goes into connect(); one that exists but can't be read or parsed
// ends the command before any check. Each pass of the loop then brings one finding into view,
// draws it and waits for one key. A missing pins file counts as success with an emptied table.
bool readPinsBeside(const std::string& libraryFile, PinTable& pins, std::string& problem) {
    pins = PinTable{};
    const std::string name = pinTableFileFor(libraryFile);
    std::string bytes;
    const FileRead read = readFileBytes(name, bytes);
    if (read == FileRead::Missing) return true;
    std::string error;
    if (read == FileRead::Unreadable) {
        problem = "the pins file " + name + " could not be read";
        return false;
    }
    if (!parsePinTable(bytes, pins, error)) {
        problem = "the pins file " + name + " could not be read (" + error + ")";
        return false;
    }
    return true;
}

namespace {

// The view origin on one axis that shows worksheet coordinate `at`: the
// view as it is when `at` is inside the window, else `at` near the
// window's middle, on the 16-pixel grid and within the worksheet.
int32_t viewShowing(int64_t at, int64_t view, int64_t window, int64_t worksheet) {
    if (at >= view && at < view + window) return saturateToInt32(view);
    // With a window of 640 and a worksheet of 2000, 1000 gives 680 / 16 * 16 = 672, so the point
    // shows at 328.
    int64_t v = (at - window / 2) / 16 * 16;
    v = std::min(v, worksheet - window);
    // Must come after the upper limit, which is negative when the worksheet is smaller than the
    // window.
    v = std::max<int64_t>(v, 0);
    return saturateToInt32(v);
}

}  // namespace

void checkSchematic(Shell& shell) {
    Editor& e = shell.editor;
    PinTable pins;
    std::string problem;
    if (!readPinsBeside(e.libraryFile, pins, problem)) {
        redraw(shell);
        // Both failure texts start with a lower-case letter, which this arithmetic relies on.
        problem[0] = static_cast<char>(problem[0] - 'a' + 'A');
        showStatus(shell, problem + ". ");
        return;
    }
    const Circuit circuit = connect(e.schematic, e.library, pins);
    if (circuit.findings.empty()) {
        redraw(shell);
        showStatus(shell, kNoProblemsMessage);
        return;
    }
    SchematicSheet sheet;
    const size_t count = circuit.findings.size();
    // Only Enter advances i, so any other key but Escape shows the same finding again.
    for (size_t i = 0; i < count;) {
        const Finding& f = circuit.findings[i];
        const int32_t vx = viewShowing(f.x, e.viewX, e.windowWidth, e.worksheetWidth);
        const int32_t vy = viewShowing(f.y, e.viewY, e.windowHeight, e.worksheetHeight);
        if (vx != e.viewX || vy != e.viewY) {
            e.viewX = vx;
            e.viewY = vy;
            e.scrolled = true;
        }
        // The cursor is relative to the window, so this has to follow the view change.
        e.cursorX = saturateToInt32(f.x - e.viewX);
        e.cursorY = saturateToInt32(f.y - e.viewY);
        {
            // The block closes the batch before readAction waits for a key.
            ScreenBatch batch(shell.screen);
            drawWholeSchematic(shell);
            // A finding without a positive element number gets the cursor only.
            if (f.element > 0) sheet.drawElement(shell, f.element, kMoving, Target(shell.screen));
            drawCursor(shell, e.cursorX, e.cursorY);
        }
        showStatus(shell, std::to_string(i + 1) + "/" + std::to_string(count) + ": " + f.reason + "." + kCheckStepHint);
        const InputAction in = readAction(shell);
        if (in.action == Action::Escape) break;
        if (in.action == Action::Enter) ++i;
    }
    redraw(shell);
}

}  // namespace skorvin
