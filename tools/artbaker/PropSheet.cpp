// Collectibles, level devices and hazards.
#include <array>
#include <cmath>
#include <string>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

// Clears any pending path first, since an arc would otherwise be joined to the last point by a
// line. It therefore cannot add a circle to a shape already under construction.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
}

// Painted from the outside in: rim, light ring, inner disc, star, highlight. At 96 px the radius
// is 42.24, which leaves room for the outer half of the rim stroke.
void Coin(cairo_t* cr, double w, double h) {
    double c = w / 2, r = w * 0.44;
    Circle(cr, c, h / 2, r);
    FillVertical(cr, h / 2 - r, h / 2 + r, Hex("#ffe57f"), Hex("#ff9f00"), true);
    Stroke(cr, Hex("#b86e00"), 3);
    Circle(cr, c, h / 2, r * 0.72);
    Stroke(cr, Hex("#ffd54f").Lighter(0.3), 3);
    // The ring's stroke used up the path, so it is built again. Filling the disc covers the inner
    // half of the 3 px ring and leaves 1.5 px showing.
    Circle(cr, c, h / 2, r * 0.72);
    // The gradient spans the whole coin, not the smaller disc, so the disc shows just the middle
    // part of the colour change.
    FillVertical(cr, h / 2 - r, h / 2 + r, Hex("#ffc107"), Hex("#ffb300"));
    StarPath(cr, c, h / 2, r * 0.45, r * 0.2, 5);
    Fill(cr, Hex("#fff3b0"), true);
    Stroke(cr, Hex("#c77800"), 1.5);
    Ellipse(cr, c - r * 0.35, h / 2 - r * 0.45, r * 0.28, r * 0.14);
    Fill(cr, {1, 1, 1, 0.7});
}

// The full and empty stars both come from here and differ in colour alone, so any change of shape
// keeps them matching.
void Star(cairo_t* cr, double w, double h, Rgb c) {
    // The centre sits below the middle because a five-pointed star reaches its full radius upward
    // but only about 81% of it downward. At 112 px it spans roughly 8 to 101.
    StarPath(cr, w / 2, h * 0.53, w * 0.46, w * 0.22, 5);
    FillVertical(cr, 0, h, c.Lighter(0.4), c.Darker(0.15), true);
    Stroke(cr, c.Darker(0.5), 3);
    StarPath(cr, w / 2, h * 0.53, w * 0.3, w * 0.14, 5);
    Fill(cr, c.Lighter(0.5).Alpha(0.5));
    Circle(cr, w * 0.4, h * 0.4, w * 0.05);
    Fill(cr, {1, 1, 1, 0.9});
}

void Heart(cairo_t* cr, double w, double h, Rgb c) {
    // At 96 px the size is 91.2, so the bottom tip lands near 91 and the notch near 33, leaving
    // room for the outline.
    HeartPath(cr, w / 2, h * 0.55, w * 0.95);
    FillVertical(cr, 0, h, c.Lighter(0.3), c.Darker(0.2), true);
    Stroke(cr, c.Darker(0.5), 3);
    Ellipse(cr, w * 0.33, h * 0.38, w * 0.1, w * 0.06);
    Fill(cr, {1, 1, 1, 0.75});
}

void Bars(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 6; ++i) {
        // Spreads the six bar centres evenly between 10 and w - 10: at 160 wide they stand at 10,
        // 38, 66, 94, 122 and 150.
        double x = 10 + i * (w - 20) / 5;
        cairo_rectangle(cr, x - 3, 10, 6, h - 20);
        // Gradient coordinates are absolute, so each bar needs its own pattern to get the same
        // highlight across its 6 px.
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 3, 0, x + 3, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.5, 0.55);
        cairo_pattern_add_color_stop_rgb(p, 0.4, 0.85, 0.88, 0.9);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.38, 0.42);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // The rails come after the bars to hide their ends: at 180 high the bars run from 10 to 170,
    // and the rails cover 6 to 18 and 164 to 176.
    for (double y : {6.0, h - 16}) ShadedBox(cr, 2, y, w - 4, 12, 5, Hex("#8d6e63"), 2);
}

