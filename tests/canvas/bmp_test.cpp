#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "grid.h"

namespace skorvin {
namespace {

using test::Grid;
using test::toGrid;
using Bytes = std::vector<uint8_t>;

// Low byte first, as bitmap files need it: 0x1234 gives 34 12. Higher bits are dropped.
void put16(Bytes& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
// The low half goes first, so 0x12345678 gives 78 56 34 12. A negative height cast to unsigned is
// stored in two's complement: -3 becomes FD FF FF FF.
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// The defaults describe an ordinary file: 8 bits, rows from the bottom up, no compression. A test
// therefore sets only the picture and the property it is about.
struct BmpLayout {
    uint32_t headerSize = 40;
    uint32_t bits = 8;
    Grid picture;            // top row first; each char a hex pixel value
    bool topDown = false;
    uint32_t compression = 0;
    // Writes 0 as the position of the pixel data, although the pixels still follow the colour
    // table.
    bool zeroOffset = false;
    // These change only the size claimed in the header, never the pixels stored. 0 means that the
    // picture's own size is used.
    int32_t widthOverride = 0, heightOverride = 0;
    uint32_t planes = 1;
};

// A bitmap file with the colour table entry i = (blue 4i, green 8i, red 12i).
Bytes makeBmp(const BmpLayout& s) {
    // The first row sets the width, so the picture needs at least one row and all its rows must be
    // equally long.
    const int32_t w = static_cast<int32_t>(s.picture[0].size());
    const int32_t h = static_cast<int32_t>(s.picture.size());
    const uint32_t colours = s.bits <= 8 ? 1u << s.bits : 0;
    // The old 12-byte header goes with colour entries of three bytes; the later ones have a
    // fourth, unused byte.
    const uint32_t entry = s.headerSize == 12 ? 3 : 4;
    // The file header takes 14 bytes. With a 40-byte header and 256 colours of 4 bytes the pixels
    // start at 14 + 40 + 1024 = 1078.
    const uint32_t offset = 14 + s.headerSize + colours * entry;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 4 bytes at 1 bit and 8 bytes at 8
    // bits.
    const uint32_t rowBytes = (static_cast<uint32_t>(w) * s.bits + 31) / 32 * 4;
    Bytes b = {'B', 'M'};
    put32(b, offset + rowBytes * h);
    put32(b, 0);
    put32(b, s.zeroOffset ? 0 : offset);
    put32(b, s.headerSize);
    const int32_t fileW = s.widthOverride ? s.widthOverride : w;
    // A negative height marks rows stored from the top down. An override replaces the sign as
    // well.
    const int32_t fileH = s.heightOverride ? s.heightOverride : (s.topDown ? -h : h);
    if (s.headerSize == 12) {
        put16(b, static_cast<uint32_t>(fileW));
        put16(b, static_cast<uint32_t>(fileH));
        put16(b, s.planes);
        put16(b, s.bits);
    } else {
        put32(b, static_cast<uint32_t>(fileW));
        put32(b, static_cast<uint32_t>(fileH));
        put16(b, s.planes);
        put16(b, s.bits);
        // The 0xEE filler after this field also covers the image size and the number of colours
        // used, so loading must not depend on sensible values there.
        put32(b, s.compression);
        while (b.size() < 14 + s.headerSize) b.push_back(0xEE);  // the rest of the header
    }
    for (uint32_t i = 0; i < colours; ++i) {
        // The casts keep the low 8 bits, so high entries wrap: red of entry 100 is 1200, stored as
        // 176.
        b.push_back(static_cast<uint8_t>(4 * i));
        b.push_back(static_cast<uint8_t>(8 * i));
        b.push_back(static_cast<uint8_t>(12 * i));
        if (entry == 4) b.push_back(0);
    }
    for (int32_t k = 0; k < h; ++k) {
        // Bottom-up files begin with the last row of the picture: with h = 3, k = 0 takes row 2.
        const std::string& row = s.picture[static_cast<size_t>(s.topDown ? k : h - 1 - k)];
        Bytes packed(rowBytes, 0);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t v = static_cast<uint32_t>(std::stoi(std::string(1, row[static_cast<size_t>(x)]), nullptr, 16));
            if (s.bits >= 8) {
                for (uint32_t byte = 0; byte < s.bits / 8; ++byte) packed[x * (s.bits / 8) + byte] = static_cast<uint8_t>(v);
            } else {
                // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 is
                // shifted by 4 and x = 1 by 0, and x = 2 starts the next byte.
                uint32_t bit = static_cast<uint32_t>(x) * s.bits;
                packed[bit / 8] |= static_cast<uint8_t>(v << (8 - s.bits - bit % 8));
            }
        }
        b.insert(b.end(), packed.begin(), packed.end());
    }
    return b;
}

// Calls with the same name in one test overwrite the same file. The stream is closed on return, so
// the bytes are on hand when the reader opens the path.
std::string writeFile(const Bytes& bytes, const std::string& name = "fixture.bmp") {
    // Tests run in parallel processes: keep each one's fixture apart.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string path = testing::TempDir() + std::to_string(getpid()) + "-" +
                       (info ? info->name() : "") + "-" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Holds only 0 and 1, so it fits every bit depth used here.
const Grid kPicture = {
    "10100",
    "01011",
    "11001",
};

// 4 x 3 image view of values: '.' 0, hex digit otherwise.
Grid digits(const Image& image) {
    Grid g = toGrid(image, -1);
    return g;
}

// Each picture uses digits that its depth can hold. Colours shrink from 8 to 6 bits: entry 1 has
// blue 4, green 8 and red 12, which become 1, 2 and 3, packed with blue highest.
TEST(LoadBmp, EveryHeaderSizeAndBitDepth) {
    const Grid picture1 = kPicture;
    const Grid picture4 = {"1f0a9", "00e2c", "71003"};
    const Grid picture8 = {"5a0b1", "c0de7", "8f902"};  // hex digits only; values < 16
    for (uint32_t header : {12u, 40u, 56u, 108u, 124u}) {
        for (uint32_t bits : {1u, 4u, 8u}) {
            for (bool topDown : {false, true}) {
                if (topDown && header == 12) continue;  // 16-bit unsigned heights
                BmpLayout s;
                s.headerSize = header;
                s.bits = bits;
                s.topDown = topDown;
                s.picture = bits == 1 ? picture1 : bits == 4 ? picture4 : picture8;
                ImagePtr image = createImage(5, 3);
                std::array<uint32_t, 256> palette{};
                ASSERT_EQ(loadBmp(writeFile(makeBmp(s)), *image, palette), 0)
                    << header << " " << bits << " " << topDown;
                Grid expected = s.picture;
                for (auto& row : expected)
                    for (char& c : row) if (c == '0') c = '.';
                EXPECT_EQ(digits(*image), expected) << header << " " << bits << " " << topDown;
                // Entry i has red 12i, green 8i, blue 4i: packed 6-bit values.
                EXPECT_EQ(palette[1], (1u << 16) | (2u << 8) | 3u);
                EXPECT_EQ(palette[0], 0u);
            }
        }
    }
}

TEST(LoadBmp, FailureCodes) {
    ImagePtr image = createImage(5, 3);
    // A marker: if a refused file changed or cleared the image, the 7 in the corner or the zeros
    // around it would show it.
    image->at(0, 0) = 7;
    std::array<uint32_t, 256> palette{};
    EXPECT_EQ(loadBmp(testing::TempDir() + "no such file.bmp", *image, palette), 2);

    struct Case { const char* name; BmpLayout layout; int code; };
    // Starts from a layout that loads and applies one change, so the expected code can be traced
    // to that change.
    auto layout = [](auto change) {
        BmpLayout s;
        s.picture = kPicture;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"24 bits", layout([](BmpLayout& s) { s.bits = 24; }), 1},
        {"32 bits", layout([](BmpLayout& s) { s.bits = 32; }), 1},
        {"16 bits", layout([](BmpLayout& s) { s.bits = 16; }), 1},
        {"header 64", layout([](BmpLayout& s) { s.headerSize = 64; }), 3},
        {"2 planes", layout([](BmpLayout& s) { s.planes = 2; }), 3},
        {"width 0", layout([](BmpLayout& s) { s.widthOverride = -4; }), 3},
        {"compression 4", layout([](BmpLayout& s) { s.compression = 4; }), 3},
        {"run-length data", layout([](BmpLayout& s) { s.compression = 1; }), 3},
        {"top-down with run lengths", layout([](BmpLayout& s) { s.topDown = true; s.compression = 2; }), 3},
        {"2 bits", layout([](BmpLayout& s) { s.bits = 2; }), 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadBmp(writeFile(makeBmp(c.layout)), *image, palette), c.code) << c.name;
        EXPECT_EQ(digits(*image), (Grid{"7....", ".....", "....."})) << c.name << ": untouched";
    }
    Bytes wrongSignature = makeBmp(layout([](BmpLayout&) {}));
    wrongSignature[1] = 'A';
    EXPECT_EQ(loadBmp(writeFile(wrongSignature), *image, palette), 3);
    // One byte and no bytes at all: the file ends before there is a header to check.
    EXPECT_EQ(loadBmp(writeFile(Bytes{'B'}), *image, palette), 3);
    EXPECT_EQ(loadBmp(writeFile(Bytes{}), *image, palette), 3);
}

// A 6 x 4 picture goes into a 4 x 2 image. Stored bottom-up, its first two rows in the file lie
// below the image and must be passed over, not stored.
TEST(LoadBmp, LargerBitmapGivesItsTopLeftPart) {
    BmpLayout s;
    s.bits = 4;
    s.picture = {"123456", "789abc", "def123", "456789"};
    for (bool topDown : {false, true}) {
        s.topDown = topDown;
        ImagePtr image = createImage(4, 2);
        std::array<uint32_t, 256> palette{};
        ASSERT_EQ(loadBmp(writeFile(makeBmp(s)), *image, palette), 0);
        EXPECT_EQ(digits(*image), (Grid{"1234", "789a"})) << topDown;
    }
}

// The picture stays in the top left corner even though its rows are stored bottom-up.
TEST(LoadBmp, SmallerBitmapLeavesTheRestAtZero) {
    BmpLayout s;
    s.picture = {"12", "34"};
    ImagePtr image = createImage(4, 3);
    std::array<uint32_t, 256> palette{};
    ASSERT_EQ(loadBmp(writeFile(makeBmp(s)), *image, palette), 0);
    EXPECT_EQ(digits(*image), (Grid{"12..", "34..", "...."}));
}

TEST(LoadBmp, TruncatedFileKeepsTheRowsReadSoFar) {
    // Bottom-up rows: the bottom row comes first in the file, so cutting the
    // file after two rows keeps the two bottom rows.
    BmpLayout s;
    s.picture = {"1111", "2222", "3333", "4444"};
    Bytes file = makeBmp(s);
    // Of 16 pixel bytes 11 remain: rows 4444 and 3333 and three bytes of 2222. The incomplete row
    // is not kept.
    file.resize(file.size() - 4 - 1);  // rows of 4 bytes: one and a bit missing
    ImagePtr image = createImage(4, 4);
    std::array<uint32_t, 256> palette{};
    EXPECT_EQ(loadBmp(writeFile(file), *image, palette), 3);
    EXPECT_EQ(digits(*image), (Grid{"....", "....", "3333", "4444"}));

    // Only the padding of the last row missing is still a short file; the
    // pixels before the cut are kept.
    BmpLayout odd;
    odd.picture = {"12", "34"};
    file = makeBmp(odd);
    // Two pixels are padded to 4 bytes, so the missing byte belongs to the padding of row 12,
    // which comes last in the file.
    file.pop_back();
    image = createImage(2, 2);
    EXPECT_EQ(loadBmp(writeFile(file), *image, palette), 3);
    EXPECT_EQ(digits(*image), (Grid{"12", "34"}));

    // Cut inside the colour table.
    file = makeBmp(odd);
    // Leaves 100 of the table's 1024 bytes, so no pixel is ever reached.
    file.resize(14 + 40 + 100);
    image = createImage(2, 2);
    EXPECT_EQ(loadBmp(writeFile(file), *image, palette), 3);
    EXPECT_EQ(digits(*image), (Grid{"..", ".."}));
}

// With 16 colours the pixels start at 14 + 40 + 64 = 118, which the reader has to work out from
// the header.
TEST(LoadBmp, ZeroDataOffsetMeansRightAfterTheColourTable) {
    BmpLayout s;
    s.bits = 4;
    s.zeroOffset = true;
    s.picture = {"12", "34"};
    ImagePtr image = createImage(2, 2);
    std::array<uint32_t, 256> palette{};
    ASSERT_EQ(loadBmp(writeFile(makeBmp(s)), *image, palette), 0);
    EXPECT_EQ(digits(*image), (Grid{"12", "34"}));
}

TEST(LoadBmp, HostileSizesDoNotRunAway) {
    // A header claiming a huge picture with no pixel data: nothing past the
    // image is touched and the short file is reported.
    BmpLayout s;
    s.picture = {"12"};
    s.widthOverride = 0x7FFFFFFF;
    s.heightOverride = -0x7FFFFFFF;
    ImagePtr image = createImage(3, 2);
    std::array<uint32_t, 256> palette{};
    EXPECT_EQ(loadBmp(writeFile(makeBmp(s)), *image, palette), 3);
    // The most negative 32-bit number has no positive counterpart in 32 bits, so turning this
    // height into a row count needs care.
    s.heightOverride = static_cast<int32_t>(0x80000000u);
    EXPECT_EQ(loadBmp(writeFile(makeBmp(s)), *image, palette), 3);
}

// The height comes back as 3 for both row orders, although the top-down file stores -3.
TEST(ReadBmpSize, GivesThePictureSizeOfAWholeFile) {
    for (bool topDown : {false, true}) {
        BmpLayout s;
        s.picture = kPicture;
        s.topDown = topDown;
        int32_t w = 0, h = 0;
        EXPECT_EQ(readBmpSize(writeFile(makeBmp(s)), w, h), 0);
        EXPECT_EQ(w, 5);
        EXPECT_EQ(h, 3);
    }
    int32_t w = 0, h = 0;
    EXPECT_EQ(readBmpSize(testing::TempDir() + "no-such.bmp", w, h), 2);
}

TEST(ReadBmpSize, RefusesASizeTheFileCannotHold) {
    // About 1 KB claiming 30000 x 30000 pixels of 8 bits: a font loader that
    // believed the header would make an image of 900 MB before noticing.
    BmpLayout s;
    s.picture = kPicture;
    s.widthOverride = 30000;
    s.heightOverride = 30000;
    Bytes claim = makeBmp(s);
    claim.resize(1024, 0);
    int32_t w = 0, h = 0;
    EXPECT_EQ(readBmpSize(writeFile(claim), w, h), 3);
    // One byte short of the last row is refused as well; the whole file is not.
    s.widthOverride = s.heightOverride = 0;
    // With the overrides back at 0 the header tells the truth again: 1078 bytes before the pixels
    // and three rows of 8 make 1102. The file one byte shorter is refused.
    Bytes whole = makeBmp(s);
    EXPECT_EQ(readBmpSize(writeFile(whole, "whole.bmp"), w, h), 0);
    whole.pop_back();
    EXPECT_EQ(readBmpSize(writeFile(whole, "short.bmp"), w, h), 3);
}

// The picture in an image of its size, the file opened once: the same
// pixels as readBmpSize, createImage and loadBmp, in either row order and
// every depth, and nothing for what either would refuse.
TEST(LoadBmpImage, GivesTheWholePictureOrNothing) {
    for (uint32_t bits : {1u, 4u, 8u})
        for (bool topDown : {false, true}) {
            BmpLayout s;
            s.bits = bits;
            s.topDown = topDown;
            s.picture = bits == 1 ? kPicture : Grid{"1f0a9", "00e2c", "71003"};
            ImagePtr image = loadBmpImage(writeFile(makeBmp(s)));
            ASSERT_NE(image, nullptr) << bits << " " << topDown;
            EXPECT_EQ(image->width, 5);
            EXPECT_EQ(image->height, 3);
            Grid expected = s.picture;
            for (auto& row : expected)
                for (char& c : row) if (c == '0') c = '.';
            EXPECT_EQ(digits(*image), expected) << bits << " " << topDown;
        }
    BmpLayout s;
    s.picture = kPicture;
    Bytes whole = makeBmp(s);
    Bytes claim = whole;  // a header claiming 30000 x 30000 pixels in 1 KB
    claim[18] = 0x30, claim[19] = 0x75, claim[22] = 0x30, claim[23] = 0x75;
    claim.resize(1024, 0);
    Bytes deep = whole;  // 24 bits per pixel
    deep[28] = 24;
    Bytes cut = whole;
    cut.pop_back();
    struct Case {
        const char* name;
        Bytes bytes;
    } refused[] = {{"claim", claim}, {"deep", deep}, {"cut", cut}, {"empty", {}}};
    for (const Case& c : refused)
        EXPECT_EQ(loadBmpImage(writeFile(c.bytes, std::string(c.name) + ".bmp")), nullptr) << c.name;
    EXPECT_EQ(loadBmpImage(testing::TempDir() + "no-such.bmp"), nullptr);
}

}  // namespace
}  // namespace skorvin
