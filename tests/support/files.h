#pragma once
// Files for tests and benchmarks: a temporary directory, one that is the
// working directory (with the drawing fonts of the build linked into it,
// when asked), and whole files read and written as bytes.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace skorvin::testing {

// A fresh directory, removed with all it holds when the object goes (its
// own permissions given back first, so that a test may take them away).
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "skorvin-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // The file `name` in the directory.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A fresh directory that is the working directory while the object lives.
class TempWorkDir {
public:
    TempWorkDir() { std::filesystem::current_path(dir_.path()); }
    ~TempWorkDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;
    const std::filesystem::path& path() const { return dir_.path(); }

    // Links each of the files (the drawing fonts, say) from `from` into the
    // directory, as the program finds them beside a schematic.
    template <typename Names>
    void linkFiles(const std::filesystem::path& from, const Names& names) const {
        for (const auto& name : names) std::filesystem::create_symlink(from / name, path() / name);
    }

private:
    std::filesystem::path old_ = std::filesystem::current_path();
    TempDir dir_;  // removed after the working directory is given back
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
