// The decimal forms of floating-point numbers: the printf and strtof way
// (used where to_chars and from_chars lack floating point, as in the browser
// build) gives the same text and the same values as to_chars and from_chars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "files/decimal_text.h"

namespace skorvin {
namespace {

// Copies the bits with memcpy because a pointer cast would break the aliasing rules. Every 32-bit
// pattern is accepted, NaN and infinities included, so callers filter with isfinite.
float singleFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Comparing bits tells 0.0 from -0.0, which == would call equal.
uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

std::vector<double> sampleValues() {
    // Several values sit where the general form changes shape: with seven digits 9999999.0 still
    // prints plainly while 1e7 takes an exponent, and 1e-4 prints plainly while 1e-5 does not.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, 0.1, 1e-4, 9.9999995e-5, 1e-5,
                                  999999.94, 9999999.0, 1e7, 12345678.0, 0.0001234567, 1e38,
                                  std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                  0.0005, 0.0015, 0.0025, 1.0005, 2.0005, -0.0005, 123.4565, 1e15, 1e300};
    // The fixed seed gives the same bit patterns on every run, so a failure can be repeated.
    std::mt19937 random(20270101);
    for (int i = 0; i < 200000; ++i) {
        const float f = singleFromBits(static_cast<uint32_t>(random()));
        if (std::isfinite(f)) values.push_back(f);
    }
    std::uniform_real_distribution<double> coordinate(-20000.0, 20000.0);
    for (int i = 0; i < 100000; ++i) values.push_back(coordinate(random));
    // Thousandths and their halves, where fixed rounding is decided.
    for (int i = -3000; i <= 3000; ++i) values.push_back(i / 2000.0);
    return values;
}

TEST(DecimalText, PrintfGivesTheTextOfToChars) {
    if (!decimalsThroughCharconv()) GTEST_SKIP() << "this standard library has no floating-point to_chars";
    // ASSERT stops at the first value that differs; EXPECT could print a failure for each of some
    // 300000 samples.
    for (const double v : sampleValues()) {
        ASSERT_EQ(c_decimal::generalDecimal7(v), generalDecimal7(v)) << v;
        ASSERT_EQ(c_decimal::fixedDecimal3(v), fixedDecimal3(v)) << v;
    }
}

TEST(DecimalText, KnownForms) {
    EXPECT_EQ(generalDecimal7(1.5), "1.5");
    EXPECT_EQ(generalDecimal7(1e-5), "1e-05");
    // Eight digits before the point are more than the precision of seven, so the exponent form is
    // chosen and 1.2345678 rounds to 1.234568.
    EXPECT_EQ(generalDecimal7(12345678.0), "1.234568e+07");
    EXPECT_EQ(generalDecimal7(-0.0), "-0");
    EXPECT_EQ(fixedDecimal3(1.0005), "1.000");  // 1.0005 is a little below the half
    EXPECT_EQ(fixedDecimal3(2.0005), "2.001");  // and 2.0005 a little above
    EXPECT_EQ(fixedDecimal3(-1.25), "-1.250");
    EXPECT_EQ(c_decimal::generalDecimal7(1e-5), "1e-05");
    EXPECT_EQ(c_decimal::fixedDecimal3(-1.25), "-1.250");
}

// Reads one text both ways and demands the same result code and, on success, the same bits. NaN is
// left out of the bit comparison, since its bits may differ between readers.
void expectSameRead(const std::string& text) {
    // 42 is a marker: after a failed read it must still be in b, which shows that the strtof way
    // leaves the output alone.
    float a = 42.0f, b = 42.0f;
    const DecimalRead ra = readSingle(text, a);
    const DecimalRead rb = c_decimal::readSingle(text, b);
    ASSERT_EQ(static_cast<int>(ra), static_cast<int>(rb)) << '"' << text << '"';
    if (ra == DecimalRead::Ok && !std::isnan(a)) {
        ASSERT_EQ(bitsOf(a), bitsOf(b)) << '"' << text << '"';
    }
    if (ra != DecimalRead::Ok) {
        ASSERT_EQ(b, 42.0f) << '"' << text << '"';
    }
}

TEST(DecimalText, StrtofReadsAsFromChars) {
    if (!decimalsThroughCharconv()) GTEST_SKIP() << "this standard library has no floating-point from_chars";
    // Besides broken and out-of-range numbers, the list has forms that strtof alone would accept,
    // such as a leading plus, blanks and hexadecimal. The last four lie on or just above the
    // middle between two floats, where rounding first to double and then to float could give
    // another result.
    const std::vector<std::string> texts = {
        "", "-", ".", "-.", "0", "-0", "0.000", "1", "1.", ".5", "-.5", "00012", "1e", "1e+", "1e-", "1e5",
        "1E5", "1.5e-3", "2.5e+38", "3.4028235e38", "3.4028236e38", "1e39", "-1e39", "1e-38", "1e-40", "1.4e-45",
        "7e-46", "1e-46", "1e-50", "0e-50", "0.0000e999", "1e99999", "-1e-99999", "inf", "-inf", "Infinity",
        "nan", "NaN", "nan(12)", "in", "i", "n", "+1", " 1", "\t1", "0x1p3", "-0x10", "0X1", "1.5abc",
        "12,5", "1..2", "--1", "1e5e3", "123456789012345678901234567890", "0.1000000000000000000000000001",
        "16777217", "16777217.000000000001", "1.00000005960464477539062500000001",
        "1.000000059604644775390625"};
    for (const std::string& t : texts) expectSameRead(t);
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        const float f = singleFromBits(static_cast<uint32_t>(random()));
        if (!std::isfinite(f)) continue;
        expectSameRead(generalDecimal7(f));
        char buf[64];
        // Nine significant digits identify every float exactly, while the seven of generalDecimal7
        // may name a neighbour, so both kinds of text are tried.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
        expectSameRead(buf);
    }
}

TEST(DecimalText, ReadsValuesAndRanges) {
    float v = 0.0f;
    EXPECT_EQ(c_decimal::readSingle("1.5e2", v), DecimalRead::Ok);
    EXPECT_EQ(v, 150.0f);
    EXPECT_EQ(c_decimal::readSingle("1e39", v), DecimalRead::OutOfRange);
    // Too small a value counts as out of range just as too large a one does, but 0e-50 is a true
    // zero and reads well.
    EXPECT_EQ(c_decimal::readSingle("1e-50", v), DecimalRead::OutOfRange);
    EXPECT_EQ(c_decimal::readSingle("0e-50", v), DecimalRead::Ok);
    EXPECT_EQ(c_decimal::readSingle("+1", v), DecimalRead::Invalid);
    // Reading stops at the x, so the value is the leading 0; plain strtof would take the
    // hexadecimal number and give 16.
    EXPECT_EQ(c_decimal::readSingle("0x10", v), DecimalRead::Ok);
    EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace skorvin
