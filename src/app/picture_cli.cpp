/*
 * Handles pictures from the command line: exporting a PNG with options, extracting the drawing a
 * picture carries, and drawing the difference of two schematics. The option parser fills a
 * PictureOptions, which preparePicture and the export then follow. Embedding and extracting mirror
 * each other: the export packs the schematic and library into records under one keyword and one
 * size bound, and extraction looks for the same keyword, keeps to the same bound and writes both
 * files back. Input is read through readExportInput, so missing parts are told there and the
 * renderer's own reports are silenced. Failures print to `err` and come back as an exit status.
 */
#include "app/picture_cli.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/export_cli.h"
#include "app/vector_cli.h"
#include "files/files.h"
#include "files/picture_records.h"
#include "model/drawing_changes.h"
#include "model/frame.h"
#include "render/export.h"
#include "render/fonts.h"
#include "render/memory.h"
#include "render/picture.h"
#include "storage/atomic_file.h"
#include "vector/vector.h"

namespace skorvin {

namespace {

// A whole number from `lo` to `hi`, nothing else in the text.
bool wholeNumber(const std::string& text, int32_t lo, int32_t hi, int32_t& value) {
    // Parsed in 64 bits so that a value too big for 32 is compared with the range instead of
    // wrapping. Text such as "12px" fails because parsing stops before the end, a leading space or
    // plus sign is not accepted, and `value` stays untouched on failure.
    int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (text.empty() || ec != std::errc() || ptr != last || v < lo || v > hi) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// Tells a number from a file name without judging its size, so that a number out of range can be
// refused as such by wholeNumber. Empty text is no number.
bool allDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The name of a picture's files: the picture's name before the first dot of
// its file name.
std::string pictureStem(const std::string& picture) {
    // The search for the dot starts after the last slash, so dots in directory names do not count:
    // "v1.2/board.crop.png" gives "v1.2/board". The directory stays in the result, which puts
    // extracted files beside the picture.
    const auto slash = picture.find_last_of('/');
    const auto dot = picture.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? picture : picture.substr(0, dot);
}

// Indexed by the value of ElementKind, so the order here must follow that enum. The last entry,
// index 11, also serves any value beyond the table.
constexpr std::array<const char*, 12> kKindNames = {"removed element", "line", "bus",  "dashed line",
                                                    "arc",             "circle", "fill", "junction",
                                                    "text",            "large text", "part", "element"};

std::string point(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

// One element of the summary: its kind, its text or handle, where it is.
std::string describe(const Element& e) {
    std::string s = kKindNames[static_cast<size_t>(e.kind) < kKindNames.size() ? static_cast<size_t>(e.kind) : 11];
    if (e.kind == ElementKind::Other) s += " \"" + e.otherKind() + "\"";
    if (isText(e.kind) || e.kind == ElementKind::Part) s += " \"" + e.text + "\"";
    // Straight elements are told by both ends, the others by their first point alone.
    if (isStraight(e.kind)) return s + " from " + point(e.x1, e.y1) + " to " + point(e.x2, e.y2);
    return s + " at " + point(e.x1, e.y1);
}

// Reads at most `limit` bytes of the file at `path`; `whole` says whether
// that was all of it.
bool readFilePrefix(const std::string& path, int64_t limit, std::string& bytes, bool& whole) {
    // The size is asked first so that a small file does not cost a buffer of `limit` bytes.
    // Failure to get the size or to open the file returns false with `bytes` unchanged.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(static_cast<size_t>(std::min<uintmax_t>(size, static_cast<uintmax_t>(limit))), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The file may have shrunk since its size was taken, so the buffer is cut to what was really
    // read.
    bytes.resize(static_cast<size_t>(in.gcount()));
    // Peeking one byte further tells a file that ends exactly at the limit from one that goes on.
    whole = in.peek() == std::ifstream::traits_type::eof();
    return !in.bad();
}

}  // namespace

// Takes the same arguments as the overload for several schematics, which does the parsing, and
// then insists on exactly one. When it returns false the other outputs may already be filled in
// part, so only `error` is meaningful.
bool parseExportArguments(const std::vector<std::string>& args, std::string& mode, std::string& schematic,
                          std::string& library, PictureOptions& options, std::string& error) {
    std::vector<std::string> schematics;
    if (!parseExportArguments(args, mode, schematics, library, options, error)) return false;
    if (schematics.size() != 1) {
        error = "--export needs MODE SCHEMATIC [--library FILE]";
        return false;
    }
    schematic = schematics[0];
    return true;
}

// Walks the arguments once, collecting what is no option as positional: the first is the mode and
// the rest are schematics. Combinations that do not go together are checked after the loop, so the
// options may come in any order. The options are reset at the start, but `library` is written only
// when --library is given, so the caller's value stands otherwise.
bool parseExportArguments(const std::vector<std::string>& args, std::string& mode,
                          std::vector<std::string>& schematics, std::string& library, PictureOptions& options,
                          std::string& error) {
    options = PictureOptions{};
    std::vector<std::string> positional;
    bool libraryGiven = false;
    // SCHEMATIC follows MODE whatever its name, as it always has (a vector
    // format's --fat may come first).
    const bool fatFirst = !args.empty() && isVectorFormat(args[0]) && args.size() > 1 && args[1] == "--fat";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasNext = i + 1 < args.size();
        // These places are taken without looking at dashes. With "L --fat" the schematic is named
        // --fat, while in "svg --fat a.sks" the second argument falls through to the options and
        // a.sks is collected further down.
        if (i == 0 || (i == 1 && !fatFirst)) {
            positional.push_back(a);  // MODE, SCHEMATIC
        } else if (a == "--library") {
            if (!hasNext || libraryGiven) {
                error = "--export needs MODE SCHEMATIC [--library FILE]";
                return false;
            }
            library = args[++i];
            libraryGiven = true;
        } else if (a == "--fat") {
            options.fat = true;
        } else if (a == "--crop") {
            options.crop = true;
            // The margin is optional, so the next argument is consumed only when it is all digits.
            // "--crop 20 b.sks" has a margin of 20 and "--crop b.sks" leaves the default; "--crop
            // 1048577" is an error and not a schematic of that name. A schematic named with digits
            // alone cannot directly follow a bare --crop.
            if (hasNext && allDigits(args[i + 1])) {
                if (!wholeNumber(args[i + 1], 0, 1 << 20, options.cropMargin)) {
                    error = "--crop takes a margin of 0 to 1048576 units";
                    return false;
                }
                ++i;
            }
        } else if (a == "--no-frame") {
            options.noFrame = true;
        } else if (a == "--scale") {
            // The lower bound of 1 keeps 0 free to mean that no scale was given, which the checks
            // below and the export rely on.
            if (!hasNext || !wholeNumber(args[i + 1], 1, kMaxPictureScale, options.scale)) {
                error = "--scale needs a whole number of pixels per unit from 1 to " +
                        std::to_string(kMaxPictureScale);
                return false;
            }
            ++i;
        } else if (a == "--background") {
            if (!hasNext || (args[i + 1] != "none" && args[i + 1] != "white")) {
                error = "--background takes none or white";
                return false;
            }
            options.transparent = args[++i] == "none";
        } else if (a == "--embed") {
            options.embed = true;
        } else if (a == "--strict") {
            // Takes effect in readExportInput, where a part missing from the library then refuses
            // the whole input.
            options.strict = true;
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            // Two dashes alone are too short for this test and are collected as a name, as is
            // anything with a single dash.
            error = "unknown option " + a + " of --export";
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() < 2) {
        error = "--export needs MODE SCHEMATIC [--library FILE]";
        return false;
    }
    mode = positional[0];
    schematics.assign(positional.begin() + 1, positional.end());
    const bool vector = isVectorFormat(mode);
    // Compared in upper case, so "pdf" and "PDF" are refused alike when --embed is given.
    const bool pdf = upperCase(mode) == "PDF";
    if (options.fat && !vector) {
        error = "--fat is for svg and pdf; the PNG with fat lines is mode F";
        return false;
    }
    if (options.scale != 0 && vector) {
        error = "--scale is for PNG pictures";
        return false;
    }
    if (options.embed && pdf) {
        error = "--embed is for PNG and SVG pictures";
        return false;
    }
    return true;
}

// Does what must happen between reading the input and drawing it. `records` comes back empty
// unless --embed is set, and on false the caller must stop, as the message has already been
// printed. The editor must already hold the schematic and library, since the packed parts are
// picked from them.
bool preparePicture(Editor& editor, const std::string& schematicFile, const PictureOptions& options,
                    std::string& records, std::ostream& err) {
    records.clear();
    if (options.embed) {
        std::string schematicBytes;
        // The schematic is packed as the bytes of its file and not encoded again from the editor,
        // so the extracted file matches the one exported.
        if (readFileBytes(schematicFile, schematicBytes) != FileRead::Ok) {
            err << "skorvin: the schematic file " << schematicFile << " could not be read\n";
            return false;
        }
        // The schematic goes in whole, while the library is first narrowed by partsUsedBy to what
        // this schematic needs.
        records = packPictureRecords(schematicBytes, encodeLibrary(partsUsedBy(editor.schematic, editor.library)));
        // What --extract would refuse is not written.
        if (static_cast<int64_t>(records.size()) > kMaxPictureRecordsBytes) {
            err << "skorvin: the records of " << schematicFile << " are larger than "
                << (kMaxPictureRecordsBytes >> 20) << " MiB; a picture cannot carry them\n";
            return false;
        }
    }
    // Removes the frame from the drawing in memory only. The embedded schematic was taken from the
    // file above and still has its frame.
    if (options.noFrame) removeWorksheetFrame(editor.schematic, editor.worksheetWidth, editor.worksheetHeight);
    return true;
}

// The order keeps costly steps behind cheap checks: mode, input, image size, fonts, and only then
// drawing, cropping and writing. A status of 2 stands for a bad mode or a scale that cannot be
// used, 1 for the other failures.
int exportPictureFromCommandLine(const std::string& mode, const std::string& schematicFile,
                                 const std::string& libraryFile, const PictureOptions& options, std::ostream& out,
                                 std::ostream& err, SharedFonts* shared) {
    ExportMode exportMode{};
    if (mode.size() != 1 || !exportModeForKey(static_cast<unsigned char>(mode[0]), exportMode)) {
        err << "skorvin: unknown export mode \"" << mode << "\": use L, H or F\n";
        return 2;
    }
    Editor editor;
    if (!readExportInput(editor, schematicFile, libraryFile, err, options.strict)) return 1;
    std::string records;
    // The name is resolved again in the same way as inside readExportInput, so the embedded bytes
    // come from the file that was drawn.
    if (!preparePicture(editor, commandLineSchematicName(schematicFile), options, records, err)) return 1;

    ExportSettings settings = exportSettings(exportMode);
    // Must come before the size, the fonts and the crop margin, because they all work from this
    // zoom.
    if (options.scale != 0) settings.zoom = options.scale;
    const int64_t width = static_cast<int64_t>(settings.zoom) * editor.worksheetWidth;
    const int64_t height = static_cast<int64_t>(settings.zoom) * editor.worksheetHeight;
    if (!imageFitsInMemory(width, height, availableMemory())) {
        err << "skorvin: the export image of " << width << " x " << height
            << " pixels cannot be made (too large for memory, or empty)\n";
        // With --scale the size is the user's choice and counts as a wrong option, hence 2; at the
        // mode's own zoom it is an ordinary failure.
        return options.scale != 0 ? 2 : 1;
    }
    FontTable fonts;
    if (const int failed = loadExportFonts(fonts, fontNeedsForInk(settings.zoom), shared); failed != 0) {
        err << "skorvin: " << kFontLoadFailed[static_cast<size_t>(failed - 1)] << "\n";
        return 1;
    }
    // Texts keep their size on the worksheet at every scale.
    if (!scaleTextFonts(fonts, settings.zoom)) {
        err << "skorvin: the texts cannot be drawn at a scale of " << settings.zoom << "\n";
        return 2;
    }
    RenderEnv env;
    env.fonts = &fonts;
    env.report = [](const std::string&) {};  // told once each as the input was read
    ImagePtr image = renderExportImage(editor.schematic, editor.library, editor.worksheetWidth,
                                       editor.worksheetHeight, settings, env);
    if (image && options.crop) {
        PixelBox box;
        // Without any ink there is no box to cut, so an empty drawing is an error under --crop.
        if (!inkBox(*image, box)) {
            err << "skorvin: " << schematicFile << " draws nothing to crop to\n";
            return 1;
        }
        // The margin is given in worksheet units and the box in pixels. At zoom 4 a margin of 10
        // is 40 pixels, so a box 100 wide becomes 180 and starts 40 further left. That start can
        // be negative, meaning the box reaches past the edge of the image.
        const int64_t margin = static_cast<int64_t>(options.cropMargin) * settings.zoom;
        box = {box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin};
        // A wide margin can ask for more than the sheet.
        if (!imageFitsInMemory(box.width, box.height, availableMemory())) {
            err << "skorvin: the cropped picture of " << box.width << " x " << box.height
                << " pixels cannot be made (too large for memory)\n";
            return 1;
        }
        image = cutImage(*image, box);
    }
    // Catches both a failed rendering and a failed cut. The size in the message is that of the
    // full sheet in either case.
    if (!image) {
        err << "skorvin: the export image of " << width << " x " << height
            << " pixels cannot be made (too large for memory, or empty)\n";
        return 1;
    }
    PngOptions png;
    // Transparency is applied when the PNG is written; the image itself stays as drawn.
    png.transparentPaper = options.transparent;
    if (options.embed) {
        png.textKeyword = kPictureRecordsKeyword;
        png.text = records;
    }
    const std::string fileName = pngFileName(schematicFile);
    AtomicFile file(fileName);
    std::string detail;
    // A file that did not open leaves a reason here, and the test below then skips savePng. If
    // saving fails without giving a reason, kSavePngError is printed, so the brackets are not left
    // empty.
    if (!file.isOpen()) detail = std::strerror(file.openError());
    if (!detail.empty() || !savePng(*image, file, png, [&detail](const std::string& m) { detail = m; })) {
        err << "skorvin: " << fileName << " could not be written (" << (detail.empty() ? kSavePngError : detail)
            << ")\n";
        return 1;
    }
    out << "File " << fileName << " has been created.\n";
    return 0;
}

// Reads the records out of a PNG or SVG, unpacks them and writes the schematic and library beside
// the picture. The kind is told by the first bytes and not by the file name. Nothing is written
// until the records have been unpacked and, without `force`, both names were found free. Returns 0
// when both files are written and 1 for a failure.
int extractFromCommandLine(const std::string& picture, bool force, std::ostream& out, std::ostream& err) {
    std::string text;
    std::string head;
    bool whole = false;
    // Only a regular file is read: a pipe or a device could block or never end.
    std::error_code notRegular;
    if (!std::filesystem::is_regular_file(picture, notRegular) || !readFilePrefix(picture, 8, head, whole)) {
        err << "skorvin: the picture " << picture << " could not be read\n";
        return 1;
    }
    const std::string noRecords = "skorvin: " + picture +
                                  " holds no drawing to extract (only pictures exported with --embed do)\n";
    const std::string damaged = "skorvin: the drawing in " + picture + " is damaged and cannot be extracted\n";
    const std::string tooLarge = "skorvin: the drawing in " + picture + " is larger than " +
                                 std::to_string(kMaxPictureRecordsBytes >> 20) + " MiB and is not read\n";
    static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    // The length of 8 leaves out the zero that ends the literal. A file shorter than the signature
    // gives a shorter head, does not match and is tried as SVG.
    if (head == std::string(kPngSignature, 8)) {
        // Reads with the same bound that preparePicture checks before writing, so a picture made
        // by this program is not refused for its size.
        switch (readPngText(picture, kPictureRecordsKeyword, kMaxPictureRecordsBytes, text)) {
            case PngTextRead::Found: break;
            case PngTextRead::Unreadable:
                err << "skorvin: the picture " << picture << " could not be read\n";
                return 1;
            case PngTextRead::NotPng:
            case PngTextRead::Absent: err << noRecords; return 1;
            case PngTextRead::Damaged: err << damaged; return 1;
            case PngTextRead::TooLarge: err << tooLarge; return 1;
        }
    } else {
        // An SVG: its metadata comes right after the <svg> element, so what
        // is needed is in the first bytes; no more than the records' bound
        // (and a little for the head) is read.
        std::string svg;
        if (!readFilePrefix(picture, kMaxPictureRecordsBytes + 4096, svg, whole)) {
            err << "skorvin: the picture " << picture << " could not be read\n";
            return 1;
        }
        if (!svgMetadata(svg, text)) {
            // Tells three cases apart when no metadata could be read. Without the opening tag
            // there is no drawing; with the tag, a file read to its end must be damaged, and one
            // cut off at the bound is taken as too large.
            const bool opened = svg.find("<skorvin:records") != std::string::npos;
            err << (opened ? (whole ? damaged : tooLarge) : noRecords);
            return 1;
        }
    }
    std::string schematicBytes, libraryBytes;
    if (!unpackPictureRecords(text, schematicBytes, libraryBytes)) {
        err << damaged;
        return 1;
    }
    const std::string stem = pictureStem(picture);
    const std::array<std::string, 2> names = {stem + ".sks", stem + ".skl"};
    // Both names are checked before either is written, so a library that already exists does not
    // leave a new schematic behind.
    if (!force) {
        for (const std::string& name : names) {
            std::error_code ec;
            // Asks about the name itself without following links, so a link that leads nowhere
            // still counts as existing. A status that cannot be determined also differs from
            // not_found and stops the extraction.
            if (std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found) {
                err << "skorvin: " << name << " already exists; use --force to overwrite it\n";
                return 1;
            }
        }
    }
    const std::array<const std::string*, 2> bytes = {&schematicBytes, &libraryBytes};
    // The schematic is written first. If the library then fails, the result is 1 although the
    // schematic is already in place and reported.
    for (size_t i = 0; i < names.size(); ++i) {
        if (!writeFileAtomically(names[i], *bytes[i])) {
            err << "skorvin: " << names[i] << " could not be written\n";
            return 1;
        }
        out << "File " << names[i] << " has been created.\n";
    }
    return 0;
}

// Draws two schematics over each other into one PNG and lists the changes between them on `out`.
// Returns 0 when nothing changed, 1 when something did and 2 for any failure, so a script can tell
// a difference from an error. The picture is written before the comparison and therefore exists
// even when there are no changes.
int diffFromCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::string output, library, resolution = "L";
    const char* usage = "skorvin: --diff needs OLD NEW -o PICTURE [--library FILE] [--mode L|H]\n";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasNext = i + 1 < args.size();
        // Checked once for the three options that take a value, so the branches below can step to
        // the next argument without a test of their own.
        if ((a == "-o" || a == "--library" || a == "--mode") && !hasNext) {
            err << usage;
            return 2;
        }
        if (a == "-o") {
            output = args[++i];
        } else if (a == "--library") {
            library = args[++i];
        } else if (a == "--mode") {
            resolution = upperCase(args[++i]);
            if (resolution != "L" && resolution != "H") {
                // By now `i` stands on the value, so the message shows it as typed and not in
                // upper case.
                err << "skorvin: --diff draws at L or H, not \"" << args[i] << "\"\n";
                return 2;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            err << "skorvin: unknown option " << a << " of --diff\n";
            return 2;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2 || output.empty()) {
        err << usage;
        return 2;
    }
    Editor before, after;
    // Both drawings are read with the same library argument, and every failure here is 2 because 1
    // is kept for "there are changes".
    if (!readExportInput(before, positional[0], library, err)) return 2;
    if (!readExportInput(after, positional[1], library, err)) return 2;

    const ExportMode mode = resolution == "H" ? ExportMode::High : ExportMode::Low;
    const ExportSettings settings = exportSettings(mode);
    // The picture covers the larger sheet in each direction. Sheets of 1000 x 800 and 1200 x 700
    // at a zoom of 2 give 2400 x 1600 pixels.
    const int64_t width = static_cast<int64_t>(settings.zoom) * std::max(before.worksheetWidth, after.worksheetWidth);
    const int64_t height =
        static_cast<int64_t>(settings.zoom) * std::max(before.worksheetHeight, after.worksheetHeight);
    // Three images of that size: the two drawings and the picture.
    if (!imageFitsInMemory(width, 3 * height, availableMemory())) {
        err << "skorvin: the picture of " << width << " x " << height
            << " pixels cannot be made (too large for memory, or empty)\n";
        return 2;
    }
    FontTable fonts;
    if (const int failed = loadFontTable(fonts, fontSearchDirs(), fontNeedsForInk(settings.zoom)); failed != 0) {
        err << "skorvin: " << kFontLoadFailed[static_cast<size_t>(failed - 1)] << "\n";
        return 2;
    }
    RenderEnv env;
    env.fonts = &fonts;
    env.report = [](const std::string&) {};  // told once each as the input was read
    // Each drawing is rendered at the size of its own sheet but at the same zoom, so equal
    // coordinates fall on the same pixel and the two can be compared point by point.
    ImagePtr oldImage = renderExportImage(before.schematic, before.library, before.worksheetWidth,
                                          before.worksheetHeight, settings, env);
    ImagePtr newImage = renderExportImage(after.schematic, after.library, after.worksheetWidth,
                                          after.worksheetHeight, settings, env);
    ImagePtr picture = createImage(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!oldImage || !newImage || !picture) {
        err << "skorvin: the picture of " << width << " x " << height
            << " pixels cannot be made (too large for memory, or empty)\n";
        return 2;
    }
    // 0 paper, 1 ink in both, 2 only in the old drawing, 3 only in the new.
    for (int32_t y = 0; y < picture->height; ++y) {
        uint8_t* row = picture->row(y);
        for (int32_t x = 0; x < picture->width; ++x) {
            // The picture can be larger than either drawing, so contains must come before at.
            // Pixels outside a smaller sheet count as paper.
            const bool o = oldImage->contains(x, y) && oldImage->at(x, y) == kInk;
            const bool n = newImage->contains(x, y) && newImage->at(x, y) == kInk;
            row[x] = static_cast<uint8_t>(o && n ? 1 : o ? 2 : n ? 3 : 0);
        }
    }
    // The order follows the numbers written above: white for paper, grey for ink in both, red for
    // ink only in the old drawing, blue for ink only in the new one.
    static constexpr std::array<Rgb, 4> kDiffPalette = {
        Rgb{255, 255, 255}, Rgb{160, 160, 160}, Rgb{204, 0, 0}, Rgb{0, 85, 204}};
    std::string detail;
    if (!saveColourPng(*picture, kDiffPalette, output, detail)) {
        err << "skorvin: " << output << " could not be written (" << detail << ")\n";
        return 2;
    }

    // The list comes from the elements of the two schematics and not from the pixels just
    // compared.
    const DrawingChanges changes = compareDrawings(before.schematic, after.schematic);
    const bool resized =
        before.worksheetWidth != after.worksheetWidth || before.worksheetHeight != after.worksheetHeight;
    // The size of the worksheet is compared on its own, so two drawings with the same elements on
    // different sheets still count as changed and give 1.
    if (changes.empty() && !resized) {
        out << kNoChangesMessage << "\n";
        return 0;
    }
    if (resized)
        out << "worksheet: " << before.worksheetWidth << " x " << before.worksheetHeight << " -> "
            << after.worksheetWidth << " x " << after.worksheetHeight << "\n";
    out << changes.added << " added, " << changes.removed << " removed, " << changes.moved << " moved\n";
    for (const ElementChange& c : changes.changes) {
        switch (c.kind) {
            case ElementChange::Added: out << "added: " << describe(c.element) << "\n"; break;
            case ElementChange::Removed: out << "removed: " << describe(c.element) << "\n"; break;
            case ElementChange::Moved:
                out << "moved by " << point(c.dx, c.dy) << ": " << describe(c.element) << "\n";
                break;
        }
    }
    return 1;
}

}  // namespace skorvin
