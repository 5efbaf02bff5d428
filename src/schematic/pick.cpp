#include "schematic/pick.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "files/items.h"
#include "model/placement.h"
#include "model/selection.h"
#include "model/stretch.h"
#include "platform/platform.h"
#include "schematic/pending.h"
#include "schematic/rubber_band.h"
#include "shell/action.h"
#include "shell/change.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/prompt.h"
#include "shell/text.h"
#include "model/numbers.h"

namespace skorvin {

namespace {

// The input mode while a move that was just applied winds the command up.
constexpr InputMode kMoveAppliedMode = InputMode::MoveApplied;

bool isKillKey(int32_t key) { return key == 'K' || key == 'k' || key == keys::Delete; }

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// v on the nearest point of the 16-unit grid, halves up.
int64_t toGrid(int64_t v) { return 16 * floorDiv(v + 8, 16); }

// The box that holds every area picked.
Area areasBox(const std::vector<Area>& areas) {
    Area box = areas.front();
    for (const Area& a : areas) {
        box.left = std::min(box.left, a.left);
        box.top = std::min(box.top, a.top);
        box.right = std::max(box.right, a.right);
        box.bottom = std::max(box.bottom, a.bottom);
    }
    return box;
}

// R: a placed part turned to its next orientation in place. Its box turns a
// quarter turn clockwise on the screen (the way orientation 1 goes to 2)
// about `centre`: the box's centre goes round `centre`, width and height
// swap, and the new top-left corner is put on the nearest point of the
// 16-unit grid, so that leads on grid points stay on grid points.
void turnPlacedPart(Element& e, int64_t centreX, int64_t centreY) {
    const int64_t width = int64_t{e.x2} - e.x1;
    const int64_t height = int64_t{e.y2} - e.y1;
    // Doubled, so that the centre of a box of odd extent stays exact.
    const int64_t rx = int64_t{e.x1} + e.x2 - 2 * centreX;
    const int64_t ry = int64_t{e.y1} + e.y2 - 2 * centreY;
    const int64_t x = toGrid(floorDiv(2 * centreX - ry - height, 2));
    const int64_t y = toGrid(floorDiv(2 * centreY + rx - width, 2));
    e.x1 = saturateToInt32(x);
    e.y1 = saturateToInt32(y);
    e.x2 = saturateToInt32(x + height);
    e.y2 = saturateToInt32(y + width);
    e.param = nextOrientation(e.param);
}

// The box of a text as T reckons it: 7 x 13 units a character for a small
// text, 14 x 27 for a large one.
void fitTextBox(Element& t) {
    const bool large = t.kind == ElementKind::LargeText;
    const int64_t length = static_cast<int64_t>(t.text.size());
    t.x2 = saturateToInt32(t.x1 + length * (large ? 14 : 7));
    t.y2 = saturateToInt32(int64_t{t.y1} + (large ? 27 : 13));
}

// One P from its first prompt to its end.
class Picker {
public:
    Picker(Shell& shell, Sheet& sheet)
        : shell_(shell), editor_(shell.editor), sheet_(sheet), areaShown_(shell, sheet),
          change_(shell, sheet.rules().document) {}

