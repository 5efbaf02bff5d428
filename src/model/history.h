#pragma once
// The history of what the commands changed, for undo and redo. A document
// is the Schematic (with the worksheet size) or the Library (with the
// current part). A change keeps only what it touched: the records of the
// list that differ, as they were before and after, the list's length before
// and after, and the document's few fields before and after. Undo puts the
// old records back, redo the new ones, so either costs what the change
// touched, not what the document holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/editor.h"
#include "model/model.h"

namespace skorvin {

// The bytes a record holds, itself and its strings' storage beyond the
// string objects (an estimate that the history's bound counts in).
std::size_t heldBytes(const std::string& s);
std::size_t heldBytes(const Element& e);
std::size_t heldBytes(const LibraryPart& p);

// What a change did to a list: every index it touched with its record
// before (indices up to sizeBefore) and after (up to sizeAfter).
template <class T>
struct ListDelta {
    int sizeBefore = 0;
    int sizeAfter = 0;
    std::vector<std::pair<int, T>> before;
    std::vector<std::pair<int, T>> after;

    bool empty() const { return sizeBefore == sizeAfter && before.empty() && after.empty(); }
};

// The delta that turns `was` into `now`: the indices both hold whose records
// differ, the records `was` holds past the end of `now`, and those `now`
// holds past the end of `was`.
template <class T>
ListDelta<T> diffLists(const List<T>& was, const List<T>& now) {
    ListDelta<T> d;
    d.sizeBefore = was.upperBound();
    d.sizeAfter = now.upperBound();
    const int common = std::min(d.sizeBefore, d.sizeAfter);
    auto w = was.begin();
    auto n = now.begin();
    for (int i = 1; i <= common; ++i, ++w, ++n)
        if (!(*w == *n)) {
            d.before.emplace_back(i, *w);
            d.after.emplace_back(i, *n);
        }
    for (int i = common + 1; i <= d.sizeBefore; ++i) d.before.emplace_back(i, was[i]);
    for (int i = common + 1; i <= d.sizeAfter; ++i) d.after.emplace_back(i, now[i]);
    return d;
}

// The list made `size` long with `records` put at their indices.
template <class T>
void restoreList(List<T>& list, int size, const std::vector<std::pair<int, T>>& records) {
    list.resize(size);
    for (const auto& [index, record] : records)
        if (index >= 1 && index <= size) list[index] = record;
}

// The Schematic and the worksheet size (W changes both).
struct SchematicDocument {
    using Record = Element;
    struct Fields {
        int32_t worksheetWidth = 0;
        int32_t worksheetHeight = 0;
        bool operator==(const Fields&) const = default;
    };
    static List<Element>& list(Editor& e) { return e.schematic; }
    static const List<Element>& list(const Editor& e) { return e.schematic; }
    static Fields fields(const Editor& e) { return {e.worksheetWidth, e.worksheetHeight}; }
    static void setFields(Editor& e, const Fields& f) {
        e.worksheetWidth = f.worksheetWidth;
        e.worksheetHeight = f.worksheetHeight;
    }
};

// The Library, the current part and whether its change was agreed to: an
// undo shows the part it changed, as it was.
struct LibraryDocument {
    using Record = LibraryPart;
    struct Fields {
        int32_t currentPart = 0;
        bool modifyConfirmed = false;
        bool operator==(const Fields&) const = default;
    };
    static List<LibraryPart>& list(Editor& e) { return e.library; }
    static const List<LibraryPart>& list(const Editor& e) { return e.library; }
    static Fields fields(const Editor& e) { return {e.currentPart, e.modifyConfirmed}; }
    static void setFields(Editor& e, const Fields& f) {
        e.currentPart = f.currentPart;
        e.modifyConfirmed = f.modifyConfirmed;
    }
};

// One finished change of a document, and what it is called on the status
// line ("the move of 5 elements").
template <class Doc>
struct Change {
    ListDelta<typename Doc::Record> list;
    typename Doc::Fields fieldsBefore;
    typename Doc::Fields fieldsAfter;
    std::string what;

