/*
 * Paints a cartoon face onto a cairo context from the choices in a FaceStyle, using fixed
 * coordinates around the origin. DrawFace picks the parts, and the small helpers above it each
 * build and paint one eye, brow or mouth. They all work through cairo's single current path: one
 * call lays down a shape, then Stroke or Fill paints it, and passing true as the last argument
 * keeps the path for the next paint. Layering comes purely from call order, so cheeks lie lowest,
 * then eyes, then mouth, then crumbs.
 */
#include "FaceArt.h"

#include <cmath>
#include <utility>

namespace art {

namespace {

// Cairo's y axis points down, so the eyes sit above the centre at (-19, -8) and (19, -8) and the
// mouth is built around y = 17. Mouth helpers take only widths and depths, because they are
// centred on x = 0.
constexpr double kEyeX = 19, kEyeY = -8, kMouthY = 17;
const Rgb kRim = Rgb{1, 1, 1, 0.85};
const Rgb kTongue = Hex("#ff6f86");
const Rgb kMouthInside = Hex("#5a1322");

// Strokes the current path twice: a light rim, then the ink.
void InkLine(cairo_t* cr, Rgb ink, double width) {
    // The rim is 3.5 wider in total, so 1.75 shows on each side: a 4 wide line gets a 7.5 wide
    // rim. The path must be kept here, or the ink stroke would have nothing left to paint.
    Stroke(cr, kRim, width + 3.5, true);
    Stroke(cr, ink, width);
}

// Same visible rim as InkLine, but for solid shapes. The 3.5 stroke straddles the edge and the
// fill then covers its inner half, leaving 1.75 outside. Filling first would let the rim eat into
// the shape.
void InkFill(cairo_t* cr, Rgb fill) {
    Stroke(cr, kRim, 3.5, true);
    Fill(cr, fill);
}

void Glint(cairo_t* cr, double x, double y, double r) {
    // cairo_arc draws a line from any existing current point to the start of the arc, so the old
    // path has to be dropped first.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
    Fill(cr, {1, 1, 1, 1});
}

// Scale applies to the radii and to the glint offsets alike, so the highlights keep their relative
// places at any size. The rim does not scale, since InkFill fixes its width.
void RoundEye(cairo_t* cr, double x, double y, Rgb ink, double scale = 1) {
    Ellipse(cr, x, y, 7.5 * scale, 9.5 * scale);
    InkFill(cr, ink);
    Glint(cr, x - 2.5 * scale, y - 3.5 * scale, 2.8 * scale);
    Glint(cr, x + 2.8 * scale, y + 3.2 * scale, 1.2 * scale);
}

void HappyEye(cairo_t* cr, double x, double y, Rgb ink) {
    cairo_new_path(cr);
    // Increasing angles from just past half a turn to just short of a full one pass over the top,
    // giving an upward arch. The centre is shifted down 4 so that the arch stays near y.
    cairo_arc(cr, x, y + 4, 7.5, kTau / 2 + 0.25, kTau - 0.25);
    InkLine(cr, ink, 4);
}

void SleepyEye(cairo_t* cr, double x, double y, Rgb ink) {
    cairo_new_path(cr);
    // The negative direction runs from the left through the bottom to the right, so this is a
    // closed lid hanging downward, the opposite of HappyEye.
    cairo_arc_negative(cr, x, y - 3, 7.5, kTau / 2 - 0.3, 0.3);
    InkLine(cr, ink, 3.5);
}

void HalfEye(cairo_t* cr, double x, double y, Rgb ink) {
    cairo_save(cr);
    // The window starts 1 above the eye's centre and is roomy on the other sides: the eye with its
    // rim reaches about 11.25 down and the window 13. Only the top is cut off. The rectangle is
    // added to the current path, so that path must be empty on entry.
    cairo_rectangle(cr, x - 12, y - 1, 24, 14);
    cairo_clip(cr);
    RoundEye(cr, x, y, ink);
    // The clip has to go before the lid is drawn, since the lid is centred on the clip's top edge
    // and would lose its upper half.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 9, y - 1);
    cairo_line_to(cr, x + 9, y - 1);
    InkLine(cr, ink, 3);
}

// Positive tilt lowers the right end and raises the left. A matching pair therefore needs opposite
// signs: Angry passes 4 on the left, running from (-27, -24) to (-11, -16), and -4 on the right,
// so both inner ends drop.
void Brow(cairo_t* cr, double x, double y, double tilt, Rgb ink) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 8, y - tilt);
    cairo_line_to(cr, x + 8, y + tilt);
    InkLine(cr, ink, 3.5);
}

