#pragma once
// Floating-point numbers as decimal text, in the C locale: what the files and
// the SVG writer print and read. Where the standard library converts floating
// point with to_chars and from_chars these use them; elsewhere (libc++ before
// 14, as in the browser build) printf and strtof give the same text and the
// same values. Both ways are compiled everywhere, so that the tests can hold
// one against the other.
#include <string>
#include <string_view>

namespace skorvin {

// printf's "%.7g": rounded to 7 significant digits, trailing zeros dropped,
// exponent form (at least two exponent digits) when the exponent is below -4
// or at least 7. `v` is finite.
std::string generalDecimal7(double v);
// printf's "%.3f": three decimals, correctly rounded. `v` is finite.
std::string fixedDecimal3(double v);

enum class DecimalRead { Ok, OutOfRange, Invalid };
// Reads the longest decimal number at the start of `text` as from_chars does
// for a float: an optional '-', digits with an optional point and exponent
// (or inf, nan), no leading blanks or '+'. `v` is set when the result is Ok,
// and left as it was otherwise; OutOfRange when a number with a non-zero
// digit rounds to zero or beyond the largest float.
DecimalRead readSingle(std::string_view text, float& v);

// True when the three above use to_chars and from_chars.
bool decimalsThroughCharconv();

// The printf and strtof forms, used where to_chars and from_chars lack
// floating point; always available.
namespace c_decimal {
std::string generalDecimal7(double v);
std::string fixedDecimal3(double v);
DecimalRead readSingle(std::string_view text, float& v);
}  // namespace c_decimal

}  // namespace skorvin
