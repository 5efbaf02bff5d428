// A mode's dispatch table: letters are filed under their upper case, and a
// key registered twice fails as the table is built.
#include <gtest/gtest.h>

#include <stdexcept>

#include "shell/command_table.h"
#include "test_support.h"

namespace skorvin {
namespace {

using testing::ShellRig;

// Fills a command table, looks keys up and runs what was found, counting calls through captured
// integers. Letters are folded to upper case when added but not when looked up, so a caller must
// fold the key first. A second registration under the same folded key throws and leaves the first
// handler in place.
TEST(CommandTable, ALowerCaseLetterIsFiledUnderItsUpperCase) {
    CommandTable table;
    int ran = 0;
    table.add('l', [&ran](Shell&) { ++ran; });
    ASSERT_NE(table.find('L'), nullptr);
    EXPECT_EQ(table.find('l'), nullptr);  // the loop upper-cases before it looks
    ShellRig rig;
    (*table.find('L'))(rig.shell);
    EXPECT_EQ(ran, 1);
}

struct ClashCase {
    const char* name;
    unsigned char first;
    unsigned char second;
};
void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class CommandTableClash : public ::testing::TestWithParam<ClashCase> {};

TEST_P(CommandTableClash, ASecondRegistrationThrowsAndKeepsTheFirst) {
    const ClashCase& c = GetParam();
    CommandTable table;
    int first = 0, second = 0;
    table.add(c.first, [&first](Shell&) { ++first; });
    EXPECT_THROW(table.add(c.second, [&second](Shell&) { ++second; }), std::logic_error);
    // Works out the folded key independently of the table: 'q' becomes 'Q', while '?' stays as it
    // is.
    const unsigned char filed = c.first >= 'a' && c.first <= 'z' ? c.first - 'a' + 'A' : c.first;
    ASSERT_NE(table.find(filed), nullptr);
    ShellRig rig;
    (*table.find(filed))(rig.shell);
    // Running the entry found, not just finding it, proves that the failed add did not replace the
    // handler.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, CommandTableClash,
                         ::testing::Values(ClashCase{"TheSameUpperCaseLetter", 'L', 'L'},
                                           ClashCase{"ALowerCaseLetterAfterItsUpperCase", 'P', 'p'},
                                           ClashCase{"AnUpperCaseLetterAfterItsLowerCase", 'q', 'Q'},
                                           ClashCase{"TheSameOtherCharacter", '?', '?'}),
                         [](const ::testing::TestParamInfo<ClashCase>& info) { return std::string(info.param.name); });

TEST(CommandTable, OtherCharactersAreFiledAsGiven) {
    CommandTable table;
    table.add('?', [](Shell&) {});
    table.add(200, [](Shell&) {});
    EXPECT_NE(table.find('?'), nullptr);
    EXPECT_NE(table.find(200), nullptr);
    // Folding takes 32 from a lower-case letter. Code 200 lies outside a to z, so it must not turn
    // up at 168.
    EXPECT_EQ(table.find(200 - 32), nullptr);
}

}  // namespace
}  // namespace skorvin
