// Interface: buttons, panels, popup frames, icons, counters, the lucky wheel, touch buttons
// and page dots.
#include <cmath>
#include <functional>
#include <utility>
#include <string>

#include "Atlas.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

// Registers the interface regions on an atlas, each with a name, a size, a paint callback and
// sometimes a pivot. Small helpers draw the shared looks, such as the button body and the white
// symbol with a dark rim, and BakeUi combines them into buttons, frames, bars, icons, the wheel
// and the touch controls. Rims come from layering: a wide dark stroke keeps the path, then a
// narrower stroke or a fill covers its middle, so the order of the calls matters. BakeUi ends by
// passing the same atlas to the gift box and shop bakers.
const Rgb kIconInk = Hex("#2b2340");

// Discards whatever path was being built, so it cannot add a circle to a larger shape. The outline
// is left in place for the fill and stroke that follow.
void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
}

// White symbol with a dark rim: the current path.
void Symbol(cairo_t* cr) {
    // The stroke is centred on the outline, so the white fill covers its inner half and 3.5 px of
    // rim stay visible outside. Filling first would let the rim eat into the symbol.
    Stroke(cr, kIconInk, 7, true);
    Fill(cr, {1, 1, 1, 1});
}

// For open lines, which have no inside to fill. The dark line is 6 px wider, leaving a 3 px rim on
// each side.
void SymbolLine(cairo_t* cr, double width) {
    Stroke(cr, kIconInk, width + 6, true);
    Stroke(cr, {1, 1, 1, 1}, width);
}

void Button(cairo_t* cr, double w, double h, Rgb c) {
    // The dark base ends 2 px above the bottom and the face 10 px above it, so 8 px of base show
    // below as the button's thickness.
    RoundedRect(cr, 4, 10, w - 8, h - 12, 26);
    Fill(cr, c.Darker(0.45));
    ShadedBox(cr, 4, 2, w - 8, h - 12, 26, c, 4);
    Gloss(cr, 12, 6, w - 24, h - 22, 18, 0.4);
}

// Builds the rim and the centre hole as one path, so that Symbol outlines and fills them together.
void Gear(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        double a0 = i * kTau / 16, a1 = (i + 1) * kTau / 16;
        // Sixteen arcs alternate between the full and the 0.76 radius, which makes eight teeth.
        // Cairo joins each arc to the last with a straight line, and those lines are the tooth
        // sides.
        cairo_arc(cr, cx, cy, i % 2 == 0 ? r : r * 0.76, a0, a1);
    }
    cairo_close_path(cr);
    // Without a new sub-path a line would run from the rim to the hole.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.32, kTau, 0);
    // Under the even-odd rule the inner circle is left unfilled and becomes the hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Symbol(cr);
    // The fill rule is context state and would otherwise carry over to later shapes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Speaker(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.18, h * 0.4);
    cairo_line_to(cr, w * 0.34, h * 0.4);
    cairo_line_to(cr, w * 0.54, h * 0.22);
    cairo_line_to(cr, w * 0.54, h * 0.78);
    cairo_line_to(cr, w * 0.34, h * 0.6);
    cairo_line_to(cr, w * 0.18, h * 0.6);
    cairo_close_path(cr);
    Symbol(cr);
    for (double r : {0.14, 0.26}) {
        cairo_new_path(cr);
        // Spans 0.8 radians, about 46 degrees, above and below the horizontal, so the waves open
        // to the right. On a 96 px icon their radii are about 13 and 25 px.
        cairo_arc(cr, w * 0.56, h / 2, w * r, -0.8, 0.8);
        SymbolLine(cr, 5);
    }
}

void Note(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    // Stem, beam and second stem form one open line, which keeps the corners joined.
    cairo_move_to(cr, w * 0.4, h * 0.7);
    cairo_line_to(cr, w * 0.4, h * 0.2);
    cairo_line_to(cr, w * 0.78, h * 0.12);
    cairo_line_to(cr, w * 0.78, h * 0.62);
    SymbolLine(cr, 6);
    // The heads are drawn after the stems and cover their lower ends.
    Ellipse(cr, w * 0.32, h * 0.72, w * 0.12, h * 0.09);
    Symbol(cr);
    Ellipse(cr, w * 0.7, h * 0.64, w * 0.12, h * 0.09);
    Symbol(cr);
}

}  // namespace

