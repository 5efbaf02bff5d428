// The item writer and reader: byte forms, every way an item ends, the limits,
// and the conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "files/items.h"

namespace skorvin {
namespace {

std::vector<int> bytesOf(const std::string& s) {
    std::vector<int> out;
    for (unsigned char c : s) out.push_back(c);
    return out;
}

float singleFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// --- writer ---------------------------------------------------------------

TEST(ItemWriter, RecordOfStringIntegerReal) {
    ItemWriter w;
    w.writeString("abc", false);
    w.writeInt(-12, false);
    w.writeSingle(1.5f, true);
    EXPECT_EQ(bytesOf(w.bytes()), (std::vector<int>{0x22, 0x61, 0x62, 0x63, 0x22, 0x2C, 0x2D, 0x31,
                                                     0x32, 0x2C, 0x31, 0x2E, 0x35, 0x0D, 0x0A}));
}

TEST(ItemWriter, EmptyStringAsLastItem) {
    ItemWriter w;
    w.writeString("", true);
    EXPECT_EQ(bytesOf(w.bytes()), (std::vector<int>{0x22, 0x22, 0x0D, 0x0A}));
}

TEST(ItemWriter, Integers) {
    struct Case { int32_t value; const char* text; };
    const Case cases[] = {{0, "0"}, {7, "7"}, {-12, "-12"}, {1920, "1920"},
                          {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases) EXPECT_EQ(formatInt(c.value), c.text) << c.value;
}

TEST(ItemWriter, Reals) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {0.0f, "0"},
        {0.5f, "0.5"},
        {100.0f, "100"},
        {1.5707963705062866f, "1.570796"},
        {3.1415927f, "3.141593"},
        {2.0f / 3.0f, "0.6666667"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+007"},
        {0.00001f, "1e-005"},
        {-0.0f, "-0"},
        {6.2831855f, "6.283185"},
        {4.712389f, "4.712389"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1"},
        {0.0001f, "0.0001"},          // exponent -4 still plain
        {9999999.0f, "9999999"},
        {10000000.0f, "1e+007"},      // exponent 7: exponent form
        {9999999.5f, "1e+007"},       // rounding carries into the exponent
        {1.5e-10f, "1.5e-010"},
        {123456.7f, "123456.7"},
        {16777217.0f, "1.677722e+007"},
        {1e-40f, "9.999946e-041"},    // subnormal
        {std::numeric_limits<float>::max(), "3.402823e+038"},
        {-std::numeric_limits<float>::max(), "-3.402823e+038"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatSingle(c.value), c.text) << c.text;

    ItemWriter w;
    w.writeSingle(0.0f, true);
    EXPECT_EQ(w.bytes(), "0\r\n");
}

TEST(ItemWriter, NonFiniteRealsStillReadAsNumbers) {
    EXPECT_EQ(formatSingle(std::numeric_limits<float>::infinity()), "3.402823e+038");
    EXPECT_EQ(formatSingle(-std::numeric_limits<float>::infinity()), "-3.402823e+038");
    EXPECT_EQ(formatSingle(std::numeric_limits<float>::quiet_NaN()), "0");
}

TEST(ItemWriter, StringBytesAreKeptExceptThoseThatWouldBreakTheRecord) {
    ItemWriter w;
    std::string text = "a,b \t\x05\xea\x01z";
    w.writeString(text, false);
    EXPECT_EQ(w.bytes(), "\"" + text + "\",");

    ItemWriter bad;
    bad.writeString(std::string("q\"r\rs\nt\x1au", 9), true);
    EXPECT_EQ(bad.bytes(), std::string("\"q\x05r s t u\"\r\n"));
}

// --- reader ---------------------------------------------------------------

TEST(ItemReader, QuotedStringKeepsCommaAndBlankThenInteger) {
    ItemReader r("  \"a, b\" , 7");
    EXPECT_EQ(r.readString(), "a, b");
    EXPECT_EQ(r.readInt(), 7);
}

TEST(ItemReader, UnquotedStringKeepsInnerBlanks) {
    ItemReader r("a b,c");
    EXPECT_EQ(r.readString(), "a b");
    EXPECT_EQ(r.readString(), "c");
}

TEST(ItemReader, QuotedStringFollowedDirectlyByAnother) {
    ItemReader r("\"x\"y");
    EXPECT_EQ(r.readString(), "x");
    EXPECT_EQ(r.readString(), "y");
}

TEST(ItemReader, StringItemForms) {
    struct Case { const char* data; std::vector<std::string> items; };
    const Case cases[] = {
        {"  plan.sks, x", {"plan.sks", "x"}},       // typed name: leading blanks dropped
        {"\"a,b\"", {"a,b", ""}},                   // quoted: the comma is kept
        {"\" lead\",\"trail \"", {" lead", "trail "}},
        {"ab\"c\",d", {"ab\"c\"", "d"}},            // a quote after the start is a byte
        {"\"x\"   ,\"y\"", {"x", "y"}},             // blanks after the closing quote
        {"\"a\"\rb", {"a", "b"}},                   // a lone CR ends the item
        {"\"a\r\"b\"", {"a", "b"}},                // CR ends even a quoted item
        {"\t\ta\t b \t", {"a\t b \t", ""}},        // unquoted string keeps inner blanks
        {"\"\"\r\n\"\"", {"", "", ""}},
        {"\"unterminated", {"unterminated", ""}},
        {",,x", {"", "", "x"}},
    };
    for (const Case& c : cases) {
        ItemReader r(c.data);
        for (const std::string& item : c.items) EXPECT_EQ(r.readString(), item) << c.data;
    }
}

TEST(ItemReader, IntegerConversions) {
    struct Case { const char* item; int32_t value; };
    const Case cases[] = {
        {"12.5", 12}, {"13.5", 14}, {"2.5", 2}, {"-2.5", -2}, {"-3.5", -4}, {".5", 0},
        {"1.5", 2}, {"0.5000001", 1}, {"&H1F", 31}, {"&h1f", 31}, {"&O17", 15},
        {"&o17", 15}, {"&B101", 5}, {"&b101", 5}, {"&HE", 14}, {"&HFFFFFFFF", -1},
        {"&H80000000", INT32_MIN}, {"&H", 0}, {"&12", 0}, {"-5", -5}, {"+5", 5},
        {"abc", 0}, {"12abc", 12}, {"1d2", 100}, {"1D2", 100}, {"1e2", 100}, {"1.5e1", 15},
        {"12e", 12}, {"\"12\"", 12}, {"\" 7\"", 7}, {"\"\"5", 5}, {"-0", 0},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
        {"1e300", INT32_MAX}, {"-1e999", INT32_MIN}, {"1e-999", 0}, {"2147483647.5", INT32_MAX},
        // Rounded once, from the decimal itself: digits past what a double
        // holds still decide which way a near-tie goes.
        {"1.4999999999999999999999999", 1}, {"2.50000000000000000001", 3},
        {"-2.50000000000000000001", -3}, {"0.50000000000000000001", 1},
        {"25e-1", 2}, {"35E-1", 4}, {"0.0000000000000000000000015e24", 2},
        {"1234567890.5", 1234567890}, {"1234567891.5", 1234567892}, {"-2147483648.4", INT32_MIN},
    };
    for (const Case& c : cases) {
        ItemReader r(c.item);
        EXPECT_EQ(r.readInt(), c.value) << c.item;
    }
}

TEST(ItemReader, RealConversions) {
    struct Case { const char* item; float value; };
    const Case cases[] = {
        {"1.5", 1.5f}, {".5", 0.5f}, {"5.", 5.0f}, {"-.25", -0.25f}, {"+2", 2.0f}, {"0", 0.0f}, {"", 0.0f}, {"1.570796", 1.570796f},
        {"0.6666667", 2.0f / 3.0f}, {"1d-3", 0.001f}, {"1D-3", 0.001f}, {"&H10", 16.0f},
        {"7", 7.0f}, {"1.234568e+007", 12345680.0f}, {"1e-005", 0.00001f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e39", std::numeric_limits<float>::max()},
        {"-1e39", -std::numeric_limits<float>::max()},
        {"1e-50", 0.0f}, {"1e-40", 1e-40f}, {"x", 0.0f},
        // Rounded once, straight from the decimal to the nearest single.
        {"1.00000005960464477539063", singleFromBits(0x3F800001)},
    };
    for (const Case& c : cases) {
        ItemReader r(c.item);
        EXPECT_EQ(r.readSingle(), c.value) << c.item;
    }
    ItemReader negativeZero("-0");
    float z = negativeZero.readSingle();
    EXPECT_EQ(z, 0.0f);
    EXPECT_TRUE(std::signbit(z));
}

TEST(ItemReader, NumbersSeparatedByCommaOrBlanks) {
    struct Case { const char* data; int32_t x, y; };
    const Case cases[] = {{"1000,700", 1000, 700}, {"1000 700", 1000, 700},
                          {"  1000   ,  700  ", 1000, 700}, {"1000\t700", 1000, 700},
                          {"1000", 1000, 0}, {"", 0, 0}, {"a,b", 0, 0}};
    for (const Case& c : cases) {
        ItemReader r(c.data);
        EXPECT_EQ(r.readInt(), c.x) << c.data;
        EXPECT_EQ(r.readInt(), c.y) << c.data;
    }
}

TEST(ItemReader, LineEndsCrLfLfAndEndOfDataReadAlike) {
    for (const char* ending : {"\r\n", "\n", ""}) {
        std::string data = std::string("\"a\",1") + ending + "\"b\",2" + ending;
        ItemReader r(data);
        EXPECT_EQ(r.readString(), "a") << "ending " << bytesOf(ending).size();
        EXPECT_EQ(r.readInt(), 1);
        if (std::string(ending).empty()) {
            // Without a line end the two records run together: 1"b" is one item.
            continue;
        }
        EXPECT_EQ(r.readString(), "b");
        EXPECT_EQ(r.readInt(), 2);
        EXPECT_EQ(r.readString(), "");
        EXPECT_TRUE(r.atEnd());
    }
    // The last line of a file reads the same whatever ends it.
    for (const char* data : {"5,\"z\"\r\n", "5,\"z\"\n", "5,\"z\""}) {
        ItemReader r(data);
        EXPECT_EQ(r.readInt(), 5);
        EXPECT_EQ(r.readString(), "z");
        EXPECT_TRUE(r.atEnd());
        EXPECT_EQ(r.readInt(), 0);
    }
}

TEST(ItemReader, LoneCrEndsANumberAndKeepsTheNext) {
    ItemReader r("1\r2\r\r\n3");
    EXPECT_EQ(r.readInt(), 1);
    EXPECT_EQ(r.readInt(), 2);
    EXPECT_EQ(r.readInt(), 0);  // the empty line between CR and CR LF
    EXPECT_EQ(r.readInt(), 3);
}

TEST(ItemReader, ThreeIntegersFromOneComma2) {
    ItemReader r("1,2");
    EXPECT_EQ(r.readInt(), 1);
    EXPECT_EQ(r.readInt(), 2);
    EXPECT_EQ(r.readInt(), 0);
}

TEST(ItemReader, Byte26EndsTheData) {
    ItemReader r("1,\"ab\x1a" "cd\",3");
    EXPECT_EQ(r.readInt(), 1);
    EXPECT_EQ(r.readString(), "ab");
    EXPECT_EQ(r.readInt(), 0);
    EXPECT_TRUE(r.atEnd());
}

TEST(ItemReader, PastTheEndEverythingIsEmpty) {
    ItemReader r("");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.readString(), "");
        EXPECT_EQ(r.readInt(), 0);
        EXPECT_EQ(r.readSingle(), 0.0f);
    }
}

// An item longer than its limit keeps its first bytes and is read up to its
// own end, so the items after it read as written; items up to the limit read
// whole, as they always did.
struct OverLongCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> strings;  // read as string items, in order
};
void PrintTo(const OverLongCase& c, std::ostream* os) { *os << c.name; }

class OverLongItems : public ::testing::TestWithParam<OverLongCase> {};

TEST_P(OverLongItems, KeepTheirFirstBytesAndTheLaterItemsReadAsWritten) {
    ItemReader r(GetParam().bytes);
    for (const std::string& expected : GetParam().strings) EXPECT_EQ(r.readString(), expected);
    EXPECT_TRUE(r.atEnd());
}

const std::string k4096(4096, 'a');
INSTANTIATE_TEST_SUITE_P(
    ItemReader, OverLongItems,
    ::testing::Values(
        OverLongCase{"UnquotedOneByteTooLong", std::string(4097, 'a') + ",b", {k4096, "b"}},
        OverLongCase{"QuotedExactly4096", "\"" + k4096 + "\",\"b\"", {k4096, "b"}},
        OverLongCase{"Quoted4095", "\"" + std::string(4095, 'a') + "\",\"b\"", {std::string(4095, 'a'), "b"}},
        OverLongCase{"QuotedHundredThousandWithCommasInside",
                     "\"" + std::string(50000, 'a') + ",,," + std::string(50000, 'z') + "\",\"next\",7\r\n\"line2\"",
                     {k4096, "next", "7", "line2"}},
        OverLongCase{"UnquotedEndsAtItsLineEnd", std::string(9000, 'q') + "\r\n\"b\"\n", {std::string(4096, 'q'), "b"}},
        OverLongCase{"QuotedRunsToTheEndOfTheData", "\"" + std::string(5000, 'a'), {k4096}}),
    [](const ::testing::TestParamInfo<OverLongCase>& info) { return std::string(info.param.name); });

TEST(ItemReader, NumberItemHoldsAtMost67CharactersAndEndsWhereItEnds) {
    // The first 67 characters are the number; the rest of the item is
    // dropped, and the next item is the next one written.
    ItemReader r(std::string(67, '0') + "42,5 " + std::string(70, '9') + ".5 -3");
    EXPECT_EQ(r.readInt(), 0);  // 67 zeros
    EXPECT_EQ(r.readInt(), 5);
    EXPECT_EQ(r.readInt(), INT32_MAX);  // 67 nines, the point beyond the limit is not looked at
    EXPECT_EQ(r.readInt(), -3);
}

TEST(ItemReader, NumberQuotesComeAndGo) {
    // A number item only stops being quoted at its second quote; a comma
    // inside the quotes belongs to it.
    ItemReader r("\"1,2\"3,4");
    EXPECT_EQ(r.readInt(), 1);  // the item is 1,23
    EXPECT_EQ(r.readInt(), 4);
}

// --- quote and backtick helpers -----------------------------------------

// A bare number is read straight from the bytes; the same number in quotes
// takes the general way. Both must give the same value and the same ending.
TEST(ItemReader, NumbersReadAlikeBareAndQuoted) {
    const char* const numbers[] = {"0",          "-0",          "7",           "+5",         "123456789",
                                   "1234567890", "2147483648",  "-2147483649", "9999999",    "16777217",
                                   "-16777215",  "1.5",         "5.",          "1e-005",     "3.402823e+038",
                                   "1e39",       "-1e-50",      "0.6666667",   "1.234568e+007",
                                   "00000000000000000000000000000000000000000000000000000000000000000007"};
    const char* const endings[] = {",", "\r\n", "\n", "\r", "", " ,", "\t\r\n", " x", "\r9"};
    auto sameBits = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const char* number : numbers)
        for (const char* ending : endings) {
            const std::string bare = std::string(number) + ending;
            const std::string quoted = "\"" + std::string(number) + "\"" + ending;
            ItemReader a(bare), b(quoted);
            EXPECT_EQ(a.readInt(), b.readInt()) << bare;
            EXPECT_EQ(a.lastEnding(), b.lastEnding()) << bare;
            EXPECT_EQ(a.lastWasWhole(), b.lastWasWhole()) << bare;
            EXPECT_EQ(a.remaining(), b.remaining()) << bare;
            ItemReader c(bare), d(quoted);
            EXPECT_TRUE(sameBits(c.readSingle(), d.readSingle())) << bare;
            EXPECT_EQ(c.lastEnding(), d.lastEnding()) << bare;
            EXPECT_EQ(c.remaining(), d.remaining()) << bare;
        }
}

// A reader that holds its bytes goes on where it was when copied or moved,
// short (in-place) strings too.
TEST(ItemReader, CopiedOrMovedReaderGoesOn) {
    ItemReader first(std::string("1,\"ab\",3\x1a,9"));
    EXPECT_EQ(first.readInt(), 1);
    ItemReader copy(first);
    EXPECT_EQ(copy.readString(), "ab");
    EXPECT_EQ(first.readString(), "ab");
    ItemReader moved(std::move(first));
    EXPECT_EQ(moved.readInt(), 3);
    EXPECT_TRUE(moved.atEnd());
    EXPECT_FALSE(moved.onlyBlanksLeft());
    EXPECT_EQ(copy.readInt(), 3);
}

TEST(QuoteHelpers, ReplaceOneByteByAnother) {
    const std::string text = "say \"hi\" `x`";
    std::string encoded = encodeQuotes(text);
    EXPECT_EQ(encoded, "say \x05hi\x05 `x`");
    EXPECT_EQ(text, "say \"hi\" `x`");  // left unchanged
    EXPECT_EQ(decodeQuotes(encoded), text);
    EXPECT_EQ(substituteBacktick(text), "say \"hi\" \xeax\xea");
    EXPECT_EQ(substituteBacktick(text).size(), text.size());
    EXPECT_EQ(encodeQuotes(""), "");
}

// --- writer then reader ---------------------------------------------------

TEST(ItemRoundTrip, StringsIntegersAndReals) {
    const std::vector<std::string> strings = {
        "", " ", "  lead", "trail  ", "a,b", "\t", "\xea\xff\x01", "&H10", "12.5",
        std::string(4095, 'x'), encodeQuotes("he said \"no\"")};
    const std::vector<int32_t> ints = {0, -1, 1, -12, INT32_MIN, INT32_MAX, 16, -2147483647};
    ItemWriter w;
    for (const std::string& s : strings) w.writeString(s, false);
    for (int32_t v : ints) w.writeInt(v, v == ints.back());
    ItemReader r(w.bytes());
    for (const std::string& s : strings) EXPECT_EQ(r.readString(), s);
    for (int32_t v : ints) EXPECT_EQ(r.readInt(), v);
    EXPECT_TRUE(r.atEnd());
}

TEST(ItemRoundTrip, LongTextIsCutSoTheRestStillReads) {
    ItemWriter w;
    w.writeString(std::string(5000, 'y'), false);
    w.writeInt(77, true);
    ItemReader r(w.bytes());
    EXPECT_EQ(r.readString(), std::string(kMaxWrittenString, 'y'));
    EXPECT_EQ(r.readInt(), 77);
}

TEST(ItemRoundTrip, RealsRewriteToTheSameBytes) {
    // A real read back and written again gives the same item, and reads as
    // the single nearest to the written decimal.
    std::vector<float> values = {0.0f, -0.0f, 0.5f, 1.5707964f, 3.1415927f, 4.712389f, 6.2831855f,
                                 2.0f / 3.0f, 0.00001f, 1e-40f, -123.456f, 12345678.0f, 1e30f,
                                 std::numeric_limits<float>::max(), std::numeric_limits<float>::min()};
    // Every angle a drawing command can store, in steps.
    for (int i = 0; i < 20000; ++i) values.push_back(6.2831855f * static_cast<float>(i) / 20000.0f);
    for (float v : values) {
        std::string first = formatSingle(v);
        ItemReader r(first);
        float back = r.readSingle();
        EXPECT_EQ(formatSingle(back), first) << first;
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-6f) << first;
    }
}

}  // namespace
}  // namespace skorvin
