/*
 * Estimates how many bytes of memory are free, from the text of /proc/meminfo or else from
 * sysconf, and tests an image's size against such a figure; -1 means unknown and lets the size
 * test pass.
 */
#include "render/memory.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <sstream>

namespace skorvin {

namespace {
// The value in kB of the line "NAME: value kB", or -1.
int64_t meminfoField(const std::string& meminfo, const std::string& name) {
    std::istringstream in(meminfo);
    std::string line;
    while (std::getline(in, line)) {
        // The colon is compared too, so a longer field name with the same beginning does not
        // match.
        if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
        long long kb = -1;
        if (std::sscanf(line.c_str() + name.size() + 1, "%lld", &kb) != 1 || kb < 0) return -1;
        // Converts to bytes, capped so the product cannot overflow: 16 kB gives 16384.
        return kb > INT64_MAX / 1024 ? INT64_MAX : static_cast<int64_t>(kb) * 1024;
    }
    return -1;
}
}  // namespace

int64_t availableMemory(const std::string& meminfo) {
    // A field reading 0 counts as an answer; only -1 moves on to the next source.
    for (const char* field : {"MemAvailable", "MemFree"})
        if (const int64_t bytes = meminfoField(meminfo, field); bytes >= 0) return bytes;
    const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return -1;
    return static_cast<int64_t>(pages) * pageSize;
}

int64_t availableMemory() {
    std::string text;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    // If the file could not be opened, the text is empty and sysconf decides.
    return availableMemory(text);
}

bool imageFitsInMemory(int64_t width, int64_t height, int64_t available) {
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return false;
    if (available < 0) return true;
    // Rounds the row up to 16 bytes: width 17 gives 32 / 16 * 16 = 32.
    const int64_t pitch = (width + 15) / 16 * 16;
    // Both factors are below 2^31, so the product is exact in a double.
    return static_cast<double>(pitch) * static_cast<double>(height) < static_cast<double>(available);
}

}  // namespace skorvin
