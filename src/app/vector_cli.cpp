#include "app/vector_cli.h"

#include "app/export_cli.h"

#include "files/files.h"
#include "model/editor.h"
#include "render/export.h"
#include "render/fill_mask.h"
#include "render/fonts.h"
#include "render/picture.h"
#include "vector/vector.h"
#include "vector/vector_backend.h"

namespace skorvin {

namespace {

// The Schematic and Library with every fill taken out (its slot kept), for
// the raster the fills are told apart by.
void withoutFills(Schematic& schematic, Library& library) {
    for (int i = 1; i <= schematic.upperBound(); ++i)
        if (schematic[i].kind == ElementKind::Fill) schematic[i].kind = ElementKind::Removed;
    for (int p = 1; p <= library.upperBound(); ++p) {
        List<Element>& elements = library[p].elements;
        for (int i = 1; i <= elements.upperBound(); ++i)
            if (elements[i].kind == ElementKind::Fill) elements[i].kind = ElementKind::Removed;
    }
}

}  // namespace

bool isVectorFormat(const std::string& mode) {
    const std::string m = upperCase(mode);
    return m == "SVG" || m == "PDF";
}

int exportVectorFromCommandLine(const std::string& format, const std::string& schematicFile,
                                const std::string& libraryFile, bool fat, std::ostream& out, std::ostream& err) {
    PictureOptions options;
    options.fat = fat;
    return exportVectorFromCommandLine(format, schematicFile, libraryFile, options, out, err);
}

int exportVectorFromCommandLine(const std::string& format, const std::string& schematicFile,
                                const std::string& libraryFile, const PictureOptions& options, std::ostream& out,
                                std::ostream& err, SharedFonts* shared) {
    const bool fat = options.fat;
    if (!isVectorFormat(format)) {
        err << "skorvin: unknown export format \"" << format << "\": use svg or pdf\n";
        return 2;
    }
    const bool pdf = upperCase(format) == "PDF";

    Editor editor;
    if (!readExportInput(editor, schematicFile, libraryFile, err, options.strict)) return 1;
    VectorPage page;
    page.paper = !options.transparent;
    if (!preparePicture(editor, commandLineSchematicName(schematicFile), options, page.metadata, err)) return 1;
    if (editor.worksheetWidth <= 0 || editor.worksheetHeight <= 0) {
        err << "skorvin: the worksheet of " << editor.worksheetWidth << " x " << editor.worksheetHeight
            << " units is empty\n";
        return 1;
    }

    const ExportMode mode = fat ? ExportMode::Fat : ExportMode::High;
    VectorDrawing drawing = buildVectorDrawing(editor.schematic, editor.library, editor.worksheetWidth,
                                               editor.worksheetHeight, exportSettings(mode).lineWidth);

    // A flood fill has no outline of its own: the area it fills in the
    // high-resolution raster, ink that the drawing without fills lacks, is
    // traced into a path. Texts bound fills too, so the fonts are needed.
    // The crop's box is that of the ink the high-resolution raster draws.
    const bool fills = hasFills(editor.schematic, editor.library);
    // The PDF and the tracing of fills are a module of their own.
    if (pdf || fills) {
        std::string why;
        if (!vectorBackend(why)) {
            err << "skorvin: the " << (pdf ? "PDF" : "SVG with fills") << " needs the vector module "
                << kVectorModuleFile << ", which could not be loaded (" << why << ")\n";
            return 1;
        }
    }
    if (fills || options.crop) {
        // The export draws in ink only, at one zoom.
        const ExportSettings settings = exportSettings(mode);
        FontTable fonts;
        if (const int failed = loadExportFonts(fonts, fontNeedsForInk(settings.zoom), shared); failed != 0) {
            err << "skorvin: " << kFontLoadFailed[static_cast<size_t>(failed - 1)] << "\n";
            return 1;
        }
        RenderEnv env;
        env.fonts = &fonts;
        // The fills and the ink's box from bounded pieces of the raster;
        // when the drawing cannot be cut into pieces, from the whole rasters.
        PixelBox box;
        bool anyInk = false;
        BitRaster fillPixels;
        if (exportFillPixels(editor.schematic, editor.library, editor.worksheetWidth, editor.worksheetHeight,
                             settings, env, fillPixels, options.crop ? &box : nullptr, &anyInk)) {
            if (fills) traceFills(drawing, fillPixels, settings.zoom);
        } else {
            fillPixels = BitRaster{};
            ImagePtr with = renderExportImage(editor, mode, env);
            ImagePtr without;
            if (with && fills) {
                Editor bare = editor;
                withoutFills(bare.schematic, bare.library);
                without = renderExportImage(bare, mode, env);
            }
            if (!with || (fills && !without)) {
                err << "skorvin: the " << (fills ? "fills" : "ink") << " of a "
                    << 5 * static_cast<int64_t>(editor.worksheetWidth) << " x "
                    << 5 * static_cast<int64_t>(editor.worksheetHeight)
                    << " pixel worksheet cannot be traced (too large for memory)\n";
                return 1;
            }
            if (fills) traceFills(drawing, *with, *without, settings.zoom);
            if (options.crop) anyInk = inkBox(*with, box);
        }
        if (options.crop) {
            if (!anyInk) {
                err << "skorvin: " << schematicFile << " draws nothing to crop to\n";
                return 1;
            }
            // Pixel p of the raster covers units p / zoom to (p + 1) / zoom.
            const double zoom = settings.zoom;
            page.x = static_cast<double>(box.x) / zoom - options.cropMargin;
            page.y = static_cast<double>(box.y) / zoom - options.cropMargin;
            page.width = static_cast<double>(box.width) / zoom + 2.0 * options.cropMargin;
            page.height = static_cast<double>(box.height) / zoom + 2.0 * options.cropMargin;
        }
    }

    std::string bytes;
    if (pdf) {
        std::string error;
        if (!pdfDocument(drawing, vectorFontFile(), bytes, error, page)) {
            err << "skorvin: the PDF could not be made (" << error << ")\n";
            return 1;
        }
    } else {
        bytes = svgDocument(drawing, page);
    }
    const std::string file = vectorFileName(schematicFile, pdf ? ".pdf" : ".svg");
    if (!writeFileAtomically(file, bytes)) {
        err << "skorvin: " << file << " could not be written\n";
        return 1;
    }
    out << "File " << file << " has been created.\n";
    return 0;
}

}  // namespace skorvin
