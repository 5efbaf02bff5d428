// Z, . and /: the overview, the grid dots and finding a text.
#include "schematic/overview.h"

#include <algorithm>
#include <memory>

#include "model/numbers.h"
#include "model/worksheet_size.h"
#include "platform/platform.h"
#include "render/overview.h"
#include "schematic/pending.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/prompt.h"
#include "shell/screen.h"
#include "shell/text.h"

namespace skorvin {

namespace {

// The status line's height: the overview lies below it.
constexpr int64_t kStatusHeight = 16;

// A window larger than the sheet makes the upper bound 0, so the view sits at 0 and the bounds
// given to clamp stay in order. With window 1000 and sheet 3000, a v of 2500 becomes 2000.
int64_t clampView(int64_t v, int64_t window, int64_t sheet) {
    return std::clamp<int64_t>(v, 0, std::max<int64_t>(0, sheet - window));
}

// A step of at least `pixels` overview pixels, in worksheet pixels on the
// 16-pixel grid, and at least `least`.
int64_t stepOf(const OverviewLayout& l, int64_t pixels, int64_t least) {
    // Both divisions round up. At a scale of 1:30, 8 overview pixels are 240 worksheet pixels,
    // already a multiple of 16; at 1:10 they are 80, and a `least` of 160 wins.
    const int64_t units = (pixels * l.den + l.num - 1) / l.num;
    return std::max(least, (units + 15) / 16 * 16);
}

class Overview {
public:
    explicit Overview(Shell& shell) : shell_(shell), e_(shell.editor), layout_(overviewLayout(shell.editor)) {}

    void run() {
        const int32_t viewX = e_.viewX, viewY = e_.viewY;
        // Drawn once, since nothing in the loop changes the elements; each show() only copies the
        // finished image.
        build();
        InputModeScope mode(shell_, InputMode::Overview, e_.inputMode);
        show();
        for (bool running = true; running;) {
            const int32_t k = readInput(shell_);
            if (isCursorKey(k) || isWheelKey(k)) {
                step(k);
                show();
            } else if (k == keys::Click) {
                // A click moves the view but leaves the overview open, so it can be corrected
                // before Enter accepts it or Escape drops it.
                centreOn(shell_.pointer.mouseX, shell_.pointer.mouseY);
                show();
            } else if (k == keys::Enter || k == keys::CtrlEnter || k == 'z' || k == 'Z') {
                running = false;
            } else if (k == keys::Escape) {
                // The steps and clicks wrote straight into the editor, so giving up has to put the
                // first origin back.
                e_.viewX = viewX;
                e_.viewY = viewY;
                running = false;
            }
        }
    }

private:
    void build() {
        image_ = createImage(static_cast<int32_t>(layout_.width), static_cast<int32_t>(layout_.height));
        // Without an image the overview still runs: show() paints the surroundings and the view's
        // rectangle, and the keys work as usual.
        if (!image_) return;
        drawOverview(sceneOf(e_), &shell_.fonts, e_.worksheetWidth, e_.worksheetHeight,
                     OverviewScale{layout_.num, layout_.den}, *image_);
    }

    // The worksheet's surroundings, the overview, the view's rectangle.
    void show() {
        Image* window = shell_.screen.raster();
        if (!window) return;
        ScreenBatch batch(shell_.screen);
        shell_.screen.clearScreen();
        for (int32_t y = 0; y < window->height; ++y) {
            uint8_t* row = window->row(y);
            std::fill_n(row, window->width, static_cast<uint8_t>(kOffSheet));
            // The layout keeps the overview inside the window.
            const int64_t from = int64_t{y} - layout_.top;
            if (!image_ || from < 0 || from >= image_->height) continue;
            // Limits the copy to what is left of the raster's row, which must not be written past
            // its end.
            const int64_t width = std::min<int64_t>(image_->width, window->width - layout_.left);
            if (width > 0) std::copy_n(image_->row(static_cast<int32_t>(from)), width, row + layout_.left);
        }
        const OverviewScale s{layout_.num, layout_.den};
        const float x1 = static_cast<float>(layout_.left + s.toOverview(e_.viewX));
        const float y1 = static_cast<float>(layout_.top + s.toOverview(e_.viewY));
        // The last pixel seen is origin + size - 1. The sum is made in 64 bits because an origin
        // near the int32 limit would overflow.
        const float x2 = static_cast<float>(layout_.left + s.toOverview(int64_t{e_.viewX} + e_.windowWidth - 1));
        const float y2 = static_cast<float>(layout_.top + s.toOverview(int64_t{e_.viewY} + e_.windowHeight - 1));
        const Target target(shell_.screen);
        drawLine(target, x1, y1, x2, y1, kPreview);
        drawLine(target, x2, y1, x2, y2, kPreview);
        drawLine(target, x2, y2, x1, y2, kPreview);
        drawLine(target, x1, y2, x1, y1, kPreview);
        // Comes last because the row fill above also covers the status line.
        showStatus(shell_, kOverviewMessage);
    }

