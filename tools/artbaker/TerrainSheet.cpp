// Terrain tiles (100 px = one unit) for the grass, stone, ice and sand themes.
#include <array>
#include <cmath>
#include <utility>
#include <cstdint>
#include <string>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

// Registers the terrain regions on an atlas, each as a name, a pixel size and a callback that
// paints it with Cairo. BakeTerrain walks the four colour themes and hands every one to Tile for
// the square ground pieces and to Platform for the thin ledges; both clip to an outline and pour
// the same pebbled texture into it. The decorations follow, each a small vector drawing tinted by
// its caller. Pebble positions come from fixed seeds, so the order in which tiles are registered
// decides how they look. Cairo's y axis points down, so smaller y values are higher on the tile.
constexpr int kTile = 100;

// One colour set. The body fades from fill at the top to fillDark at the bottom, the lip from a
// lightened top to topDark, and speck colours the pebbles.
struct Theme {
    // The middle part of the region name, as in "terrain/grass/top_left", so changing it renames
    // every tile of the theme.
    const char* name;
    Rgb fill, fillDark, top, topDark, speck;
};

// Small fixed-seed generator so every bake draws the same pebbles.
struct Lcg {
    // The seed, then the running state; the unsigned type makes the multiplication wrap at 32
    // bits.
    uint32_t s;
    double Next() {
        s = s * 1664525u + 1013904223u;
        // Drops the weak low bits and scales the upper 24 to the range 0 up to but not including
        // 1. Seed 1 becomes 1015568748, and shifted by 8 that is 3967065, which gives about 0.236.
        return (s >> 8) / 16777216.0;
    }
};

// Covers the whole w by h box and leaves the shaping to the clip its caller has set. The same seed
// and size give the same pebbles.
void FillTexture(cairo_t* cr, const Theme& t, double w, double h, uint32_t seed) {
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, t.fill, t.fillDark);
    Lcg rng{seed};
    for (int i = 0; i < 9; ++i) {
        // The draws are taken in the order x, y, r, and swapping them moves every pebble. On a 100
        // px tile y runs from 30 to 94, which keeps pebble centres below the lip; on a 50 px
        // platform it runs from 30 to 44.
        double x = rng.Next() * w, y = 30 + rng.Next() * (h - 36), r = 3 + rng.Next() * 5;
        // A pebble at x = 97 with r = 8 reaches 11.2 px to each side and is cut at the right edge;
        // its copy at x = -3 shows the rest on the left, so a repeated tile continues it.
        for (double dx : {-w, 0.0, w}) {  // wrap so tiles meet without a seam
            // Shadow first, then the pebble, then its highlight, since each covers part of the one
            // before.
            Ellipse(cr, x + dx + 1, y + 1.5, r * 1.4, r * 0.8);
            Fill(cr, t.fillDark.Darker(0.25).Alpha(0.45));
            Ellipse(cr, x + dx, y, r * 1.4, r * 0.8);
            Fill(cr, t.speck.Alpha(0.8));
            Ellipse(cr, x + dx - r * 0.4, y - r * 0.3, r * 0.5, r * 0.25);
            Fill(cr, t.speck.Lighter(0.5).Alpha(0.6));
        }
    }
}

// Draws the overhanging surface layer from the top edge down to a scalloped lower edge.
void TopLip(cairo_t* cr, const Theme& t, double w, double depth, bool roundLeft, bool roundRight) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, depth);
    int bumps = 5;
    // Walks right to left, because the outline has just come down the right side. At w = 100 the
    // first scallop goes from x = 100 to 80. The control points lie 9 px below depth, but the
    // curve itself dips only 6.75 px. Both ends finish exactly at depth, so neighbouring lips
    // join.
    for (int i = bumps; i > 0; --i) {
        double x0 = w * i / bumps, x1 = w * (i - 1) / bumps;
        cairo_curve_to(cr, x0 - 4, depth + 9, x1 + 4, depth + 9, x1, depth);
    }
    cairo_close_path(cr);
    FillVertical(cr, 0, depth + 9, t.top.Lighter(0.15), t.topDark, true);
    Stroke(cr, t.topDark.Darker(0.35), 2);
    // Painted after the outline, so the bright strip covers the dark stroke along the top edge.
    cairo_rectangle(cr, 0, 0, w, 5);
    Fill(cr, t.top.Lighter(0.45));
    (void)roundLeft;
    (void)roundRight;
}


// Starts a new path, because an arc added to an existing one would be joined to it by a straight
// line.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
}