// Both kinds share the same shaded box and outer size; the flag picks the base colour and the
// detail on the face.
void Crate(cairo_t* cr, double w, double h, bool metal) {
    Rgb base = metal ? Hex("#90a4ae") : Hex("#c98d4e");
    ShadedBox(cr, 2, 2, w - 4, h - 4, 8, base, 4);
    if (metal) {
        for (auto p : {std::array<double, 2>{12, 12}, {w - 12, 12}, {12, h - 12}, {w - 12, h - 12}}) {
            Circle(cr, p[0], p[1], 4);
            Fill(cr, base.Darker(0.4));
        }
        RoundedRect(cr, w * 0.25, h * 0.25, w * 0.5, h * 0.5, 6);
        Stroke(cr, base.Darker(0.3), 3);
    } else {
        RoundedRect(cr, 12, 12, w - 24, h - 24, 4);
        Stroke(cr, base.Darker(0.35), 3);
        cairo_move_to(cr, 14, 14);
        cairo_line_to(cr, w - 14, h - 14);
        Stroke(cr, base.Darker(0.3), 7);
        // The dark stroke emptied the path, so the diagonal is traced again. A 3 px light line
        // over the 7 px dark one leaves 2 px of shadow on each side.
        cairo_move_to(cr, 14, 14);
        cairo_line_to(cr, w - 14, h - 14);
        Stroke(cr, base.Lighter(0.15), 3);
    }
}

// Alternates arcs at the full radius and at 78% of it; Cairo's joining lines between them become
// the steep sides of the teeth. Sixteen teeth make 32 arcs of 11.25 degrees each.
void Gear(cairo_t* cr, double cx, double cy, double r, int teeth, Rgb c) {
    cairo_new_path(cr);
    for (int i = 0; i < teeth * 2; ++i) {
        double a0 = i * kTau / (teeth * 2), a1 = (i + 1) * kTau / (teeth * 2);
        double rad = i % 2 == 0 ? r : r * 0.78;
        cairo_arc(cr, cx, cy, rad, a0, a1);
    }
    cairo_close_path(cr);
    FillVertical(cr, cy - r, cy + r, c.Lighter(0.35), c.Darker(0.25), true);
    Stroke(cr, c.Darker(0.55), 2);
}

}  // namespace

