#include "schematic/pick.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "model/selection.h"
#include "model/stretch.h"
#include "platform/platform.h"
#include "schematic/pending.h"
#include "shell/action.h"
#include "shell/change.h"
#include "shell/cursor.h"
#include "shell/input.h"
#include "shell/text.h"
#include "model/numbers.h"

namespace skorvin {

namespace {

// The input mode while a move that was just applied winds the command up.
constexpr InputMode kMoveAppliedMode = InputMode::MoveApplied;

bool isKillKey(int32_t key) { return key == 'K' || key == 'k' || key == keys::Delete; }

// One P from its first prompt to its end.
class Picker {
public:
    Picker(Shell& shell, Sheet& sheet)
        : shell_(shell), editor_(shell.editor), sheet_(sheet), change_(shell, sheet.rules().document) {}

    void run() {
        showStatus(shell_, kFirstCorner);
        for (bool running = true; running;) {
            const InputAction in = readAction(shell_);
            switch (in.action) {
                case Action::Cursor:
                case Action::Drag:
                    if (phase_ == Phase::Picking) sheet_.stepCursor(shell_, in.key, SheetStep::Grid);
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
                    }
                    break;
            }
        }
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
        // The highlight goes under the cross-hair, so that the cross-hair's
        // next move takes away exactly what it put there.
        ScreenBatch batch(shell_.screen);
        eraseCursor(shell_);
        for (int i : selection_.indices()) sheet_.drawElement(shell_, i, kPreview, Target(shell_.screen));
        drawCursor(shell_, shell_.cursorDrawnX, shell_.cursorDrawnY);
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
