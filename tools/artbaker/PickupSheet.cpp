// Power-up pieces: the halo behind a waiting item, the multiplier coin, the ring coin's trail
// and the ad marker that floats beside items that cost a video.
#include <cairo.h>

#include <cmath>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

void BakePickups(Atlas& a) {
    // Soft and wide, so an item reads as "take me" from across the screen.
    a.Add("pickups/halo", 160, 160, [](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Rgb{1, 0.95, 0.6, 0.55});
        for (int i = 0; i < 8; ++i) {
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, i * kTau / 8);
            cairo_move_to(cr, w * 0.2, -5);
            cairo_line_to(cr, w * 0.47, 0);
            cairo_line_to(cr, w * 0.2, 5);
            cairo_close_path(cr);
            Fill(cr, {1, 1, 0.85, 0.45});
            cairo_restore(cr);
        }
    });
    // A big coin with a question of a multiplier on it: what it pays shows on the wheel.
    a.Add("pickups/x_coin", 112, 112, [](cairo_t* cr, double w, double h) {
        SoftShadow(cr, w / 2, h * 0.9, w * 0.32, h * 0.05);
        ShadedCircle(cr, w / 2, h * 0.46, w * 0.42, Hex("#ffc107"));
        cairo_arc(cr, w / 2, h * 0.46, w * 0.32, 0, kTau);
        Stroke(cr, Hex("#e68a00"), 3);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 40);
        const char* text = "x?";
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        cairo_move_to(cr, w / 2 - e.width / 2 - e.x_bearing, h * 0.46 - e.height / 2 - e.y_bearing);
        cairo_text_path(cr, text);
        Stroke(cr, Hex("#7a3b00"), 6, true);
        Fill(cr, {1, 1, 1, 1});
    });
    // A round play badge: this item costs a video.
    a.Add("pickups/ad_marker", 64, 64, [](cairo_t* cr, double w, double h) {
        ShadedCircle(cr, w / 2, h / 2, w * 0.44, Hex("#7c4dff"));
        cairo_move_to(cr, w * 0.4, h * 0.3);
        cairo_line_to(cr, w * 0.72, h * 0.5);
        cairo_line_to(cr, w * 0.4, h * 0.7);
        cairo_close_path(cr);
        Fill(cr, {1, 1, 1, 1});
    });
}

}  // namespace art