// The names passed to Add are the keys of the finished regions, and the sizes are in pixels. The
// callbacks capture by value what they need from here.
void BakeUi(Atlas& a) {
    const std::pair<const char*, const char*> colours[] = {{"green", "#43c15a"}, {"blue", "#2f9bff"}, {"orange", "#ff9a1f"},
                                                           {"red", "#ff4d5a"},   {"purple", "#9b5cff"}, {"yellow", "#ffd12e"},
                                                           {"grey", "#9aa4b5"}};
    // Each colour gives two regions, for example "ui/button_green" and "ui/button_round_green".
    for (auto [name, hex] : colours) {
        Rgb c = Hex(hex);
        a.Add(std::string("ui/button_") + name, 240, 96, [c](cairo_t* cr, double w, double h) { Button(cr, w, h, c); });
        a.Add(std::string("ui/button_round_") + name, 112, 116, [c](cairo_t* cr, double w, double h) {
            // The base circle sits 7 px lower than the face, at y = 63 against 56, both with
            // radius 52. It ends at 115, which is why the region is 116 high and only 112 wide.
            Circle(cr, w / 2, h / 2 + 5, w / 2 - 4);
            Fill(cr, c.Darker(0.45));
            ShadedCircle(cr, w / 2, h / 2 - 2, w / 2 - 4, c, 0.05);
        });
    }
    a.Add("ui/panel", 256, 256, [](cairo_t* cr, double w, double h) {
        // The 4 px inset leaves room for the outer 3 px of the 6 px border; a smaller inset would
        // cut it at the region's edge.
        RoundedRect(cr, 4, 4, w - 8, h - 8, 36);
        FillVertical(cr, 0, h, Hex("#fff8ec"), Hex("#ffe9c7"), true);
        Stroke(cr, Hex("#c98a3a"), 6);
        RoundedRect(cr, 14, 14, w - 28, h - 28, 28);
        Stroke(cr, Hex("#ffffff").Alpha(0.8), 3);
    });
    a.Add("ui/panel_dark", 256, 256, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 4, 4, w - 8, h - 8, 36);
        FillVertical(cr, 0, h, Hex("#3b3f8f"), Hex("#23265e"), true);
        Stroke(cr, Hex("#14163a"), 6);
        RoundedRect(cr, 14, 14, w - 28, h - 28, 28);
        Stroke(cr, Hex("#7f86e0").Alpha(0.7), 3);
    });
    a.Add("ui/popup_frame", 560, 460, [](cairo_t* cr, double w, double h) {
        // The same shape as the body but 10 px lower, so it shows as a shadow along the bottom.
        RoundedRect(cr, 10, 40, w - 20, h - 50, 44);
        Fill(cr, Hex("#7a3f12").Alpha(0.5));
        RoundedRect(cr, 10, 30, w - 20, h - 50, 44);
        FillVertical(cr, 30, h, Hex("#5ec8ff"), Hex("#2f7fe0"), true);
        Stroke(cr, Hex("#143d7a"), 7);
        // The content area runs from y = 92 to 402. The gradient's end, h - 58, is that same 402
        // and has to follow if the height changes.
        RoundedRect(cr, 34, 92, w - 68, h - 150, 30);
        FillVertical(cr, 92, h - 58, Hex("#fffaf0"), Hex("#ffeccc"), true);
        Stroke(cr, Hex("#c98a3a"), 4);
        // title ribbon
        cairo_new_path(cr);
        cairo_move_to(cr, 60, 10);
        cairo_line_to(cr, w - 60, 10);
        cairo_line_to(cr, w - 40, 44);
        // The side points lie at y = 44, halfway between the ribbon's edges at 10 and 78.
        cairo_line_to(cr, w - 60, 78);
        cairo_line_to(cr, 60, 78);
        cairo_line_to(cr, 40, 44);
        cairo_close_path(cr);
        FillVertical(cr, 10, 78, Hex("#ff7a6b"), Hex("#d8323f"), true);
        Stroke(cr, Hex("#6e0f17"), 5);
        Gloss(cr, 64, 14, w - 128, 60, 10, 0.35);
    });
    a.Add("ui/ribbon", 380, 90, [](cairo_t* cr, double w, double h) {
        // Both tails go into one path as separate closed shapes, so one fill and one stroke serve
        // the pair.
        cairo_new_path(cr);
        cairo_move_to(cr, 4, 20);
        cairo_line_to(cr, 50, 20);
        cairo_line_to(cr, 50, h - 6);
        cairo_line_to(cr, 4, h - 6);
        // The notch is at the middle of the tail: (90 + 14) / 2 = 52, halfway between 20 and 84.
        cairo_line_to(cr, 22, (h + 14) / 2);
        cairo_close_path(cr);
        cairo_move_to(cr, w - 4, 20);
        cairo_line_to(cr, w - 50, 20);
        cairo_line_to(cr, w - 50, h - 6);
        cairo_line_to(cr, w - 4, h - 6);
        cairo_line_to(cr, w - 22, (h + 14) / 2);
        cairo_close_path(cr);
        Fill(cr, Hex("#a3202c"), true);
        Stroke(cr, Hex("#5a0b12"), 4);
        // The front band starts at x = 36 while the tails run in to 50, so it hides their inner
        // ends and they seem to pass behind it.
        RoundedRect(cr, 36, 4, w - 72, h - 22, 10);
        FillVertical(cr, 4, h - 18, Hex("#ff7a6b"), Hex("#d8323f"), true);
        Stroke(cr, Hex("#5a0b12"), 4);
    });
    a.Add("ui/counter", 240, 72, [](cairo_t* cr, double w, double h) {
        // A radius of half the height, here 28, turns the ends into half circles. The bars below
        // use the same rule.
        RoundedRect(cr, 4, 8, w - 8, h - 16, (h - 16) / 2);
        Fill(cr, Hex("#1d1b3a").Alpha(0.75), true);
        Stroke(cr, {1, 1, 1, 0.85}, 3);
    });
    a.Add("ui/progress_bg", 320, 40, [](cairo_t* cr, double w, double h) {
        // The pivot at the left middle is shared with the fill regions, so background and fill are
        // both placed by their left end.
        RoundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        Fill(cr, Hex("#1d1b3a").Alpha(0.8), true);
        Stroke(cr, {1, 1, 1, 0.9}, 3);
    }, 0.0, 0.5);
    // Only the first pair is typed; the list takes its element type from it, so that one must stay
    // spelled out.
    for (auto [name, hex] : {std::pair{"progress_fill", "#5ee36b"}, {"boss_bar_fill", "#ff4d5a"}}) {
        Rgb c = Hex(hex);
        // At 312 by 30 the fill is 8 px shorter and 10 px lower than the progress background,
        // which leaves a border when it is centred on it.
        a.Add(std::string("ui/") + name, 312, 30, [c](cairo_t* cr, double w, double h) {
            RoundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
            FillVertical(cr, 0, h, c.Lighter(0.3), c.Darker(0.2));
            Gloss(cr, 6, 3, w - 12, h - 6, 8, 0.45);
        }, 0.0, 0.5);
    }
    a.Add("ui/boss_bar_bg", 420, 64, [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, 2, 10, w - 4, h - 20, (h - 20) / 2);
        Fill(cr, Hex("#2b0a12").Alpha(0.85), true);
        Stroke(cr, Hex("#ffd54f"), 4);
    }, 0.0, 0.5);
    // icons
    auto icon = [&](const std::string& name, std::function<void(cairo_t*, double, double)> fn) {
        // The drawing function is copied into the callback, because the parameter is gone once
        // this helper returns.
        a.Add("ui/icon_" + name, 96, 96, [fn](cairo_t* cr, double w, double h) { fn(cr, w, h); });
    };
    icon("coin", [](cairo_t* cr, double w, double h) {
        Circle(cr, w / 2, h / 2, w * 0.42);
        FillVertical(cr, 0, h, Hex("#ffe57f"), Hex("#ff9f00"), true);
        Stroke(cr, Hex("#a35f00"), 4);
        // Drawn after the rim stroke has used up the circle, so only the star is filled here.
        StarPath(cr, w / 2, h / 2, w * 0.2, w * 0.09, 5);
        Fill(cr, Hex("#fff3b0"));
    });
    icon("heart", [](cairo_t* cr, double w, double h) {
        HeartPath(cr, w / 2, h * 0.55, w * 0.95);
        FillVertical(cr, 0, h, Hex("#ff8a9a"), Hex("#e0203a"), true);
        Stroke(cr, Hex("#6e0f17"), 4);
        // A small ellipse on the upper left lobe, painted last so that it lies over the gradient
        // as a shine.
        Ellipse(cr, w * 0.32, h * 0.38, w * 0.09, w * 0.06);
        Fill(cr, {1, 1, 1, 0.8});
    });
    icon("star", [](cairo_t* cr, double w, double h) {
        StarPath(cr, w / 2, h * 0.53, w * 0.46, w * 0.22, 5);
        FillVertical(cr, 0, h, Hex("#fff176"), Hex("#ffb300"), true);
        Stroke(cr, Hex("#8d5a00"), 4);
    });
    icon("settings", [](cairo_t* cr, double w, double h) { Gear(cr, w / 2, h / 2, w * 0.38); });
    icon("pause", [](cairo_t* cr, double w, double h) {
        // Both bars are collected before Symbol runs, so they get their rim and fill in one pass.
        RoundedRect(cr, w * 0.26, h * 0.2, w * 0.16, h * 0.6, 5);
        RoundedRect(cr, w * 0.58, h * 0.2, w * 0.16, h * 0.6, 5);
        Symbol(cr);
    });
    icon("play", [](cairo_t* cr, double w, double h) {
        // Starts with a plain move, so it counts on an empty path; anything left over would be
        // outlined and filled with the triangle.
        cairo_move_to(cr, w * 0.3, h * 0.18);
        cairo_line_to(cr, w * 0.8, h * 0.5);
        cairo_line_to(cr, w * 0.3, h * 0.82);
        cairo_close_path(cr);
        Symbol(cr);
    });
    icon("music", Note);
    icon("music_off", [](cairo_t* cr, double w, double h) {
        Note(cr, w, h);
        // Note's last call has used up its path, so only the slash is stroked here. It comes after
        // the note in order to cross over it.
        cairo_move_to(cr, w * 0.15, h * 0.15);
        cairo_line_to(cr, w * 0.85, h * 0.85);
        Stroke(cr, kIconInk, 12, true);
        Stroke(cr, Hex("#ff4d5a"), 6);
    });
    icon("sound", Speaker);
    icon("sound_off", [](cairo_t* cr, double w, double h) {
        Speaker(cr, w, h);
        cairo_move_to(cr, w * 0.15, h * 0.15);
        cairo_line_to(cr, w * 0.85, h * 0.85);
        Stroke(cr, kIconInk, 12, true);
        Stroke(cr, Hex("#ff4d5a"), 6);
    });
    icon("vibration", [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, w * 0.34, h * 0.16, w * 0.32, h * 0.68, 8);
        Symbol(cr);
        for (double s : {-1.0, 1.0}) {
            cairo_new_path(cr);
            // The sign mirrors the zigzag: at 96 px its inner edge is at about x = 23 or 73, and
            // the peaks point 6 px outward on either side.
            double x = w / 2 + s * w * 0.26;
            cairo_move_to(cr, x, h * 0.3);
            cairo_line_to(cr, x + s * 6, h * 0.4);
            cairo_line_to(cr, x, h * 0.5);
            cairo_line_to(cr, x + s * 6, h * 0.6);
            cairo_line_to(cr, x, h * 0.7);
            SymbolLine(cr, 4);
        }
    });
    icon("ads", [](cairo_t* cr, double w, double h) {
        RoundedRect(cr, w * 0.1, h * 0.22, w * 0.8, h * 0.56, 12);
        Fill(cr, Hex("#ff4d5a"), true);
        Stroke(cr, kIconInk, 5);
        cairo_move_to(cr, w * 0.42, h * 0.34);
        cairo_line_to(cr, w * 0.64, h * 0.5);
        cairo_line_to(cr, w * 0.42, h * 0.66);
        cairo_close_path(cr);
        Fill(cr, {1, 1, 1, 1});
    });
    icon("gift", [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, w * 0.16, h * 0.42, w * 0.68, h * 0.46, 6, Hex("#9b5cff"), 4);
        ShadedBox(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.16, 5, Hex("#b383ff"), 4);
        // The band runs from the lid's top at 0.3 to the box's bottom at 0.88, so it must come
        // after both boxes.
        cairo_rectangle(cr, w * 0.44, h * 0.3, w * 0.12, h * 0.58);
        Fill(cr, Hex("#ffd12e"));
        for (double s : {-1.0, 1.0}) {
            Ellipse(cr, w / 2 + s * w * 0.14, h * 0.22, w * 0.13, h * 0.08);
            Fill(cr, Hex("#ffd12e"), true);
            Stroke(cr, Hex("#8d5a00"), 3);
        }
    });
    icon("wheel", [](cairo_t* cr, double w, double h) {
        const char* c[] = {"#ff4d5a", "#ffd12e", "#43c15a", "#2f9bff"};
        for (int i = 0; i < 8; ++i) {
            // Starting at the centre makes the arc's joining line and the closing line the two
            // straight sides of a slice.
            cairo_move_to(cr, w / 2, h / 2);
            cairo_arc(cr, w / 2, h / 2, w * 0.42, i * kTau / 8, (i + 1) * kTau / 8);
            cairo_close_path(cr);
            // Four colours repeat over eight slices, so opposite slices match and neighbours
            // differ, also where the last meets the first.
            Fill(cr, Hex(c[i % 4]));
        }
        Circle(cr, w / 2, h / 2, w * 0.42);
        Stroke(cr, kIconInk, 5);
        Circle(cr, w / 2, h / 2, w * 0.1);
        Fill(cr, {1, 1, 1, 1}, true);
        Stroke(cr, kIconInk, 3);
    });
    icon("shop", [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.14, h * 0.3);
        cairo_line_to(cr, w * 0.86, h * 0.3);
        cairo_line_to(cr, w * 0.78, h * 0.86);
        cairo_line_to(cr, w * 0.22, h * 0.86);
        cairo_close_path(cr);
        Fill(cr, Hex("#ff9a1f"), true);
        Stroke(cr, kIconInk, 5);
        cairo_new_path(cr);
        // From half a turn to a full turn is the upper half of the circle, as y points down, which
        // gives the handle its arch.
        cairo_arc(cr, w / 2, h * 0.32, w * 0.17, kTau / 2, kTau);
        SymbolLine(cr, 5);
    });
    icon("lock", [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_arc(cr, w / 2, h * 0.42, w * 0.2, kTau / 2, kTau);
        cairo_line_to(cr, w * 0.7, h * 0.5);
        // The second move starts the left leg separately. Going on with a line would draw a bar
        // across the shackle from the right leg.
        cairo_move_to(cr, w * 0.3, h * 0.5);
        cairo_line_to(cr, w * 0.3, h * 0.42);
        Stroke(cr, kIconInk, 14, true);
        Stroke(cr, Hex("#cfd8dc"), 8);
        // The body starts at 0.46 h and the legs end at 0.5 h, so it must be drawn later to cover
        // their ends.
        ShadedBox(cr, w * 0.2, h * 0.46, w * 0.6, h * 0.42, 8, Hex("#ffc107"), 4);
        Circle(cr, w / 2, h * 0.64, 6);
        Fill(cr, kIconInk);
    });
    icon("close", [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.27, h * 0.27);
        cairo_line_to(cr, w * 0.73, h * 0.73);
        // Both strokes share one path, so all of the rim is painted before any white. Drawn one
        // after the other, the second rim would cut a dark line through the crossing.
        cairo_move_to(cr, w * 0.73, h * 0.27);
        cairo_line_to(cr, w * 0.27, h * 0.73);
        SymbolLine(cr, 11);
    });
    icon("back", [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.62, h * 0.2);
        cairo_line_to(cr, w * 0.32, h * 0.5);
        cairo_line_to(cr, w * 0.62, h * 0.8);
        SymbolLine(cr, 11);
    });
    icon("check", [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.22, h * 0.52);
        cairo_line_to(cr, w * 0.42, h * 0.72);
        cairo_line_to(cr, w * 0.78, h * 0.3);
        // The same layering as SymbolLine with a green core, so the two strokes are written out;
        // the rim is 3.5 px.
        Stroke(cr, kIconInk, 18, true);
        Stroke(cr, Hex("#5ee36b"), 11);
    });
    icon("home", [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.5, h * 0.16);
        cairo_line_to(cr, w * 0.86, h * 0.48);
        cairo_line_to(cr, w * 0.74, h * 0.48);
        cairo_line_to(cr, w * 0.74, h * 0.84);
        cairo_line_to(cr, w * 0.26, h * 0.84);
        cairo_line_to(cr, w * 0.26, h * 0.48);
        cairo_line_to(cr, w * 0.14, h * 0.48);
        cairo_close_path(cr);
        Symbol(cr);
    });
    icon("retry", [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        // Sweeps from about -23 to 281 degrees and leaves a gap at the upper right.
        cairo_arc(cr, w / 2, h / 2, w * 0.28, -0.4, kTau * 0.78);
        SymbolLine(cr, 9);
        // The arrowhead sits over the arc's starting end, near 0.76 w and 0.39 h, and is painted
        // last so that it hides the line's end.
        cairo_move_to(cr, w * 0.86, h * 0.22);
        cairo_line_to(cr, w * 0.82, h * 0.5);
        cairo_line_to(cr, w * 0.58, h * 0.36);
        cairo_close_path(cr);
        Symbol(cr);
    });
    icon("plus", [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w / 2, h * 0.22);
        cairo_line_to(cr, w / 2, h * 0.78);
        // Moving rather than drawing a line keeps the bars separate, while one shared path leaves
        // the crossing clean, as in the close icon.
        cairo_move_to(cr, w * 0.22, h / 2);
        cairo_line_to(cr, w * 0.78, h / 2);
        SymbolLine(cr, 12);
    });
    // the lucky wheel: eight slots, a pointer and a hub
    a.Add("ui/wheel", 512, 512, [](cairo_t* cr, double w, double h) {
        // With r = 248 the gold disc has a radius of 252, and its 6 px stroke reaches 255, just
        // inside the 256 px half width.
        double cx = w / 2, cy = h / 2, r = w / 2 - 8;
        Circle(cr, cx, cy, r + 4);
        FillVertical(cr, 0, h, Hex("#ffd54f"), Hex("#c67c00"), true);
        Stroke(cr, Hex("#6d3a00"), 6);
        const char* slots[] = {"#ff4d5a", "#ffb74d", "#ffe066", "#66d17a", "#4fc3f7", "#7e8cff", "#c27dff", "#ff7ab6"};
        for (int i = 0; i < 8; ++i) {
            // Starts an eighth of a turn's half before the top, at -112.5 degrees, so slot 0 is
            // centred under the top. Later slots follow clockwise in the order of the colour list.
            double a0 = -kTau / 4 - kTau / 16 + i * kTau / 8;
            cairo_move_to(cr, cx, cy);
            // Slots end at radius 230, which leaves a gold ring out to 252 for the studs.
            cairo_arc(cr, cx, cy, r - 18, a0, a0 + kTau / 8);
            cairo_close_path(cr);
            Rgb c = Hex(slots[i]);
            // Lightest out to 20 px from the centre and deepening to the full colour at r, which
            // is slightly beyond the slot's own edge.
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 20, cx, cy, r);
            cairo_pattern_add_color_stop_rgb(p, 0, c.Lighter(0.4).r, c.Lighter(0.4).g, c.Lighter(0.4).b);
            cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
            cairo_set_source(cr, p);
            // Keeps the slice as the current path so that the white divider can be stroked along
            // it.
            cairo_fill_preserve(cr);
            // The context holds its own reference to the pattern once it is the source, so this
            // one can be dropped here; without it each slot would leak a pattern.
            cairo_pattern_destroy(p);
            Stroke(cr, {1, 1, 1, 1}, 5);
        }
        for (int i = 0; i < 16; ++i) {
            double a1 = i * kTau / 16;
            // The studs sit at radius 242, inside the gold ring. They come every 22.5 degrees, so
            // odd ones fall on the slot borders and even ones on the slot middles.
            Circle(cr, cx + std::cos(a1) * (r - 6), cy + std::sin(a1) * (r - 6), 6);
            Fill(cr, i % 2 ? Hex("#ffffff") : Hex("#fff59d"), true);
            Stroke(cr, Hex("#6d3a00"), 1.5);
        }
    });
    a.Add("ui/wheel_pointer", 80, 110, [](cairo_t* cr, double w, double h) {
        // The tip is at the bottom. The two curves mirror each other around the centre line, and
        // the pivot lies a tenth of the height up, close to the tip.
        cairo_move_to(cr, w / 2, h - 4);
        cairo_curve_to(cr, 4, h * 0.4, 4, 6, w / 2, 6);
        cairo_curve_to(cr, w - 4, 6, w - 4, h * 0.4, w / 2, h - 4);
        FillVertical(cr, 0, h, Hex("#ff8a80"), Hex("#d50000"), true);
        Stroke(cr, Hex("#5a0000"), 4);
        Circle(cr, w / 2, h * 0.3, 10);
        Fill(cr, {1, 1, 1, 1});
    }, 0.5, 0.1);
    a.Add("ui/wheel_hub", 120, 120, [](cairo_t* cr, double w, double h) {
        // A region of its own with a radius of 56, so the hub can be placed over the wheel
        // separately, covering the point where the slots meet.
        ShadedCircle(cr, w / 2, h / 2, w / 2 - 4, Hex("#ffca28"));
        StarPath(cr, w / 2, h / 2, w * 0.26, w * 0.12, 5);
        Fill(cr, {1, 1, 1, 1});
    });
    // touch buttons
    for (const char* which : {"left", "right", "jump"}) {
        // A std::string rather than the loop's pointer, so the comparisons in the callback test
        // the text and not an address.
        std::string n = which;
        a.Add("ui/touch_" + n, 180, 180, [n](cairo_t* cr, double w, double h) {
            Circle(cr, w / 2, h / 2, w / 2 - 6);
            Fill(cr, Rgb{1, 1, 1, 0.28}, true);
            Stroke(cr, Rgb{1, 1, 1, 0.85}, 5);
            cairo_new_path(cr);
            if (n == "jump") {
                cairo_move_to(cr, w * 0.5, h * 0.26);
                cairo_line_to(cr, w * 0.76, h * 0.6);
                cairo_line_to(cr, w * 0.24, h * 0.6);
            } else {
                // The sign flips one triangle for both directions: on 180 px the left tip is at x
                // = 46.8 with its base at 111.6, the right tip at 133.2 with its base at 68.4.
                double s = n == "left" ? -1 : 1;
                cairo_move_to(cr, w / 2 + s * w * 0.24, h / 2);
                cairo_line_to(cr, w / 2 - s * w * 0.12, h * 0.26);
                cairo_line_to(cr, w / 2 - s * w * 0.12, h * 0.74);
            }
            cairo_close_path(cr);
            // The translucent outline goes first, and the almost opaque fill then hides its inner
            // half, leaving 4 px of soft edge.
            Stroke(cr, Hex("#1d1b3a").Alpha(0.5), 8, true);
            Fill(cr, {1, 1, 1, 0.95});
        });
    }
    a.Add("ui/dot_on", 32, 32, [](cairo_t* cr, double w, double h) {
        Circle(cr, w / 2, h / 2, w * 0.38);
        Fill(cr, {1, 1, 1, 1}, true);
        Stroke(cr, Hex("#2f7fe0"), 3);
    });
    a.Add("ui/dot_off", 32, 32, [](cairo_t* cr, double w, double h) {
        // Smaller than the lit dot but centred in an equal 32 px region, so swapping the two does
        // not shift the dot.
        Circle(cr, w / 2, h / 2, w * 0.3);
        Fill(cr, Rgb{1, 1, 1, 0.4});
    });
    for (int on : {0, 1}) {
        a.Add(on ? "ui/toggle_on" : "ui/toggle_off", 128, 64, [on](cairo_t* cr, double w, double h) {
            RoundedRect(cr, 4, 8, w - 8, h - 16, (h - 16) / 2);
            Fill(cr, on ? Hex("#43c15a") : Hex("#9aa4b5"), true);
            Stroke(cr, Hex("#1d1b3a"), 3);
            // The knob's centre is half the height from either end: x = 96 when on, 32 when off.
            // Its radius of 26 is 2 px more than the track's 24, so it stands out slightly above
            // and below.
            ShadedCircle(cr, on ? w - h / 2 : h / 2, h / 2, h / 2 - 6, Hex("#ffffff"), 0.08);
        });
    }
    a.Add("ui/tick", 64, 64, [](cairo_t* cr, double w, double h) {
        Circle(cr, w / 2, h / 2, w * 0.44);
        Fill(cr, Hex("#43c15a"), true);
        Stroke(cr, {1, 1, 1, 1}, 4);
        // The disc's path was used up by its stroke, so the check mark is stroked alone on top.
        cairo_move_to(cr, w * 0.28, h * 0.52);
        cairo_line_to(cr, w * 0.44, h * 0.68);
        cairo_line_to(cr, w * 0.74, h * 0.34);
        Stroke(cr, {1, 1, 1, 1}, 7);
    });
    BakeGiftBox(a);
    // The shop adds names with the same "ui/icon_" prefix, such as "ui/icon_noads" and
    // "ui/icon_rescue", so new icons here should stay clear of those.
    BakeShopUi(a);
}

}  // namespace art
