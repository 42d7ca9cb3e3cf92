// Particles and bursts: dust, sparkles, rings, trails, fireworks, smoke, bubbles and blasts.
#include <array>
#include <cmath>
#include <string>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

// Paints the particle and burst sprites and adds them to the Atlas under names starting with fx/.
// The drawings are lambdas that work from the sprite's own w and h, build a path or gradient, and
// paint it before the next shape begins. Several arcs start without cairo_new_path, so whatever
// ran before must leave no current point, or cairo would join the two with a line. Soft sprites
// fade to transparent, while the hard-edged ones are filled with the path kept and then outlined.
void BakeEffects(Atlas& a) {
    a.Add("fx/dust", 64, 64, [](cairo_t* cr, double w, double h) {
        // The entries are centre x, centre y and radius as fractions of the size. Only the first
        // names its type; the list's element type comes from it, and the other braces convert to
        // it.
        for (auto p : {std::array<double, 3>{0.4, 0.55, 0.26}, {0.62, 0.45, 0.22}, {0.55, 0.65, 0.2}}) {
            cairo_pattern_t* g = cairo_pattern_create_radial(w * p[0], h * p[1], 0, w * p[0], h * p[1], w * p[2]);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.95, 0.9, 0.82, 0.9);
            // Alpha reaches zero exactly at the radius of the arc filled below, so the puffs have
            // no visible rim and blend where they overlap.
            cairo_pattern_add_color_stop_rgba(g, 1, 0.85, 0.78, 0.68, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, w * p[0], h * p[1], w * p[2], 0, kTau);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    });
    a.Add("fx/sparkle", 64, 64, [](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Rgb{1, 1, 0.8, 0.6});
        StarPath(cr, w / 2, h / 2, w * 0.45, w * 0.08, 4);
        Fill(cr, {1, 1, 1, 1});
    });
    a.Add("fx/star_small", 48, 48, [](cairo_t* cr, double w, double h) {
        StarPath(cr, w / 2, h / 2, w * 0.45, w * 0.2, 5);
        Fill(cr, Hex("#ffe066"), true);
        Stroke(cr, Hex("#e0a100"), 2);
    });
    a.Add("fx/ring", 128, 128, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, kTau);
        // The true flag keeps the circle, so the same path is stroked twice: a wide faint band
        // first, then a thin bright line down its middle.
        Stroke(cr, {1, 1, 1, 0.35}, 12, true);
        Stroke(cr, {1, 1, 1, 0.95}, 4);
    });
    a.Add("fx/burst", 128, 128, [](cairo_t* cr, double w, double h) {
        for (int i = 0; i < 12; ++i) {
            // Saving and restoring around each ray undoes its move and turn; otherwise the
            // rotations would add up. The rays are 30 degrees apart and, being even in number,
            // alternate gold and white all the way round.
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, i * kTau / 12);
            cairo_move_to(cr, w * 0.18, -4);
            cairo_line_to(cr, w * 0.48, 0);
            cairo_line_to(cr, w * 0.18, 4);
            cairo_close_path(cr);
            Fill(cr, i % 2 ? Hex("#ffffff") : Hex("#ffe082"));
            cairo_restore(cr);
        }
        Glow(cr, w / 2, h / 2, w * 0.3, Rgb{1, 1, 1, 0.9});
    });
    a.Add("fx/trail", 32, 32, [](cairo_t* cr, double w, double h) { Glow(cr, w / 2, h / 2, w / 2, Rgb{1, 1, 1, 0.9}); });
    const char* fireworkColours[] = {"#ff5252", "#ffd740", "#69f0ae", "#40c4ff", "#e040fb"};
    // The count must match the colour table. Names run from 1 while the index runs from 0, so
    // index 0 becomes fx/firework_1.
    for (int i = 0; i < 5; ++i) {
        Rgb c = Hex(fireworkColours[i]);
        // The colour is captured by value, so each drawing has its own copy and does not depend on
        // the loop variable staying alive.
        a.Add("fx/firework_" + std::to_string(i + 1), 160, 160, [c](cairo_t* cr, double w, double h) {
            for (int k = 0; k < 16; ++k) {
                double ang = k * kTau / 16;
                // The streaks run from 12% to 36% of the size. At 160 pixels the tip lies 57.6
                // from the centre, and its glow of 9 still ends inside the 80 available.
                double x = w / 2 + std::cos(ang) * w * 0.36, y = h / 2 + std::sin(ang) * h * 0.36;
                cairo_move_to(cr, w / 2 + std::cos(ang) * w * 0.12, h / 2 + std::sin(ang) * h * 0.12);
                cairo_line_to(cr, x, y);
                Stroke(cr, c.Alpha(0.7), 3);
                Glow(cr, x, y, 9, c);
                cairo_arc(cr, x, y, 2.5, 0, kTau);
                Fill(cr, {1, 1, 1, 1});
            }
        });
    }
    a.Add("fx/firework_spark", 24, 24, [](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Rgb{1, 0.95, 0.7, 1});
    });
    a.Add("fx/smoke", 96, 96, [](cairo_t* cr, double w, double h) {
        // Built like the dust, with larger, greyer puffs; the widest has a radius of 28.8 on the
        // 96 pixel sprite and stays inside it.
        for (auto p : {std::array<double, 3>{0.38, 0.55, 0.3}, {0.62, 0.48, 0.28}, {0.5, 0.35, 0.24}}) {
            cairo_pattern_t* g = cairo_pattern_create_radial(w * p[0], h * p[1], 0, w * p[0], h * p[1], w * p[2]);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.55, 0.58, 0.85);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.4, 0.4, 0.45, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, w * p[0], h * p[1], w * p[2], 0, kTau);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
    });
    a.Add("fx/bubble", 48, 48, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, kTau);
        Fill(cr, Hex("#b3e5fc").Alpha(0.25), true);
        Stroke(cr, {1, 1, 1, 0.9}, 2.5);
        Ellipse(cr, w * 0.36, h * 0.34, w * 0.1, w * 0.06);
        Fill(cr, {1, 1, 1, 0.9});
    });
    a.Add("fx/explosion", 192, 192, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        for (int i = 0; i < 24; ++i) {
            // Every other point drops from 47% to 30% of the width, so 24 points make 12 spikes.
            // At 192 pixels the radii are 90.24 and 57.6.
            double ang = i * kTau / 24, r = (i % 2 ? 0.3 : 0.47) * w;
            double x = w / 2 + std::cos(ang) * r, y = h / 2 + std::sin(ang) * r;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        // The gradient ends at the spike radius, so only the tips reach the darkest red. The
        // notches fall at 0.3 / 0.47, about 64% of the way, between the yellow and orange stops.
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w * 0.47);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgb(g, 0.35, 1, 0.85, 0.2);
        cairo_pattern_add_color_stop_rgb(g, 0.75, 1, 0.42, 0.1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.15, 0.05);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
    a.Add("fx/hit", 96, 96, [](cairo_t* cr, double w, double h) {
        StarPath(cr, w / 2, h / 2, w * 0.46, w * 0.2, 8, 0.2);
        Fill(cr, Hex("#ffffff"), true);
        Stroke(cr, Hex("#ff7043"), 3);
    });
    a.Add("fx/splat", 96, 96, [](cairo_t* cr, double w, double h) {
        for (auto p : {std::array<double, 3>{0.5, 0.5, 0.26}, {0.25, 0.35, 0.08}, {0.78, 0.3, 0.07}, {0.72, 0.78, 0.09}, {0.24, 0.74, 0.06}}) {
            // Each drop is filled inside the loop, which clears the path before the next arc and
            // keeps the drops from being joined by lines.
            cairo_arc(cr, w * p[0], h * p[1], w * p[2], 0, kTau);
            Fill(cr, Hex("#d50032"));
        }
    });
    a.Add("fx/heal", 64, 64, [](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Hex("#69f0ae").Alpha(0.8));
        // The two bars share one path and one fill. Both rectangles wind the same way, so under
        // cairo's default rule their overlap stays solid.
        cairo_rectangle(cr, w * 0.42, h * 0.22, w * 0.16, h * 0.56);
        cairo_rectangle(cr, w * 0.22, h * 0.42, w * 0.56, h * 0.16);
        Fill(cr, {1, 1, 1, 1});
    });
    a.Add("fx/wind", 128, 48, [](cairo_t* cr, double w, double) {
        // The height parameter is left unnamed because the rows sit at fixed y values of 10, 24
        // and 38. Each lower line starts further right, ends further left and is fainter, with
        // alphas 0.7, 0.55 and 0.4.
        for (int i = 0; i < 3; ++i) {
            double y = 10 + i * 14;
            cairo_move_to(cr, 8 + i * 10, y);
            cairo_curve_to(cr, w * 0.4, y - 6, w * 0.6, y + 6, w - 10 - i * 12, y);
            Stroke(cr, {1, 1, 1, 0.7 - i * 0.15}, 3);
        }
    });
}

}  // namespace art
