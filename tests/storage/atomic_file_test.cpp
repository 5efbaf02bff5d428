// An AtomicFile on its own, as the PNG export writes through it: the old file
// stays as it was until the commit, and what cannot be opened says why. The
// saves of the files layer test it under failing system calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/atomic_file.h"
#include "support/files.h"

namespace skorvin {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(AtomicFile, TheOldFileStaysUntilTheCommitAndWithoutOneNothingIsLeft) {
    testing::TempDir dir;
    const std::string amp = dir.file("amp.png");
    testing::writeFile(amp, "old");
    {
        AtomicFile out(amp);
        ASSERT_TRUE(out.isOpen());
        EXPECT_FALSE(out.inPlace());
        ASSERT_TRUE(out.write("new ", 4));
        ASSERT_TRUE(out.write("bytes", 5));
        EXPECT_EQ(testing::readFile(amp), "old");
        EXPECT_EQ(names(dir.path()).size(), 2u);  // the file and its temporary
    }
    EXPECT_EQ(testing::readFile(amp), "old");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"amp.png"});

    AtomicFile out(amp);
    ASSERT_TRUE(out.write("new bytes", 9));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(testing::readFile(amp), "new bytes");
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"amp.png"});
    EXPECT_TRUE(replaceFile(amp, "newer"));
    EXPECT_EQ(testing::readFile(amp), "newer");
}

TEST(AtomicFile, WhatCannotBeWrittenIsNotOpenedAndSaysWhy) {
    testing::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink("b.png", dir.path() / "a.png");
    fs::create_symlink("a.png", dir.path() / "b.png");
    const struct {
        std::string path;
        int error;
    } cases[] = {{"", ENOENT},
                 {dir.file("folder"), EISDIR},
                 {dir.file("a.png"), ELOOP},
                 {dir.file("no/such/folder.png"), ENOENT}};
    for (const auto& c : cases) {
        AtomicFile out(c.path);
        EXPECT_FALSE(out.isOpen()) << c.path;
        EXPECT_EQ(out.openError(), c.error) << c.path;
        EXPECT_FALSE(out.write("x", 1)) << c.path;
        EXPECT_FALSE(out.commit()) << c.path;
    }
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"a.png", "b.png", "folder"}));
}

}  // namespace
}  // namespace skorvin