    void run() {
        showStatus(shell_, kFirstCorner);
        for (bool running = true; running;) {
            const InputAction in = readAction(shell_);
            const bool step = in.action == Action::Cursor || in.action == Action::Drag;
            if (!step) areaShown_.hide();
            switch (in.action) {
                case Action::Cursor:
                case Action::Drag:
                    if (phase_ == Phase::Picking) stepWhilePicking(in.key);
                    else followCursor(in.key);
                    break;
                case Action::Enter:
                    switch (phase_) {
                        case Phase::Picking: takeCorner(); break;
                        case Phase::Moving:
                            applyMove();
                            running = false;
                            break;
                        case Phase::Stretching:
                            applyStretch();
                            running = false;
                            break;
                        case Phase::Copying: placeCopy(); break;
                    }
                    break;
                case Action::Escape:
                    cancel();
                    running = false;
                    break;
                case Action::Key:
                    if (in.key == 'M' || in.key == 'm') {
                        startFollowing(Phase::Moving);
                    } else if (in.key == 'C' || in.key == 'c') {
                        startFollowing(Phase::Copying);
                    } else if (in.key == 'S' || in.key == 's') {
                        startFollowing(Phase::Stretching);
                    } else if (isKillKey(in.key)) {
                        kill();
                        running = false;
                    } else if ((in.key == 'R' || in.key == 'r') && canChangeInPlace()) {
                        turnParts();
                    } else if ((in.key == 'E' || in.key == 'e') && canChangeInPlace()) {
                        editText();
                    }
                    break;
            }
        }
        areaShown_.hide();
        selection_.clear();
        destroyImage(ghost_);
        destroyImage(rubber_);
        sheet_.finish(shell_, SheetFinish::Pick);
        if (!closingMessage_.empty()) {
            // The message of a kill stands alone on the status line: the list
            // is shown once more without what the end put there (a part's
            // header line, which a shorter message would leave a tail of).
            sheet_.refresh(shell_);
            showStatus(shell_, closingMessage_);
        }
    }

private:
    enum class Phase { Picking, Moving, Copying, Stretching };

    List<Element>& list() { return sheet_.elements(shell_); }

    // A cursor step while picking; once the first corner is given, the
    // rectangle from it to the cursor shows the area Enter would pick.
    void stepWhilePicking(int32_t key) {
        ScreenBatch batch(shell_.screen);
        areaShown_.hide();
        sheet_.stepCursor(shell_, key, SheetStep::Grid);
        if (haveFirstCorner_) areaShown_.show(rectangleBetween(firstCorner_, sheet_.cursorToSheet(shell_)));
    }

    // Enter while picking: the first corner, or the second one, which scans
    // the area and highlights the selection.
    void takeCorner() {
        if (!haveFirstCorner_) {
            firstCorner_ = sheet_.cursorToSheet(shell_);
            haveFirstCorner_ = true;
            showStatus(shell_, kSecondCorner);
            return;
        }
        const SheetPoint second = sheet_.cursorToSheet(shell_);
        haveFirstCorner_ = false;
        showStatus(shell_, kSelectMore);
        areas_.push_back(Area::between(firstCorner_.x, firstCorner_.y, second.x, second.y));
        selection_.scan(list(), sheet_.rules().firstEditable, areas_.back());
        highlightSelection();
    }

    // Draws the selection in colour 39 under the cross-hair, so that the
    // cross-hair's next move takes away exactly what it put there.
    void highlightSelection() {
        ScreenBatch batch(shell_.screen);
        eraseCursor(shell_);
        for (int i : selection_.indices()) sheet_.drawElement(shell_, i, kPreview, Target(shell_.screen));
        drawCursor(shell_, shell_.cursorDrawnX, shell_.cursorDrawnY);
    }

    // R and E change what is picked where it lies: only while picking, with
    // something picked and no area half given.
    bool canChangeInPlace() const { return phase_ == Phase::Picking && !haveFirstCorner_ && !selection_.empty(); }

    // After R or E: the list afresh with the selection highlighted, ready
    // for more areas or M, C, S, K, R, E.
    void showSelectionAgain() {
        sheet_.refresh(shell_);
        highlightSelection();
        showStatus(shell_, kSelectMore);
    }

    // R: every picked placed part to its next orientation, turned about the
    // grid point nearest the centre of the box of the picked areas (see
    // turnPlacedPart); the other picked elements stay. One change.
    void turnParts() {
        const Area box = areasBox(areas_);
        const int64_t centreX = toGrid(floorDiv(int64_t{box.left} + box.right, 2));
        const int64_t centreY = toGrid(floorDiv(int64_t{box.top} + box.bottom, 2));
        std::size_t turned = 0;
        for (int i : selection_.indices()) {
            Element& e = list()[i];
            if (e.kind != ElementKind::Part) continue;
            turnPlacedPart(e, centreX, centreY);
            ++turned;
        }
        if (turned == 0) return;
        change_.commit("the turn of " + countOf(turned, "part"));
        showSelectionAgain();
    }

