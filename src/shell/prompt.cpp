#include "shell/prompt.h"

#include <algorithm>
#include <optional>

#include "shell/input.h"
#include "shell/text.h"

namespace skorvin {

namespace {

constexpr const char* kItemPromptMark = "? ";
constexpr std::size_t kTabStop = 8;
constexpr int32_t kCellWidth = 8;
constexpr int32_t kCellHeight = 16;
// The insertion point inverts its cell: ink and paper swap.
constexpr uint8_t kInsertionPointXor = kTextForeground ^ kTextBackground;

// The typed line and where its echo starts on the window.
class LineEditor {
public:
    // `start` is typed already, the insertion point after it; with
    // `escapeGivesUp` Escape ends the prompt without an answer instead of
    // clearing the line.
    explicit LineEditor(Shell& shell, const std::string& start = std::string(), bool escapeGivesUp = false)
        : shell_(shell), startRow_(textRow(shell)), startColumn_(textColumn(shell)),
          line_(start.substr(0, kMaxPromptLine)), pos_(line_.size()), escapeGivesUp_(escapeGivesUp) {}
    // A prompt cut short (a termination request) takes its mark away too.
    ~LineEditor() { hideInsertionPoint(); }
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    // The line as typed; no answer when Escape gave the prompt up.
    std::optional<std::string> run() {
        if (!line_.empty()) echo(0, 0);
        showInsertionPoint();
        bool givenUp = false;
        for (;;) {
            const int32_t key = readKeyWaiting(shell_);
            // One update of the window per key: the mark off, the echo, the
            // mark at its new place.
            ScreenBatch batch(shell_.screen);
            hideInsertionPoint();
            if (key == keys::Enter || key == keys::CtrlEnter) break;
            if (key == keys::Escape && escapeGivesUp_) {
                givenUp = true;
                break;
            }
            handle(key);
            showInsertionPoint();
        }
        echo(line_.size(), 0);
        printText(shell_, "", TextEnding::LineEnd);
        if (givenUp) return std::nullopt;
        return line_;
    }

private:
    // The insertion point is shown by inverting the cell it stands in (the
    // character after it, or the blank cell after the line) with an
    // exclusive-or, so that inverting it again brings back exactly the
    // pixels that were there. Nothing else draws while it is shown: every
    // change of the line takes it away first.
    void showInsertionPoint() {
        if (markShown_) return;
        const int64_t columns = shell_.text.columns;
        const int64_t cell = startColumn_ - 1 + static_cast<int64_t>(pos_);
        markRow_ = startRow_ + cell / columns;
        markColumn_ = cell % columns + 1;
        invertCell(markRow_, markColumn_);
        markShown_ = true;
    }

    void hideInsertionPoint() {
        if (!markShown_) return;
        invertCell(markRow_, markColumn_);
        markShown_ = false;
    }

    // Cells outside the window (scrolled off, or past the last row) stay as
    // they are.
    void invertCell(int64_t row, int64_t column) {
        Image* raster = shell_.screen.raster();
        if (!raster || row < 1 || column < 1 || row > shell_.text.rows || column > shell_.text.columns) return;
        ScreenBatch batch(shell_.screen);
        const int64_t x0 = (column - 1) * kCellWidth;
        const int64_t y0 = (row - 1) * kCellHeight;
        for (int64_t y = y0; y < y0 + kCellHeight && y < raster->height; ++y)
            for (int64_t x = x0; x < x0 + kCellWidth && x < raster->width; ++x)
                raster->at(static_cast<int32_t>(x), static_cast<int32_t>(y)) ^= kInsertionPointXor;
    }

