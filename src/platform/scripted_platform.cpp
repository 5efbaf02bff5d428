/*
 * Plays a prepared script of input to a program through the Platform interface and keeps a copy of
 * what the program shows. The helpers build lists of steps, which append joins into one sequence.
 * waitForEvent takes steps from it, and deliver routes them into the key queue, the mouse tracker
 * or the termination flag, where the polling methods find them. Input therefore advances only when
 * the program waits. A program that polls without waiting, or waits on long after the last step,
 * is stopped with an exception.
 */
#include "platform/scripted_platform.h"

#include <cstring>

namespace skorvin {

namespace script {

ScriptItem key(int32_t code) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::Key;
    s.key = code;
    return s;
}

ScriptItem text(std::string_view bytes) {
    std::vector<ScriptStep> steps;
    // The cast keeps bytes above 127 positive: where char is signed, byte 0x81 would otherwise
    // become key -127 instead of 129.
    for (const char c : bytes) steps.push_back(key(static_cast<uint8_t>(c)).steps[0]);
    return ScriptItem(std::move(steps));
}

ScriptItem moveTo(int32_t x, int32_t y, int32_t buttons) {
    ScriptStep s;
    s.kind = ScriptStep::Kind::Mouse;
    s.mouse = {x, y, buttons};
    return s;
}

ScriptItem press(int32_t x, int32_t y, int32_t buttons) { return moveTo(x, y, buttons); }

ScriptItem release(int32_t x, int32_t y) { return moveTo(x, y, 0); }

ScriptItem click(int32_t x, int32_t y) {
    return ScriptItem({moveTo(x, y).steps[0], press(x, y).steps[0], release(x, y).steps[0]});
}

ScriptItem rightClick(int32_t x, int32_t y) {
    return ScriptItem({moveTo(x, y).steps[0], press(x, y, 2).steps[0], release(x, y).steps[0]});
}

ScriptItem drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    return ScriptItem({moveTo(fromX, fromY).steps[0], press(fromX, fromY).steps[0],
                       moveTo(toX, toY, 1).steps[0], release(toX, toY).steps[0]});
}

ScriptItem wheel(int32_t notches, bool sideways) {
    const int32_t up = sideways ? keys::WheelLeft : keys::WheelUp;
    const int32_t down = sideways ? keys::WheelRight : keys::WheelDown;
    std::vector<ScriptStep> steps;
    // Widening before the negation matters because the magnitude of INT32_MIN does not fit in 32
    // bits. For -3 the loop adds three WheelDown steps; for 0 the item stays empty and takes up no
    // wait.
    for (int64_t i = 0, n = notches < 0 ? -int64_t{notches} : notches; i < n; ++i)
        steps.push_back(key(notches > 0 ? up : down).steps[0]);
    return ScriptItem(std::move(steps));
}

ScriptItem leave() {
    ScriptStep s;
    s.kind = ScriptStep::Kind::Mouse;
    // The buttons become -1 too, so deliver sees a button change when the pointer leaves from
    // inside, and the tracker keeps that state until a poll has seen it.
    s.mouse = {};
    return s;
}

// A default ScriptStep is already of kind Idle. A negative count must become 0, as it would
// convert to an enormous vector size.
ScriptItem idle(int count) { return ScriptItem(std::vector<ScriptStep>(count > 0 ? count : 0)); }

ScriptItem terminate() {
    ScriptStep s;
    s.kind = ScriptStep::Kind::Terminate;
    return s;
}

ScriptItem together(std::initializer_list<ScriptItem> items) {
    std::vector<ScriptStep> steps;
    for (const ScriptItem& item : items)
        for (ScriptStep s : item.steps) {
            s.withNext = true;
            steps.push_back(s);
        }
    // The last step must not be tied to its successor, or whatever is appended next would join
    // this wait. A key and a click together give four steps flagged true, true, true, false.
    if (!steps.empty()) steps.back().withNext = false;
    return ScriptItem(std::move(steps));
}

}  // namespace script

ScriptedPlatform::ScriptedPlatform(std::initializer_list<ScriptItem> items)
    : self_(std::make_shared<ScriptedPlatform*>(this)) {
    for (const ScriptItem& item : items) append(item);
}

ScriptedPlatform::ScriptedPlatform(const std::vector<ScriptItem>& items)
    : self_(std::make_shared<ScriptedPlatform*>(this)) {
    for (const ScriptItem& item : items) append(item);
}

ScriptedPlatform::~ScriptedPlatform() = default;

void ScriptedPlatform::append(const ScriptItem& item) {
    steps_.insert(steps_.end(), item.steps.begin(), item.steps.end());
}

