// The physics props' own pieces, drawn onto the props sheet: the column of air over a fan.
#include <cairo.h>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

void BakePhysicsProps(Atlas& a) {
    // Pale and soft-edged, with upward strokes: it reads as moving air over any backdrop, and
    // tiles upward without a seam (the strokes stop short of the top and bottom edges).
    a.Add("props/wind_column", 100, 100, [](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.25, 0.92, 0.97, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 0.75, 0.92, 0.97, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        const double xs[] = {0.22, 0.41, 0.58, 0.77};
        const double ys[] = {0.12, 0.52, 0.28, 0.66};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 4; ++i) {
            cairo_move_to(cr, xs[i] * w, (ys[i] + 0.3) * h);
            cairo_line_to(cr, xs[i] * w, ys[i] * h);
            Stroke(cr, {1, 1, 1, 0.8}, 3);
        }
    });
}

}  // namespace art
