#include "files/items.h"
#include "files/decimal_text.h"
#include "model/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace skorvin {

const char* elementKindCode(ElementKind kind) {
    switch (kind) {
        case ElementKind::Line: return "l";
        case ElementKind::Bus: return "b";
        case ElementKind::Dashed: return "d";
        case ElementKind::Arc: return "a";
        case ElementKind::Circle: return "c";
        case ElementKind::Fill: return "f";
        case ElementKind::Junction: return "j";
        case ElementKind::Text: return "t";
        case ElementKind::LargeText: return "tl";
        case ElementKind::Part: return "p";
        case ElementKind::Removed:
        case ElementKind::Other: return "";
    }
    return "";
}

ElementKind elementKindFromCode(std::string_view code) {
    if (code.empty()) return ElementKind::Removed;
    if (code.size() == 2) return code == "tl" ? ElementKind::LargeText : ElementKind::Other;
    if (code.size() != 1) return ElementKind::Other;
    switch (code[0]) {
        case 'l': return ElementKind::Line;
        case 'b': return ElementKind::Bus;
        case 'd': return ElementKind::Dashed;
        case 'a': return ElementKind::Arc;
        case 'c': return ElementKind::Circle;
        case 'f': return ElementKind::Fill;
        case 'j': return ElementKind::Junction;
        case 't': return ElementKind::Text;
        case 'p': return ElementKind::Part;
        default: return ElementKind::Other;
    }
}

namespace {
constexpr int kEnd = -1;            // no more data
constexpr char kEndOfData = 26;     // a byte 26 ends the data
constexpr char kQuote = '"';
constexpr char kEncodedQuote = 5;

std::string replaceByte(std::string_view text, char from, char to) {
    std::string out(text);
    for (char& c : out)
        if (c == from) c = to;
    return out;
}

bool isBlank(int c) { return c == ' ' || c == '\t'; }

// The longest decimal number at the start of `s` (after leading blanks):
// optional sign, digits with an optional point, an optional exponent. Returns
// an empty string when there are no digits.
std::string decimalPrefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string out;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') out += '-';
        ++i;
    }
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        out += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        out += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            out += s[i++];
            digits = true;
        }
    }
    if (!digits) return {};
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits) out += exp;
    }
    return out;
}

// For a number too large or too small for the type: true when it is large.
// Its decimal exponent is the place of the first non-zero digit plus the
// written exponent.
bool overflows(std::string_view number) {
    int64_t place = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size() && number[i] != 'e'; ++i) {
        char c = number[i];
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (!seenNonZero) {
                if (afterPoint) --place;  // 0.001 has its first digit at -3
                if (c != '0') seenNonZero = true;
            } else if (!afterPoint) {
                ++place;
            }
        }
    }
    int64_t exponent = 0;
    bool negative = false;
    if (i < number.size()) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
        for (; i < number.size(); ++i) exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 100000);
    }
    return place + (negative ? -exponent : exponent) > 0;
}

// A decimal number (as decimalPrefix gives it) rounded to the nearest
// integer, ties to even, held at the ends of the 32-bit range. Rounded from
// the digits themselves: going through a double first would round twice, and
// 2.50000000000000000001 would land on the tie 2.5 and go to 2.
int32_t nearestInteger(std::string_view number) {
    if (number.empty()) return 0;
    std::size_t i = 0;
    const bool negative = number[0] == '-';
    if (negative) ++i;
    // The value is 0.<digits> times 10 to the power `point`.
    std::string digits;
    int64_t point = 0;
    bool afterPoint = false;
    for (; i < number.size() && number[i] != 'e'; ++i) {
        char c = number[i];
        if (c == '.') {
            afterPoint = true;
        } else if (digits.empty() && c == '0') {
            if (afterPoint) --point;  // 0.05 is 0.5 times 10 to the -1
        } else {
            digits += c;
            if (!afterPoint) ++point;
        }
    }
    if (i < number.size()) {
        ++i;
        bool negativeExponent = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) negativeExponent = number[i++] == '-';
        int64_t exponent = 0;
        for (; i < number.size(); ++i) exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), 100000);
        point += negativeExponent ? -exponent : exponent;
    }
    if (digits.empty() || point < 0) return 0;  // below 0.1
    if (point > 10) return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    const std::size_t whole = static_cast<std::size_t>(point);
    int64_t v = 0;
    for (std::size_t k = 0; k < whole; ++k) v = v * 10 + (k < digits.size() ? digits[k] - '0' : 0);
    if (whole < digits.size()) {
        const char first = digits[whole];
        const bool beyondHalf = digits.find_first_not_of('0', whole + 1) != std::string::npos;
        if (first > '5' || (first == '5' && (beyondHalf || v % 2 == 1))) ++v;
    }
    if (negative) v = -v;
    return saturateToInt32(v);
}