// Adds the whole props set to one atlas, starting with the pieces from the two helper bakers. Each
// drawing gets its size as w and h, but many mix fractions of these with fixed pixel offsets, so
// changing a size in an Add call does not simply scale the picture.
void BakeProps(Atlas& a) {
    BakeMachinery(a);
    BakePhysicsProps(a);
    a.Add("props/coin", 96, 96, Coin);
    // The coin seen edge-on: its 88 px body is close to the face's 84.5 px diameter and has the
    // same outline colour, so the two can stand in for each other as a coin turns.
    a.Add("props/coin_edge", 24, 96, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 2, 4, w - 4, h - 8, 8);
        FillVertical(cr, 0, h, Hex("#ffd54f"), Hex("#e68a00"), true);
        Stroke(cr, Hex("#b86e00"), 2);
    });
    a.Add("props/star", 112, 112, [](cairo_t* cr, double w, double h) { Star(cr, w, h, Hex("#ffd21f")); });
    a.Add("props/star_empty", 112, 112, [](cairo_t* cr, double w, double h) { Star(cr, w, h, Hex("#8a8fa3")); });
    a.Add("props/heart", 96, 96, [](cairo_t* cr, double w, double h) { Heart(cr, w, h, Hex("#ff3d57")); });
    a.Add("props/hp", 96, 96, [](cairo_t* cr, double w, double h) {
        Circle(cr, w / 2, h / 2, w * 0.44);
        FillVertical(cr, 0, h, Hex("#b9f6ca"), Hex("#00c853"), true);
        Stroke(cr, Hex("#1b5e20"), 3);
        // The two bars are filled as one path. Both wind the same way, so under Cairo's default
        // fill rule their overlap stays solid instead of becoming a hole.
        cairo_rectangle(cr, w * 0.4, h * 0.22, w * 0.2, h * 0.56);
        cairo_rectangle(cr, w * 0.22, h * 0.4, w * 0.56, h * 0.2);
        Fill(cr, {1, 1, 1, 1}, true);
        Stroke(cr, Hex("#1b5e20"), 1.5);
    });
    a.Add("props/magnet", 96, 96, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // Running the arc backwards takes it over the top, giving an arch that opens downward; a
        // forward arc between the same angles would give the lower half.
        cairo_arc_negative(cr, w / 2, h * 0.45, w * 0.3, 0, kTau / 2);
        // The dark stroke is 5 px wider than the red one drawn over it, which leaves a 2.5 px
        // outline on each side. The path must be kept for the second stroke.
        Stroke(cr, Hex("#2b1b1b"), w * 0.22 + 5, true);
        Stroke(cr, Hex("#e53935"), w * 0.22);
        // The tips sit at the ends of the arch, 0.3 w either side of the middle, and are as wide
        // as the red stroke. Changing the arch's radius or thickness means changing these too.
        for (double x : {w * 0.2, w * 0.8}) {
            cairo_rectangle(cr, x - w * 0.11, h * 0.45, w * 0.22, h * 0.2);
            Fill(cr, Hex("#cfd8dc"), true);
            Stroke(cr, Hex("#2b1b1b"), 2.5);
        }
        Ellipse(cr, w * 0.32, h * 0.22, w * 0.08, w * 0.04);
        Fill(cr, {1, 1, 1, 0.6});
    });
    // One badge per multiplier the bonus wheel pays.
    const std::pair<int, const char*> badges[] = {{2, "#7c4dff"}, {3, "#ff6d00"}, {4, "#00a8b5"}, {5, "#e53935"}};
    // Yields props/x2 to props/x5. Each closure owns its label and colour, so nothing in it refers
    // back to the loop.
    for (const auto& [m, colour] : badges) {
        // Copied into the lambda by a new name: clang does not let a lambda capture a structured binding.
        a.Add("props/x" + std::to_string(m), 112, 96, [label = "x" + std::to_string(m), base = Hex(colour)](cairo_t* cr, double w, double h) {
            ShadedBox(cr, 4, 4, w - 8, h - 8, 22, base);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 50);
            cairo_text_extents_t e;
            cairo_text_extents(cr, label.c_str(), &e);
            // Centres the visible ink, not the text origin, by taking off the bearings. With a
            // width of 60 and a bearing of 2 on a 112 px badge, the origin goes to 24 and the ink
            // covers 26 to 86.
            cairo_move_to(cr, w / 2 - e.width / 2 - e.x_bearing, h / 2 - e.height / 2 - e.y_bearing);
            cairo_text_path(cr, label.c_str());
            // The outline goes first and keeps the path; the white fill then hides its inner half,
            // leaving 3 px around thin letters without eating into them.
            Stroke(cr, Hex("#3a1a00"), 6, true);
            Fill(cr, {1, 1, 1, 1});
        });
    }
    a.Add("props/trial_box", 112, 112, [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, 4, 4, w - 8, h - 8, 18, Hex("#29b6f6"), 4);
        // The disc and the question mark are both centred at 0.52 h, so they must be moved
        // together.
        cairo_arc(cr, w / 2, h * 0.52, w * 0.26, 0, kTau);
        Fill(cr, Rgb{1, 1, 1, 0.9});
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 44);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "?", &e);
        cairo_move_to(cr, w / 2 - e.width / 2 - e.x_bearing, h * 0.52 - e.height / 2 - e.y_bearing);
        cairo_text_path(cr, "?");
        Fill(cr, Hex("#0277bd"));
    });
    a.Add("props/cage", 160, 180, Bars, 0.5, 0.0);
    // One loose bar, 6 px wide like those of the whole cage, so broken pieces match it.
    a.Add("props/cage_piece", 40, 90, [](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, w / 2 - 3, 4, 6, h - 8);
        Fill(cr, Hex("#b0bec5"), true);
        Stroke(cr, Hex("#455a64"), 1.5);
    });
    a.Add("props/checkpoint_pole", 24, 200, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, w / 2 - 4, 8, 8, h - 16, 4);
        FillVertical(cr, 0, h, Hex("#eceff1"), Hex("#90a4ae"), true);
        Stroke(cr, Hex("#455a64"), 2);
        // The knob is drawn after the pole to cover its top end. With its outline it reaches from
        // y = 1 to 19, just inside the picture.
        cairo_arc(cr, w / 2, 10, 8, 0, kTau);
        Fill(cr, Hex("#ffca28"), true);
        Stroke(cr, Hex("#8d6e00"), 2);
    }, 0.5, 0.0);
    // Both states share one outline, so switching between them changes only the cloth from red to
    // green and the star from half to full opacity.
    for (int on : {0, 1}) {
        a.Add(on ? "props/checkpoint_flag_on" : "props/checkpoint_flag_off", 110, 70, [on](cairo_t* cr, double w, double h) {
            cairo_new_path(cr);
            cairo_move_to(cr, 2, 4);
            cairo_curve_to(cr, w * 0.4, -4, w * 0.6, 16, w - 4, 8);
            cairo_line_to(cr, w - 4, h - 14);
            // Traces the lower edge from right to left. Its control points lie 48 px below those
            // of the upper edge at the same x, so the two edges wave together.
            cairo_curve_to(cr, w * 0.6, h - 6, w * 0.4, h - 26, 2, h - 10);
            cairo_close_path(cr);
            Rgb c = on ? Hex("#43a047") : Hex("#e53935");
            FillVertical(cr, 0, h, c.Lighter(0.25), c.Darker(0.2), true);
            Stroke(cr, c.Darker(0.5), 2.5);
            StarPath(cr, w * 0.48, h * 0.42, 14, 6, 5);
            Fill(cr, {1, 1, 1, on ? 1.0 : 0.5});
        }, 0.0, 1.0);
    }
    // One closed outline goes up and over the outer arch, steps in 34 px at the foot and returns
    // along the inner arch, so the opening stays unpainted. That opening is 132 wide and about 217
    // high, slightly smaller than the 140 by 220 door.
    a.Add("props/gate_frame", 220, 260, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 10, h);
        cairo_line_to(cr, 10, h * 0.42);
        cairo_arc(cr, w / 2, h * 0.42, w / 2 - 10, kTau / 2, kTau);
        cairo_line_to(cr, w - 10, h);
        cairo_line_to(cr, w - 44, h);
        cairo_line_to(cr, w - 44, h * 0.42);
        // Must run backwards to return from right to left over the top; a forward arc here would
        // not follow the inside of the arch.
        cairo_arc_negative(cr, w / 2, h * 0.42, w / 2 - 44, kTau, kTau / 2);
        cairo_line_to(cr, 44, h);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#b0bec5"), Hex("#607d8b"), true);
        Stroke(cr, Hex("#37474f"), 4);
        for (int i = 0; i < 7; ++i) {
            // Splits the half circle into seven equal parts and takes the middle of each, so the
            // fourth stud is exactly at the top and none sits at the ends.
            double ang = kTau / 2 + (i + 0.5) * (kTau / 2) / 7;
            // The radius w / 2 - 27 is 83, halfway between the outer 100 and the inner 66, which
            // centres the studs on the frame.
            cairo_arc(cr, w / 2 + std::cos(ang) * (w / 2 - 27), h * 0.42 + std::sin(ang) * (w / 2 - 27), 5, 0, kTau);
            Fill(cr, Hex("#ffd54f"));
        }
    }, 0.5, 0.0);
    a.Add("props/gate_door", 140, 220, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, w / 2);
        // Radius and centre height are both half the width, so the arch just touches the top edge
        // and meets the straight sides smoothly.
        cairo_arc(cr, w / 2, w / 2, w / 2, kTau / 2, kTau);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.55, 4, w / 2, h * 0.55, h * 0.6);
        cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 0.5, 0.5, 0.85, 1);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.35, 0.9);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }, 0.5, 0.0);
    a.Add("props/spring_base", 110, 30, [](cairo_t* cr, double w, double h) { ShadedBox(cr, 2, 2, w - 4, h - 4, 8, Hex("#546e7a")); }, 0.5, 0.0);
    a.Add("props/spring_coil", 80, 60, [](cairo_t* cr, double w, double h) {
        for (int i = 0; i < 4; ++i) {
            // Spaces four rings evenly from y = 8 to h - 8: at 60 high they are at 8, 22.7, 37.3
            // and 52.
            double y = 8 + i * (h - 16) / 3;
            Ellipse(cr, w / 2, y, w * 0.42, 6);
            // The wide dark stroke keeps the path for the narrower light one, leaving a 1.5 px
            // dark edge on both sides of the wire.
            Stroke(cr, Hex("#37474f"), 7, true);
            Stroke(cr, Hex("#cfd8dc"), 4);
        }
    }, 0.5, 0.0);
    a.Add("props/spring_top", 110, 30, [](cairo_t* cr, double w, double h) { ShadedBox(cr, 2, 2, w - 4, h - 4, 10, Hex("#ff5252")); }, 0.5, 0.0);
    a.Add("props/box_wood", 100, 100, [](cairo_t* cr, double w, double h) { Crate(cr, w, h, false); });
    a.Add("props/box_metal", 100, 100, [](cairo_t* cr, double w, double h) { Crate(cr, w, h, true); });
    a.Add("props/fan_base", 130, 50, [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, 2, 8, w - 4, h - 10, 10, Hex("#607d8b"));
        // Starts at 1 and stops before 6 to leave the two ends free. The five slats gather in one
        // path and are stroked together after the loop.
        for (int i = 1; i < 6; ++i) {
            cairo_move_to(cr, i * w / 6, 16);
            cairo_line_to(cr, i * w / 6, h - 8);
        }
        Stroke(cr, Hex("#263238"), 3);
    }, 0.5, 0.0);
    a.Add("props/fan_blades", 110, 110, [](cairo_t* cr, double w, double h) {
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            // Moving the origin to the hub before rotating lets every blade use the same
            // coordinates, a quarter turn apart. Save and restore keep the turns from adding up.
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, i * kTau / 4);
            Ellipse(cr, w * 0.24, 0, w * 0.22, w * 0.09);
            // The gradient is set in the blade's own rotated space, so the shading turns with each
            // blade.
            FillVertical(cr, -10, 10, Hex("#e0f7fa"), Hex("#4dd0e1"), true);
            Stroke(cr, Hex("#006064"), 2);
            cairo_restore(cr);
        }
        // Drawn last, back in unrotated space, so that the hub covers the blades' inner ends,
        // which begin about 2 px from the centre.
        Circle(cr, w / 2, h / 2, 10);
        Fill(cr, Hex("#455a64"));
    });
    a.Add("props/cannon_base", 140, 80, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // A half disc centred on the bottom edge: at 140 by 80 the radius is 64, so its top is at
        // y = 16.
        cairo_arc(cr, w / 2, h, w / 2 - 6, kTau / 2, kTau);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#8d6e63"), Hex("#4e342e"), true);
        Stroke(cr, Hex("#3e2723"), 3);
    }, 0.5, 0.0);
    a.Add("props/cannon_barrel", 170, 90, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 6, 12, w - 20, h - 24, 24);
        FillVertical(cr, 0, h, Hex("#78909c"), Hex("#263238"), true);
        Stroke(cr, Hex("#1c262b"), 3);
        // The muzzle ring starts at 136 while the barrel runs on to 156, so it has to be painted
        // second to hide the barrel's rounded end.
        RoundedRect(cr, w - 34, 6, 28, h - 12, 8);
        FillVertical(cr, 0, h, Hex("#90a4ae"), Hex("#37474f"), true);
        Stroke(cr, Hex("#1c262b"), 3);
        for (double x : {40.0, 70.0}) {
            cairo_rectangle(cr, x, 12, 8, h - 24);
            Fill(cr, Hex("#ffb300").Alpha(0.85));
        }
    }, 0.25, 0.5);
    a.Add("props/car_body", 220, 110, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // The body ends 30 px above the bottom of the picture; the wheels are a separate piece.
        cairo_move_to(cr, 8, h - 30);
        cairo_line_to(cr, 8, h * 0.45);
        cairo_curve_to(cr, 20, h * 0.4, 40, h * 0.38, 56, h * 0.38);
        cairo_line_to(cr, 76, 10);
        cairo_line_to(cr, 150, 10);
        cairo_line_to(cr, 176, h * 0.38);
        cairo_curve_to(cr, 200, h * 0.4, w - 8, h * 0.45, w - 8, h * 0.55);
        cairo_line_to(cr, w - 8, h - 30);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#ff5252"), Hex("#b71c1c"), true);
        Stroke(cr, Hex("#5f0f0f"), 3);
        cairo_new_path(cr);
        cairo_move_to(cr, 84, 18);
        cairo_line_to(cr, 144, 18);
        // The window's lower edge uses the same 0.38 h line as the bonnet, so the two must change
        // together.
        cairo_line_to(cr, 164, h * 0.38);
        cairo_line_to(cr, 70, h * 0.38);
        cairo_close_path(cr);
        FillVertical(cr, 18, h * 0.38, Hex("#e1f5fe"), Hex("#81d4fa"), true);
        Stroke(cr, Hex("#5f0f0f"), 2);
    }, 0.5, 0.2);
    a.Add("props/car_wheel", 56, 56, [](cairo_t* cr, double w, double h) {
        Circle(cr, w / 2, h / 2, w / 2 - 2);
        Fill(cr, Hex("#212121"));
        Circle(cr, w / 2, h / 2, w * 0.25);
        Fill(cr, Hex("#bdbdbd"), true);
        Stroke(cr, Hex("#616161"), 2);
    });
    a.Add("props/water_surface", 100, 40, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 12);
        // The wave starts and ends at y = 12 with the same slope, so copies placed side by side
        // join without a step or a kink.
        cairo_curve_to(cr, w * 0.25, 2, w * 0.25, 2, w * 0.5, 12);
        cairo_curve_to(cr, w * 0.75, 22, w * 0.75, 22, w, 12);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#81d4fa").Alpha(0.85), Hex("#2196f3").Alpha(0.7), true);
        // Drops the kept outline and traces the crest alone, so the white line does not run down
        // the sides or along the bottom, where it would show between neighbouring tiles.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 12);
        cairo_curve_to(cr, w * 0.25, 2, w * 0.25, 2, w * 0.5, 12);
        cairo_curve_to(cr, w * 0.75, 22, w * 0.75, 22, w, 12);
        Stroke(cr, {1, 1, 1, 0.9}, 4);
    }, 0.5, 1.0);
    a.Add("props/water_body", 100, 100, [](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        // The top colour and alpha equal the bottom of the surface piece, so the water continues
        // without a visible band where the two meet.
        FillVertical(cr, 0, h, Hex("#2196f3").Alpha(0.7), Hex("#0d47a1").Alpha(0.8));
    });
    a.Add("props/rainbow_column", 100, 100, [](cairo_t* cr, double w, double h) {
        const char* bands[] = {"#ff5252", "#ffab40", "#ffee58", "#69f0ae", "#40c4ff", "#7c4dff"};
        for (int i = 0; i < 6; ++i) {
            // Band edges fall between pixels, the first at 16.67, so each band is half a pixel
            // wider to hide the faint gap that edge smoothing would leave.
            cairo_rectangle(cr, i * w / 6, 0, w / 6 + 0.5, h);
            Fill(cr, Hex(bands[i]).Alpha(0.85));
        }
    }, 0.5, 0.0);
    a.Add("props/rainbow_platform", 160, 40, [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, 2, 2, w - 4, h - 4, 14, Hex("#ffffff"));
        Gloss(cr, 6, 4, w - 12, h - 8, 10);
    });
    a.Add("props/platform_break", 200, 50, [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, 2, 2, w - 4, h - 4, 10, Hex("#bcaaa4"));
        // Both cracks are built as separate lines in one path, since each move starts a new line,
        // and are stroked together.
        cairo_move_to(cr, w * 0.3, 4);
        cairo_line_to(cr, w * 0.36, h * 0.5);
        cairo_line_to(cr, w * 0.3, h - 4);
        cairo_move_to(cr, w * 0.66, 4);
        cairo_line_to(cr, w * 0.62, h * 0.45);
        cairo_line_to(cr, w * 0.7, h - 4);
        Stroke(cr, Hex("#5d4037"), 2.5);
    });
    a.Add("props/platform_break_piece", 60, 44, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, 4, 4);
        cairo_line_to(cr, w - 8, 6);
        cairo_line_to(cr, w - 2, h - 8);
        cairo_line_to(cr, 10, h - 4);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#d7ccc8"), Hex("#8d6e63"), true);
        Stroke(cr, Hex("#4e342e"), 2);
    });
    a.Add("props/platform_move", 200, 50, [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, 2, 2, w - 4, h - 4, 12, Hex("#26a69a"));
        for (double x : {24.0, w - 24}) {
            Circle(cr, x, h / 2, 7);
            Fill(cr, Hex("#004d40"), true);
            Stroke(cr, Hex("#b2dfdb"), 2);
        }
        for (int i = 0; i < 5; ++i) {
            // The five slanted stripes run from x = 52 to 160, which keeps them between the bolts
            // at 24 and 176.
            cairo_move_to(cr, 52 + i * 24, h - 10);
            cairo_line_to(cr, 64 + i * 24, 10);
        }
        Stroke(cr, Hex("#ffeb3b").Alpha(0.8), 5);
    });
    a.Add("props/spikes", 100, 50, [](cairo_t* cr, double w, double h) {
        for (int i = 0; i < 4; ++i) {
            double x = i * w / 4;
            cairo_new_path(cr);
            // Each spike is inset 2 px on both sides of its quarter of the width, so neighbours
            // keep a narrow gap at the base.
            cairo_move_to(cr, x + 2, h);
            cairo_line_to(cr, x + w / 8, 2);
            cairo_line_to(cr, x + w / 4 - 2, h);
            cairo_close_path(cr);
            // A gradient per spike, from light on the left to dark on the right, makes each look
            // like a separate cone.
            cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w / 4, 0);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.9, 0.92, 0.95);
            cairo_pattern_add_color_stop_rgb(p, 0.5, 0.6, 0.64, 0.7);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.38, 0.44);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            Stroke(cr, Hex("#263238"), 2);
        }
    }, 0.5, 0.0);
    a.Add("props/saw", 140, 140, [](cairo_t* cr, double w, double h) {
        Gear(cr, w / 2, h / 2, w / 2 - 3, 16, Hex("#b0bec5"));
        Circle(cr, w / 2, h / 2, w * 0.14);
        Fill(cr, Hex("#455a64"), true);
        Stroke(cr, Hex("#263238"), 2);
        // At 47.6 px this ring stays within the 52.3 px root of the teeth, so it never crosses the
        // gaps between them.
        Circle(cr, w / 2, h / 2, w * 0.34);
        Stroke(cr, {1, 1, 1, 0.4}, 3);
    });
    a.Add("props/chest_base", 150, 90, [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, 4, 2, w - 8, h - 4, 10, Hex("#a1662f"));
        cairo_rectangle(cr, 4, 14, w - 8, 10);
        Fill(cr, Hex("#ffca28"));
        // The lock follows the gold band because it lies over it.
        RoundedRect(cr, w / 2 - 12, 6, 24, 30, 5);
        Fill(cr, Hex("#ffd54f"), true);
        Stroke(cr, Hex("#8d6e00"), 2);
    }, 0.5, 0.0);
    a.Add("props/chest_lid", 150, 70, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 4, h - 4);
        // The curve is pulled towards y = 0 but does not reach it: the lid peaks at about 16.5 of
        // its 70 px. Its ends span 4 to w - 4, like the base, so lid and base line up.
        cairo_curve_to(cr, 4, 0, w - 4, 0, w - 4, h - 4);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#c98d4e"), Hex("#7a4a1e"), true);
        Stroke(cr, Hex("#4e2d10"), 3);
        for (double x : {w * 0.25, w * 0.75}) {
            cairo_rectangle(cr, x - 6, 10, 12, h - 14);
            Fill(cr, Hex("#ffca28"));
        }
    }, 0.5, 0.0);
}

}  // namespace art
