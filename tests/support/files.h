#pragma once
// Files for tests and benchmarks: a temporary working directory (with the
// drawing fonts of the build linked into it, when asked), and whole files
// read and written as bytes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace skorvin::testing {

// A fresh directory that is the working directory while the object lives.
class TempWorkDir {
public:
    TempWorkDir() {
        old_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "skorvin-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~TempWorkDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

    // Links each of the files (the drawing fonts, say) from `from` into the
    // directory, as the program finds them beside a schematic.
    template <typename Names>
    void linkFiles(const std::filesystem::path& from, const Names& names) const {
        for (const auto& name : names) std::filesystem::create_symlink(from / name, path_ / name);
    }

private:
    std::filesystem::path old_;
    std::filesystem::path path_;
};

// The build directory of a test program that lies one folder below it.
inline std::filesystem::path buildDirectory() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// The whole file as bytes; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace skorvin::testing
