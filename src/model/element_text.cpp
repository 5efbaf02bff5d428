#include "model/element_text.h"

#include <ostream>

namespace skorvin {

namespace {
// A string keeps short contents inside itself; longer ones take their
// capacity and a terminator from the heap.
std::size_t outOfLine(const std::string& s) {
    const std::string empty;
    return s.capacity() > empty.capacity() ? s.capacity() + 1 : 0;
}
}  // namespace

ElementText::Data::Data(const Data& other)
    : text(other.text), otherKind(other.otherKind ? std::make_unique<std::string>(*other.otherKind) : nullptr) {}

const std::string& ElementText::none() {
    static const std::string empty;
    return empty;
}

void ElementText::assign(std::string&& text) {
    if (!data_) {
        if (text.empty()) return;
        data_ = std::make_unique<Data>();
    }
    data_->text = std::move(text);
    // Nothing left to hold: back to no block at all.
    if (data_->text.empty() && !data_->otherKind) data_.reset();
}

void ElementText::setOtherKind(std::string code) {
    if (code.empty()) {
        if (!data_) return;
        data_->otherKind.reset();
        if (data_->text.empty()) data_.reset();
        return;
    }
    if (!data_) data_ = std::make_unique<Data>();
    data_->otherKind = std::make_unique<std::string>(std::move(code));
}

std::size_t ElementText::heldBytes() const {
    if (!data_) return 0;
    std::size_t n = sizeof(Data) + outOfLine(data_->text);
    if (data_->otherKind) n += sizeof(std::string) + outOfLine(*data_->otherKind);
    return n;
}

std::ostream& operator<<(std::ostream& os, const ElementText& text) { return os << text.str(); }

}  // namespace skorvin