// Quadratic curve from the current point, as the cubic Cairo draws.
void QuadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    // The curve needs a current point, so a move or a line has to come before the call.
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    // Each cubic control point lies two thirds of the way from its end to the quadratic one. From
    // (0,0) through (3,3) to (6,0) they are (2,2) and (4,2).
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x), y + 2.0 / 3 * (cy - y), x, y);
}

void Tuft(cairo_t* cr, double w, double h, Rgb c) {
    for (int i = 0; i < 5; ++i) {
        // On a 100 px wide region the blades stand at 20, 35, 50, 65 and 80 and lean from -10 to
        // 10, so the outer tips fan out to x = 4 and 96.
        double x = w * (0.2 + i * 0.15), lean = (i - 2) * 5.0;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 8, h);
        // Even blades reach up to 0.45 h and odd ones only to 0.6 h, which alternates tall and
        // short.
        QuadTo(cr, x + lean * 0.5, h * 0.75, x + lean * 1.6, h * (0.45 + (i % 2) * 0.15));
        QuadTo(cr, x + lean * 0.3, h * 0.8, x + 8, h);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, c.Lighter(0.25), c.Darker(0.15), true);
        Stroke(cr, c.Darker(0.45), 1.5);
    }
}

void Flower(cairo_t* cr, double w, double h, Rgb petal) {
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, h);
    // The stem stops at 0.35 h, just under the flower's centre at 0.3 h, so the petals painted
    // later hide its end.
    QuadTo(cr, w / 2 - 6, h * 0.6, w / 2, h * 0.35);
    Stroke(cr, Hex("#3f8f2a"), 4);
    for (int i = 0; i < 5; ++i) {
        double a = i * kTau / 5;
        Circle(cr, w / 2 + std::cos(a) * 9, h * 0.3 + std::sin(a) * 9, 7);
        Fill(cr, petal, true);
        Stroke(cr, petal.Darker(0.4), 1.5);
    }
    // The petals circle at a distance of 9 with radius 7 and leave a small gap in the middle,
    // which this disc covers.
    Circle(cr, w / 2, h * 0.3, 6);
    Fill(cr, Hex("#ffd54f"));
}

void Bush(cairo_t* cr, double w, double h, Rgb c) {
    cairo_new_path(cr);
    for (auto p : {std::array<double, 3>{0.28, 0.72, 0.2}, {0.5, 0.6, 0.26}, {0.72, 0.72, 0.19}}) {
        // Keeps the three circles from being joined by lines. They and the base are filled as one
        // path, so a single gradient runs across the whole bush.
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * p[0], h * p[1], w * p[2], 0, kTau);
    }
    RoundedRect(cr, w * 0.1, h * 0.74, w * 0.8, h * 0.26, 8);
    FillVertical(cr, 0, h, c.Lighter(0.3), c.Darker(0.2));
    Circle(cr, w * 0.42, h * 0.36, w * 0.08);
    Fill(cr, {1, 1, 1, 0.35});
}

void Crystal(cairo_t* cr, double w, double h, Rgb c) {
    const double xs[] = {0.3, 0.5, 0.7}, hs[] = {0.55, 0.95, 0.65};
    for (int i = 0; i < 3; ++i) {
        // The heights are fractions measured up from the ground: 0.95 puts the middle tip at 5 px
        // on a 100 px region, which leaves room for its outline.
        double x = w * xs[i], top = h * (1 - hs[i]);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 9, h);
        cairo_line_to(cr, x - 9, top + 12);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + 9, top + 12);
        cairo_line_to(cr, x + 9, h);
        cairo_close_path(cr);
        FillVertical(cr, top, h, c.Lighter(0.45), c.Darker(0.1), true);
        Stroke(cr, c.Darker(0.45), 2);
    }
}

void Cactus(cairo_t* cr, double w, double h) {
    Rgb c = Hex("#5aa83c");
    // Trunk, arms and connecting bars gather in one path, so they share one gradient. Each bar
    // starts inside its arm and ends inside the trunk: the left one spans x = 24 to 44 against a
    // trunk from 40 to 60.
    RoundedRect(cr, w / 2 - 10, h * 0.15, 20, h * 0.85, 10);
    RoundedRect(cr, w / 2 - 30, h * 0.4, 12, h * 0.3, 6);
    RoundedRect(cr, w / 2 + 18, h * 0.3, 12, h * 0.3, 6);
    cairo_rectangle(cr, w / 2 - 26, h * 0.62, 20, 9);
    cairo_rectangle(cr, w / 2 + 6, h * 0.52, 18, 9);
    FillVertical(cr, 0, h, c.Lighter(0.2), c.Darker(0.2), true);
    Stroke(cr, c.Darker(0.5), 2);
}

