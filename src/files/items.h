#pragma once
// The record encoding shared by the schematic, library and configuration
// files, and by the item prompts.
//
// A record is one line of items separated by commas: strings in double
// quotes, integers and single-precision reals in decimal, CR LF at the end.
// ItemWriter builds such records in memory; ItemReader takes items one after
// the other from a byte buffer, which may be a whole file or a line the user
// typed:
//
//     ItemReader reader(typedLine);           // the end of the line ends the data
//     std::string name = reader.readString();  // leading blanks dropped, ends at a comma
//     int32_t x = reader.readInt();            // "12, 7" or "12 7" give 12 and then 7
//     int32_t y = reader.readInt();            // a missing number reads as 0
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "model/kinds.h"

namespace skorvin {

// The code of an element kind in the files: "l" line, "b" bus, "d" dashed
// line, "a" arc, "c" circle, "f" fill, "j" junction, "t" small text, "tl"
// large text, "p" placed part, "" removed. Other is given no code here: the
// element keeps its own (Element::otherKind).
const char* elementKindCode(ElementKind kind);
// The kind of a code; Other for a code that is none of the above (letter
// case counts: "L" is no line).
ElementKind elementKindFromCode(std::string_view code);

// The most bytes one string item holds when read; a number item holds at
// most 67 characters. A longer item is read up to its end all the same and
// only its first bytes are kept, so the items after it read as written.
inline constexpr std::size_t kMaxStringItem = 4096;
inline constexpr std::size_t kMaxNumberItem = 67;
// The most bytes of a text the writer stores; longer texts are cut. A reader
// that stops at the item limit and starts the next item there (as earlier
// versions of this program did) takes the closing quote of a 4096-byte text
// for the next item, so texts are cut one byte shorter: every file written
// reads back whole in such readers too.
inline constexpr std::size_t kMaxWrittenString = kMaxStringItem - 1;

// The text form of an integer item: "-12", "0", "2147483647".
std::string formatInt(int32_t value);
// The text form of a real item: widened to double, 7 significant digits,
// trailing zeros and point dropped, exponent form with at least three
// exponent digits when the decimal exponent is below -4 or at least 7:
// 1.570796, 0.6666667, 1.234568e+007, 1e-005, -0. Infinities are written as
// the largest finite single (+-3.402823e+038) and NaN as 0, so that every file
// still reads as numbers.
std::string formatSingle(float value);

// Builds records in memory. Each write appends one item followed by ","
// (last = false) or CR LF (last = true).
class ItemWriter {
public:
    // A string item: the bytes between double quotes, nothing escaped. Bytes
    // that would end the item or the record early (34 '"' -> byte 5, and CR,
    // LF, byte 26 -> blank) are replaced, and the text is cut to
    // kMaxWrittenString bytes, so whatever is written reads back as one item.
    // Texts the program stores (quotes encoded, no line ends) are written
    // byte for byte.
    void writeString(std::string_view text, bool last);
    void writeInt(int32_t value, bool last);
    void writeSingle(float value, bool last);

    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }
    void reserve(std::size_t n) { out_.reserve(n); }

private:
    void end(bool last);
    std::string out_;
};

// Reads items one after the other from a byte buffer. Blanks and tabs before
// an item are skipped; an item ends at a comma, LF, CR (with a directly
// following LF), the end of the data, or, for a quoted string, its closing
// quote. A byte 26 ends the data as if it ended there. Reading never fails:
// past the end every string is "" and every number 0.
class ItemReader {
public:
    // Reads a copy of `data` (or the string itself, moved in).
    explicit ItemReader(std::string data);
    // Reads the bytes where they are: they must outlive the reader.
    explicit ItemReader(std::string_view data);
    explicit ItemReader(const char* data) : ItemReader(std::string_view(data)) {}
    ItemReader(const ItemReader& other);
    ItemReader(ItemReader&& other) noexcept;
    ItemReader& operator=(const ItemReader&) = delete;
    ItemReader& operator=(ItemReader&&) = delete;

