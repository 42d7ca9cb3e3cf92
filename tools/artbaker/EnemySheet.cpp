// Enemies, the three bosses and the race's watcher and guards.
#include <array>
#include <cmath>
#include <utility>
#include <string>

#include "Atlas.h"
#include "FaceArt.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

// Paints the enemies, bosses and race figures as separate parts and registers them in the Atlas.
// BakeEnemies passes Add a name, a size and a lambda, which uses the small helpers above it for
// shapes that recur, such as blobs, legs and faces. Bodies, limbs and boss faces are separate
// sprites, so they can be posed or swapped without repainting the rest. Within a sprite the order
// of calls is the stacking order, and a fill with the true flag leaves its path for the stroke
// after it.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
}

// Moves the origin to the given point before scaling, so x and y stay in sprite pixels while
// DrawFace draws around the new origin at the chosen size. The restore matters: without it,
// anything painted later in the same sprite would be shifted and scaled as well.
void FaceAt(cairo_t* cr, double x, double y, double scale, FaceStyle f) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    DrawFace(cr, f);
    cairo_restore(cr);
}

void Blob(cairo_t* cr, double w, double h, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, 8, h - 8);
    // The two curves meet at the top centre with their nearest control points at the same height,
    // so the crown is smooth. Closing the path gives the flat base, 8 pixels above the sprite's
    // bottom.
    cairo_curve_to(cr, 0, h * 0.3, w * 0.3, 6, w / 2, 6);
    cairo_curve_to(cr, w * 0.7, 6, w, h * 0.3, w - 8, h - 8);
    cairo_close_path(cr);
    FillVertical(cr, 0, h, c.Lighter(0.35), c.Darker(0.2), true);
    Stroke(cr, c.Darker(0.55), 3);
    Ellipse(cr, w * 0.32, h * 0.28, w * 0.12, h * 0.07);
    Fill(cr, {1, 1, 1, 0.55});
}

void Leg(cairo_t* cr, double w, double h, Rgb c) {
    // The corner radius is half the height of the bar, which makes both ends fully round. A 50 by
    // 18 leg becomes a 42 by 10 pill with radius 5.
    RoundedRect(cr, 4, 4, w - 8, h - 8, (h - 8) / 2);
    FillVertical(cr, 0, h, c.Lighter(0.2), c.Darker(0.25), true);
    Stroke(cr, c.Darker(0.55), 2.5);
}

// Walks round the centre with two points per spike, alternating between r and 78% of r. The shaded
// body disc goes on last at 74% of r, just inside the notches, so a rim of spike colour remains.
// With r 114 the notches lie at 88.9 and the disc ends at 84.4.
void Spiky(cairo_t* cr, double cx, double cy, double r, int spikes, Rgb body, Rgb spike) {
    cairo_new_path(cr);
    for (int i = 0; i < spikes * 2; ++i) {
        double a = i * kTau / (spikes * 2);
        double rad = i % 2 == 0 ? r : r * 0.78;
        double x = cx + std::cos(a) * rad, y = cy + std::sin(a) * rad;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    FillVertical(cr, cy - r, cy + r, spike.Lighter(0.3), spike.Darker(0.2), true);
    Stroke(cr, spike.Darker(0.55), 2.5);
    ShadedCircle(cr, cx, cy, r * 0.74, body);
}

}  // namespace

