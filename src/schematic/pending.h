#pragma once
// The guards that hold what a command promises when it is cut short
// (Escape, a termination request unwinding the stack): a pending element is
// dropped unless it was finished, and the input mode is restored.
#include <string>
#include <utility>

#include "model/model.h"
#include "schematic/sheet.h"

namespace skorvin {

// A finished element of `kind` at point p, its other fields zero.
inline Element elementAt(ElementKind kind, SheetPoint p) {
    Element e;
    e.kind = kind;
    e.x1 = p.x;
    e.y1 = p.y;
    return e;
}

// The element a command is entering, kept as the last element of the
// sheet's list. It is appended at once and stays without a kind (so a redraw
// while it is entered, such as a scroll, shows nothing of it) until
// finish() gives it its kind. Destroying the guard removes an element that
// was not finished.
class PendingElement {
public:
    PendingElement(Shell& shell, Sheet& sheet) : shell_(shell), sheet_(sheet) {}
    ~PendingElement() {
        try {
            drop();
        } catch (...) {
            // Nothing to report while the stack unwinds.
        }
    }
    PendingElement(const PendingElement&) = delete;
    PendingElement& operator=(const PendingElement&) = delete;

    // Appends a new all-zero element at the end of the list; it is now the
    // pending element. A pending element not finished yet is dropped first.
    Element& start() {
        drop();
        List<Element>& list = sheet_.elements(shell_);
        list.append();
        index_ = list.upperBound();
        return list[index_];
    }
    bool pending() const { return index_ != 0; }
    // The pending element; only while pending().
    Element& get() { return sheet_.elements(shell_)[index_]; }
    // Gives the pending element its kind: it is a finished element now.
    void finish(ElementKind kind) {
        get().kind = kind;
        index_ = 0;
    }
    // Removes the pending element, if there is one.
    void drop() {
        if (index_ == 0) return;
        List<Element>& list = sheet_.elements(shell_);
        if (list.upperBound() == index_) list.dropLast();
        index_ = 0;
    }

private:
    Shell& shell_;
    Sheet& sheet_;
    int index_ = 0;
};

// Sets the input mode for a scope and restores `restore` when it ends.
class InputModeScope {
public:
    InputModeScope(Shell& shell, InputMode mode, InputMode restore) : shell_(shell), restore_(restore) {
        shell_.editor.inputMode = mode;
    }
    // Leaves the input mode as it is and sets `restore` when the scope ends.
    InputModeScope(Shell& shell, InputMode restore) : shell_(shell), restore_(restore) {}
    ~InputModeScope() { shell_.editor.inputMode = restore_; }
    InputModeScope(const InputModeScope&) = delete;
    InputModeScope& operator=(const InputModeScope&) = delete;

private:
    Shell& shell_;
    InputMode restore_;
};

}  // namespace skorvin