    // The next item as bytes (quotes removed; an unquoted item keeps its
    // inner blanks, not its leading ones).
    std::string readString();
    // The same item without a copy: the view holds until the next read.
    std::string_view readStringView() {
        std::string_view text;
        return plainQuoted(text) ? text : readStringItem();
    }
    // The next item as a 32-bit integer: decimal with optional sign, "&H",
    // "&O", "&B" (hexadecimal, octal, binary; the low 32 bits are kept), or a
    // decimal fraction ("12.5", "1e3", "1d3") rounded to the nearest integer,
    // ties to even. Text without digits is 0; values beyond the 32-bit range
    // are held at its ends.
    int32_t readInt() {
        int32_t value = 0;
        return plainInt(value) ? value : readIntItem();
    }
    // The next item as a single-precision real, rounded to the nearest single;
    // the integer forms are accepted too. Values beyond the single range are
    // held at the largest finite single.
    float readSingle() {
        std::string_view number;
        float value = 0.0f;
        if (!plainSingle(number, value)) return readSingleItem();
        return number.empty() ? value : readSingleOf(number);
    }

    // True when no byte of data is left.
    bool atEnd() const { return pos_ >= data_.size(); }
    // Bytes not yet read.
    std::size_t remaining() const { return atEnd() ? 0 : data_.size() - pos_; }
    // True when nothing but blanks, tabs and line ends is left (bytes after
    // the byte 26 that ends the data count too).
    bool onlyBlanksLeft() const;

    // How the last item read ended: at a comma, at a line end, at the end
    // of the data, or at none of them (a closing quote followed directly by
    // the next item's bytes).
    enum class Ending { Comma, Line, End, None };
    Ending lastEnding() const { return lastEnding_; }
    // True when the last item read holds what it was read as, whole: a
    // number item a number (not empty, not text), and no item cut to its
    // limit. Together with lastEnding it tells whether a record read as
    // written, for callers that must know whether anything is lost by
    // writing back what they read.
    bool lastWasWhole() const { return lastWhole_; }

private:
    struct Item {
        std::string text;
        bool fraction = false;
        bool cut = false;
    };
    Item readItem(bool stringItem);
    std::string_view readStringItem();
    int32_t readIntItem();
    Item readItemEnding(bool stringItem);
    // Plain items read straight from the bytes: a decimal number as the
    // writer gives it, a quoted string closed on its line. Each returns
    // false, having read nothing, for any other item, which then takes the
    // general way above with the same result.
    bool plainInt(int32_t& value);
    bool plainSingle(std::string_view& number, float& value);
    float readSingleOf(std::string_view number);
    float readSingleItem();
    bool plainQuoted(std::string_view& text);
    void endItemAt(std::size_t at);
    void limitData();
    int get();
    void unget(int c);

    std::string owned_;       // the bytes, when the reader holds them
    std::string_view data_;   // what is read: owned_ or the caller's bytes
    bool owns_ = false;
    std::string scratch_;     // the last string item, when it is not read in place
    std::size_t pos_ = 0;
    Ending lastEnding_ = Ending::End;
    bool hiddenBytes_ = false;  // other bytes after the byte 26
    bool lastWhole_ = true;
};

// The quote around a string item, and the blanks skipped around items.
inline constexpr char kItemQuote = '"';
inline bool isItemBlank(char c) { return c == ' ' || c == '\t'; }

// What ends an item once its bytes are read, from `at` on: blanks, then a
// comma, a line end or the end of the data, each taken; any other byte
// starts the next item.
inline void ItemReader::endItemAt(std::size_t at) {
    const std::size_t size = data_.size();
    while (at < size && isItemBlank(data_[at])) ++at;
    lastWhole_ = true;
    if (at >= size) {
        pos_ = at;
        lastEnding_ = Ending::End;
        return;
    }
    const char c = data_[at];
    if (c == ',' || c == '\n') {
        pos_ = at + 1;
        lastEnding_ = c == ',' ? Ending::Comma : Ending::Line;
    } else if (c == '\r') {
        pos_ = at + 1 < size && data_[at + 1] == '\n' ? at + 2 : at + 1;
        lastEnding_ = Ending::Line;
    } else {
        pos_ = at;
        lastEnding_ = Ending::None;
    }
}