void Icicles(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 4; ++i) {
        // At a height of 60 the lengths alternate between 30 and 54. The roots sit at y = 0, the
        // edge the region hangs from.
        double x = w * (0.15 + i * 0.23), len = h * (0.5 + (i % 2) * 0.4);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 8, 0);
        cairo_line_to(cr, x + 8, 0);
        cairo_line_to(cr, x, len);
        cairo_close_path(cr);
        FillVertical(cr, 0, len, Hex("#ffffff"), Hex("#9fd8ff"), true);
        Stroke(cr, Hex("#5aa6d6"), 1.5);
    }
}

// The part name alone selects the shape: a "top" prefix adds the lip, and "left" or "right"
// anywhere in it makes that side an outer edge.
void Tile(Atlas& atlas, const Theme& t, const std::string& part, int seed) {
    std::string name = std::string("terrain/") + t.name + "/" + part;
    // Theme and part are captured by value, so the callback does not depend on the caller's
    // variables still being alive.
    atlas.Add(name, kTile, kTile, [t, part, seed](cairo_t* cr, double w, double h) {
        bool top = part.rfind("top", 0) == 0;
        bool left = part.find("left") != std::string::npos, right = part.find("right") != std::string::npos;
        cairo_save(cr);
        if (left || right) {
            // the outer side is rounded at the top corner and edged all the way down
            cairo_new_path(cr);
            double r = top ? 26 : 0;
            // An outer side is pulled in by 6 px, while an inner side runs to the tile border to
            // meet its neighbour.
            double x0 = left ? 6 : 0, x1 = right ? w - 6 : w;
            cairo_move_to(cr, x0, h);
            cairo_line_to(cr, x0, r);
            // With y pointing down, the arc from half to three quarters of a turn goes from the
            // left point up to the top one: (6,26) to (32,0).
            if (top && left) cairo_arc(cr, x0 + r, r, r, kTau / 2, kTau * 3 / 4);
            else cairo_line_to(cr, x0, 0);
            if (top && right) {
                cairo_line_to(cr, x1 - r, 0);
                cairo_arc(cr, x1 - r, r, r, kTau * 3 / 4, kTau);
            } else {
                cairo_line_to(cr, x1, 0);
            }
            cairo_line_to(cr, x1, h);
            cairo_close_path(cr);
            // The clip must be in place before the texture and the lip, since both paint full
            // rectangles and get the rounded corner only from it.
            cairo_clip_preserve(cr);
        } else {
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip_preserve(cr);
        }
        cairo_new_path(cr);
        FillTexture(cr, t, w, h, static_cast<uint32_t>(seed));
        if (top) TopLip(cr, t, w, 22, left, right);
        // Lifts the clip before the side edges are drawn. They lie just inside the 6 px inset, at
        // x = 6 to 10 or 90 to 94, and start below the rounding on top pieces.
        cairo_restore(cr);
        if (left) {
            cairo_rectangle(cr, 6, top ? 26 : 0, 4, h);
            Fill(cr, t.fillDark.Darker(0.35));
        }
        if (right) {
            cairo_rectangle(cr, w - 10, top ? 26 : 0, 4, h);
            Fill(cr, t.fillDark.Darker(0.35));
        }
    });
}

