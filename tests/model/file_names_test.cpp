// Which file names the configuration file can keep.
#include "model/file_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace skorvin {
namespace {

struct NameCase {
    const char* name;
    // A std::string and not a char pointer, so that a case can carry a NUL: te\0st.sks is built
    // with its length of 9, as it would otherwise end after te and count as storable.
    std::string fileName;
    bool storable;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class StorableFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(StorableFileName, TellsWhetherTheNameComesBackFromTheConfiguration) {
    EXPECT_EQ(storableFileName(GetParam().fileName), GetParam().storable);
}

// The length limit lies between 4095 bytes, kept, and 4096, refused. The literal with the high
// bytes is split after \x81 because the b and e that follow are hex digits and would join the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Table, StorableFileName,
    ::testing::Values(NameCase{"APlainName", "plan.sks", true}, NameCase{"Empty", "", true},
                      NameCase{"BlanksCommasAndAPath", " my plan, v2/a b.sks ", true},
                      NameCase{"HighBytes", "\x81" "ber\xEA.sks", true}, NameCase{"TheLongestKept", std::string(4095, 'a'), true},
                      NameCase{"ADoubleQuote", "my \"best\" plan.sks", false}, NameCase{"OnlyAQuote", "\"", false},
                      NameCase{"ALineFeed", "a\nb.sks", false}, NameCase{"ACarriageReturn", "a\r.sks", false},
                      NameCase{"AnEndOfFileByte", "a\x1A.sks", false},
                      NameCase{"ANul", std::string("te\0st.sks", 9), false},
                      NameCase{"OneByteTooLong", std::string(4096, 'a'), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The comparison is exact, so the blank after the exclamation mark is part of the message.
TEST(StorableFileName, TheMessageNamesTheDoubleQuote) {
    EXPECT_STREQ(kUnstorableFileNameMessage, "A file name cannot contain a double quote! ");
}

}  // namespace
}  // namespace skorvin
