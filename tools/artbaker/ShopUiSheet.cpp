// The shop's interface pieces, drawn onto the ui sheet: the skin slots of the skin boards, the
// tab faces, the crown of the premium skins, and the no-ads and rescue marks.
#include <cmath>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

const Rgb kInk = Hex("#2b2340");

void CrownPath(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.12, h * 0.78);
    cairo_line_to(cr, w * 0.08, h * 0.32);
    cairo_line_to(cr, w * 0.32, h * 0.52);
    cairo_line_to(cr, w * 0.5, h * 0.2);
    cairo_line_to(cr, w * 0.68, h * 0.52);
    cairo_line_to(cr, w * 0.92, h * 0.32);
    cairo_line_to(cr, w * 0.88, h * 0.78);
    cairo_close_path(cr);
}

}  // namespace

void BakeShopUi(Atlas& a) {
    // A skin's place on a board: a soft well the ball sits in, and the ring of the chosen one.
    a.Add("ui/skin_slot", 128, 128, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 4, 8, w - 8, h - 10, 24);
        Fill(cr, Hex("#b07a3a").Alpha(0.55));
        RoundedRect(cr, 4, 4, w - 8, h - 10, 24);
        FillVertical(cr, 4, h, Hex("#ffffff"), Hex("#e9dcc8"), true);
        Stroke(cr, Hex("#c98a3a"), 4);
        Ellipse(cr, w / 2, h * 0.78, w * 0.3, h * 0.07);
        Fill(cr, Hex("#000000").Alpha(0.12));
    });
    a.Add("ui/skin_slot_on", 128, 128, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 5, 5, w - 10, h - 10, 24);
        Stroke(cr, Hex("#ffffff"), 12, true);
        Stroke(cr, Hex("#2f9bff"), 7);
        RoundedRect(cr, 14, 14, w - 28, h - 28, 18);
        Stroke(cr, Hex("#8fd0ff").Alpha(0.8), 3);
    });
    // Tabs: a raised bright face for the open one, a quieter one for the rest.
    for (int on : {0, 1}) {
        a.Add(on ? "ui/tab_on" : "ui/tab_off", 200, 84, [on](cairo_t* cr, double w, double h) {
            const Rgb base = on ? Hex("#ffd12e") : Hex("#5a7bd6");
            RoundedRect(cr, 4, 10, w - 8, h - 12, 22);
            Fill(cr, base.Darker(0.45));
            ShadedBox(cr, 4, 2, w - 8, h - 12, 22, base, 4);
            Gloss(cr, 12, 6, w - 24, h - 26, 14, on ? 0.45 : 0.25);
        });
    }
    a.Add("ui/crown", 128, 110, [](cairo_t* cr, double w, double h) {
        CrownPath(cr, w, h);
        FillVertical(cr, h * 0.2, h * 0.78, Hex("#fff176"), Hex("#ffa000"), true);
        Stroke(cr, Hex("#7a4a00"), 5);
        RoundedRect(cr, w * 0.1, h * 0.72, w * 0.8, h * 0.16, 6);
        FillVertical(cr, h * 0.72, h * 0.88, Hex("#ffca28"), Hex("#e08e00"), true);
        Stroke(cr, Hex("#7a4a00"), 4);
        for (double x : {0.3, 0.5, 0.7}) {
            cairo_new_path(cr);
            cairo_arc(cr, w * x, h * 0.8, w * 0.045, 0, kTau);
            Fill(cr, x == 0.5 ? Hex("#e53935") : Hex("#26c6da"));
        }
        for (double x : {0.08, 0.5, 0.92}) {
            cairo_new_path(cr);
            cairo_arc(cr, w * x, h * (x == 0.5 ? 0.17 : 0.29), w * 0.055, 0, kTau);
            Fill(cr, Hex("#fff8e1"), true);
            Stroke(cr, Hex("#7a4a00"), 3);
        }
    });
    // No ads: the video mark struck through.
    a.Add("ui/icon_noads", 96, 96, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, w * 0.16, h * 0.28, w * 0.68, h * 0.46, 10);
        Fill(cr, Hex("#ffffff"), true);
        Stroke(cr, kInk, 5);
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.43, h * 0.4);
        cairo_line_to(cr, w * 0.61, h * 0.51);
        cairo_line_to(cr, w * 0.43, h * 0.62);
        cairo_close_path(cr);
        Fill(cr, Hex("#ff9a1f"));
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, h / 2, w * 0.42, 0, kTau);
        cairo_move_to(cr, w * 0.2, h * 0.8);
        cairo_line_to(cr, w * 0.8, h * 0.2);
        Stroke(cr, kInk, 13, true);
        Stroke(cr, Hex("#ff4d5a"), 8);
    });
    // Rescue: a caged ball's bars with a heart.
    a.Add("ui/icon_rescue", 96, 96, [](cairo_t* cr, double w, double h) {
        HeartPath(cr, w / 2, h * 0.56, w * 0.62);
        FillVertical(cr, 0, h, Hex("#ff8a9a"), Hex("#e0203a"), true);
        Stroke(cr, Hex("#6e0f17"), 4);
        for (double x : {0.22, 0.41, 0.59, 0.78}) {
            cairo_new_path(cr);
            cairo_move_to(cr, w * x, h * 0.14);
            cairo_line_to(cr, w * x, h * 0.88);
            Stroke(cr, kInk, 9, true);
            Stroke(cr, Hex("#cfd8dc"), 4);
        }
        RoundedRect(cr, w * 0.12, h * 0.08, w * 0.76, h * 0.1, 4);
        Fill(cr, Hex("#90a4ae"), true);
        Stroke(cr, kInk, 3);
    });
}

}  // namespace art