void CrossEye(cairo_t* cr, double x, double y, Rgb ink) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 6, y - 6);
    cairo_line_to(cr, x + 6, y + 6);
    // A second subpath in the same path lets one InkLine paint both bars. Painted separately, the
    // second bar's rim would cut across the first bar's ink.
    cairo_move_to(cr, x + 6, y - 6);
    cairo_line_to(cr, x - 6, y + 6);
    InkLine(cr, ink, 4);
}

// The chevron's tip lies at x + 5 * dir, so dir = 1 points right and -1 points left. DrawFace uses
// 1 for the left eye and -1 for the right, making both tips face the nose.
void SqueezeEye(cairo_t* cr, double x, double y, double dir, Rgb ink) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - 6 * dir, y - 6);
    cairo_line_to(cr, x + 5 * dir, y);
    cairo_line_to(cr, x - 6 * dir, y + 6);
    InkLine(cr, ink, 4);
}

// Has no light rim, because the white of the eye already separates it from the skin. The pupil
// sits 1 below centre, and Droopy passes a smaller one than the default.
void WideEye(cairo_t* cr, double x, double y, Rgb ink, double pupil = 3.5) {
    Ellipse(cr, x, y, 9, 10.5);
    Fill(cr, {1, 1, 1, 1}, true);
    Stroke(cr, ink, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, x, y + 1, pupil, 0, kTau);
    Fill(cr, ink);
    Glint(cr, x - 1, y - 0.5, 1.2);
}

void StarEye(cairo_t* cr, double x, double y, Rgb fill) {
    Glow(cr, x, y, 14, fill.Alpha(0.6));
    StarPath(cr, x, y, 10, 4.5, 5);
    Fill(cr, fill, true);
    Stroke(cr, fill.Darker(0.4), 1.5);
}

void SparkleEye(cairo_t* cr, double x, double y, Rgb ink) {
    RoundEye(cr, x, y, ink, 1.1);
    // Laid over the upper glint that RoundEye has just painted, so it must come after it.
    StarPath(cr, x - 2.5, y - 3.5, 4.5, 1.5, 4);
    Fill(cr, {1, 1, 1, 1});
}

// The curve does not reach its control points: its lowest point is kMouthY + 0.75 * depth - 0.5.
// For Smile, with depth 10, that is y = 24 rather than 27.
void SmileArc(cairo_t* cr, double w, double depth, Rgb ink, double width = 4) {
    cairo_new_path(cr);
    cairo_move_to(cr, -w, kMouthY - 2);
    cairo_curve_to(cr, -w * 0.5, kMouthY + depth, w * 0.5, kMouthY + depth, w, kMouthY - 2);
    InkLine(cr, ink, width);
}

// An open "D" mouth: flat top, round bottom, tongue inside.
void OpenMouth(cairo_t* cr, double w, double depth, Rgb ink, bool tongue = true) {
    cairo_new_path(cr);
    cairo_move_to(cr, -w, kMouthY - 3);
    cairo_curve_to(cr, -w, kMouthY + depth, w, kMouthY + depth, w, kMouthY - 3);
    cairo_close_path(cr);
    Stroke(cr, kRim, 6, true);
    Fill(cr, kMouthInside, true);
    cairo_save(cr);
    // The tongue is deliberately larger than the space for it, so the mouth shape clips it. For
    // Grin, depth 16, the tongue is centred 11.5 below kMouthY with a half height of 5.6, while
    // the mouth ends 11.25 below.
    cairo_clip_preserve(cr);
    if (tongue) {
        Ellipse(cr, 0, kMouthY + depth * 0.72, w * 0.55, depth * 0.35);
        Fill(cr, kTongue);
    }
    cairo_restore(cr);
    Stroke(cr, ink, 2.5);
}

}  // namespace

