// Switches and beam devices: the lever, the pressure plate, the laser and the freezing light,
// and the ice the light makes. Each reads at a glance: a tall red-knobbed stick, a wide
// yellow-and-black pad, a dark red-eyed gun, a pale blue lamp.
#include <cmath>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

// Paints the switch and beam-device sprites with cairo and registers them in the Atlas through
// BakeDevices. Add gets a name, a pixel size and a drawing function, which receives a cairo
// context and that size as w and h; shapes mix fractions of the size with fixed pixel margins, so
// a new size needs a look at both. Later shapes cover earlier ones. A path lives on the context
// until it is painted, and the true flag on a fill keeps it for the outline stroke that follows.
const Rgb kSteel = Hex("#607d8b");
const Rgb kOutline = Hex("#263238");

// Starts a fresh path because cairo_arc would otherwise draw a line from the current point to the
// start of the circle. It only builds the path; the caller fills or strokes it.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
}

// Diagonal warning stripes inside a rectangle.
void HazardStripes(cairo_t* cr, double x, double y, double w, double h, double band) {
    // The save and restore pair confines the clip to this call; without it, later drawing would be
    // cut to the rectangle too. cairo_clip uses up the path, so the rectangle is added again for
    // the yellow fill.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    Fill(cr, Hex("#ffca28"));
    // Each stripe leans 45 degrees, its top edge shifted right by h, so the loop starts h to the
    // left to cover the left corner. On the plate base (x 6, h 18, band 10) the stripes start at
    // -12, 8, 28 and so on, and the clip trims the overhang. The band must be positive or the loop
    // never ends.
    for (double s = x - h; s < x + w + h; s += band * 2) {
        cairo_move_to(cr, s, y + h);
        cairo_line_to(cr, s + band, y + h);
        cairo_line_to(cr, s + band + h, y);
        cairo_line_to(cr, s + h, y);
        cairo_close_path(cr);
    }
    Fill(cr, Hex("#212121"));
    cairo_restore(cr);
}

void Snowflake(cairo_t* cr, double cx, double cy, double r, Rgb c, double width) {
    for (int i = 0; i < 6; ++i) {
        const double a = i * kTau / 6;
        const double ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        for (double side : {-1.0, 1.0}) {
            const double mx = cx + std::cos(a) * r * 0.6, my = cy + std::sin(a) * r * 0.6;
            cairo_move_to(cr, mx, my);
            cairo_line_to(cr, mx + std::cos(a + side * 0.8) * r * 0.3, my + std::sin(a + side * 0.8) * r * 0.3);
        }
    }
    Stroke(cr, c, width);
}

void LeverBase(cairo_t* cr, double w, double h) {
    SoftShadow(cr, w / 2, h - 3, w * 0.46, 4, 0.3);
    cairo_new_path(cr);
    // With y pointing down, the angles from half a turn to a full turn trace the upper half of the
    // circle; closing the path gives the dome its flat underside.
    cairo_arc(cr, w / 2, h - 4, w / 2 - 6, kTau / 2, kTau);
    cairo_close_path(cr);
    FillVertical(cr, 0, h, kSteel.Lighter(0.35), kSteel.Darker(0.35), true);
    Stroke(cr, kOutline, 3);
    Circle(cr, w / 2, h - 4, 9);
    Fill(cr, Hex("#37474f"), true);
    Stroke(cr, kOutline, 2);
}

void LeverHandle(cairo_t* cr, double w, double h) {
    // The knob's radius also sets where the stick begins. For the 32 by 116 sprite it is 14, so
    // the stick runs from y 14 to 114, and the knob, painted last, hides its upper end.
    const double knob = w / 2 - 2;
    RoundedRect(cr, w / 2 - 5, knob, 10, h - knob - 2, 5);
    // The gradient runs across the stick, not along it, with the bright stop at 40% to make it
    // look round. The context holds its own reference to the pattern, so destroying it after the
    // fill is correct.
    cairo_pattern_t* p = cairo_pattern_create_linear(w / 2 - 5, 0, w / 2 + 5, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.6, 0.64);
    cairo_pattern_add_color_stop_rgb(p, 0.4, 0.92, 0.94, 0.95);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.38, 0.42, 0.46);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Stroke(cr, kOutline, 2);
    ShadedCircle(cr, w / 2, knob + 1, knob, Hex("#ff1744"));
}

void Lamp(cairo_t* cr, double w, double h, Rgb c) {
    Glow(cr, w / 2, h / 2, w / 2, c.Alpha(0.6));
    ShadedCircle(cr, w / 2, h / 2, w * 0.3, c);
}

void PlateBase(cairo_t* cr, double w, double h) {
    RoundedRect(cr, 2, 2, w - 4, h - 4, 6);
    Fill(cr, kOutline);
    HazardStripes(cr, 6, 6, w - 12, h - 12, 10);
    // The outline is built a second time because the first path was used up by the fill and the
    // stripes were painted in between.
    RoundedRect(cr, 2, 2, w - 4, h - 4, 6);
    Stroke(cr, kOutline, 3);
}

void PlateButton(cairo_t* cr, double w, double h) {
    ShadedBox(cr, 3, 3, w - 6, h - 4, 8, Hex("#ffb300"), 3);
    Gloss(cr, 8, 5, w - 16, h - 10, 6, 0.4);
    // A downward chevron: stand here.
    cairo_move_to(cr, w / 2 - 14, h * 0.3);
    cairo_line_to(cr, w / 2, h * 0.72);
    cairo_line_to(cr, w / 2 + 14, h * 0.3);
    Stroke(cr, Hex("#5d4037"), 5);
}