float decimalToSingle(std::string_view number) {
    if (number.empty()) return 0.0f;
    float v = 0.0f;
    if (readSingle(number, v) == DecimalRead::OutOfRange) {
        bool negative = number[0] == '-';
        if (!overflows(number)) return negative ? -0.0f : 0.0f;
        return negative ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    return v;
}

// "&H", "&O" or "&B" after leading blanks: the number's radix, else 0.
int radixPrefix(std::string_view s, std::size_t& at) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i + 1 >= s.size() || s[i] != '&') return 0;
    at = i + 2;
    switch (s[i + 1]) {
        case 'H': case 'h': return 16;
        case 'O': case 'o': return 8;
        case 'B': case 'b': return 2;
        default: return 0;
    }
}

// The digits of `radix` from `at` up to the first other character; the low
// 32 bits of the value are kept, as the machine word holds them.
int32_t radixValue(std::string_view s, std::size_t at, int radix) {
    uint32_t v = 0;
    for (std::size_t i = at; i < s.size(); ++i) {
        char c = s[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= radix) break;
        v = v * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(v);
}

// Decimal digits after leading blanks and an optional sign, up to the first
// other character; held at the ends of the 32-bit range.
int32_t decimalInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > (int64_t{1} << 32)) v = int64_t{1} << 32;  // far enough to saturate
    }
    if (negative) v = -v;
    return saturateToInt32(v);
}
}  // namespace

// ---------------------------------------------------------------------------

std::string formatInt(int32_t value) { return std::to_string(value); }

std::string formatSingle(float value) {
    double v = value;
    if (std::isnan(v)) return "0";
    if (std::isinf(v)) v = v > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    // printf's "%.7g" in the C locale: rounded to 7 significant digits,
    // trailing zeros dropped, exponent form when the exponent is below -4 or
    // at least 7.
    std::string s = generalDecimal7(v);
    // The exponent gets at least three digits: 1e-05 becomes 1e-005.
    std::size_t e = s.find('e');
    if (e != std::string::npos) {
        std::string digits = s.substr(e + 2);
        while (digits.size() < 3) digits.insert(digits.begin(), '0');
        s = s.substr(0, e + 2) + digits;
    }
    return s;
}

void ItemWriter::end(bool last) {
    if (last) out_ += "\r\n";
    else out_ += ',';
}

void ItemWriter::writeString(std::string_view text, bool last) {
    if (text.size() > kMaxWrittenString) text = text.substr(0, kMaxWrittenString);
    out_ += kQuote;
    for (char c : text) {
        if (c == kQuote) c = kEncodedQuote;
        else if (c == '\r' || c == '\n' || c == kEndOfData) c = ' ';
        out_ += c;
    }
    out_ += kQuote;
    end(last);
}

void ItemWriter::writeInt(int32_t value, bool last) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, r.ptr);
    end(last);
}

void ItemWriter::writeSingle(float value, bool last) {
    out_ += formatSingle(value);
    end(last);
}

// ---------------------------------------------------------------------------

ItemReader::ItemReader(std::string data) : owned_(std::move(data)), data_(owned_), owns_(true) { limitData(); }

ItemReader::ItemReader(std::string_view data) : data_(data) { limitData(); }

ItemReader::ItemReader(const ItemReader& other)
    : owned_(other.owned_),
      data_(other.owns_ ? std::string_view(owned_.data(), other.data_.size()) : other.data_),
      owns_(other.owns_),
      scratch_(other.scratch_),
      pos_(other.pos_),
      lastEnding_(other.lastEnding_),
      hiddenBytes_(other.hiddenBytes_),
      lastWhole_(other.lastWhole_) {}

ItemReader::ItemReader(ItemReader&& other) noexcept
    : owned_(std::move(other.owned_)),
      data_(other.owns_ ? std::string_view(owned_.data(), other.data_.size()) : other.data_),
      owns_(other.owns_),
      scratch_(std::move(other.scratch_)),
      pos_(other.pos_),
      lastEnding_(other.lastEnding_),
      hiddenBytes_(other.hiddenBytes_),
      lastWhole_(other.lastWhole_) {}

void ItemReader::limitData() {
    std::size_t stop = data_.find(kEndOfData);
    if (stop != std::string_view::npos) {
        hiddenBytes_ = data_.find_first_not_of(" \t\r\n\x1a", stop) != std::string_view::npos;
        data_ = data_.substr(0, stop);
    }
}

int ItemReader::get() {
    if (pos_ >= data_.size()) return kEnd;
    return static_cast<unsigned char>(data_[pos_++]);
}

void ItemReader::unget(int c) {
    if (c != kEnd) --pos_;
}