    // E with exactly one text among the picked elements: its text is asked
    // for, the old one typed already. Enter sets the answer (backticks as
    // T takes them) and fits the box to it; Escape, or an empty line, keeps
    // the text as it was.
    void editText() {
        int text = 0;
        for (int i : selection_.indices()) {
            if (!isText(list()[i].kind)) continue;
            if (text != 0) return;
            text = i;
        }
        if (text == 0) return;
        showStatus(shell_, kEditTextMessage);
        const std::optional<std::string> answer = linePromptEditing(shell_, list()[text].text);
        if (answer && !answer->empty()) {
            Element& t = list()[text];
            t.text = substituteBacktick(*answer);
            fitTextBox(t);
            change_.commit("the edit of a text");
        }
        showSelectionAgain();
    }

    // M, C or S: the selection starts following the cursor as a ghost
    // image; pressed again, it starts over from where the cursor is. A
    // stretch changes the shape of what follows the cursor: its ghost is
    // drawn afresh at every step (the rubber image).
    void startFollowing(Phase phase) {
        if (selection_.empty()) return;
        const bool copy = phase == Phase::Copying;
        ScreenBatch batch(shell_.screen);
        sheet_.showListUnderSelection(shell_);
        destroyImage(ghost_);
        destroyImage(rubber_);
        stretch_.clear();
        if (phase == Phase::Stretching) {
            stretch_ = planStretch(list(), selection_, areas_, sheet_.rules().firstEditable, editor_.library);
            for (const StretchMove& m : stretch_) sheet_.drawElement(shell_, m.index, kMoving, Target(shell_.screen));
        } else {
            ghost_ = createImage(editor_.windowWidth, editor_.windowHeight);
            for (int i : selection_.indices()) {
                if (ghost_) sheet_.drawElement(shell_, i, kPreview, Target(*ghost_));
                sheet_.drawElement(shell_, i, kMoving, Target(shell_.screen));
            }
        }
        ghostShown_ = false;
        showStatus(shell_, copy ? kCopyingMessage : phase == Phase::Stretching ? kStretchingMessage : kMovingMessage);
        editor_.inputMode = movingInputMode(sheet_.rules(), copy, selection_.textsOnly(list()));
        reference_ = sheet_.cursorToReference(shell_);
        anchor_ = {editor_.cursorX, editor_.cursorY};
        phase_ = phase;
    }

    void putGhost() {
        if (ghost_) {
            const SheetPoint at = sheet_.ghostCornerInWindow(shell_, anchor_, reference_);
            putImage(shell_.screen, static_cast<float>(at.x), static_cast<float>(at.y), *ghost_, nullptr, PutOp::Xor);
        }
        if (rubber_) putImage(shell_.screen, 0.0f, 0.0f, *rubber_, nullptr, PutOp::Xor);
    }

    // What a stretch moves, as it lies with the cursor where it is now, in
    // an image of the window's size put at the window's corner.
    void drawRubber() {
        destroyImage(rubber_);
        if (phase_ != Phase::Stretching) return;
        int32_t dx = 0, dy = 0;
        offset(dx, dy);
        List<Element> moved;
        moved.reserve(static_cast<int>(stretch_.size()));
        for (const StretchMove& m : stretch_) moved.append(stretchedElement(list()[m.index], m, dx, dy));
        rubber_ = createImage(editor_.windowWidth, editor_.windowHeight);
        if (rubber_) sheet_.drawLooseElements(shell_, moved, kPreview, Target(*rubber_));
    }

    // A cursor step or drag step while moving or copying. The ghost is taken
    // away only where it is shown: right after M, C or a copy the window has
    // just been drawn afresh without it.
    void followCursor(int32_t key) {
        ScreenBatch batch(shell_.screen);
        const bool redraws = sheet_.rules().ghostFollowsByRedraw;
        if (!redraws && ghostShown_) putGhost();
        sheet_.moveSelectionCursor(shell_, key);
        if (redraws) sheet_.showListUnderSelection(shell_);
        drawRubber();
        putGhost();
        ghostShown_ = true;
    }