// A gun that shoots upwards (its up direction is the beam's).
void LaserEmitter(cairo_t* cr, double w, double h) {
    ShadedBox(cr, 6, h * 0.32, w - 12, h * 0.64, 12, Hex("#37474f"), 3);
    HazardStripes(cr, 12, h * 0.74, w - 24, h * 0.14, 8);
    // The barrel overlaps the top of the housing and is painted after it, so no gap shows: at
    // height 90 it ends at 36.6 while the housing starts at 28.8.
    RoundedRect(cr, w / 2 - 16, 6, 32, h * 0.34, 6);
    FillVertical(cr, 0, h * 0.4, Hex("#90a4ae"), Hex("#455a64"), true);
    Stroke(cr, kOutline, 3);
    Glow(cr, w / 2, 14, 22, Hex("#ff1744"));
    Circle(cr, w / 2, 14, 9);
    Fill(cr, Hex("#ffebee"), true);
    Stroke(cr, Hex("#b71c1c"), 3);
}

// The freezing lamp: a pale housing with a wide lens on top and a snowflake badge.
void LightEmitter(cairo_t* cr, double w, double h) {
    ShadedBox(cr, 8, h * 0.36, w - 16, h * 0.6, 14, Hex("#b3e5fc"), 3);
    Snowflake(cr, w / 2, h * 0.66, h * 0.17, Hex("#0277bd"), 3);
    cairo_new_path(cr);
    // The lens is wider at the bottom, 18 to 82 on a 100 pixel sprite, than at its top edge, 28 to
    // 72. Its foot reaches just below the top of the housing to hide the join.
    cairo_move_to(cr, w * 0.18, h * 0.38);
    cairo_line_to(cr, w * 0.28, 6);
    cairo_line_to(cr, w * 0.72, 6);
    cairo_line_to(cr, w * 0.82, h * 0.38);
    cairo_close_path(cr);
    FillVertical(cr, 0, h * 0.4, Hex("#ffffff"), Hex("#4fc3f7"), true);
    Stroke(cr, Hex("#01579b"), 3);
    Glow(cr, w / 2, 10, w * 0.3, Hex("#e1f5fe"));
}

void Spark(cairo_t* cr, double w, double h, Rgb c) {
    Glow(cr, w / 2, h / 2, w / 2, c);
    StarPath(cr, w / 2, h / 2, w * 0.32, w * 0.08, 4, kTau / 8);
    Fill(cr, c.Lighter(0.7));
    Circle(cr, w / 2, h / 2, w * 0.1);
    Fill(cr, {1, 1, 1, 1});
}

// One tile of frozen water: solid enough to stand on, clear enough to see the water it was.
void IceTile(cairo_t* cr, double w, double h) {
    // The colour fills the tile to its borders, and the frosty bands on top run the full width, so
    // tiles set side by side join without a margin.
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Hex("#e1f5fe").Alpha(0.95), Hex("#4fc3f7").Alpha(0.85));
    cairo_rectangle(cr, 0, 0, w, 8);
    Fill(cr, {1, 1, 1, 0.95});
    cairo_rectangle(cr, 0, 8, w, 3);
    Fill(cr, Hex("#81d4fa"));
    cairo_move_to(cr, w * 0.15, h * 0.35);
    cairo_line_to(cr, w * 0.4, h * 0.55);
    cairo_line_to(cr, w * 0.35, h * 0.8);
    // This move starts a branch at the bend of the first crack; the last pair is a separate crack.
    // All are stroked as one path.
    cairo_move_to(cr, w * 0.4, h * 0.55);
    cairo_line_to(cr, w * 0.7, h * 0.45);
    cairo_move_to(cr, w * 0.65, h * 0.75);
    cairo_line_to(cr, w * 0.9, h * 0.6);
    Stroke(cr, {1, 1, 1, 0.7}, 2.5);
    cairo_move_to(cr, w * 0.08, h * 0.2);
    cairo_line_to(cr, w * 0.3, h * 0.2);
    Stroke(cr, {1, 1, 1, 0.8}, 4);
}

}  // namespace

void BakeDevices(Atlas& a) {
    a.Add("devices/lever_base", 100, 44, LeverBase, 0.5, 0.0);
    a.Add("devices/lever_handle", 32, 116, LeverHandle, 0.5, 0.0);
    a.Add("devices/lamp_off", 28, 28, [](cairo_t* cr, double w, double h) { Lamp(cr, w, h, Hex("#e53935")); });
    a.Add("devices/lamp_on", 28, 28, [](cairo_t* cr, double w, double h) { Lamp(cr, w, h, Hex("#00e676")); });
    a.Add("devices/plate_base", 170, 30, PlateBase, 0.5, 0.0);
    a.Add("devices/plate_button", 130, 30, PlateButton, 0.5, 0.0);
    a.Add("devices/laser_emitter", 80, 90, LaserEmitter, 0.5, 0.5);
    a.Add("devices/laser_spark", 56, 56, [](cairo_t* cr, double w, double h) { Spark(cr, w, h, Hex("#ff1744")); });
    a.Add("devices/light_emitter", 100, 90, LightEmitter, 0.5, 0.5);
    a.Add("devices/frost_spark", 64, 64, [](cairo_t* cr, double w, double h) {
        Spark(cr, w, h, Hex("#40c4ff"));
        Snowflake(cr, w / 2, h / 2, w * 0.3, {1, 1, 1, 0.9}, 2);
    });
    a.Add("devices/ice", 100, 100, IceTile, 0.5, 0.5);
}

}  // namespace art