    void moveView(int64_t dx, int64_t dy) {
        // The sum is clamped, not refused, so a step at the border goes as far as it can. The view
        // may then leave the 16-pixel grid: window 1000 on a sheet of 2500 stops at 1500.
        e_.viewX = viewWithinWorksheetX(e_, int64_t{e_.viewX} + dx);
        e_.viewY = viewWithinWorksheetY(e_, int64_t{e_.viewY} + dy);
    }

    // Plain arrows and the wheel: 160 worksheet pixels, at least 8 overview
    // pixels; Ctrl: a window's width or height, at least 64 overview pixels.
    void step(int32_t k) {
        const int64_t small = stepOf(layout_, 8, 160);
        // The window's size is rounded down to the grid, so a width of 1000 steps by 992 and
        // neighbouring views overlap a little. The 16 keeps the step above 0 in a window narrower
        // than that.
        const int64_t wide = stepOf(layout_, 64, std::max<int64_t>(16, e_.windowWidth / 16 * 16));
        const int64_t tall = stepOf(layout_, 64, std::max<int64_t>(16, e_.windowHeight / 16 * 16));
        switch (k) {
            case keys::Left:
            case keys::WheelLeft: moveView(-small, 0); break;
            case keys::Right:
            case keys::WheelRight: moveView(small, 0); break;
            case keys::Up:
            case keys::WheelUp: moveView(0, -small); break;
            case keys::Down:
            case keys::WheelDown: moveView(0, small); break;
            case keys::CtrlLeft: moveView(-wide, 0); break;
            case keys::CtrlRight: moveView(wide, 0); break;
            case keys::CtrlUp: moveView(0, -tall); break;
            case keys::CtrlDown: moveView(0, tall); break;
            default: break;
        }
    }

    // The view centred on the worksheet point under window (x, y), on the
    // 16-pixel grid.
    void centreOn(int32_t x, int32_t y) {
        const OverviewScale s{layout_.num, layout_.den};
        // The added term is half an overview pixel in worksheet pixels (5 at 1:10), which aims at
        // the middle of the area under the pointer rather than its corner.
        const int64_t sx = s.toWorksheet(int64_t{x} - layout_.left) + layout_.den / layout_.num / 2;
        const int64_t sy = s.toWorksheet(int64_t{y} - layout_.top) + layout_.den / layout_.num / 2;
        // Division rounds towards zero, but a negative origin is clamped to 0 anyway. A click
        // beside the picture gives the nearest view within the worksheet.
        e_.viewX = viewWithinWorksheetX(e_, (sx - e_.windowWidth / 2) / 16 * 16);
        e_.viewY = viewWithinWorksheetY(e_, (sy - e_.windowHeight / 2) / 16 * 16);
    }

