// Day, noon and night backgrounds: sky gradient, far and near hills (tile sideways), clouds,
// sun or moon, and a star field for the night. One sheet each: a level shows one time of day,
// and a window's renderer holds every page it has drawn from.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

// The colours of one time of day; name is matched against the requested time and becomes part of
// the region names.
struct Sky {
    const char* name;
    Rgb top, bottom, hillFar, hillNear, cloud;
};

// Sum of sines with whole periods over the width, so the strip tiles without a seam.
double HillHeight(double x, double w, double phase) {
    // The weights add up to 0.63, so the result stays between -0.63 and 0.63; callers scale it by
    // the strip's height.
    double t = x / w * kTau;
    return std::sin(t * 2 + phase) * 0.35 + std::sin(t * 3 + phase * 2) * 0.2 + std::sin(t * 7 + phase) * 0.08;
}

// Fills the area below a crest that swings around 45% of the height. For the near hills, with h =
// 200 and amplitude 0.45, the crest stays within 56.7 px of y = 90, so the region never cuts it
// off. w should be a multiple of 4, as 1000 is, so that the last sample falls on the right edge
// and the strip meets its copy.
void Hills(cairo_t* cr, double w, double h, Rgb c, double phase, double amplitude) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= static_cast<int>(w); x += 4) {
        double y = h * 0.45 - HillHeight(x, w, phase) * h * amplitude;
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    FillVertical(cr, 0, h, c.Lighter(0.12), c.Darker(0.12));
    // a soft light band along the crest
    cairo_new_path(cr);
    for (int x = 0; x <= static_cast<int>(w); x += 4) {
        // The 3 px shift puts the 4 px wide stroke just under the edge, so it brightens the hill
        // and not the sky above it.
        double y = h * 0.45 - HillHeight(x, w, phase) * h * amplitude + 3;
        x == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    Stroke(cr, c.Lighter(0.3).Alpha(0.6), 4);
}

// variant picks a row of puffs, 0 to 2. A puff is x as a share of the width, then y and radius as
// shares of the height: 0.3 gives 0.3 * 112 * 1.25 = 42 px.
void Cloud(cairo_t* cr, double w, double h, Rgb c, int variant) {
    const double puffs[3][4][3] = {{{0.3, 0.6, 0.22}, {0.5, 0.45, 0.3}, {0.7, 0.6, 0.22}, {0.5, 0.7, 0.2}},
                                   {{0.25, 0.65, 0.18}, {0.45, 0.5, 0.26}, {0.65, 0.45, 0.24}, {0.8, 0.65, 0.16}},
                                   {{0.35, 0.6, 0.2}, {0.55, 0.5, 0.22}, {0.72, 0.62, 0.15}, {0.2, 0.7, 0.12}}};
    cairo_new_path(cr);
    for (auto& p : puffs[variant]) {
        // Without a new sub-path cairo would join each circle to the one before with a line. The
        // circles share one path, so a translucent cloud has no denser patches where they overlap.
        cairo_new_sub_path(cr);
        cairo_arc(cr, p[0] * w, p[1] * h, p[2] * h * 1.25, 0, kTau);
    }
    RoundedRect(cr, w * 0.15, h * 0.55, w * 0.7, h * 0.3, h * 0.15);
    FillVertical(cr, h * 0.2, h * 0.9, c, c.Darker(0.12));
}

}  // namespace

