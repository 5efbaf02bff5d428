// Turns a 1-bit greyscale PNG (as the export writes it), or a colour one
// (as the picture of changes), into an Encapsulated PostScript picture for
// the manual:
//   png_to_eps IN.png OUT.eps
// One pixel becomes one point; the rows are run-length encoded, which keeps
// a mostly white drawing small.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// PackBits runs, as PostScript's RunLengthDecode filter reads them.
void runLength(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    // Each turn of the loop takes either one repeat run or one literal stretch, so i moves on by
    // at least one byte. AA AA AA BB becomes 254 AA 0 BB; empty input adds nothing.
    size_t i = 0;
    while (i < in.size()) {
        size_t run = 1;
        while (i + run < in.size() && run < 128 && in[i + run] == in[i]) ++run;
        if (run >= 2) {
            // Repeats of 2 to 128 bytes map to 255 down to 129, which leaves 128 free for the end
            // mark that main appends.
            out.push_back(static_cast<unsigned char>(257 - run));
            out.push_back(in[i]);
            i += run;
            continue;
        }
        size_t lit = 1;
        // A literal stretch stops short of the next equal pair, which then becomes a repeat run,
        // and at 128 bytes, so that its length byte stays within 0 to 127.
        while (i + lit < in.size() && lit < 128 &&
               !(i + lit + 1 < in.size() && in[i + lit] == in[i + lit + 1]))
            ++lit;
        out.push_back(static_cast<unsigned char>(lit - 1));
        out.insert(out.end(), in.begin() + static_cast<long>(i), in.begin() + static_cast<long>(i + lit));
        i += lit;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_to_eps IN.png OUT.eps\n");
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        std::fprintf(stderr, "png_to_eps: %s: %s\n", argv[1], image.message);
        return 1;
    }
    // A colour picture is kept in 8-bit RGB; the export's black and white
    // in one bit a pixel.
    const bool colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    image.format = colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "png_to_eps: %s: %s\n", argv[1], image.message);
        return 1;
    }
    const size_t width = image.width, height = image.height, rowBytes = (width + 7) / 8;
    std::vector<unsigned char> packed, encoded;
    if (colour) {
        packed = pixels;
    } else {
        packed.reserve(rowBytes * height);
        for (size_t y = 0; y < height; ++y)
            for (size_t b = 0; b < rowBytes; ++b) {
                unsigned char byte = 0;
                for (size_t bit = 0; bit < 8; ++bit) {
                    const size_t x = b * 8 + bit;
                    const bool white = x >= width || pixels[y * width + x] >= 128;
                    if (white) byte |= static_cast<unsigned char>(0x80 >> bit);
                }
                packed.push_back(byte);
            }
    }
    runLength(packed, encoded);
    encoded.push_back(128);  // end of data

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) {
        std::fprintf(stderr, "png_to_eps: cannot write %s\n", argv[2]);
        return 1;
    }
    std::fprintf(out,
                 "%%!PS-Adobe-3.0 EPSF-3.0\n%%%%BoundingBox: 0 0 %zu %zu\n%%%%EndComments\n"
                 "gsave %zu %zu scale\n%zu %zu %d [%zu 0 0 -%zu 0 %zu]\n"
                 "currentfile /ASCIIHexDecode filter /RunLengthDecode filter %s\n",
                 width, height, width, height, width, height, colour ? 8 : 1, width, height, height,
                 colour ? "false 3 colorimage" : "image");
    static const char hex[] = "0123456789abcdef";
    size_t column = 0;
    for (unsigned char c : encoded) {
        std::fputc(hex[c >> 4], out);
        std::fputc(hex[c & 15], out);
        if (++column == 39) {
            std::fputc('\n', out);
            column = 0;
        }
    }
    std::fprintf(out, ">\ngrestore\n%%%%EOF\n");
    const bool ok = std::fclose(out) == 0;
    return ok ? 0 : 1;
}
