#pragma once
// The records a picture carries so that it can be opened again: the bytes of
// the schematic file and of a library file of the parts it uses, as one text
// that a PNG text chunk or an SVG metadata element can hold.
//
// The text, every line ending in LF:
//
//     SKORVIN records 1
//     schematic N
//     <the N bytes of the schematic file in base64, lines of 76>
//     library M
//     <the M bytes of the library file in base64, lines of 76>
//
// N and M are the files' lengths in bytes; an empty file has no base64
// lines. The text holds only printable ASCII and LF.
#include <cstdint>
#include <string>

namespace skorvin {

// The keyword of the PNG text chunk that holds the records.
inline constexpr const char* kPictureRecordsKeyword = "SKORVIN records";
// The most of that text a reader takes in (64 MiB); a longer one is refused.
inline constexpr int64_t kMaxPictureRecordsBytes = int64_t{64} << 20;

// The text of the two files.
std::string packPictureRecords(const std::string& schematicFile, const std::string& libraryFile);

// The two files back out of the text; false (both left empty) when the text
// is not such a text or is damaged: a wrong first line, a length that does
// not match its base64, a byte that is not base64, something missing.
bool unpackPictureRecords(const std::string& text, std::string& schematicFile, std::string& libraryFile);

}  // namespace skorvin