    void handle(int32_t key) {
        const std::size_t before = line_.size();
        const std::size_t columns = static_cast<std::size_t>(shell_.text.columns);
        std::size_t from = pos_;  // the first character whose cell changes
        if (key >= 32 && key <= 255) {
            insert(std::string(1, static_cast<char>(key)));
        } else if (key == keys::Backspace) {
            if (pos_ > 0) line_.erase(--pos_, 1);
            from = pos_;
        } else if (key == keys::Delete) {
            // At the end of the line there is nothing to remove (the platform
            // has no bell to ring).
            if (pos_ < line_.size()) line_.erase(pos_, 1);
        } else if (key == keys::Tab) {
            insert(std::string(kTabStop - pos_ % kTabStop, ' '));
        } else if (key == keys::Escape) {
            line_.clear();
            pos_ = from = 0;
        } else {
            // The rest only move the insertion point; nothing is echoed.
            if (key == keys::Left && pos_ > 0) --pos_;
            else if (key == keys::Right && pos_ < line_.size()) ++pos_;
            else if (key == keys::Home) pos_ = 0;
            else if (key == keys::End) pos_ = line_.size();
            else if (key == keys::Up && pos_ >= columns) pos_ -= columns;
            else if (key == keys::Down && pos_ + columns <= line_.size()) pos_ += columns;
            return;
        }
        echo(from, before > line_.size() ? before - line_.size() : 0);
    }

    void insert(const std::string& text) {
        const std::size_t room = kMaxPromptLine > line_.size() ? kMaxPromptLine - line_.size() : 0;
        const std::string taken = text.substr(0, room);
        line_.insert(pos_, taken);
        pos_ += taken.size();
    }

    // Moves the text position to the cell of character i of the line,
    // (startColumn - 1 + i) cells on from the first cell of the start row.
    // The end of a line that fills its last row exactly stays in that row,
    // past the last column, as printing leaves it.
    void locateCell(std::size_t i, bool end) {
        const int64_t columns = shell_.text.columns;
        const int64_t cell = startColumn_ - 1 + static_cast<int64_t>(i);
        int64_t row = startRow_ + cell / columns;
        int64_t column = cell % columns + 1;
        if (end && i > 0 && column == 1 && row - 1 >= 1) {
            --row;
            column = columns + 1;
        }
        locateText(shell_, static_cast<int>(std::max<int64_t>(1, row)), static_cast<int>(column));
    }

    // A character added after a line that fills the last row goes to a row
    // below the window: the content moves up until that row is the last, as
    // printing there would do.
    void scrollToShow(std::size_t i) {
        const int64_t columns = shell_.text.columns;
        int64_t row = startRow_ + (startColumn_ - 1 + static_cast<int64_t>(i)) / columns;
        for (; row > shell_.text.rows; --row) {
            locateText(shell_, shell_.text.rows, 1);
            printText(shell_, "", TextEnding::LineEnd);
            --startRow_;
        }
    }

    // Prints the line from character `from` on, then `erase` blanks over the
    // cells a shorter line no longer covers, and leaves the text position
    // after the line. Cells that scrolled off the top are skipped.
    void echo(std::size_t from, std::size_t erase) {
        const int64_t columns = shell_.text.columns;
        if (startRow_ < 1) {
            // Characters before `hidden` lie above the window.
            const int64_t hidden = (1 - startRow_) * columns - (startColumn_ - 1);
            from = std::max<std::size_t>(from, static_cast<std::size_t>(std::max<int64_t>(0, hidden)));
        }
        const std::size_t total = line_.size() + erase;
        if (from < total) {
            std::string shown = from < line_.size() ? line_.substr(from) : std::string();
            shown.append(total - from - shown.size(), ' ');
            scrollToShow(from);
            locateCell(from, false);
            const int64_t scrollsBefore = shell_.text.scrolls;
            printText(shell_, shown, TextEnding::None);
            startRow_ -= shell_.text.scrolls - scrollsBefore;
        }
        locateCell(line_.size(), true);
    }

    Shell& shell_;
    int64_t startRow_;
    int64_t startColumn_;
    std::string line_;
    std::size_t pos_ = 0;
    bool escapeGivesUp_ = false;
    bool markShown_ = false;
    int64_t markRow_ = 0;
    int64_t markColumn_ = 0;
};

}  // namespace

std::string editLine(Shell& shell) { return *LineEditor(shell).run(); }

ItemReader itemPrompt(Shell& shell) {
    printText(shell, kItemPromptMark, TextEnding::None);
    return ItemReader(editLine(shell));
}

std::string linePrompt(Shell& shell) { return editLine(shell); }

std::optional<std::string> linePromptEditing(Shell& shell, const std::string& start) {
    return LineEditor(shell, start, true).run();
}

}  // namespace skorvin
