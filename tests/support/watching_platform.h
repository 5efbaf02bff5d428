#pragma once
// A platform that passes everything to the scripted platform and notes what
// the user saw: the text of the status line (row 1) and of row 2, every
// title, and, when asked, every frame; a test can also be called at each
// wait and for each new status line.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "platform/scripted_platform.h"
#include "shell/test_support.h"

namespace skorvin::testing {

class WatchingPlatform final : public Platform {
public:
    // When the rows are noted: at every wait (what the user had time to
    // see), or at every present of the window (every message shown, even
    // one that was replaced before the program waited).
    enum class NoteAt { Waits, Presents };

    explicit WatchingPlatform(ScriptedPlatform& inner, NoteAt when = NoteAt::Waits) : inner_(inner), when_(when) {}

    bool openWindow(Screen& screen, int32_t width, int32_t height) override {
        if (!inner_.openWindow(screen, width, height)) return false;
        if (when_ == NoteAt::Presents) {
            screen.onPresent = [this](const Screen& s) { present(s); };
            note();
        }
        return true;
    }
    void present(const Screen& screen) override {
        inner_.present(screen);
        if (when_ == NoteAt::Presents) note();
    }
    void setTitle(const std::string& title) override {
        inner_.setTitle(title);
        titles.push_back(title);
    }
    int32_t takeKey() override { return inner_.takeKey(); }
    bool keyWaiting() override { return inner_.keyWaiting(); }
    MouseState mouse() override { return inner_.mouse(); }
    void waitForEvent(int milliseconds) override {
        if (const Image* frame = inner_.frame()) {
            if (when_ == NoteAt::Waits) note();
            if (keepingFrames_) keepFrame(*frame);
            if (onWait) onWait(*frame);
        }
        inner_.waitForEvent(milliseconds);
    }
    bool terminationRequested() override { return inner_.terminationRequested(); }
    WindowSize largestWindow() const override { return inner_.largestWindow(); }
    int64_t elapsedMilliseconds() const override { return inner_.elapsedMilliseconds(); }

    // Notes what rows 1 and 2 show now (a test calls it once a command has
    // returned, for the message it left).
    void note() {
        const Image* frame = inner_.frame();
        if (!frame) return;
        if (noteRow(*frame, 1, statuses) && onStatus) onStatus(statuses.back());
        noteRow(*frame, 2, secondRows);
    }
    // From now on a copy of the frame is kept at every wait where it has
    // changed, in `frames`.
    void keepFrames() { keepingFrames_ = true; }

    // True when the status line (sawOnRow2: row 2) showed `text` from
    // column 1 when noted.
    bool sawStatus(const std::string& text) const { return sawInOrder({text}); }
    bool sawOnRow2(const std::string& text) const { return startsAny(secondRows, text); }
    // True when the status line showed each message from column 1, in this
    // order (other messages may come between them).
    bool sawInOrder(const std::vector<std::string>& messages) const {
        size_t next = 0;
        for (const std::string& s : statuses)
            if (next < messages.size() && s.compare(0, messages[next].size(), messages[next]) == 0) ++next;
        return next == messages.size();
    }

    // The whole text of the status line and of row 2 as noted, each once
    // in a row.
    std::vector<std::string> statuses;
    std::vector<std::string> secondRows;
    // Every title set, in order.
    std::vector<std::string> titles;
    // The frames kept since keepFrames(), each once in a row.
    std::vector<ImagePtr> frames;
    // Called with the present frame at every wait.
    std::function<void(const Image&)> onWait;
    // Called with each new status line as it is noted.
    std::function<void(const std::string&)> onStatus;

private:
    // Adds the row's text unless it repeats the last noted; true when added.
    static bool noteRow(const Image& frame, int row, std::vector<std::string>& into) {
        const std::string shown = textAt(frame, row, 1, frame.width / 8);
        if (!into.empty() && into.back() == shown) return false;
        into.push_back(shown);
        return true;
    }
    static bool startsAny(const std::vector<std::string>& seen, const std::string& text) {
        for (const std::string& s : seen)
            if (s.compare(0, text.size(), text) == 0) return true;
        return false;
    }
    void keepFrame(const Image& frame) {
        if (!frames.empty() && samePixels(*frames.back(), frame)) return;
        ImagePtr copy = createImage(frame.width, frame.height);
        for (int32_t y = 0; y < frame.height; ++y)
            for (int32_t x = 0; x < frame.width; ++x) copy->at(x, y) = frame.at(x, y);
        frames.push_back(std::move(copy));
    }
    static bool samePixels(const Image& a, const Image& b) {
        if (a.width != b.width || a.height != b.height) return false;
        for (int32_t y = 0; y < a.height; ++y)
            if (std::memcmp(a.row(y), b.row(y), static_cast<size_t>(a.width)) != 0) return false;
        return true;
    }

    ScriptedPlatform& inner_;
    NoteAt when_;
    bool keepingFrames_ = false;
};

}  // namespace skorvin::testing
