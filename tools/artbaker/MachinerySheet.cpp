// The moving machinery's pieces on the props sheet: the gear a moving platform turns and the
// wheel of a conveyor's carrier. Brass and bolts, so machinery reads apart from the ground.
#include <cmath>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {
namespace {

void Toothed(cairo_t* cr, double cx, double cy, double outer, double inner, int teeth) {
    cairo_new_path(cr);
    const double step = kTau / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        // A tooth is a flat-topped trapezoid: root, flank up, top, flank down.
        const double angles[] = {a, a + step * 0.18, a + step * 0.5, a + step * 0.68};
        const double radii[] = {inner, outer, outer, inner};
        for (int k = 0; k < 4; ++k) {
            const double x = cx + std::cos(angles[k]) * radii[k], y = cy + std::sin(angles[k]) * radii[k];
            if (i == 0 && k == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void GearBody(cairo_t* cr, double w, double h, int teeth, Rgb metal, int spokes) {
    const double cx = w / 2, cy = h / 2, r = w / 2 - 3;
    Toothed(cr, cx, cy, r, r * 0.8, teeth);
    FillVertical(cr, cy - r, cy + r, metal.Lighter(0.35), metal.Darker(0.2), true);
    Stroke(cr, metal.Darker(0.6), 3);
    // Windows between the spokes let the world show through, as a real gear's do.
    for (int i = 0; i < spokes; ++i) {
        const double a0 = i * kTau / spokes + 0.25, a1 = (i + 1) * kTau / spokes - 0.25;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r * 0.62, a0, a1);
        cairo_arc_negative(cr, cx, cy, r * 0.3, a1, a0);
        cairo_close_path(cr);
        Fill(cr, metal.Darker(0.55), true);
        Stroke(cr, metal.Darker(0.7), 1.5);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.2, 0, kTau);
    Fill(cr, Hex("#37474f"), true);
    Stroke(cr, Hex("#102027"), 2);
    cairo_new_path(cr);
    cairo_arc(cr, cx - r * 0.06, cy - r * 0.06, r * 0.07, 0, kTau);
    Fill(cr, {1, 1, 1, 0.6});
}

}  // namespace

void BakeMachinery(Atlas& a) {
    a.Add("props/gear", 100, 100, [](cairo_t* cr, double w, double h) { GearBody(cr, w, h, 10, Hex("#ffb300"), 4); });
    a.Add("props/conveyor_wheel", 60, 60, [](cairo_t* cr, double w, double h) { GearBody(cr, w, h, 8, Hex("#90a4ae"), 3); });
}

}  // namespace art