// Adds the regions for one time, "day", "noon" or "night"; any other value adds nothing.
void BakeBackgrounds(Atlas& atlas, std::string_view time) {
    const Sky skies[] = {
        {"day", Hex("#4aa8ff"), Hex("#c8ecff"), Hex("#9bd4a8"), Hex("#5fbf6a"), Hex("#ffffff")},
        {"noon", Hex("#2f8ff0"), Hex("#fff1c2"), Hex("#c9d98a"), Hex("#8cc152"), Hex("#fffdf5")},
        {"night", Hex("#0b1033"), Hex("#3b3f8f"), Hex("#2e3f6e"), Hex("#1f2f55"), Hex("#8a93c9")},
    };
    for (const Sky& s : skies) {
        if (time != s.name) continue;
        std::string base = std::string("bg/") + s.name + "/";
        atlas.Add(base + "sky", 32, 256, [s](cairo_t* cr, double w, double h) {
            cairo_rectangle(cr, 0, 0, w, h);
            FillVertical(cr, 0, h, s.top, s.bottom);
        });
        atlas.Add(base + "hills_far", 1000, 240, [s](cairo_t* cr, double w, double h) {
            Hills(cr, w, h, s.hillFar, 0.7, 0.55);
        }, 0.5, 0.0);
        atlas.Add(base + "hills_near", 1000, 200, [s](cairo_t* cr, double w, double h) {
            // round trees on the crest, kept off the edges so the strip still tiles
            for (double x : {140.0, 310.0, 520.0, 760.0, 880.0}) {
                // Same phase and amplitude as the Hills call below, so the tree stands on that
                // crest; both places must change together. The foot sits 8 px under the crest and
                // is covered when the hill is drawn afterwards.
                double ground = h * 0.45 - HillHeight(x, w, 2.1) * h * 0.45 + 8;
                // The crown reaches 2.7 radii above the ground, so the radius is capped where the
                // crest is high, to keep the top inside the region. At x = 760 the cap does not
                // bite and the radius is 12 + 4 * 1.5 = 18.
                double r = std::min(12 + std::fmod(x, 7.0) * 1.5, (ground - 4) / 2.6);
                Rgb crown = s.hillNear.Darker(0.12);
                cairo_rectangle(cr, x - 2.5, ground - r * 1.6, 5, r * 1.6);
                Fill(cr, s.hillNear.Darker(0.5));
                cairo_new_path(cr);
                cairo_arc(cr, x, ground - r * 1.7, r, 0, kTau);
                cairo_new_sub_path(cr);
                cairo_arc(cr, x - r * 0.6, ground - r * 1.3, r * 0.7, 0, kTau);
                cairo_new_sub_path(cr);
                cairo_arc(cr, x + r * 0.6, ground - r * 1.3, r * 0.7, 0, kTau);
                FillVertical(cr, ground - r * 2.7, ground - r * 0.6, crown.Lighter(0.2), crown.Darker(0.15));
            }
            Hills(cr, w, h, s.hillNear, 2.1, 0.45);
        }, 0.5, 0.0);
        for (int i = 0; i < 3; ++i)
            atlas.Add(base + "cloud_" + std::to_string(i + 1), 224, 112, [s, i](cairo_t* cr, double w, double h) {
                Cloud(cr, w, h, s.cloud.Alpha(std::string(s.name) == "night" ? 0.55 : 0.95), i);
            });
    }
    if (time == "day") atlas.Add("bg/day/sun", 160, 160, [](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Hex("#fff6b0").Alpha(0.8));
        cairo_arc(cr, w / 2, h / 2, w * 0.24, 0, kTau);
        Fill(cr, Hex("#fff59d"));
    });
    if (time == "noon") atlas.Add("bg/noon/sun", 200, 200, [](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Hex("#ffe082"));
        for (int i = 0; i < 16; ++i) {
            cairo_save(cr);
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, i * kTau / 16);
            cairo_move_to(cr, w * 0.26, -4);
            cairo_line_to(cr, w * 0.4, 0);
            cairo_line_to(cr, w * 0.26, 4);
            cairo_close_path(cr);
            Fill(cr, Hex("#ffca28"));
            cairo_restore(cr);
        }
        cairo_arc(cr, w / 2, h / 2, w * 0.24, 0, kTau);
        // 0.26 to 0.74 is the extent of the disc, 0.24 either side of 0.5, so the gradient spends
        // its full range on it.
        FillVertical(cr, h * 0.26, h * 0.74, Hex("#fff59d"), Hex("#ffb300"));
    });
    if (time != "night") return;
    atlas.Add("bg/night/moon", 160, 160, [](cairo_t* cr, double w, double h) {
        Glow(cr, w / 2, h / 2, w / 2, Hex("#dfe6ff").Alpha(0.5));
        cairo_arc(cr, w / 2, h / 2, w * 0.26, 0, kTau);
        Fill(cr, Hex("#f5f3ce"));
        for (auto c : {std::array<double, 3>{0.42, 0.42, 0.05}, {0.58, 0.56, 0.07}, {0.47, 0.62, 0.035}}) {
            cairo_arc(cr, w * c[0], h * c[1], w * c[2], 0, kTau);
            Fill(cr, Hex("#d9d6ac"));
        }
    });
    atlas.Add("bg/night/stars", 512, 256, [](cairo_t* cr, double w, double h) {
        // A fixed seed and 32-bit wrap-around give the same sky at each bake. The shift by 8 drops
        // the low bits, which repeat with short periods in this kind of generator.
        uint32_t s = 99;
        for (int i = 0; i < 90; ++i) {
            s = s * 1664525u + 1013904223u;
            double x = (s >> 8) % 512;
            s = s * 1664525u + 1013904223u;
            double y = (s >> 8) % 256;
            double r = (i % 7 == 0) ? 2.2 : 1.0;
            if (i % 11 == 0) {
                StarPath(cr, x * w / 512, y * h / 256, 5, 1.3, 4);
                Fill(cr, {1, 1, 1, 0.95});
            } else {
                cairo_arc(cr, x * w / 512, y * h / 256, r, 0, kTau);
                Fill(cr, {1, 1, 1, 0.8});
            }
        }
    });
}

}  // namespace art
