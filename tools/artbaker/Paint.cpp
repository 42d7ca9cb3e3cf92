/*
 * Turns shapes and colours into Cairo calls on a context the caller owns. The builders for boxes,
 * stars, hearts and ellipses add an outline to the context's current path, and the fill and stroke
 * helpers paint that path and empty it unless asked to keep it. The composite helpers for balls,
 * boxes, gloss, shadows and glows do both steps and leave no path behind. Source colour and line
 * width stay set on the context afterwards, so a caller must not count on earlier values.
 */
#include "Paint.h"

#include <cmath>

namespace art {

namespace {
// A character that is not a hex digit counts as 0, so a mistyped colour comes out darker instead
// of failing.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
}  // namespace

// Fewer than six digits gives the default opaque white. For example, "#ffca28" becomes 255, 202
// and 40 over 255, about 1, 0.79 and 0.16, with alpha 1.
Rgb Hex(std::string_view hex) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    // Has no bounds check of its own, so it may be called only after the length tests below.
    auto byte = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.0; };
    Rgb c;
    if (hex.size() >= 6) c = {byte(0), byte(2), byte(4), 1};
    if (hex.size() >= 8) c.a = byte(6);
    return c;
}

void SetColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void Fill(cairo_t* cr, Rgb c, bool keep) {
    SetColor(cr, c);
    keep ? cairo_fill_preserve(cr) : cairo_fill(cr);
}

// Cairo centres the line on the path, so half the width falls outside the shape.
void Stroke(cairo_t* cr, Rgb c, double width, bool keep) {
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    keep ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius so that opposite corners cannot overlap: a 20 by 8 box asked for radius 10
    // gets 4.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    // Cairo joins each arc to the previous one with a straight line, so the four sides need no
    // calls of their own.
    cairo_arc(cr, x + w - r, y + r, r, -kTau / 4, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kTau / 4);
    cairo_arc(cr, x + r, y + h - r, r, kTau / 4, kTau / 2);
    cairo_arc(cr, x + r, y + r, r, kTau / 2, kTau * 3 / 4);
    cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first tip straight up. Five points make ten corners, 36
        // degrees apart, alternating between the two radii.
        double a = rotation - kTau / 4 + i * kTau / (points * 2);
        double rad = i % 2 == 0 ? outer : inner;
        double x = cx + std::cos(a) * rad, y = cy + std::sin(a) * rad;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void HeartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    // Starts at the bottom tip, climbs the left side to the notch and returns by the mirrored
    // curve.
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.62, cy - s * 0.02, cx - s * 0.48, cy - s * 0.52, cx, cy - s * 0.22);
    cairo_curve_to(cr, cx + s * 0.48, cy - s * 0.52, cx + s * 0.62, cy - s * 0.02, cx, cy + s * 0.42);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    // The points were already transformed when added, so undoing the scale keeps the ellipse but
    // lets a later stroke have even width. Both radii must be nonzero, or Cairo rejects the scale.
    cairo_restore(cr);
}

void ShadedCircle(cairo_t* cr, double cx, double cy, double r, Rgb base, double outline) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r);
    Rgb light = base.Lighter(0.35), dark = base.Darker(0.35);
    cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.55, base.r, base.g, base.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, base.a);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kTau);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (outline > 0) {
        // The outline is a fraction of the radius and is pulled inward by half its width: radius
        // 50 at 0.06 strokes 3 wide at 48.5, ending exactly at 50.
        cairo_arc(cr, cx, cy, r - r * outline / 2, 0, kTau);
        Stroke(cr, base.Darker(0.55).Alpha(0.85), r * outline);
    }
}

void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool keep) {
    // The gradient runs between the given heights, not the path's own bounds; beyond them the end
    // colours continue.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    keep ? cairo_fill_preserve(cr) : cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void ShadedBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, double outlineWidth) {
    // Inset by half the outline so the stroke's outer edge lands on the requested box.
    RoundedRect(cr, x + outlineWidth / 2, y + outlineWidth / 2, w - outlineWidth, h - outlineWidth, r);
    FillVertical(cr, y, y + h, base.Lighter(0.25), base.Darker(0.2), true);
    Stroke(cr, base.Darker(0.55), outlineWidth);
    // bright inner rim along the top
    RoundedRect(cr, x + outlineWidth * 1.5, y + outlineWidth * 1.5, w - outlineWidth * 3, h - outlineWidth * 3,
                std::fmax(0.0, r - outlineWidth));
    // The rim path goes all the way round, but this fade reaches zero at half height, so just the
    // upper part shows.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, outlineWidth * 0.8);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

void Gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
    // Takes the full box height and covers 48% of it. The corner limit applies to that reduced
    // height: 32 high gives 15.36, so radius 10 becomes 7.68.
    RoundedRect(cr, x, y, w, h * 0.48, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.48);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, strength * 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void SoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Drawing a unit circle under this scale stretches the round fade into an ellipse. Neither
    // radius may be zero.
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    // Dropping to 45% by 40% of the radius fades faster than a straight line, which would still be
    // at 60%, so the centre looks concentrated.
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace art
