// The records text that pictures carry: the two files back byte for byte,
// and every damaged text refused.
#include <gtest/gtest.h>

#include <string>

#include "files/picture_records.h"

namespace skorvin {
namespace {

// Each schematic is paired with each library, so an empty or multi-line body in one section is
// also tried beside every kind of body in the other.
TEST(PictureRecords, GiveBothFilesBackByteForByte) {
    std::string allBytes;
    // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
    // Lengths 0 to 3 cover every base64 remainder; 57 bytes fill a 76-character line exactly, and
    // 58 spill one byte onto a second line.
    const std::string lengths[] = {"", "a", "ab", "abc", std::string(57, 'x'), std::string(58, 'y'), allBytes};
    for (const std::string& schematic : lengths) {
        for (const std::string& library : {std::string(), std::string("1\r\n\"R\",\"\",\"\",48,16,0\r\n"), allBytes}) {
            const std::string text = packPictureRecords(schematic, library);
            // Bytes above 126 fail whether char is signed or not, and so does a carriage return.
            for (const char c : text) ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << static_cast<int>(c);
            // Starting from "old" shows that an empty file really overwrites what the strings
            // held.
            std::string s = "old", l = "old";
            ASSERT_TRUE(unpackPictureRecords(text, s, l)) << text;
            EXPECT_EQ(s, schematic);
            EXPECT_EQ(l, library);
        }
    }
}

// Two bytes need one padding sign, and 57 zero bytes give 57 / 3 * 4 = 76 times 'A', the digit for
// six zero bits.
TEST(PictureRecords, HaveTheDocumentedLayout) {
    // 57 bytes make one full line of 76 characters.
    EXPECT_EQ(packPictureRecords("ab", std::string(57, '\0')),
              "SKORVIN records 1\nschematic 2\nYWI=\nlibrary 57\n" + std::string(76, 'A') + "\n");
}

TEST(PictureRecords, DamagedTextsAreRefused) {
    const std::string good = packPictureRecords("800,480,0\r\n", "0\r\n");
    // Pins the valid text that the cases below are variations of.
    ASSERT_EQ(good, "SKORVIN records 1\nschematic 11\nODAwLDQ4MCwwDQo=\nlibrary 3\nMA0K\n");
    // Lengths 10, 11 and 12 all take 16 characters, so only the padding tells them apart. In
    // "DQp=" the last digit is 41 instead of 40, which sets a bit that belongs to no byte.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"another first line", "SKORVIN records 2\nschematic 11\nODAwLDQ4MCwwDQo=\nlibrary 3\nMA0K\n"},
        {"a length too long", "SKORVIN records 1\nschematic 12\nODAwLDQ4MCwwDQo=\nlibrary 3\nMA0K\n"},
        {"a length too short", "SKORVIN records 1\nschematic 10\nODAwLDQ4MCwwDQo=\nlibrary 3\nMA0K\n"},
        {"a length that is no number", "SKORVIN records 1\nschematic x1\nODAwLDQ4MCwwDQo=\nlibrary 3\nMA0K\n"},
        {"a huge length", "SKORVIN records 1\nschematic 99999999999999999999\nlibrary 3\nMA0K\n"},
        // The largest length there is: its count of base64 characters would
        // wrap to nothing.
        {"the largest length", "SKORVIN records 1\nschematic 18446744073709551615\n"},
        {"a length just under it", "SKORVIN records 1\nschematic 18446744073709551614\nlibrary 3\nMA0K\n"},
        {"a byte that is not base64", "SKORVIN records 1\nschematic 11\nODAwLDQ4MC*wDQo=\nlibrary 3\nMA0K\n"},
        {"a length with a leading zero", "SKORVIN records 1\nschematic 011\nODAwLDQ4MCwwDQo=\nlibrary 3\nMA0K\n"},
        {"bits under the padding", "SKORVIN records 1\nschematic 11\nODAwLDQ4MCwwDQp=\nlibrary 3\nMA0K\n"},
        {"padding of a whole group", "SKORVIN records 1\nschematic 11\nODAwLDQ4MCwwDQo=\nlibrary 10\nODAwLDQwDQo=====\n"},
        {"padding inside", "SKORVIN records 1\nschematic 11\nOD=wLDQ4MCwwDQo=\nlibrary 3\nMA0K\n"},
        {"the library missing", "SKORVIN records 1\nschematic 11\nODAwLDQ4MCwwDQo=\n"},
        {"cut short", good.substr(0, good.size() - 1)},
        {"something after the end", good + "x\n"},
    };
    for (const Case& c : cases) {
        // Both strings must end empty even when the schematic section is sound and only the
        // library is damaged.
        std::string s = "old", l = "old";
        EXPECT_FALSE(unpackPictureRecords(c.text, s, l)) << c.name;
        EXPECT_EQ(s, "") << c.name;
        EXPECT_EQ(l, "") << c.name;
    }
}

}  // namespace
}  // namespace skorvin