inline bool ItemReader::plainInt(int32_t& value) {
    const char* p = data_.data() + pos_;
    const char* const end = data_.data() + data_.size();
    while (p < end && isItemBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    // Up to nine digits, which no int32_t overflows; longer numbers (and
    // their saturation) take the general way.
    const char* const first = p;
    const char* const last = end - p > 9 ? p + 9 : end;
    int32_t v = 0;
    for (; p < last && static_cast<unsigned char>(*p - '0') <= 9; ++p) v = v * 10 + (*p - '0');
    if (p == first) return false;
    if (p < end) {
        const char c = *p;
        if (c != ',' && c != '\n' && c != '\r' && !isItemBlank(c)) return false;
    }
    value = negative ? -v : v;
    endItemAt(static_cast<std::size_t>(p - data_.data()));
    return true;
}

// A decimal number as the writer gives it. An integer of up to seven
// digits is below 2^24, which a single holds exactly: its value is set and
// `number` left empty. Any other number's bytes are given in `number`.
inline bool ItemReader::plainSingle(std::string_view& number, float& value) {
    const std::size_t size = data_.size();
    std::size_t i = pos_;
    while (i < size && isItemBlank(data_[i])) ++i;
    const std::size_t start = i;
    const bool negative = i < size && data_[i] == '-';
    if (i < size && (data_[i] == '-' || data_[i] == '+')) ++i;
    const std::size_t first = i;
    auto digitsFrom = [&](std::size_t& k) {
        const std::size_t from = k;
        while (k < size && data_[k] >= '0' && data_[k] <= '9') ++k;
        return k > from;
    };
    bool digits = digitsFrom(i);
    const std::size_t integerEnd = i;
    if (i < size && data_[i] == '.') {
        ++i;
        digits = digitsFrom(i) || digits;
    }
    if (digits && i < size && data_[i] == 'e') {
        ++i;
        if (i < size && (data_[i] == '-' || data_[i] == '+')) ++i;
        if (!digitsFrom(i)) return false;
    }
    if (!digits || i - start > kMaxNumberItem) return false;
    if (i < size) {
        const char c = data_[i];
        if (c != ',' && c != '\n' && c != '\r' && !isItemBlank(c)) return false;
    }
    if (i == integerEnd && i - first <= 7) {
        int32_t v = 0;
        for (std::size_t k = first; k < i; ++k) v = v * 10 + (data_[k] - '0');
        value = negative ? -static_cast<float>(v) : static_cast<float>(v);
        number = {};
    } else {
        number = data_.substr(start, i - start);
    }
    endItemAt(i);
    return true;
}

inline bool ItemReader::plainQuoted(std::string_view& text) {
    const std::size_t size = data_.size();
    std::size_t i = pos_;
    while (i < size && isItemBlank(data_[i])) ++i;
    if (i >= size || data_[i] != kItemQuote) return false;
    const std::size_t start = i + 1;
    std::size_t close = start;
    while (close < size && data_[close] != kItemQuote && data_[close] != '\n' && data_[close] != '\r') ++close;
    if (close >= size || data_[close] != kItemQuote || close - start > kMaxStringItem) return false;
    text = data_.substr(start, close - start);
    endItemAt(close + 1);
    return true;
}

// A copy of text with every double quote (34) replaced by byte 5.
std::string encodeQuotes(std::string_view text);
// A copy of text with every byte 5 replaced by a double quote (34).
std::string decodeQuotes(std::string_view text);
// A copy of text with every backtick (96) replaced by byte 234, the glyph the
// fonts draw for it.
std::string substituteBacktick(std::string_view text);

}  // namespace skorvin
