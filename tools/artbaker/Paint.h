#pragma once
// Small drawing vocabulary over Cairo shared by every sheet: colours, shaded spheres, rounded
// boxes, stars, soft shadows and outlines, so the sheets read as one family.
#include <cairo.h>

#include <cstdint>
#include <string_view>

namespace art {

struct Rgb {
    double r = 1, g = 1, b = 1, a = 1;
    Rgb Mix(Rgb o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t}; }
    Rgb Lighter(double t) const { return Mix({1, 1, 1, a}, t); }
    Rgb Darker(double t) const { return Mix({0, 0, 0, a}, t); }
    Rgb Alpha(double alpha) const { return {r, g, b, alpha}; }
};

// "#rrggbb" or "#rrggbbaa".
Rgb Hex(std::string_view hex);

constexpr double kTau = 6.283185307179586;

void SetColor(cairo_t* cr, Rgb c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void HeartPath(cairo_t* cr, double cx, double cy, double size);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// A lit ball: light from the top-left, darker rim, a glossy highlight and a thin dark outline.
void ShadedCircle(cairo_t* cr, double cx, double cy, double r, Rgb base, double outline = 0.06);
// Fills the current path with a top-to-bottom gradient (keeps the path when keep is true).
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool keep = false);
// Shaded rounded box: vertical gradient, bright top edge, dark outline.
void ShadedBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, double outlineWidth = 3);
// Glossy highlight band across the top half of a rounded box.
void Gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength = 0.35);
// A soft drop shadow ellipse beneath an object.
void SoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);
// A soft glow: radial fade from colour to transparent.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c);
void Stroke(cairo_t* cr, Rgb c, double width, bool keep = false);
void Fill(cairo_t* cr, Rgb c, bool keep = false);

}  // namespace art