    bool empty() const { return list.empty() && fieldsBefore == fieldsAfter; }
    std::size_t bytes() const {
        std::size_t n = sizeof(*this) + heldBytes(what);
        for (const auto& r : list.before) n += sizeof(r) + heldBytes(r.second) - sizeof(r.second);
        for (const auto& r : list.after) n += sizeof(r) + heldBytes(r.second) - sizeof(r.second);
        return n;
    }
    void undo(Editor& e) const {
        restoreList(Doc::list(e), list.sizeBefore, list.before);
        Doc::setFields(e, fieldsBefore);
    }
    void redo(Editor& e) const {
        restoreList(Doc::list(e), list.sizeAfter, list.after);
        Doc::setFields(e, fieldsAfter);
    }
};

// Watches a document while a command changes it: take() gives what changed
// since the recorder was made or since the last take().
template <class Doc>
class ChangeRecorder {
public:
    explicit ChangeRecorder(const Editor& e) : list_(Doc::list(e)), fields_(Doc::fields(e)) {}

    // The change from the last state seen to the editor's state now, named
    // `what`; the state now is the one the next take() starts from.
    Change<Doc> take(const Editor& e, std::string what) {
        Change<Doc> c;
        c.list = diffLists(list_, Doc::list(e));
        c.fieldsBefore = fields_;
        c.fieldsAfter = Doc::fields(e);
        c.what = std::move(what);
        restoreList(list_, c.list.sizeAfter, c.list.after);
        fields_ = c.fieldsAfter;
        return c;
    }

private:
    List<typename Doc::Record> list_;
    typename Doc::Fields fields_;
};

// How much a history keeps: at most `changes` changes and `bytes` bytes of
// them; past either, the oldest go first. The newest change is always kept,
// however large, so that the last change can always be taken back.
struct HistoryLimits {
    std::size_t changes = 1000;
    std::size_t bytes = std::size_t{256} << 20;
};

// The changes of one document in the order they were made, and how many of
// them are done (the rest were undone and may be redone).
template <class Doc>
class History {
public:
    explicit History(HistoryLimits limits = {}) : limits_(limits) {}

    // Adds a finished change (an empty one is not kept); the changes undone
    // before it can no longer be redone.
    void record(Change<Doc> change) {
        if (change.empty()) return;
        while (steps_.size() > done_) dropLast();
        bytes_ += change.bytes();
        steps_.push_back(std::move(change));
        done_ = steps_.size();
        while (steps_.size() > 1 && (steps_.size() > limits_.changes || bytes_ > limits_.bytes)) {
            bytes_ -= steps_.front().bytes();
            steps_.pop_front();
            --done_;
        }
    }

    // Takes back the last change that is done and returns its name; none
    // when there is nothing to undo.
    std::optional<std::string> undo(Editor& e) {
        if (done_ == 0) return std::nullopt;
        const Change<Doc>& c = steps_[--done_];
        c.undo(e);
        return c.what;
    }
    // Makes the change undone last again and returns its name.
    std::optional<std::string> redo(Editor& e) {
        if (done_ == steps_.size()) return std::nullopt;
        const Change<Doc>& c = steps_[done_++];
        c.redo(e);
        return c.what;
    }

    // Forgets every change (a new or another schematic).
    void clear() {
        steps_.clear();
        done_ = 0;
        bytes_ = 0;
    }

    std::size_t undoable() const { return done_; }
    std::size_t redoable() const { return steps_.size() - done_; }
    // The bytes its changes hold.
    std::size_t bytes() const { return bytes_; }

private:
    void dropLast() {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }

    HistoryLimits limits_;
    std::deque<Change<Doc>> steps_;
    std::size_t done_ = 0;
    std::size_t bytes_ = 0;
};

using SchematicHistory = History<SchematicDocument>;
using LibraryHistory = History<LibraryDocument>;

// The name of a change that involves `count` things: "1 element",
// "5 elements".
std::string countOf(std::size_t count, const std::string& thing);

}  // namespace skorvin