    // The cursor's distance from the reference point.
    void offset(int32_t& dx, int32_t& dy) {
        const SheetPoint now = sheet_.cursorToReference(shell_);
        dx = saturateToInt32(int64_t{now.x} - reference_.x);
        dy = saturateToInt32(int64_t{now.y} - reference_.y);
    }

    void applyMove() {
        int32_t dx = 0, dy = 0;
        offset(dx, dy);
        moveSelection(list(), selection_, dx, dy);
        change_.commit("the move of " + countOf(static_cast<std::size_t>(selection_.size()), "element"));
        endFollowing();
    }

    // Enter while stretching: the wires keep the ends that do not move.
    void applyStretch() {
        int32_t dx = 0, dy = 0;
        offset(dx, dy);
        skorvin::applyStretch(list(), stretch_, dx, dy);
        change_.commit("the stretch of " + countOf(stretch_.size(), "element"));
        endFollowing();
    }

    // After a move or a stretch: the pick ends.
    void endFollowing() {
        editor_.inputMode = kMoveAppliedMode;
        selection_.clear();
        stretch_.clear();
        destroyImage(ghost_);
        destroyImage(rubber_);
        sheet_.refresh(shell_);
    }

    // Enter while copying: one more copy of the picked elements; the copies
    // just placed are shown in colour 48.
    void placeCopy() {
        int32_t dx = 0, dy = 0;
        offset(dx, dy);
        const int before = list().upperBound();
        appendCopies(list(), selection_, dx, dy);
        // Each copy placed is a change of its own.
        change_.commit("the copy of " + countOf(static_cast<std::size_t>(selection_.size()), "element"));
        ScreenBatch batch(shell_.screen);
        sheet_.showListUnderSelection(shell_);
        for (int i = before + 1; i <= list().upperBound(); ++i)
            sheet_.drawElement(shell_, i, kMoving, Target(shell_.screen));
        ghostShown_ = false;
        showStatus(shell_, kPlaceAnotherCopy);
    }

    void kill() {
        if (selection_.empty()) return;
        closingMessage_ = selection_.size() > 1 ? kKilledMany : kKilledOne;
        killSelection(list(), selection_);
        change_.commit("the kill of " + countOf(static_cast<std::size_t>(selection_.size()), "element"));
        selection_.clear();
        sheet_.refresh(shell_);
    }

    void cancel() {
        selection_.clear();
        stretch_.clear();
        destroyImage(ghost_);
        destroyImage(rubber_);
        haveFirstCorner_ = false;
        editor_.inputMode = sheet_.rules().inputModes.idle;
        sheet_.refresh(shell_);
    }

    Shell& shell_;
    Editor& editor_;
    Sheet& sheet_;
    // The area under way while the second corner is awaited.
    RubberBand areaShown_;
    Phase phase_ = Phase::Picking;
    bool haveFirstCorner_ = false;
    SheetPoint firstCorner_;
    Selection selection_;
    // The areas that picked the selection, for a stretch.
    std::vector<Area> areas_;
    std::vector<StretchMove> stretch_;
    ImagePtr ghost_;
    ImagePtr rubber_;
    bool ghostShown_ = false;
    SheetPoint anchor_;
    SheetPoint reference_;
    std::string closingMessage_;
    ChangeScope change_;
};

}  // namespace

void pickArea(Shell& shell, Sheet& sheet) {
    if (!sheet.hasTarget(shell)) return;
    // However P ends, the mode's idle input mode is back.
    const InputMode idle = sheet.rules().inputModes.idle;
    InputModeScope mode(shell, idle, idle);
    if (!sheet.begin(shell, SheetStart::WithCursor)) return;
    Picker(shell, sheet).run();
}

}  // namespace skorvin