ItemReader::Item ItemReader::readItemEnding(bool stringItem) {
    const std::size_t limit = stringItem ? kMaxStringItem : kMaxNumberItem;
    Item item;
    bool quoted = false;
    bool ampersand = false;

    // Blanks and tabs before the item.
    int c = get();
    while (isBlank(c)) c = get();
    lastEnding_ = Ending::End;
    if (c == kEnd) return item;

    // Collect until something ends the item. `skipBlanks` says the
    // item ended on a character that is looked at after the blanks that follow.
    // An item longer than its limit is still read up to its own end; only its
    // first `limit` bytes are kept. Cutting it at the limit instead would
    // start the next item inside it and shift every later item of the file.
    bool skipBlanks = false;
    auto collect = [&](int ch) {
        if (item.text.size() < limit) item.text += static_cast<char>(ch);
        else item.cut = true;
    };
    for (;;) {
        if (c == kEnd) return item;
        if (c == kQuote) {
            if (!quoted && item.text.empty()) {
                quoted = true;
            } else if (!quoted) {
                collect(c);
            } else if (stringItem) {
                c = get();
                skipBlanks = true;
                break;
            } else {
                quoted = false;
            }
        } else if (c == ',') {
            if (!quoted) {
                lastEnding_ = Ending::Comma;
                return item;
            }
            collect(',');
        } else if (c == '\n') {
            lastEnding_ = Ending::Line;
            return item;
        } else if (c == '\r') {
            int d = get();
            if (d != '\n') unget(d);
            lastEnding_ = Ending::Line;
            return item;
        } else if (isBlank(c)) {
            if (!stringItem && !quoted) {
                skipBlanks = true;
                break;
            }
            collect(c);
        } else {
            if (!stringItem && item.text.size() < limit) {
                if (c == 'd') c = 'e';
                else if (c == 'D') c = 'E';
                if (c == '&') ampersand = true;
                if ((c == '.' || c == 'e' || c == 'E') && !ampersand) item.fraction = true;
            }
            collect(c);
        }
        c = get();
    }

    // Blanks after the item.
    if (skipBlanks)
        while (isBlank(c)) c = get();

    // A separator is consumed, anything else starts the next item.
    lastEnding_ = c == ',' ? Ending::Comma : c == kEnd ? Ending::End : Ending::Line;
    if (c == ',' || c == '\n' || c == kEnd) return item;
    if (c == '\r') {
        int d = get();
        if (d != '\n') unget(d);
        return item;
    }
    unget(c);
    lastEnding_ = Ending::None;
    return item;
}

ItemReader::Item ItemReader::readItem(bool stringItem) {
    Item item = readItemEnding(stringItem);
    const char first = item.text.empty() ? '\0' : item.text[0];
    lastWhole_ = !item.cut && (stringItem || (first >= '0' && first <= '9') || first == '-' || first == '+' ||
                               first == '.' || first == '&');
    return item;
}

bool ItemReader::onlyBlanksLeft() const {
    if (hiddenBytes_) return false;
    for (std::size_t i = pos_; i < data_.size(); ++i)
        if (data_[i] != ' ' && data_[i] != '\t' && data_[i] != '\r' && data_[i] != '\n') return false;
    return true;
}



std::string ItemReader::readString() { return std::string(readStringView()); }

std::string_view ItemReader::readStringItem() {
    scratch_ = readItem(true).text;
    return scratch_;
}

int32_t ItemReader::readIntItem() {
    Item item = readItem(false);
    if (item.text.empty()) return 0;
    if (item.fraction) {
        // Rounded to the nearest integer, ties to even.
        return nearestInteger(decimalPrefix(item.text));
    }
    std::size_t at = 0;
    if (int radix = radixPrefix(item.text, at)) return radixValue(item.text, at, radix);
    return decimalInteger(item.text);
}

float ItemReader::readSingleOf(std::string_view number) {
    return decimalToSingle(number[0] == '+' ? number.substr(1) : number);
}

float ItemReader::readSingleItem() {
    Item item = readItem(false);
    if (item.text.empty()) return 0.0f;
    std::size_t at = 0;
    if (int radix = radixPrefix(item.text, at))
        return static_cast<float>(radixValue(item.text, at, radix));
    return decimalToSingle(decimalPrefix(item.text));
}

// ---------------------------------------------------------------------------

std::string encodeQuotes(std::string_view text) { return replaceByte(text, kQuote, kEncodedQuote); }
std::string decodeQuotes(std::string_view text) { return replaceByte(text, kEncodedQuote, kQuote); }
std::string substituteBacktick(std::string_view text) {
    return replaceByte(text, '`', static_cast<char>(234));
}

}  // namespace skorvin