bool ScriptedPlatform::openWindow(Screen& screen, int32_t width, int32_t height) {
    // The check comes before any member changes, so a refused size leaves the current window, its
    // hook and the open count as they were.
    if (width < 1 || height < 1 || width > limit_.width || height > limit_.height) return false;
    width_ = width;
    height_ = height;
    ++openCount_;
    // The screen's hook may outlive this platform. It holds self_ only weakly, so after
    // destruction lock() fails and the hook does nothing instead of following a dangling pointer.
    std::weak_ptr<ScriptedPlatform*> weak = self_;
    screen.onPresent = [weak](const Screen& s) {
        if (auto p = weak.lock()) (*p)->present(s);
    };
    present(screen);
    return true;
}

void ScriptedPlatform::present(const Screen& screen) {
    // Every call counts, including the one made by openWindow and one for a screen without a
    // raster, which clears the stored frame.
    ++presentCount_;
    framePalette_ = screen.palette();
    const Image* raster = screen.raster();
    if (!raster || !raster->pixels) {
        frame_.reset();
        return;
    }
    // The copy is reused while the size stays the same, so a pointer from frame() becomes stale
    // when the size changes or the raster goes away.
    if (!frame_ || frame_->width != raster->width || frame_->height != raster->height)
        frame_ = createImage(raster->width, raster->height);
    if (!frame_) return;
    for (int32_t y = 0; y < raster->height; ++y)
        std::memcpy(frame_->row(y), raster->row(y), raster->width);
}

void ScriptedPlatform::setTitle(const std::string& title) { title_ = title; }

uint8_t ScriptedPlatform::framePixel(int32_t x, int32_t y) const {
    if (!frame_ || !frame_->contains(x, y)) throw std::out_of_range("pixel outside the frame");
    return frame_->at(x, y);
}

std::vector<std::string> ScriptedPlatform::frameRows(int32_t x, int32_t y, int32_t width,
                                                     int32_t height) const {
    std::vector<std::string> rows;
    for (int32_t j = 0; j < height; ++j) {
        std::string row;
        for (int32_t i = 0; i < width; ++i) {
            // The sums are made in 64 bits because x + i could overflow near INT32_MAX; they are
            // narrowed only after the bounds check.
            const int64_t px = int64_t{x} + i, py = int64_t{y} + j;
            if (!frame_ || !frame_->contains(px, py)) {
                row += ' ';
                continue;
            }
            switch (frame_->at(static_cast<int32_t>(px), static_cast<int32_t>(py))) {
                case 0: row += '.'; break;
                case 15: row += '#'; break;
                case 39: row += '+'; break;
                case 36: row += 'm'; break;
                case 48: row += 'g'; break;
                case 30: row += '-'; break;
                case 32: row += 'o'; break;
                case kGridDot: row += ':'; break;
                default: row += '?'; break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The three polling methods share this one count, and waitForEvent sets it back to 0. Poll number
// 1,000,000 still passes; the next one throws.
void ScriptedPlatform::countPoll() {
    if (++pollsSinceWait_ > kPollsWithoutWait)
        throw PolledWithoutWaiting("the program polls for input without ever waiting");
}

int32_t ScriptedPlatform::takeKey() {
    countPoll();
    return keys_.take();
}

bool ScriptedPlatform::keyWaiting() {
    countPoll();
    return !keys_.empty();
}

MouseState ScriptedPlatform::mouse() {
    countPoll();
    return mouse_.poll();
}

void ScriptedPlatform::deliver(const ScriptStep& step) {
    switch (step.kind) {
        case ScriptStep::Kind::Key:
            keys_.push(step.key);
            break;
        case ScriptStep::Kind::Mouse:
            // A scripted step holds only the resulting state, so a button change is found by
            // comparing it with the latest one. In a click the buttons go 0, 1, 0: both press and
            // release count as changes and survive until polled.
            mouse_.record(step.mouse, step.mouse.buttons != mouse_.latest().buttons);
            break;
        case ScriptStep::Kind::Terminate:
            terminated_ = true;
            break;
        case ScriptStep::Kind::Idle:
            break;
    }
}

void ScriptedPlatform::waitForEvent(int milliseconds) {
    pollsSinceWait_ = 0;
    ++waitCount_;
    if (milliseconds > 0) waitedMs_ += milliseconds;
    // This must precede the delivery below: it may drop unseen changes, and would otherwise
    // discard the ones this very wait brings.
    mouse_.beginWait();
    if (next_ == steps_.size()) {
        // The wait that delivers the last step is not counted here. The next 50 return without
        // input and the 51st throws.
        if (++idleWaitsAfterEnd_ > kIdleWaitsAfterEnd)
            throw ScriptExhausted("the script ran dry after " + std::to_string(steps_.size()) +
                                  " steps and the program still waits for input");
        return;
    }
    bool more = true;
    while (more && next_ < steps_.size()) {
        const ScriptStep& step = steps_[next_++];
        deliver(step);
        more = step.withNext;
    }
}

}  // namespace skorvin