// Unlike Tile, this compares whole names: "platform" has both ends finished, and "platform_mid"
// has neither, so it can be repeated between the end pieces.
void Platform(Atlas& atlas, const Theme& t, const std::string& part, int w) {
    std::string name = std::string("terrain/") + t.name + "/" + part;
    atlas.Add(name, w, 50, [t, part](cairo_t* cr, double pw, double ph) {
        bool left = part == "platform_left" || part == "platform", right = part == "platform_right" || part == "platform";
        double x0 = left ? 4 : 0, x1 = right ? pw - 4 : pw;
        cairo_save(cr);
        cairo_new_path(cr);
        // The body begins at y = 10, behind the 20 px lip, so it fills in behind the lip's rounded
        // lower corners.
        cairo_move_to(cr, x0, 10);
        cairo_line_to(cr, x1, 10);
        cairo_line_to(cr, x1, right ? 30 : ph - 2);
        if (right) cairo_curve_to(cr, x1, ph - 6, x1 - 14, ph - 2, x1 - 22, ph - 2);
        cairo_line_to(cr, left ? x0 + 22 : x0, ph - 2);
        if (left) cairo_curve_to(cr, x0 + 14, ph - 2, x0, ph - 6, x0, 30);
        cairo_close_path(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        // The fixed seed gives platforms of equal width the same pebble layout in every theme.
        FillTexture(cr, t, pw, ph, 7);
        cairo_restore(cr);
        cairo_save(cr);
        // An open end reaches 10 px past the region, which pushes its rounded corners out of
        // sight. The left piece's lip spans x = 4 to 110 on a 100 px region.
        RoundedRect(cr, x0 - (left ? 0 : 10), 0, (x1 - x0) + (left ? 0 : 10) + (right ? 0 : 10), 20, left || right ? 8 : 0);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, pw, 20);
        FillVertical(cr, 0, 20, t.top.Lighter(0.2), t.topDark);
        cairo_rectangle(cr, 0, 0, pw, 4);
        Fill(cr, t.top.Lighter(0.5));
        cairo_restore(cr);
    }, 0.5, 0.6);
}

}  // namespace

void BakeTerrain(Atlas& atlas) {
    const Theme themes[] = {
        {"grass", Hex("#9b6a43"), Hex("#6e4528"), Hex("#6cc644"), Hex("#3f8f2a"), Hex("#c08a5c")},
        {"stone", Hex("#7d8597"), Hex("#545b6b"), Hex("#a9b8c9"), Hex("#6f7d90"), Hex("#9aa3b5")},
        {"ice", Hex("#7fc8f0"), Hex("#3f8fcf"), Hex("#f4fbff"), Hex("#b5dcf2"), Hex("#d8f1ff")},
        {"sand", Hex("#e0b36a"), Hex("#b98640"), Hex("#f7dc9a"), Hex("#d9a957"), Hex("#f0cd8a")},
    };
    // Counts across themes: grass takes 1 to 6, stone 7 to 12, and so on up to 24. A part inserted
    // in the list shifts every later seed and redraws those pebbles.
    int seed = 1;
    for (const Theme& t : themes) {
        for (const char* part : {"top", "fill", "top_left", "top_right", "left", "right"}) Tile(atlas, t, part, seed++);
        Platform(atlas, t, "platform_left", 100);
        Platform(atlas, t, "platform_mid", 100);
        Platform(atlas, t, "platform_right", 100);
        Platform(atlas, t, "platform", 200);
    }
    // Decorations stand on the ground line (pivot at the bottom middle); icicles hang from it.
    using Draw = Atlas::DrawFn;
    // The names are std::string so that "terrain/" can be put in front of them with a plain +.
    const std::pair<std::string, Draw> decos[] = {
        {"grass/deco_tuft", [](cairo_t* cr, double w, double h) { Tuft(cr, w, h, Hex("#6cc644")); }},
        {"grass/deco_flower", [](cairo_t* cr, double w, double h) { Flower(cr, w, h, Hex("#ff6f91")); }},
        {"grass/deco_bush", [](cairo_t* cr, double w, double h) { Bush(cr, w, h, Hex("#4caf50")); }},
        {"stone/deco_tuft", [](cairo_t* cr, double w, double h) { Tuft(cr, w, h, Hex("#8bab6e")); }},
        {"stone/deco_crystal", [](cairo_t* cr, double w, double h) { Crystal(cr, w, h, Hex("#b388ff")); }},
        {"stone/deco_bush", [](cairo_t* cr, double w, double h) { Bush(cr, w, h, Hex("#7d9a6a")); }},
        {"ice/deco_crystal", [](cairo_t* cr, double w, double h) { Crystal(cr, w, h, Hex("#b3e5fc")); }},
        {"ice/deco_bush", [](cairo_t* cr, double w, double h) { Bush(cr, w, h, Hex("#e8f6ff")); }},
        {"sand/deco_cactus", [](cairo_t* cr, double w, double h) { Cactus(cr, w, h); }},
        {"sand/deco_tuft", [](cairo_t* cr, double w, double h) { Tuft(cr, w, h, Hex("#c9b458")); }},
    };
    for (const auto& [name, draw] : decos) atlas.Add("terrain/" + name, 100, 100, draw, 0.5, 0.0);
    atlas.Add("terrain/ice/deco_icicles", 100, 60, [](cairo_t* cr, double w, double h) { Icicles(cr, w, h); }, 0.5, 1.0);
}

}  // namespace art
