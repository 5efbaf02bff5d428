#pragma once
// The text of an element, kept out of line: most elements (lines, buses,
// junctions...) have none, and then it is a single null pointer. It reads
// as a const std::string& wherever one is wanted and takes assignment from
// any string; the rare code of a kind the program does not know (see
// Element::otherKind) shares its block.
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace skorvin {

class ElementText {
public:
    ElementText() = default;
    ElementText(const std::string& text) { assign(std::string(text)); }
    ElementText(std::string&& text) { assign(std::move(text)); }
    ElementText(std::string_view text) { assign(std::string(text)); }
    ElementText(const char* text) { assign(std::string(text)); }
    ElementText(const ElementText& other) : data_(other.data_ ? std::make_unique<Data>(*other.data_) : nullptr) {}
    ElementText(ElementText&&) noexcept = default;
    ElementText& operator=(const ElementText& other) {
        if (this != &other) data_ = other.data_ ? std::make_unique<Data>(*other.data_) : nullptr;
        return *this;
    }
    ElementText& operator=(ElementText&&) noexcept = default;
    ElementText& operator=(const std::string& text) {
        assign(std::string(text));
        return *this;
    }
    ElementText& operator=(std::string&& text) {
        assign(std::move(text));
        return *this;
    }
    ElementText& operator=(std::string_view text) {
        assign(std::string(text));
        return *this;
    }
    ElementText& operator=(const char* text) {
        assign(std::string(text));
        return *this;
    }

    const std::string& str() const { return data_ ? data_->text : none(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }
    const char* c_str() const { return str().c_str(); }
    const char* data() const { return str().data(); }
    char operator[](std::size_t i) const { return str()[i]; }
    auto begin() const { return str().begin(); }
    auto end() const { return str().end(); }

    // The file's code of a kind the program does not know, "" for the rest.
    const std::string& otherKind() const { return data_ && data_->otherKind ? *data_->otherKind : none(); }
    void setOtherKind(std::string code);

    // The heap bytes it holds besides itself.
    std::size_t heldBytes() const;

    friend bool operator==(const ElementText& a, const ElementText& b) {
        return a.str() == b.str() && a.otherKind() == b.otherKind();
    }
    friend bool operator==(const ElementText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const ElementText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const ElementText& a, const char* b) { return a.str() == b; }

    friend std::string operator+(const ElementText& a, std::string_view b) { return a.str() + std::string(b); }
    friend std::string operator+(std::string_view a, const ElementText& b) { return std::string(a) + b.str(); }
    friend std::string operator+(const ElementText& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const char* a, const ElementText& b) { return a + b.str(); }
    friend std::string operator+(const ElementText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const ElementText& b) { return a + b.str(); }

private:
    struct Data {
        std::string text;
        std::unique_ptr<std::string> otherKind;  // null for a known kind
        Data() = default;
        Data(const Data& other);
    };
    static const std::string& none();
    void assign(std::string&& text);
    std::unique_ptr<Data> data_;
};

std::ostream& operator<<(std::ostream& os, const ElementText& text);

}  // namespace skorvin