    Shell& shell_;
    Editor& e_;
    OverviewLayout layout_;
    // Null when the image could not be made; show() tests for it.
    ImagePtr image_;
};

bool containsIgnoringCase(const std::string& text, const std::string& part) {
    return upperCase(text).find(upperCase(part)) != std::string::npos;
}

// The last answer of / and the index of the text it found last.
struct FindState {
    std::string answer;
    // Counts from 1; 0 means nothing found yet. It is kept when the answer changes, so a new
    // search also starts behind the last hit.
    int found = 0;
};

// The view origin along one axis that shows [low, high]: the view as it is
// when it does already, else centred on it within the worksheet, else (the
// text lies off the worksheet) centred on it.
int32_t viewShowing(int64_t view, int64_t window, int64_t sheet, int64_t low, int64_t high) {
    // Below the status line vertically is the caller's business; the whole
    // window counts here.
    if (low >= view && high < view + window) return saturateToInt32(view);
    // For window 1000, sheet 3000 and a text from 1500 to 1600, the middle 1550 less 500 is 1050,
    // on the grid 1040.
    const int64_t centred = ((low + high) / 2 - window / 2) / 16 * 16;
    const int64_t held = clampView(centred, window, sheet);
    if (low >= held && high < held + window) return saturateToInt32(held);
    // A text longer than the window fails both tests too and ends here, centred without the clamp.
    return saturateToInt32(centred);
}

void findText(Shell& shell, FindState& state) {
    Editor& e = shell.editor;
    showStatus(shell, kFindTextQuestion);
    std::string answer = linePrompt(shell);
    // An empty reply repeats the last answer, which steps to the next match.
    if (answer.empty()) answer = state.answer;
    if (answer.empty()) {
        redraw(shell);
        return;
    }
    state.answer = answer;
    const Schematic& sheet = e.schematic;
    const int n = sheet.upperBound();
    int hit = 0;
    for (int step = 1; step <= n && hit == 0; ++step) {
        // Starts behind the last hit and wraps round: with n = 5 and found = 3 the order is 4, 5,
        // 1, 2, 3, so a sole match is found again. The clamp covers a list that has become shorter
        // since. An empty list never enters the loop, so n is not 0 in the remainder.
        const int i = static_cast<int>((static_cast<int64_t>(std::clamp(state.found, 0, n)) + step - 1) % n) + 1;
        if (isText(sheet[i].kind) && containsIgnoringCase(sheet[i].text, answer)) hit = i;
    }
    if (hit == 0) {
        redraw(shell);
        showStatus(shell, notFoundMessage(answer));
        return;
    }
    state.found = hit;
    const Element& t = sheet[hit];
    // The two ends of a text may be stored in either order, hence min and max.
    e.viewX = viewShowing(e.viewX, e.windowWidth, e.worksheetWidth, std::min(t.x1, t.x2), std::max(t.x1, t.x2));
    e.viewY = viewShowing(e.viewY, e.windowHeight, e.worksheetHeight, std::min(t.y1, t.y2), std::max(t.y1, t.y2));
    // Relative to the new origin, so the view must be set first.
    e.cursorX = saturateToInt32(int64_t{t.x1} - e.viewX);
    e.cursorY = saturateToInt32(int64_t{t.y1} - e.viewY);
    ScreenBatch batch(shell.screen);
    drawWholeSchematic(shell);
    // The hit is drawn a second time over the finished worksheet, in the preview colour, to stand
    // out.
    drawSchematicElement(e, renderEnv(shell), hit, kPreview, Target(shell.screen));
    drawCursor(shell, e.cursorX, e.cursorY);
    shell.markedUntilNextKey = true;
}

}  // namespace

std::string notFoundMessage(const std::string& text) { return "Not found: " + text + " "; }

OverviewLayout overviewLayout(const Editor& editor) {
    const int64_t areaWidth = std::max<int64_t>(1, editor.windowWidth);
    // At least 1, so that a window no taller than the status line still gives the scale a usable
    // area.
    const int64_t areaHeight = std::max<int64_t>(1, int64_t{editor.windowHeight} - kStatusHeight);
    const OverviewScale s = overviewScale(editor.worksheetWidth, editor.worksheetHeight, areaWidth, areaHeight);
    OverviewLayout l;
    l.num = s.num;
    l.den = s.den;
    // Limits the side to the area, so the margins below cannot become negative. An area of 1000 by
    // 700 with a picture of 1000 by 500 gives left 0 and top 16 + 100 = 116.
    l.width = std::min(areaWidth, overviewSide(editor.worksheetWidth, s));
    l.height = std::min(areaHeight, overviewSide(editor.worksheetHeight, s));
    l.left = (areaWidth - l.width) / 2;
    l.top = kStatusHeight + (areaHeight - l.height) / 2;
    return l;
}

int32_t viewWithinWorksheetX(const Editor& editor, int64_t x) {
    return saturateToInt32(clampView(x, editor.windowWidth, editor.worksheetWidth));
}

int32_t viewWithinWorksheetY(const Editor& editor, int64_t y) {
    return saturateToInt32(clampView(y, editor.windowHeight, editor.worksheetHeight));
}

void showOverview(Shell& shell) {
    // run() leaves the chosen origin in the editor, and the redraw below shows the worksheet from
    // there.
    Overview(shell).run();
    shell.editor.scrolled = false;
    redraw(shell);
}

void toggleGridDots(Shell& shell) {
    shell.gridDots = !shell.gridDots;
    redraw(shell);
}

std::function<void(Shell&)> findTextCommand() {
    // Copies of the returned function share this one state, so the last answer and hit last from
    // call to call. Another call of findTextCommand starts with an empty one.
    auto state = std::make_shared<FindState>();
    return [state](Shell& shell) { findText(shell, *state); };
}

}  // namespace skorvin
