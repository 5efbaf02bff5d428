#include "files/decimal_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

// The feature macro is set by a standard library that converts floating point
// both ways (libstdc++ does; the browser's libc++ 13 does neither).
#if defined(__cpp_lib_to_chars)
#define SKORVIN_FLOAT_CHARCONV 1
#else
#define SKORVIN_FLOAT_CHARCONV 0
#endif

namespace skorvin {

namespace c_decimal {

// The program never sets a locale, so printf and strtof work in the C one.
std::string generalDecimal7(double v) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.7g", v);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("0");
}

std::string fixedDecimal3(double v) {
    // Finite floats print in at most 39 digits before the point; doubles in
    // up to 309.
    char buf[400];
    const int n = std::snprintf(buf, sizeof buf, "%.3f", v);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("0");
}

DecimalRead readSingle(std::string_view text, float& v) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    // strtof also takes what from_chars refuses: blanks, a '+', hexadecimal.
    if (i >= text.size()) return DecimalRead::Invalid;
    const char first = text[i];
    const bool digitOrPoint = (first >= '0' && first <= '9') || first == '.';
    const bool word = first == 'i' || first == 'I' || first == 'n' || first == 'N';
    if (!digitOrPoint && !word) return DecimalRead::Invalid;
    if (first == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        v = negative ? -0.0f : 0.0f;  // from_chars reads the 0 and stops at the x
        return DecimalRead::Ok;
    }
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end == copy.c_str()) return DecimalRead::Invalid;
    if (!word) {
        if (std::isinf(value)) return DecimalRead::OutOfRange;
        if (value == 0.0f) {
            // Zero from digits that are not all zero: below the smallest float.
            for (const char* p = copy.c_str() + i; p < end && *p != 'e' && *p != 'E'; ++p)
                if (*p >= '1' && *p <= '9') return DecimalRead::OutOfRange;
        }
    }
    v = value;
    return DecimalRead::Ok;
}

}  // namespace c_decimal

bool decimalsThroughCharconv() { return SKORVIN_FLOAT_CHARCONV != 0; }

#if SKORVIN_FLOAT_CHARCONV

std::string generalDecimal7(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return std::string(buf, r.ptr);
}

std::string fixedDecimal3(double v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
}

DecimalRead readSingle(std::string_view text, float& v) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) return DecimalRead::OutOfRange;
    if (r.ec != std::errc()) return DecimalRead::Invalid;
    return DecimalRead::Ok;
}

#else

std::string generalDecimal7(double v) { return c_decimal::generalDecimal7(v); }
std::string fixedDecimal3(double v) { return c_decimal::fixedDecimal3(v); }
DecimalRead readSingle(std::string_view text, float& v) { return c_decimal::readSingle(text, v); }

#endif

}  // namespace skorvin
