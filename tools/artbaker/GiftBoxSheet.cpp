// The gift box's doors and the cards behind them, drawn onto the interface sheet: a plain pair
// for coin and star skins and a golden pair for premium ones.
#include <cmath>
#include <string>
#include <utility>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

struct DoorLook {
    Rgb card, cardEdge, wrap, ribbon;
    bool star;
};

// The card a skin stands on: a soft lit recess.
void Card(cairo_t* cr, double w, double h, const DoorLook& look) {
    RoundedRect(cr, 4, 4, w - 8, h - 8, 22);
    FillVertical(cr, 0, h, look.card.Lighter(0.35), look.card, true);
    Stroke(cr, look.cardEdge, 5);
    RoundedRect(cr, 16, 16, w - 32, h * 0.62, 16);
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.36, 8, w / 2, h * 0.36, w * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, look.card.r, look.card.g, look.card.b, 0.2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A wrapped present seen from the front: paper, a ribbon cross and a bow on top.
void Door(cairo_t* cr, double w, double h, const DoorLook& look) {
    RoundedRect(cr, 3, 3, w - 6, h - 6, 16);
    FillVertical(cr, 0, h, look.wrap.Lighter(0.2), look.wrap.Darker(0.15), true);
    Stroke(cr, look.wrap.Darker(0.55), 4);
    // paper dots
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col) {
            const double x = w * (0.14 + col * 0.24 + (row % 2) * 0.12), y = h * (0.12 + row * 0.19);
            if (std::fabs(x - w / 2) < w * 0.12 || std::fabs(y - h * 0.5) < h * 0.09) continue;
            cairo_new_path(cr);
            cairo_arc(cr, x, y, w * 0.035, 0, kTau);
            Fill(cr, Rgb{1, 1, 1, 0.35});
        }
    cairo_rectangle(cr, w / 2 - w * 0.09, 3, w * 0.18, h - 6);
    FillVertical(cr, 0, h, look.ribbon.Lighter(0.25), look.ribbon, true);
    Stroke(cr, look.ribbon.Darker(0.4), 2);
    cairo_rectangle(cr, 3, h * 0.5 - h * 0.07, w - 6, h * 0.14);
    FillVertical(cr, h * 0.43, h * 0.57, look.ribbon.Lighter(0.25), look.ribbon, true);
    Stroke(cr, look.ribbon.Darker(0.4), 2);
    // the bow where the ribbons cross
    const double cx = w / 2, cy = h * 0.5;
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + side * w * 0.34, cy - h * 0.2, cx + side * w * 0.36, cy + h * 0.14, cx, cy);
        FillVertical(cr, cy - h * 0.2, cy + h * 0.14, look.ribbon.Lighter(0.35), look.ribbon.Darker(0.1), true);
        Stroke(cr, look.ribbon.Darker(0.45), 3);
    }
    if (look.star) {
        StarPath(cr, cx, cy, w * 0.13, w * 0.06, 5);
        Fill(cr, Hex("#fff59d"), true);
        Stroke(cr, Hex("#8d6e00"), 2.5);
    } else {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, w * 0.07, 0, kTau);
        Fill(cr, look.ribbon.Lighter(0.4), true);
        Stroke(cr, look.ribbon.Darker(0.45), 2.5);
    }
    Gloss(cr, 10, 8, w - 20, h * 0.3, 12, 0.25);
}

}  // namespace

void BakeGiftBox(Atlas& a) {
    const DoorLook normal{Hex("#8ec9ff"), Hex("#2f6fb8"), Hex("#ff5a6e"), Hex("#ffd54f"), false};
    const DoorLook special{Hex("#ffd97a"), Hex("#b07a00"), Hex("#8e5cff"), Hex("#ffcf33"), true};
    for (const auto& [suffix, look] : {std::pair{"", normal}, std::pair{"_special", special}}) {
        const DoorLook l = look;
        a.Add(std::string("ui/gift_bg") + suffix, 200, 330, [l](cairo_t* cr, double w, double h) { Card(cr, w, h, l); });
        a.Add(std::string("ui/gift_door") + suffix, 184, 190, [l](cairo_t* cr, double w, double h) { Door(cr, w, h, l); });
    }
}

}  // namespace art
