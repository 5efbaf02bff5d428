#pragma once
// The headless backend for tests: the user is a script of key codes and mouse
// states, the window is a raster the test reads back. Time passes only when
// the program waits: each waitForEvent delivers the next step of the script.
//
//   using namespace skorvin::script;
//   ScriptedPlatform p({key('l'), click(107, 248), key(keys::Escape)});
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_queue.h"
#include "platform/mouse_tracker.h"
#include "platform/platform.h"

namespace skorvin {

// Thrown when the program keeps waiting for input after the whole script was
// played, so a test fails instead of hanging.
class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown when the program polls the keyboard or mouse over and over without
// ever waiting: a busy loop, which would also never let the script advance.
class PolledWithoutWaiting : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One thing the user does.
struct ScriptStep {
    enum class Kind { Key, Mouse, Idle, Terminate };
    Kind kind = Kind::Idle;
    int32_t key = 0;
    MouseState mouse;
    // Delivered in the same wait as the next step (see script::together).
    bool withNext = false;
};

// One or more steps; what the script helpers return.
struct ScriptItem {
    ScriptItem(ScriptStep step) : steps{step} {}  // NOLINT: implicit on purpose
    explicit ScriptItem(std::vector<ScriptStep> s) : steps(std::move(s)) {}
    std::vector<ScriptStep> steps;
};

namespace script {
// A key code: a character 1-255 or one of the keys:: codes.
ScriptItem key(int32_t code);
// One key per byte of the text (code page 437 bytes).
ScriptItem text(std::string_view bytes);
// The pointer at (x, y) with the given buttons (bit 0 left, 1 right, 2 middle).
ScriptItem moveTo(int32_t x, int32_t y, int32_t buttons = 0);
// The buttons pressed at (x, y); the pointer must be there already to make
// a click (the mouse starts outside the window), so prefer click().
ScriptItem press(int32_t x, int32_t y, int32_t buttons = 1);
// All buttons released at (x, y).
ScriptItem release(int32_t x, int32_t y);
// Move to (x, y), press the left button, release it: three steps.
ScriptItem click(int32_t x, int32_t y);
// The same with the right button.
ScriptItem rightClick(int32_t x, int32_t y);
// Move to the start, press left, move to the end holding it, release.
ScriptItem drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
// The mouse wheel rolled by `notches` (positive: away from the user, up;
// negative: down), with Shift held when `sideways` (up is left, down is
// right): one wheel key code per notch, as the window system gives them.
ScriptItem wheel(int32_t notches, bool sideways = false);
// The pointer leaves the window (position and buttons -1).
ScriptItem leave();
// Waits in which nothing happens.
ScriptItem idle(int count = 1);
// The desktop asks the program to end (as SIGTERM does).
ScriptItem terminate();
// All these steps arrive in one wait, e.g. a key and a click in the same poll.
ScriptItem together(std::initializer_list<ScriptItem> items);
}  // namespace script

class ScriptedPlatform final : public Platform {
public:
    // Waits after the script ran dry before ScriptExhausted is thrown.
    static constexpr int kIdleWaitsAfterEnd = 50;
    // Polls in a row without a wait before PolledWithoutWaiting is thrown.
    static constexpr int64_t kPollsWithoutWait = 1'000'000;

    ScriptedPlatform(std::initializer_list<ScriptItem> items = {});
    explicit ScriptedPlatform(const std::vector<ScriptItem>& items);
    ~ScriptedPlatform() override;
    ScriptedPlatform(const ScriptedPlatform&) = delete;
    ScriptedPlatform& operator=(const ScriptedPlatform&) = delete;

    // Appends steps to the end of the script.
    void append(const ScriptItem& item);

    // Accepts sizes 1..largestWindow(); the raster is copied at once.
    bool openWindow(Screen& screen, int32_t width, int32_t height) override;
    // Copies the raster and palette as the last presented frame.
    void present(const Screen& screen) override;
    void setTitle(const std::string& title) override;

    int32_t takeKey() override;
    bool keyWaiting() override;
    MouseState mouse() override;
    // Delivers the next step (or group of steps) of the script; no real time
    // passes. Throws ScriptExhausted when the program keeps waiting after the
    // script ended.
    void waitForEvent(int milliseconds) override;
    bool terminationRequested() override { return terminated_; }
    WindowSize largestWindow() const override { return limit_; }
    // Sets the largest window that openWindow accepts.
    void setLargestWindow(WindowSize limit) { limit_ = limit; }

    // The last presented frame; null before the first present.
    const Image* frame() const { return frame_.get(); }
    const Palette& framePalette() const { return framePalette_; }
    // Pixel of the last frame; throws std::out_of_range outside it.
    uint8_t framePixel(int32_t x, int32_t y) const;
    // A rectangle of the last frame as rows of characters: '.' 0 (paper),
    // '#' 15 (ink), '+' 39, 'm' 36, 'g' 48, '-' 30, 'o' 32, ':' 28 (grid
    // dots), '?' any other; outside the frame ' '.
    std::vector<std::string> frameRows(int32_t x, int32_t y, int32_t width, int32_t height) const;
    int presentCount() const { return presentCount_; }
    int openCount() const { return openCount_; }
    int32_t windowWidth() const { return width_; }
    int32_t windowHeight() const { return height_; }
    const std::string& title() const { return title_; }

    // Steps not yet delivered; 0 once the whole script has played.
    std::size_t stepsLeft() const { return steps_.size() - next_; }
    bool scriptDone() const { return next_ == steps_.size(); }
    // Keys delivered but not yet read by the program.
    std::size_t keysQueued() const { return keys_.size(); }
    int waitCount() const { return waitCount_; }
    // The milliseconds the program asked to wait, summed.
    int64_t waitedMilliseconds() const { return waitedMs_; }
    // The scripted clock: the waits' milliseconds, summed, so that a script
    // of idle waits lets time pass without a test taking it.
    int64_t elapsedMilliseconds() const override { return waitedMs_; }

private:
    void countPoll();
    void deliver(const ScriptStep& step);

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    KeyQueue keys_;
    MouseTracker mouse_;
    bool terminated_ = false;
    int idleWaitsAfterEnd_ = 0;
    int64_t pollsSinceWait_ = 0;
    int waitCount_ = 0;
    int64_t waitedMs_ = 0;

    WindowSize limit_{8192, 8192};
    int32_t width_ = 0, height_ = 0;
    std::string title_;
    ImagePtr frame_;
    Palette framePalette_{};
    int presentCount_ = 0;
    int openCount_ = 0;
    // Lets the screen's present hook notice that this platform is gone.
    std::shared_ptr<ScriptedPlatform*> self_;
};

}  // namespace skorvin