// Applies no transform of its own, so the caller must place the origin at the ball's centre. Both
// switches cover every enumerator and have no default; a new enumerator draws nothing until it
// gets a case. Several styles, such as Led, Star, Seeds and Grille, use fixed colours and ignore
// ink.
void DrawFace(cairo_t* cr, const FaceStyle& f) {
    const Rgb ink = f.ink;
    const double L = -kEyeX, R = kEyeX, Y = kEyeY;
    if (f.cheeks) {
        Ellipse(cr, L - 8, Y + 15, 8, 5);
        Fill(cr, Hex("#ff6f91").Alpha(0.5));
        Ellipse(cr, R + 8, Y + 15, 8, 5);
        Fill(cr, Hex("#ff6f91").Alpha(0.5));
    }
    switch (f.eyes) {
        case Eyes::Round: RoundEye(cr, L, Y, ink); RoundEye(cr, R, Y, ink); break;
        case Eyes::BigShiny:
            RoundEye(cr, L, Y, ink, 1.3);
            RoundEye(cr, R, Y, ink, 1.3);
            break;
        case Eyes::HalfClosed: HalfEye(cr, L, Y, ink); HalfEye(cr, R, Y, ink); break;
        case Eyes::Sleepy: SleepyEye(cr, L, Y, ink); SleepyEye(cr, R, Y, ink); break;
        case Eyes::Happy: HappyEye(cr, L, Y, ink); HappyEye(cr, R, Y, ink); break;
        case Eyes::Wink: RoundEye(cr, L, Y, ink); HappyEye(cr, R, Y, ink); break;
        case Eyes::Angry:
            RoundEye(cr, L, Y + 2, ink);
            RoundEye(cr, R, Y + 2, ink);
            Brow(cr, L, Y - 12, 4, ink);
            Brow(cr, R, Y - 12, -4, ink);
            break;
        case Eyes::Determined:
            RoundEye(cr, L, Y + 1, ink);
            RoundEye(cr, R, Y + 1, ink);
            Brow(cr, L, Y - 13, 1.5, ink);
            Brow(cr, R, Y - 13, -1.5, ink);
            break;
        case Eyes::Proud:
            // The brow tilts are reversed compared with Angry and Determined, so the inner ends
            // rise.
            HalfEye(cr, L, Y, ink);
            HalfEye(cr, R, Y, ink);
            Brow(cr, L, Y - 13, -2.5, ink);
            Brow(cr, R, Y - 13, 2.5, ink);
            break;
        case Eyes::Slit:
            for (double x : {L, R}) {
                Ellipse(cr, x, Y, 9, 3.2);
                Fill(cr, {1, 1, 1, 1});
            }
            break;
        case Eyes::Patch:
            Ellipse(cr, L, Y, 11, 10);
            InkFill(cr, Hex("#151515"));
            cairo_new_path(cr);
            cairo_move_to(cr, -42, -28);
            cairo_line_to(cr, 42, -4);
            Stroke(cr, Hex("#151515"), 3);
            // Painted last because the strap crosses this eye: at x = 19 it is at about y = -10.6,
            // inside the eye's span of -17.5 to 1.5.
            RoundEye(cr, R, Y, ink);
            break;
        case Eyes::Led:
            for (double x : {L, R}) {
                Glow(cr, x, Y, 16, Hex("#40f4ff").Alpha(0.7));
                RoundedRect(cr, x - 8, Y - 5, 16, 10, 4);
                Fill(cr, Hex("#c8fdff"));
            }
            break;
        case Eyes::Droopy:
            HalfEye(cr, L, Y + 2, ink);
            WideEye(cr, R, Y - 1, ink, 2.5);
            break;
        case Eyes::Triangle:
            for (double x : {L, R}) {
                cairo_new_path(cr);
                cairo_move_to(cr, x - 10, Y + 7);
                cairo_line_to(cr, x + 10, Y + 7);
                cairo_line_to(cr, x, Y - 9);
                cairo_close_path(cr);
                Fill(cr, Hex("#3b1200"), true);
                cairo_save(cr);
                // Clipping to the triangle confines the glow to it, and the save and restore pair
                // stops that clip from affecting the other eye and the mouth.
                cairo_clip(cr);
                Glow(cr, x, Y + 4, 12, Hex("#ffd54f"));
                cairo_restore(cr);
            }
            break;
        case Eyes::Sunglasses: {
            // Started once, outside the loop, so both lenses collect in one path and are rimmed
            // and filled together.
            cairo_new_path(cr);
            for (double x : {L, R}) {
                cairo_move_to(cr, x - 13, Y - 7);
                cairo_line_to(cr, x + 13, Y - 7);
                cairo_curve_to(cr, x + 13, Y + 9, x - 13, Y + 9, x - 13, Y - 7);
                cairo_close_path(cr);
            }
            Stroke(cr, kRim, 3.5, true);
            Fill(cr, Hex("#111111"));
            cairo_new_path(cr);
            // The bridge runs from -7 to 7 while the lenses end at -6 and 6, so it overlaps each
            // by 1 and leaves no gap.
            cairo_move_to(cr, L + 12, Y - 6);
            cairo_line_to(cr, R - 12, Y - 6);
            Stroke(cr, Hex("#111111"), 3);
            for (double x : {L, R}) {
                cairo_new_path(cr);
                cairo_move_to(cr, x - 8, Y - 3);
                cairo_line_to(cr, x - 3, Y - 3);
                Stroke(cr, {1, 1, 1, 0.7}, 2.5);
            }
            break;
        }
        case Eyes::Star: StarEye(cr, L, Y, Hex("#fff59d")); StarEye(cr, R, Y, Hex("#fff59d")); break;
        case Eyes::Sparkle: SparkleEye(cr, L, Y, ink); SparkleEye(cr, R, Y, ink); break;
        case Eyes::Reptile:
            for (double x : {L, R}) {
                Ellipse(cr, x, Y, 8.5, 9.5);
                InkFill(cr, Hex("#ffe14d"));
                Ellipse(cr, x, Y, 2.2, 8);
                Fill(cr, Hex("#1b1b1b"));
            }
            break;
        case Eyes::Cross: CrossEye(cr, L, Y, ink); CrossEye(cr, R, Y, ink); break;
        case Eyes::Squeeze: SqueezeEye(cr, L, Y, 1, ink); SqueezeEye(cr, R, Y, -1, ink); break;
        case Eyes::Wide: WideEye(cr, L, Y, ink); WideEye(cr, R, Y, ink); break;
        case Eyes::Spiral:
            for (double x : {L, R}) {
                cairo_new_path(cr);
                // Forty segments of 0.45 radians make 18 radians, almost three turns, while the
                // radius grows from 1 to 9.8. The first point must be a move, as the path has just
                // been emptied.
                for (int i = 0; i <= 40; ++i) {
                    double a = i * 0.45, rad = 1 + i * 0.22;
                    double px = x + std::cos(a) * rad, py = Y + std::sin(a) * rad;
                    i == 0 ? cairo_move_to(cr, px, py) : cairo_line_to(cr, px, py);
                }
                InkLine(cr, ink, 2.5);
            }
            break;
    }
    switch (f.mouth) {
        case Mouth::Smile: SmileArc(cr, 10, 10, ink); break;
        case Mouth::Tiny: SmileArc(cr, 5, 5, ink, 3.5); break;
        case Mouth::Grin: OpenMouth(cr, 12, 16, ink); break;
        case Mouth::Wide: OpenMouth(cr, 16, 18, ink); break;
        case Mouth::Huge: OpenMouth(cr, 20, 24, ink); break;
        case Mouth::Laugh:
            OpenMouth(cr, 17, 22, ink);
            break;
        case Mouth::Tongue: {
            SmileArc(cr, 12, 9, ink);
            cairo_new_path(cr);
            // Drawn after the smile so that the tongue covers the line. The path is left open: the
            // fill closes it implicitly, but the rim stroke does not run along the top edge.
            cairo_move_to(cr, 1, kMouthY + 2);
            cairo_curve_to(cr, 1, kMouthY + 16, 13, kMouthY + 16, 13, kMouthY + 1);
            InkFill(cr, kTongue);
            break;
        }
        case Mouth::Teeth:
            RoundedRect(cr, -13, kMouthY - 4, 26, 11, 4);
            InkFill(cr, {1, 1, 1, 1});
            // The fill used up the first rectangle, so it is laid down again. The gaps between the
            // teeth are added to the same path and one stroke draws them with the outline.
            RoundedRect(cr, -13, kMouthY - 4, 26, 11, 4);
            cairo_move_to(cr, -13, kMouthY + 1.5);
            cairo_line_to(cr, 13, kMouthY + 1.5);
            // Gives lines at -6.5, 0 and 6.5. These values are exact in binary, so the <= test
            // reliably includes the last one.
            for (double x = -6.5; x <= 6.5; x += 6.5) {
                cairo_move_to(cr, x, kMouthY - 4);
                cairo_line_to(cr, x, kMouthY + 7);
            }
            Stroke(cr, ink, 2);
            break;
        case Mouth::Wavy:
            cairo_new_path(cr);
            cairo_move_to(cr, -13, kMouthY + 2);
            // Four arcs, each 6.5 wide, span -13 to 13 and join at kMouthY + 2. Even ones have
            // control points 5 above that level and odd ones 3 below, so the line alternately
            // rises and dips.
            for (int i = 0; i < 4; ++i)
                cairo_curve_to(cr, -13 + i * 6.5 + 2, kMouthY - 3 + (i % 2) * 8, -13 + i * 6.5 + 4.5,
                               kMouthY - 3 + (i % 2) * 8, -13 + (i + 1) * 6.5, kMouthY + 2);
            InkLine(cr, ink, 3.5);
            break;
        case Mouth::Flat:
            cairo_new_path(cr);
            cairo_move_to(cr, -9, kMouthY + 2);
            cairo_line_to(cr, 9, kMouthY + 2);
            InkLine(cr, ink, 4);
            break;
        case Mouth::Fangs:
            OpenMouth(cr, 14, 15, ink, false);
            for (double x : {-7.0, 7.0}) {
                cairo_new_path(cr);
                cairo_move_to(cr, x - 3.5, kMouthY - 2.5);
                cairo_line_to(cr, x + 3.5, kMouthY - 2.5);
                cairo_line_to(cr, x, kMouthY + 5);
                cairo_close_path(cr);
                Fill(cr, {1, 1, 1, 1});
            }
            break;
        case Mouth::Seeds: {
            cairo_new_path(cr);
            cairo_move_to(cr, -17, kMouthY - 4);
            cairo_curve_to(cr, -17, kMouthY + 18, 17, kMouthY + 18, 17, kMouthY - 4);
            cairo_close_path(cr);
            Stroke(cr, kRim, 6, true);
            Fill(cr, Hex("#ff4d5e"), true);
            Stroke(cr, Hex("#7a1020"), 2.5);
            for (double x : {-8.0, 0.0, 8.0}) {
                // The middle seed sits 3 lower than its neighbours, following the rounded bottom
                // of the mouth.
                Ellipse(cr, x, kMouthY + 3 + (x == 0 ? 3 : 0), 1.8, 3);
                Fill(cr, Hex("#1b1b1b"));
            }
            break;
        }
        case Mouth::None: break;
        case Mouth::Crooked:
            cairo_new_path(cr);
            cairo_move_to(cr, -12, kMouthY + 1);
            cairo_curve_to(cr, -4, kMouthY + 6, 6, kMouthY + 6, 13, kMouthY - 5);
            InkLine(cr, ink, 4);
            break;
        case Mouth::Smirk:
            cairo_new_path(cr);
            cairo_move_to(cr, -9, kMouthY + 4);
            cairo_curve_to(cr, -2, kMouthY + 6, 7, kMouthY + 5, 12, kMouthY - 3);
            InkLine(cr, ink, 4);
            break;
        case Mouth::Grille:
            RoundedRect(cr, -14, kMouthY - 4, 28, 11, 3);
            InkFill(cr, Hex("#37474f"));
            // Five bars, at -9, -4.5, 0, 4.5 and 9, gathered into one path and stroked once after
            // the loop.
            for (double x = -9; x <= 9; x += 4.5) {
                cairo_move_to(cr, x, kMouthY - 2);
                cairo_line_to(cr, x, kMouthY + 5);
            }
            Stroke(cr, Hex("#80deea"), 2);
            break;
        case Mouth::OpenRound:
            Ellipse(cr, 0, kMouthY + 3, 8, 9);
            InkFill(cr, kMouthInside);
            break;
        case Mouth::O:
            Ellipse(cr, 0, kMouthY + 2, 4.5, 5.5);
            InkFill(cr, kMouthInside);
            break;
        case Mouth::Jagged: {
            cairo_new_path(cr);
            cairo_move_to(cr, -20, kMouthY - 4);
            double xs[] = {-14, -9, -4, 1, 6, 11, 16, 20};
            // Odd points return to the top level, kMouthY - 4, and even ones drop 6 below it. The
            // eighth point is odd, so the zigzag ends at the top right corner, where the lower
            // curve takes over.
            for (int i = 0; i < 8; ++i) cairo_line_to(cr, xs[i], kMouthY - 4 + ((i % 2) ? -0.0 : 6.0));
            cairo_curve_to(cr, 14, kMouthY + 16, -14, kMouthY + 16, -20, kMouthY - 4);
            cairo_close_path(cr);
            Fill(cr, Hex("#3b1200"), true);
            cairo_save(cr);
            cairo_clip(cr);
            Glow(cr, 0, kMouthY + 4, 18, Hex("#ffd54f"));
            cairo_restore(cr);
            break;
        }
        case Mouth::Moustache: {
            // The smile goes first so that the moustache covers its ends and only the lower part
            // of the curve shows.
            SmileArc(cr, 6, 5, ink, 3);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, kMouthY - 7);
            // The outline goes out along the upper left to the tip at x = -25 and back beneath to
            // the middle, then repeats this mirrored on the right. Any change to one half needs
            // the same change with x negated in the other.
            cairo_curve_to(cr, -6, kMouthY - 11, -16, kMouthY - 8, -18, kMouthY - 2);
            cairo_curve_to(cr, -22, kMouthY + 3, -27, kMouthY - 1, -25, kMouthY - 6);
            cairo_curve_to(cr, -22, kMouthY - 1, -14, kMouthY + 1, 0, kMouthY - 3);
            cairo_curve_to(cr, 14, kMouthY + 1, 22, kMouthY - 1, 25, kMouthY - 6);
            cairo_curve_to(cr, 27, kMouthY - 1, 22, kMouthY + 3, 18, kMouthY - 2);
            cairo_curve_to(cr, 16, kMouthY - 8, 6, kMouthY - 11, 0, kMouthY - 7);
            cairo_close_path(cr);
            InkFill(cr, Hex("#4e342e"));
            break;
        }
        case Mouth::Sad:
            cairo_new_path(cr);
            cairo_move_to(cr, -10, kMouthY + 6);
            cairo_curve_to(cr, -5, kMouthY - 3, 5, kMouthY - 3, 10, kMouthY + 6);
            InkLine(cr, ink, 4);
            break;
    }
    if (f.crumbs) {
        // Only the first element names std::pair; it fixes the list's element type, and the bare
        // braces after it convert to that type.
        for (auto [x, y] : {std::pair{15.0, 26.0}, {19.0, 21.0}, {12.0, 31.0}}) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 1.8, 0, kTau);
            Fill(cr, Hex("#8d5a2b"));
        }
    }
}

}  // namespace art