// The last two numbers of an Add call place the anchor: x from the left and y up from the bottom,
// as fractions. The bomb shows it: its disc ends at 0.55 + 0.42 = 0.97 of the height, and its
// anchor is at 0.03. When a shape moves inside its sprite, the anchor has to move with it.
void BakeEnemies(Atlas& a) {
    // small walkers
    a.Add("enemy/slime/body", 120, 100, [](cairo_t* cr, double w, double h) {
        Blob(cr, w, h, Hex("#7cb342"));
        FaceAt(cr, w / 2, h * 0.55, 0.85, {Eyes::Angry, Mouth::Fangs});
    }, 0.5, 0.05);
    a.Add("enemy/beetle/body", 130, 90, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // The shell is the upper half of a circle centred at 90% of the height, so its flat
        // underside lies on the 0.1 anchor.
        cairo_arc(cr, w / 2, h * 0.9, w * 0.44, kTau / 2, kTau);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#ab47bc"), Hex("#4a148c"), true);
        Stroke(cr, Hex("#2a0845"), 3);
        // The seam starts at the very top of the dome, one radius above the arc's centre, so the
        // two formulas must change together.
        cairo_move_to(cr, w / 2, h * 0.9 - w * 0.44);
        cairo_line_to(cr, w / 2, h * 0.9);
        Stroke(cr, Hex("#2a0845"), 3);
        for (auto p : {std::pair{0.35, 0.5}, {0.65, 0.5}, {0.3, 0.72}, {0.7, 0.72}}) {
            Circle(cr, w * p.first, h * p.second, 6);
            Fill(cr, Hex("#e1bee7").Alpha(0.8));
        }
    }, 0.5, 0.1);
    a.Add("enemy/beetle/head", 60, 56, [](cairo_t* cr, double w, double h) {
        ShadedCircle(cr, w / 2, h / 2, w * 0.4, Hex("#37474f"));
        // The eye sits right of centre and the pupil further right, so the head looks to the
        // right.
        Circle(cr, w * 0.62, h * 0.42, 6);
        Fill(cr, {1, 1, 1, 1});
        Circle(cr, w * 0.66, h * 0.42, 3);
        Fill(cr, Hex("#111111"));
    });
    a.Add("enemy/leg", 50, 18, [](cairo_t* cr, double w, double h) { Leg(cr, w, h, Hex("#37474f")); }, 0.1, 0.5);
    a.Add("enemy/mushroom/cap", 140, 80, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 6, h - 10);
        // Both control points lie on the top edge, but the curve only reaches part of the way
        // there. It peaks at a quarter of its end height: 70 / 4 = 17.5 pixels down.
        cairo_curve_to(cr, 6, 0, w - 6, 0, w - 6, h - 10);
        cairo_curve_to(cr, w * 0.7, h - 2, w * 0.3, h - 2, 6, h - 10);
        FillVertical(cr, 0, h, Hex("#ff5252"), Hex("#b71c1c"), true);
        Stroke(cr, Hex("#5f0f0f"), 3);
        // Mixed units: the first two values are fractions of the sprite, the third is a radius in
        // pixels, so resizing the sprite moves the spots without growing them.
        for (auto p : {std::array<double, 3>{0.3, 0.4, 10}, {0.62, 0.28, 8}, {0.78, 0.58, 7}, {0.45, 0.7, 5}}) {
            Ellipse(cr, w * p[0], h * p[1], p[2], p[2] * 0.8);
            Fill(cr, {1, 1, 1, 0.95});
        }
    }, 0.5, 0.1);
    a.Add("enemy/mushroom/stem", 90, 80, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 8, 2, w - 16, h - 6, 22);
        FillVertical(cr, 0, h, Hex("#fff8e1"), Hex("#e6caa0"), true);
        Stroke(cr, Hex("#8d6e63"), 3);
        FaceAt(cr, w / 2, h * 0.42, 0.7, {Eyes::Angry, Mouth::Flat});
    }, 0.5, 0.0);
    // jumper
    a.Add("enemy/frog/body", 120, 100, [](cairo_t* cr, double w, double h) {
        Ellipse(cr, w / 2, h * 0.6, w * 0.44, h * 0.36);
        // The gradient begins at the top of the body ellipse, 0.6 - 0.36 = 0.24 of the height,
        // rather than at the top of the sprite.
        FillVertical(cr, h * 0.24, h, Hex("#66bb6a"), Hex("#1b5e20"), true);
        Stroke(cr, Hex("#0d3b12"), 3);
        Ellipse(cr, w / 2, h * 0.75, w * 0.26, h * 0.16);
        Fill(cr, Hex("#dcedc8"));
        // The eyes are painted after the body so they bulge over its upper edge: at height 100
        // they span 10 to 42, while the body begins at 24.
        for (double x : {0.3, 0.7}) {
            ShadedCircle(cr, w * x, h * 0.26, 16, Hex("#66bb6a"));
            Circle(cr, w * x, h * 0.26, 9);
            Fill(cr, {1, 1, 1, 1});
            Circle(cr, w * x + 2, h * 0.27, 5);
            Fill(cr, Hex("#111111"));
        }
        cairo_new_path(cr);
        // From just past zero to just short of half a turn, the arc follows the lower part of the
        // circle, since y points down, and so makes a smile.
        cairo_arc(cr, w / 2, h * 0.5, 18, 0.3, kTau / 2 - 0.3);
        Stroke(cr, Hex("#0d3b12"), 3);
    }, 0.5, 0.05);
    a.Add("enemy/frog/leg", 70, 34, [](cairo_t* cr, double w, double h) { Leg(cr, w, h, Hex("#43a047")); }, 0.15, 0.5);
    // exploder
    a.Add("enemy/bomb/body", 110, 110, [](cairo_t* cr, double w, double h) {
        ShadedCircle(cr, w / 2, h * 0.55, w * 0.42, Hex("#37474f"));
        RoundedRect(cr, w / 2 - 12, 4, 24, 16, 4);
        Fill(cr, Hex("#78909c"), true);
        Stroke(cr, Hex("#263238"), 2);
        FaceAt(cr, w / 2, h * 0.58, 0.8, {Eyes::Angry, Mouth::Teeth, false, false, Hex("#ffffff")});
    }, 0.5, 0.03);  // stands on the foot of its round body, the fuse's socket on top
    a.Add("enemy/bomb/fuse", 40, 50, [](cairo_t* cr, double w, double h) {
        // The fuse starts at the bottom centre, where its anchor is, so it can be set on the
        // bomb's socket. The glow and star reuse the curve's end point and must move with it.
        cairo_move_to(cr, w / 2, h);
        cairo_curve_to(cr, w / 2, h * 0.6, w * 0.9, h * 0.5, w * 0.7, h * 0.2);
        Stroke(cr, Hex("#8d6e63"), 4);
        Glow(cr, w * 0.7, h * 0.2, 12, Hex("#ffeb3b"));
        StarPath(cr, w * 0.7, h * 0.2, 7, 2.5, 5);
        Fill(cr, Hex("#fff59d"));
    }, 0.5, 0.0);
    // spider
    a.Add("enemy/spider/body", 120, 110, [](cairo_t* cr, double w, double h) {
        ShadedCircle(cr, w / 2, h * 0.55, w * 0.38, Hex("#424242"));
        // Two loops give four eyes: an inner pair 10 pixels from the middle with radius 6, and an
        // outer pair 24 pixels away, 8 lower, with radius 4.
        for (double x : {-1.0, 1.0})
            for (double y : {0.0, 1.0}) {
                Circle(cr, w / 2 + x * (10 + y * 14), h * 0.5 + y * 8, 6 - y * 2);
                Fill(cr, Hex("#ff1744"));
            }
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - 10, h * 0.78);
        cairo_line_to(cr, w / 2 - 6, h * 0.88);
        // The second move keeps both fangs in one path without a line between them, so a single
        // stroke draws the pair.
        cairo_move_to(cr, w / 2 + 10, h * 0.78);
        cairo_line_to(cr, w / 2 + 6, h * 0.88);
        Stroke(cr, {1, 1, 1, 1}, 4);
    });
    a.Add("enemy/spider/leg", 80, 16, [](cairo_t* cr, double w, double h) { Leg(cr, w, h, Hex("#212121")); }, 0.05, 0.5);
    a.Add("enemy/spider/thread", 8, 64, [](cairo_t* cr, double w, double h) {
        // The strand has the same width and colour over its full height and no end caps, so
        // stretching or stacking it shows no joint.
        cairo_rectangle(cr, w / 2 - 1, 0, 2, h);
        Fill(cr, {1, 1, 1, 0.8});
    }, 0.5, 0.0);
    // shooting cannon
    a.Add("enemy/turret/base", 120, 80, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // The dome is centred on the bottom edge, so its flat side meets the anchor at height 0.
        cairo_arc(cr, w / 2, h, w / 2 - 6, kTau / 2, kTau);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#ef5350"), Hex("#8e0000"), true);
        Stroke(cr, Hex("#4a0000"), 3);
        FaceAt(cr, w / 2, h * 0.62, 0.6, {Eyes::Angry, Mouth::Flat, false, false, Hex("#ffffff")});
    }, 0.5, 0.0);
    a.Add("enemy/turret/barrel", 100, 50, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 4, 8, w - 14, h - 16, 10);
        FillVertical(cr, 0, h, Hex("#90a4ae"), Hex("#263238"), true);
        Stroke(cr, Hex("#1c262b"), 3);
        // The muzzle collar overlaps the right end of the barrel and is painted over it. The
        // anchor is near the left end, so turning the sprite about it swings the muzzle.
        RoundedRect(cr, w - 22, 4, 18, h - 8, 5);
        Fill(cr, Hex("#455a64"), true);
        Stroke(cr, Hex("#1c262b"), 3);
    }, 0.1, 0.5);
    // A hot, bright shot: it must stand out from a night sky as well as a day one.
    a.Add("enemy/bullet", 48, 48, [](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Hex("#ff5722").Alpha(0.9));
        ShadedCircle(cr, w / 2, h / 2, w * 0.28, Hex("#e64a19"));
        Glow(cr, w * 0.45, h * 0.45, w * 0.16, Hex("#fff59d"));
    });
    a.Add("enemy/missile", 90, 40, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 8);
        cairo_line_to(cr, w - 26, 8);
        // The second control point equals the end point, and the next curve mirrors this, so the
        // two sides meet in a pointed nose at the right.
        cairo_curve_to(cr, w - 6, 8, w - 2, h / 2, w - 2, h / 2);
        cairo_curve_to(cr, w - 2, h / 2, w - 6, h - 8, w - 26, h - 8);
        cairo_line_to(cr, 14, h - 8);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#eceff1"), Hex("#90a4ae"), true);
        Stroke(cr, Hex("#37474f"), 2.5);
        // The fins come after the hull and overlap its tail, which starts at x 14 while they reach
        // to 22.
        cairo_move_to(cr, 4, 2);
        cairo_line_to(cr, 22, 10);
        cairo_line_to(cr, 22, h - 10);
        cairo_line_to(cr, 4, h - 2);
        cairo_close_path(cr);
        Fill(cr, Hex("#e53935"), true);
        Stroke(cr, Hex("#7f0000"), 2);
    });
    // bosses: each a body, limbs and faces for the portrait skins
    a.Add("boss/b1/body", 260, 240, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 20, h - 10);
        cairo_line_to(cr, 10, h * 0.4);
        cairo_line_to(cr, w * 0.25, 14);
        cairo_line_to(cr, w * 0.7, 8);
        cairo_line_to(cr, w - 10, h * 0.35);
        cairo_line_to(cr, w - 20, h - 10);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#a1887f"), Hex("#4e342e"), true);
        Stroke(cr, Hex("#2d1b16"), 5);
        // Position is a fraction of the sprite, while the last value is the patch's half width in
        // pixels, flattened to 70% for its height.
        for (auto p : {std::array<double, 3>{0.3, 0.3, 14}, {0.72, 0.7, 18}, {0.2, 0.75, 10}}) {
            Ellipse(cr, w * p[0], h * p[1], p[2], p[2] * 0.7);
            Fill(cr, Hex("#6d4c41"));
        }
        Ellipse(cr, w * 0.5, h * 0.12, w * 0.16, 8);
        Fill(cr, Hex("#8bc34a"));
    }, 0.5, 0.02);
    a.Add("boss/b1/fist", 90, 80, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 4, 4, w - 8, h - 8, 22);
        FillVertical(cr, 0, h, Hex("#a1887f"), Hex("#5d4037"), true);
        Stroke(cr, Hex("#2d1b16"), 4);
    });
    a.Add("boss/b2/body", 240, 240, [](cairo_t* cr, double w, double h) {
        // The radius leaves 6 pixels to the border, which gives the outline of the spikes room.
        Spiky(cr, w / 2, h / 2, w / 2 - 6, 14, Hex("#5c6bc0"), Hex("#cfd8dc"));
    });
    a.Add("boss/b2/spike", 60, 120, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, 4, h);
        cairo_line_to(cr, w / 2, 2);
        cairo_line_to(cr, w - 4, h);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#eceff1"), Hex("#607d8b"), true);
        Stroke(cr, Hex("#263238"), 3);
    }, 0.5, 0.0);
    a.Add("boss/b3/body", 240, 220, [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, 10, 20, w - 20, h - 40, 40, Hex("#ffb300"), 5);
        // The dark panel is left empty, 144 by 88 pixels on this body, as a screen for one of the
        // white boss faces.
        RoundedRect(cr, w * 0.2, h * 0.25, w * 0.6, h * 0.4, 24);
        FillVertical(cr, h * 0.25, h * 0.65, Hex("#263238"), Hex("#455a64"));
        for (double x : {0.15, 0.85}) {
            Circle(cr, w * x, h * 0.78, 8);
            Fill(cr, Hex("#5d4037"));
        }
        cairo_move_to(cr, w / 2, 20);
        cairo_line_to(cr, w / 2, 2);
        Stroke(cr, Hex("#37474f"), 4);
    }, 0.5, 0.05);
    a.Add("boss/b3/leg", 60, 90, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 12, 2, w - 24, h - 22, 10);
        Fill(cr, Hex("#546e7a"), true);
        Stroke(cr, Hex("#263238"), 3);
        // The foot starts 6 pixels above the shank's lower end and is painted over it, hiding the
        // join. The anchor at 1.0 is the top of the sprite, so the leg hangs from it.
        RoundedRect(cr, 2, h - 26, w - 4, 24, 8);
        FillVertical(cr, h - 26, h, Hex("#ffb300"), Hex("#c67c00"), true);
        Stroke(cr, Hex("#5d3a00"), 3);
    }, 0.5, 1.0);
    // where a pet or a missile comes down: a red ring with a bang on the floor, seen from afar
    a.Add("boss/warning", 160, 80, [](cairo_t* cr, double w, double h) {
        Ellipse(cr, w / 2, h * 0.72, w / 2 - 6, h * 0.24);
        Fill(cr, {0.9, 0.1, 0.1, 0.35});
        // The ellipse is built again because the fill, called without the true flag, has used up
        // its path.
        Ellipse(cr, w / 2, h * 0.72, w / 2 - 6, h * 0.24);
        Stroke(cr, Hex("#d50000"), 5);
        Ellipse(cr, w / 2, h * 0.72, w / 4, h * 0.12);
        Stroke(cr, Hex("#ff5252"), 4);
        // The bar and the dot below it form the exclamation mark; they come last so they stand in
        // front of the rings.
        RoundedRect(cr, w / 2 - 9, 4, 18, h * 0.42, 8);
        Fill(cr, Hex("#ffeb3b"), true);
        Stroke(cr, Hex("#b71c1c"), 3);
        Circle(cr, w / 2, h * 0.56, 7);
        Fill(cr, Hex("#ffeb3b"), true);
        Stroke(cr, Hex("#b71c1c"), 3);
    }, 0.5, 0.0);
    // One row per expression; the name becomes the end of the sprite's name, as in boss/face/calm.
    // All four share one size and scale, so swapping them does not shift the face.
    const struct {
        const char* name;
        FaceStyle face;
    } bossFaces[] = {
        {"calm", {Eyes::Determined, Mouth::Flat, false, false, Hex("#ffffff")}},
        {"rage", {Eyes::Angry, Mouth::Teeth, false, false, Hex("#ffffff")}},
        {"hurt", {Eyes::Squeeze, Mouth::Wavy, false, false, Hex("#ffffff")}},
        {"dead", {Eyes::Cross, Mouth::OpenRound, false, false, Hex("#ffffff")}},
    };
    for (const auto& f : bossFaces) {
        // The lambda captures this copy rather than a reference to the row, because the table is
        // local and is gone once the function returns.
        FaceStyle face = f.face;
        a.Add(std::string("boss/face/") + f.name, 160, 120, [face](cairo_t* cr, double w, double h) {
            FaceAt(cr, w / 2, h / 2, 1.9, face);
        });
    }
    // the race: a tall watcher that turns its head, and guards with blasters
    a.Add("race/doll_body", 200, 300, [](cairo_t* cr, double w, double h) {
        // a pinafore dress over a yellow shirt, white socks and shoes
        for (double x : {0.38, 0.62}) {
            RoundedRect(cr, w * x - 12, h - 60, 24, 54, 8);
            Fill(cr, Hex("#fafafa"), true);
            Stroke(cr, Hex("#9e9e9e"), 2);
            RoundedRect(cr, w * x - 16, h - 16, 32, 14, 6);
            Fill(cr, Hex("#5d4037"));
        }
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.32, 12);
        cairo_line_to(cr, w * 0.68, 12);
        cairo_line_to(cr, w * 0.92, h - 56);
        cairo_curve_to(cr, w * 0.7, h - 44, w * 0.3, h - 44, w * 0.08, h - 56);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#ffb74d"), Hex("#ef6c00"), true);
        Stroke(cr, Hex("#6d3200"), 4);
        // The shirt is painted over the top of the dress, and the collar over the shirt, so this
        // order must stay.
        RoundedRect(cr, w * 0.3, 8, w * 0.4, 44, 12);
        FillVertical(cr, 8, 52, Hex("#fff59d"), Hex("#fbc02d"), true);
        Stroke(cr, Hex("#8d6e00"), 2.5);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.5, 12);
        cairo_line_to(cr, w * 0.36, 30);
        cairo_line_to(cr, w * 0.5, 26);
        cairo_line_to(cr, w * 0.64, 30);
        cairo_close_path(cr);
        Fill(cr, {1, 1, 1, 1}, true);
        Stroke(cr, Hex("#9e9e9e"), 1.5);
        for (double x : {0.42, 0.58}) {
            Circle(cr, w * x, 90, 6);
            Fill(cr, Hex("#fff3e0"), true);
            Stroke(cr, Hex("#6d3200"), 1.5);
        }
    }, 0.5, 0.0);
    a.Add("race/doll_head_front", 160, 160, [](cairo_t* cr, double w, double h) {
        // The bunches are painted before the head, which then covers their inner halves.
        for (double x : {0.16, 0.84}) {
            Circle(cr, w * x, h * 0.34, 18);
            Fill(cr, Hex("#1b1b1b"));
        }
        ShadedCircle(cr, w / 2, h / 2 + 8, w * 0.36, Hex("#ffe0b2"), 0.03);
        cairo_new_path(cr);
        // The hair follows the upper arc from left to right, slightly wider than the face, and the
        // curve comes back as the fringe. It ends within about a pixel of where the arc began, and
        // closing the path seals that small gap.
        cairo_arc(cr, w / 2, h / 2 + 4, w * 0.39, kTau / 2 + 0.1, kTau - 0.1);
        cairo_curve_to(cr, w * 0.75, h * 0.42, w * 0.25, h * 0.42, w * 0.5 - w * 0.38, h / 2 - 2);
        cairo_close_path(cr);
        Fill(cr, Hex("#1b1b1b"));
        FaceAt(cr, w / 2, h * 0.62, 0.95, {Eyes::Wide, Mouth::Flat, true});
    });
    a.Add("race/doll_head_back", 160, 160, [](cairo_t* cr, double w, double h) {
        // The bunches have the same positions and radius as on the front view, and both sprites
        // are the same size, so switching between them keeps the outline steady. Change them in
        // both places.
        for (double x : {0.16, 0.84}) {
            Circle(cr, w * x, h * 0.34, 18);
            Fill(cr, Hex("#1b1b1b"));
        }
        ShadedCircle(cr, w / 2, h / 2 + 6, w * 0.39, Hex("#262626"), 0.03);
        for (double x : {0.16, 0.84}) {
            // The hair ties are shifted 10 pixels towards the middle from the centres of the
            // bunches, to x 35.6 and 124.4.
            Circle(cr, w * x + (x < 0.5 ? 10 : -10), h * 0.4, 5);
            Fill(cr, Hex("#ff5252"));
        }
    });
    a.Add("race/guard_body", 110, 160, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 10, 40, w - 20, h - 44, 24);
        FillVertical(cr, 40, h, Hex("#ec407a"), Hex("#880e4f"), true);
        Stroke(cr, Hex("#3d0021"), 3);
        // The head is centred on the body's top edge, so its lower half covers the shoulders, and
        // the white ring is then stroked on the face.
        ShadedCircle(cr, w / 2, 40, 34, Hex("#212121"));
        Circle(cr, w / 2, 40, 14);
        Stroke(cr, {1, 1, 1, 1}, 4);
    }, 0.5, 0.0);
    a.Add("race/guard_gun", 100, 36, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 4, 6, w - 8, h - 16, 6);
        Fill(cr, Hex("#263238"), true);
        Stroke(cr, Hex("#000000"), 2);
        cairo_rectangle(cr, 14, h - 14, 12, 12);
        Fill(cr, Hex("#37474f"));
    }, 0.1, 0.5);
    // The race track: packed sand, tiled across the field; a chalk lane stripe; the chequered
    // finish strip, tiled down the lanes.
    a.Add("race/track", 128, 128, [](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        Fill(cr, Hex("#e7c98f"));
        for (int i = 0; i < 14; ++i) {
            // Multiplying by 37 and 53 and wrapping scatters the spots without a random generator,
            // so each bake gives the same sand. Spot 4 lands at 148 - 128 = 20 across and 212 -
            // 128 = 84 down. The 128 repeats the sprite's size and must change with it.
            const double x = (i * 37) % 128, y = (i * 53) % 128;
            Ellipse(cr, x, y, 6 + i % 4, 3 + i % 3);
            Fill(cr, Hex("#d9b676").Alpha(0.6));
        }
    });
    a.Add("race/lane", 128, 16, [](cairo_t* cr, double w, double h) {
        // Dashes start at 8, 40, 72 and 104, each 18 long with gaps of 14. The last ends at 122,
        // leaving 6 here and 8 at the start of the next tile, so the gap stays 14 when the stripe
        // repeats.
        for (double x = 8; x < w; x += 32) {
            RoundedRect(cr, x, h / 2 - 3, 18, 6, 3);
            Fill(cr, Hex("#fffaf0").Alpha(0.85));
        }
    });
    a.Add("race/finish", 32, 64, [](cairo_t* cr, double w, double h) {
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 2; ++col) {
                cairo_rectangle(cr, col * w / 2, row * h / 4, w / 2, h / 4);
                // Squares are 16 pixels, and their colour depends on whether row plus column is
                // odd. With an even number of rows and columns, the pattern carries on unbroken
                // from one tile to the next.
                Fill(cr, (row + col) % 2 ? Hex("#212121") : Hex("#fafafa"));
            }
    });
}

}  // namespace art
