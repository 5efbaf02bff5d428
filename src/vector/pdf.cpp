#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <mutex>
#include <string>

#include "vector/vector.h"
#include "vector/vector_backend.h"

#ifndef SKORVIN_VECTOR_TTF
#define SKORVIN_VECTOR_TTF "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"
#endif

namespace skorvin {

namespace {

constexpr double kTwoPiD = 6.283185307179586;

// Cairo calls this repeatedly as output becomes ready; `closure` is the string passed when the
// surface was created, and the pieces must be appended in order.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The FreeType face lives as long as cairo's font face holds it.
void releaseFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The cairo face of a TrueType file, made once and kept for the whole run:
// cairo caches its fonts beyond the life of any one document, so the
// FreeType library and faces under them must outlive every document.
// Exports on several threads share the faces, so they are made under a lock
// (cairo locks a face itself while it uses it).
cairo_font_face_t* fontFace(const std::string& fontFile, std::string& error) {
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    static FT_Library ft = nullptr;
    static std::map<std::string, cairo_font_face_t*> faces;
    if (auto it = faces.find(fontFile); it != faces.end()) return it->second;
    if (!ft && FT_Init_FreeType(&ft) != 0) {
        ft = nullptr;
        error = "FreeType could not be started";
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(ft, fontFile.c_str(), 0, &face) != 0) {
        error = "the font " + fontFile + " could not be read";
        return nullptr;
    }
    cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
    static cairo_user_data_key_t key;
    if (cairo_font_face_set_user_data(font, &key, face, releaseFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(font);
        FT_Done_Face(face);
        error = "the font " + fontFile + " could not be used";
        return nullptr;
    }
    faces.emplace(fontFile, font);
    return font;
}

}  // namespace

bool pdfDocumentWithCairo(const VectorDrawing& d, const std::string& fontFile, std::string& pdf,
                          std::string& error, const VectorPage& page) {
    const bool whole = page.width <= 0 || page.height <= 0;
    const double px = whole ? 0 : page.x, py = whole ? 0 : page.y;
    const double pw = whole ? d.width : page.width, ph = whole ? d.height : page.height;
    pdf.clear();
    bool ok = true;
    cairo_font_face_t* font = nullptr;
    if (!d.texts.empty()) {
        font = fontFace(fontFile, error);
        if (!font) return false;
    }

    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(appendToString, &pdf, pw * kPointsPerUnit, ph * kPointsPerUnit);
    // The same bytes on every run: a fixed creation date instead of the
    // clock, no other metadata.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00Z");
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
    if (!whole) cairo_translate(cr, -px, -py);

    if (page.paper) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, px, py, pw, ph);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);

    if (!d.fills.empty()) {
        cairo_new_path(cr);
        for (const VectorPathStep& p : d.fills) {
            switch (p.kind) {
                case VectorPathStep::Move: cairo_move_to(cr, p.x[0], p.y[0]); break;
                case VectorPathStep::Line: cairo_line_to(cr, p.x[0], p.y[0]); break;
                case VectorPathStep::Curve:
                    cairo_curve_to(cr, p.x[0], p.y[0], p.x[1], p.y[1], p.x[2], p.y[2]);
                    break;
                case VectorPathStep::Close: cairo_close_path(cr); break;
            }
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    }

    // Strokes and dots sit on the pixel centres of the raster they follow.
    cairo_save(cr);
    cairo_translate(cr, 0.1, 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const VectorLine& l : d.lines) {
        cairo_set_line_width(cr, l.width);
        cairo_move_to(cr, l.x1, l.y1);
        cairo_line_to(cr, l.x2, l.y2);
        cairo_stroke(cr);
    }
    for (const VectorArc& a : d.arcs) {
        cairo_set_line_width(cr, a.width);
        cairo_new_sub_path(cr);
        if (a.end - a.start >= kTwoPiD - 1e-6) {
            cairo_arc(cr, a.cx, a.cy, a.radius, 0, kTwoPiD);
            cairo_close_path(cr);
        } else {
            // Counter-clockwise on the screen is cairo's negative direction.
            cairo_arc_negative(cr, a.cx, a.cy, a.radius, -a.start, -a.end);
        }
        cairo_stroke(cr);
    }
    for (const VectorDot& p : d.dots) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, p.cx, p.cy, p.radius, 0, kTwoPiD);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    if (font) {
        cairo_set_font_face(cr, font);
        for (const VectorText& t : d.texts) {
            cairo_set_font_size(cr, t.size);
            cairo_move_to(cr, t.x, t.baseline);
            cairo_show_text(cr, t.text.c_str());
        }
    }

    cairo_show_page(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_status(cr));
        ok = false;
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (ok && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface));
        ok = false;
    }
    cairo_surface_destroy(surface);
    if (!ok) pdf.clear();
    return ok;
}

}  // namespace skorvin
