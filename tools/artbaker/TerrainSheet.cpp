// Terrain tiles (100 px = one unit) for the grass, stone, ice and sand themes.
#include <cmath>
#include <cstdint>
#include <string>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

constexpr int kTile = 100;

struct Theme {
    const char* name;
    Rgb fill, fillDark, top, topDark, speck;
};

// Small fixed-seed generator so every bake draws the same pebbles.
struct Lcg {
    uint32_t s;
    double Next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
};

void FillTexture(cairo_t* cr, const Theme& t, double w, double h, uint32_t seed) {
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, t.fill, t.fillDark);
    Lcg rng{seed};
    for (int i = 0; i < 9; ++i) {
        double x = rng.Next() * w, y = 30 + rng.Next() * (h - 36), r = 3 + rng.Next() * 5;
        for (double dx : {-w, 0.0, w}) {  // wrap so tiles meet without a seam
            Ellipse(cr, x + dx + 1, y + 1.5, r * 1.4, r * 0.8);
            Fill(cr, t.fillDark.Darker(0.25).Alpha(0.45));
            Ellipse(cr, x + dx, y, r * 1.4, r * 0.8);
            Fill(cr, t.speck.Alpha(0.8));
            Ellipse(cr, x + dx - r * 0.4, y - r * 0.3, r * 0.5, r * 0.25);
            Fill(cr, t.speck.Lighter(0.5).Alpha(0.6));
        }
    }
}

void TopLip(cairo_t* cr, const Theme& t, double w, double depth, bool roundLeft, bool roundRight) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, depth);
    int bumps = 5;
    for (int i = bumps; i > 0; --i) {
        double x0 = w * i / bumps, x1 = w * (i - 1) / bumps;
        cairo_curve_to(cr, x0 - 4, depth + 9, x1 + 4, depth + 9, x1, depth);
    }
    cairo_close_path(cr);
    FillVertical(cr, 0, depth + 9, t.top.Lighter(0.15), t.topDark, true);
    Stroke(cr, t.topDark.Darker(0.35), 2);
    cairo_rectangle(cr, 0, 0, w, 5);
    Fill(cr, t.top.Lighter(0.45));
    (void)roundLeft;
    (void)roundRight;
}

void Tile(Atlas& atlas, const Theme& t, const std::string& part, int seed) {
    std::string name = std::string("terrain/") + t.name + "/" + part;
    atlas.Add(name, kTile, kTile, [t, part, seed](cairo_t* cr, double w, double h) {
        bool top = part.rfind("top", 0) == 0;
        bool left = part.find("left") != std::string::npos, right = part.find("right") != std::string::npos;
        cairo_save(cr);
        if (left || right) {
            // the outer side is rounded at the top corner and edged all the way down
            cairo_new_path(cr);
            double r = top ? 26 : 0;
            double x0 = left ? 6 : 0, x1 = right ? w - 6 : w;
            cairo_move_to(cr, x0, h);
            cairo_line_to(cr, x0, r);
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
            cairo_clip_preserve(cr);
        } else {
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip_preserve(cr);
        }
        cairo_new_path(cr);
        FillTexture(cr, t, w, h, static_cast<uint32_t>(seed));
        if (top) TopLip(cr, t, w, 22, left, right);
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

void Platform(Atlas& atlas, const Theme& t, const std::string& part, int w) {
    std::string name = std::string("terrain/") + t.name + "/" + part;
    atlas.Add(name, w, 50, [t, part](cairo_t* cr, double pw, double ph) {
        bool left = part == "platform_left" || part == "platform", right = part == "platform_right" || part == "platform";
        double x0 = left ? 4 : 0, x1 = right ? pw - 4 : pw;
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x0, 10);
        cairo_line_to(cr, x1, 10);
        cairo_line_to(cr, x1, right ? 30 : ph - 2);
        if (right) cairo_curve_to(cr, x1, ph - 6, x1 - 14, ph - 2, x1 - 22, ph - 2);
        cairo_line_to(cr, left ? x0 + 22 : x0, ph - 2);
        if (left) cairo_curve_to(cr, x0 + 14, ph - 2, x0, ph - 6, x0, 30);
        cairo_close_path(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        FillTexture(cr, t, pw, ph, 7);
        cairo_restore(cr);
        cairo_save(cr);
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
    int seed = 1;
    for (const Theme& t : themes) {
        for (const char* part : {"top", "fill", "top_left", "top_right", "left", "right"}) Tile(atlas, t, part, seed++);
        Platform(atlas, t, "platform_left", 100);
        Platform(atlas, t, "platform_mid", 100);
        Platform(atlas, t, "platform_right", 100);
        Platform(atlas, t, "platform", 200);
    }
}

}  // namespace art
