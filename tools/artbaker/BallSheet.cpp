// The ball: its plain body, every skin, the mood faces and the jetpack wings.
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "Atlas.h"
#include "FaceArt.h"
#include "Paint.h"
#include "Sheets.h"

namespace art {

namespace {

constexpr int kBallPx = 128;   // region side
// Leaves 64 - 54 = 10 px between the ball and each side of the region, which is the room that
// ears, horns and crowns have.
constexpr double kR = 54;      // ball radius in px

// One skin: id picks the drawing branches in Behind, Pattern and OnTop and names the regions, and
// base is the body's hex colour. The face is baked as a region of its own.
struct SkinLook {
    const char* id;
    const char* base;
    FaceStyle face;
};

void Circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, kTau);
}

// Each entry is x, y and radius, relative to the ball's centre.
void Dots(cairo_t* cr, Rgb c, std::initializer_list<std::array<double, 3>> dots) {
    for (auto& d : dots) {
        Circle(cr, d[0], d[1], d[2]);
        Fill(cr, c);
    }
}

// Things that stick out of the ball (ears, stems, antennae) sit behind the body.
void Behind(cairo_t* cr, const std::string& id) {
    // The origin is the ball's centre and y grows downward, so -38 is above the middle. The loops
    // over -1 and 1 draw a shape and its mirror image. BallBody fills the disc afterwards and
    // hides whatever lies within 54 px of the centre.
    if (id == "panda") {
        for (double s : {-1.0, 1.0}) {
            Circle(cr, s * 36, -38, 15);
            Fill(cr, Hex("#1d1d1d"));
        }
    } else if (id == "robot") {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -50);
        cairo_line_to(cr, 0, -60);
        Stroke(cr, Hex("#546e7a"), 3);
        Glow(cr, 0, -60, 8, Hex("#ff5252"));
        Circle(cr, 0, -60, 3.5);
        Fill(cr, Hex("#ff1744"));
    } else if (id == "dragon") {
        for (double s : {-1.0, 1.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, s * 16, -48);
            cairo_curve_to(cr, s * 20, -58, s * 26, -62, s * 30, -62);
            cairo_curve_to(cr, s * 30, -54, s * 30, -48, s * 30, -44);
            cairo_close_path(cr);
            // The true argument is passed because the same path is outlined by the Stroke that
            // follows.
            Fill(cr, Hex("#fff3c4"), true);
            Stroke(cr, Hex("#8d6e3a"), 2);
        }
    }
}

// Paints the markings of one skin over the plain disc. BallBody has clipped to the ball, so shapes
// may run out to 60 or 70 and are cut at the rim. An id with no branch, such as "plain", "classic"
// or "king", gets no markings. A branch must leave the transform as it found it, since the shading
// that follows uses the same origin; those that rotate wrap it in cairo_save and cairo_restore.
void Pattern(cairo_t* cr, const std::string& id, Rgb base) {
    if (id == "lime") {
        Dots(cr, Hex("#558B2F"), {{{-28, -22, 9}}, {{20, -30, 6}}, {{30, 10, 10}}, {{-10, 30, 7}}, {{-36, 16, 5}}, {{8, 4, 4}}});
    } else if (id == "ocean") {
        for (int i = -3; i <= 3; ++i) {
            cairo_new_path(cr);
            double y = i * 16.0;
            cairo_move_to(cr, -60, y);
            // Six curves of 20 px take the line from -60 to 60. One control point is 6 above the
            // line and the next 6 below, so each curve is one full wave and meets the next at the
            // line's own height.
            for (int k = 0; k < 6; ++k) cairo_curve_to(cr, -60 + k * 20 + 5, y - 6, -60 + k * 20 + 15, y + 6, -60 + (k + 1) * 20, y);
            Stroke(cr, Hex("#90CAF9").Alpha(0.9), 5);
        }
    } else if (id == "sunny") {
        for (int i = 0; i < 12; ++i) {
            // Twelve rays, 30 degrees apart. Each is a triangle with its base at radius 20, 0.12
            // radians to either side, and its tip at 64, beyond the rim.
            double a = i * kTau / 12;
            cairo_new_path(cr);
            cairo_move_to(cr, std::cos(a - 0.12) * 20, std::sin(a - 0.12) * 20);
            cairo_line_to(cr, std::cos(a) * 64, std::sin(a) * 64);
            cairo_line_to(cr, std::cos(a + 0.12) * 20, std::sin(a + 0.12) * 20);
            cairo_close_path(cr);
            Fill(cr, Hex("#FB8C00").Alpha(0.55));
        }
    } else if (id == "grape") {
        for (int y = -3; y <= 3; ++y)
            for (int x = -3; x <= 3; ++x) {
                // y % 2 is -1 for the negative odd rows and 1 for the positive ones. Since 8.5 is
                // half the spacing of 17, a shift either way gives the same staggered grid.
                Circle(cr, x * 17 + (y % 2) * 8.5, y * 15, 5);
                Fill(cr, Hex("#CE93D8"));
            }
    } else if (id == "tangerine") {
        for (int y = -3; y <= 3; ++y)
            for (int x = -3; x <= 3; ++x) {
                Circle(cr, x * 13 + (y % 2) * 6, y * 13, 1.6);
                Fill(cr, base.Darker(0.15));
            }
    } else if (id == "mint") {
        cairo_new_path(cr);
        for (int i = 0; i <= 120; ++i) {
            // A spiral drawn as 120 short chords: the angle ends at 19.2 radians, about three
            // turns, and the radius grows from 2 to 62, past the rim at 54.
            double a = i * 0.16, r = 2 + i * 0.5;
            double x = std::cos(a) * r, y = std::sin(a) * r;
            i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        Stroke(cr, Rgb{1, 1, 1, 0.75}, 6);
    } else if (id == "cookie") {
        Dots(cr, Hex("#5D4037"), {{{-30, -24, 6}}, {{24, -32, 5}}, {{34, 6, 6}}, {{-36, 14, 5}}, {{-12, 38, 6}}, {{18, 34, 4}}, {{-2, -40, 4}}});
    } else if (id == "bubblegum") {
        for (auto p : {std::pair{-32.0, -24.0}, {28.0, -30.0}, {36.0, 16.0}, {-38.0, 18.0}, {-6.0, 40.0}, {24.0, 40.0}}) {
            HeartPath(cr, p.first, p.second, 14);
            Fill(cr, {1, 1, 1, 0.9});
        }
    } else if (id == "lava") {
        const double cracks[][8] = {{-50, -10, -30, -4, -20, -20, -4, -14}, {10, 30, 24, 20, 40, 26, 52, 10},
                                    {-20, 40, -14, 26, 0, 34, 6, 50}, {16, -44, 20, -30, 34, -28, 44, -36}};
        for (auto& c : cracks) {
            cairo_new_path(cr);
            cairo_move_to(cr, c[0], c[1]);
            for (int i = 2; i < 8; i += 2) cairo_line_to(cr, c[i], c[i + 1]);
            // The wide translucent line goes first and the narrow bright one then runs down its
            // middle on the same path, which reads as a glow.
            Stroke(cr, Hex("#FF9800").Alpha(0.5), 9, true);
            Stroke(cr, Hex("#FFD54F"), 3);
        }
    } else if (id == "frost") {
        for (auto p : {std::array<double, 3>{-30, -26, 9}, {28, -30, 7}, {34, 18, 8}, {-34, 22, 7}, {0, 40, 6}}) {
            cairo_new_path(cr);
            // Three lines through the centre, 60 degrees apart, make the six arms of a flake.
            for (int k = 0; k < 3; ++k) {
                double a = k * kTau / 6;
                cairo_move_to(cr, p[0] - std::cos(a) * p[2], p[1] - std::sin(a) * p[2]);
                cairo_line_to(cr, p[0] + std::cos(a) * p[2], p[1] + std::sin(a) * p[2]);
            }
            Stroke(cr, {1, 1, 1, 1}, 2.5);
        }
        Circle(cr, 0, 0, kR - 4);
        Stroke(cr, {1, 1, 1, 0.7}, 6);
    } else if (id == "panda") {
        for (double s : {-1.0, 1.0}) {
            cairo_save(cr);
            cairo_translate(cr, s * 19, -7);
            cairo_rotate(cr, s * 0.5);
            Ellipse(cr, 0, 0, 13, 10);
            Fill(cr, Hex("#1d1d1d"));
            cairo_restore(cr);
        }
        Ellipse(cr, 0, 6, 5, 3.5);
        Fill(cr, Hex("#1d1d1d"));
    } else if (id == "tiger") {
        for (double s : {-1.0, 1.0})
            for (int i = 0; i < 3; ++i) {
                double y = -28 + i * 22;
                cairo_new_path(cr);
                cairo_move_to(cr, s * 60, y - 6);
                cairo_curve_to(cr, s * 40, y - 2, s * 34, y + 4, s * 28, y + 2);
                cairo_curve_to(cr, s * 36, y + 8, s * 44, y + 8, s * 60, y + 6);
                Fill(cr, Hex("#1b1b1b"));
            }
        cairo_new_path(cr);
        cairo_move_to(cr, -8, -54);
        cairo_line_to(cr, 0, -36);
        cairo_line_to(cr, 8, -54);
        Fill(cr, Hex("#1b1b1b"));
    } else if (id == "soccer") {
        // A pentagon around (cx, cy). With y pointing down, -kTau / 4 is straight up, so rot = 0
        // puts the first corner at the top and kTau / 2 puts it at the bottom.
        auto pent = [&](double cx, double cy, double r, double rot) {
            cairo_new_path(cr);
            for (int i = 0; i < 5; ++i) {
                double a = rot - kTau / 4 + i * kTau / 5;
                double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
                i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            Fill(cr, Hex("#222222"));
        };
        pent(0, 30, 12, kTau / 2);
        for (int i = 0; i < 5; ++i) {
            double a = -kTau / 4 + i * kTau / 5 + kTau / 10;
            // rot = a + kTau / 4 cancels the quarter turn inside pent, so a corner points straight
            // outward. At distance 52 with radius 14 it reaches 66, and the clip leaves only the
            // inner part.
            pent(std::cos(a) * 52, std::sin(a) * 52, 14, a + kTau / 4);
        }
    } else if (id == "watermelon") {
        for (int i = -3; i <= 3; ++i) {
            cairo_new_path(cr);
            double x = i * 17.0;
            cairo_move_to(cr, x, -60);
            // Eight steps of 15 px go from -60 to 60, swinging 5 px to each side of x in turn.
            for (int k = 0; k < 8; ++k) cairo_line_to(cr, x + ((k % 2) ? 5 : -5), -60 + (k + 1) * 15);
            Stroke(cr, Hex("#1B5E20"), 6);
        }
    } else if (id == "ninja") {
        // No cairo_new_path is needed here: cairo_clip in BallBody left the path empty.
        cairo_rectangle(cr, -60, -24, 120, 14);
        Fill(cr, Hex("#E53935"));
        // Covers the lowest 2 px of the band above it, so no body colour shows between the two.
        cairo_rectangle(cr, -60, -12, 120, 24);
        Fill(cr, Hex("#3a3a3a"));
        cairo_new_path(cr);
        cairo_move_to(cr, 44, -20);
        cairo_curve_to(cr, 56, -14, 60, -4, 64, 4);
        cairo_move_to(cr, 44, -18);
        cairo_curve_to(cr, 58, -22, 62, -18, 66, -14);
        Stroke(cr, Hex("#E53935"), 5);
    } else if (id == "pirate") {
        cairo_new_path(cr);
        cairo_move_to(cr, -60, -18);
        cairo_curve_to(cr, -40, -30, 40, -30, 60, -18);
        cairo_line_to(cr, 60, -70);
        cairo_line_to(cr, -60, -70);
        cairo_close_path(cr);
        Fill(cr, Hex("#D32F2F"));
        Dots(cr, {1, 1, 1, 0.9}, {{{-26, -34, 3}}, {{-6, -42, 3}}, {{16, -36, 3}}, {{32, -44, 2.5}}, {{-40, -44, 2.5}}});
    } else if (id == "robot") {
        cairo_new_path(cr);
        cairo_move_to(cr, -60, -28);
        cairo_line_to(cr, 60, -28);
        cairo_move_to(cr, -60, 36);
        cairo_line_to(cr, 60, 36);
        cairo_move_to(cr, -30, -60);
        cairo_line_to(cr, -30, -28);
        cairo_move_to(cr, 30, 36);
        cairo_line_to(cr, 30, 60);
        Stroke(cr, base.Darker(0.35), 2);
        Dots(cr, base.Darker(0.4), {{{-44, -34, 2.2}}, {{44, -34, 2.2}}, {{-44, 42, 2.2}}, {{44, 42, 2.2}}, {{-36, -36, 2.2}}});
    } else if (id == "zombie") {
        RoundedRect(cr, 18, -44, 24, 20, 3);
        Fill(cr, Hex("#9E9D24"));
        cairo_new_path(cr);
        cairo_move_to(cr, -44, 10);
        cairo_line_to(cr, -18, 40);
        for (int i = 0; i < 5; ++i) {
            // t goes from 0 to 1 in quarters along the seam from (-44, 10) to (-18, 40), so i = 2
            // puts a stitch at (-31, 25).
            double t = i / 4.0, x = -44 + 26 * t, y = 10 + 30 * t;
            cairo_move_to(cr, x - 5, y + 4);
            cairo_line_to(cr, x + 5, y - 4);
        }
        Stroke(cr, Hex("#212121"), 2.2);
    } else if (id == "astronaut") {
        cairo_rectangle(cr, -60, 26, 120, 10);
        Fill(cr, Hex("#FB8C00"));
        RoundedRect(cr, -40, -30, 80, 52, 24);
        FillVertical(cr, -30, 22, Hex("#1a2a6c"), Hex("#3f7fd6"), true);
        Stroke(cr, Hex("#90a4ae"), 4);
        Ellipse(cr, -20, -16, 10, 5);
        Fill(cr, {1, 1, 1, 0.55});
    } else if (id == "pumpkin") {
        for (double x : {-30.0, -12.0, 12.0, 30.0}) {
            cairo_new_path(cr);
            cairo_move_to(cr, x * 0.4, -54);
            // Both ends sit at x * 0.4 and the control points at x * 1.4, so the rib bulges: for x
            // = 30 it starts at 12 and is 34.5 out at mid-height.
            cairo_curve_to(cr, x * 1.4, -30, x * 1.4, 30, x * 0.4, 54);
            Stroke(cr, base.Darker(0.25), 3);
        }
        RoundedRect(cr, -5, -62, 10, 16, 3);
        Fill(cr, Hex("#558B2F"));
    } else if (id == "gold") {
        for (auto p : {std::array<double, 3>{-30, -30, 9}, {30, 20, 6}, {-22, 32, 5}, {36, -16, 4}}) {
            StarPath(cr, p[0], p[1], p[2], p[2] * 0.25, 4);
            Fill(cr, {1, 1, 1, 0.95});
        }
    } else if (id == "galaxy") {
        cairo_pattern_t* neb = cairo_pattern_create_radial(-10, 10, 4, -4, 4, 60);
        cairo_pattern_add_color_stop_rgba(neb, 0, 0.95, 0.45, 0.85, 0.8);
        cairo_pattern_add_color_stop_rgba(neb, 0.45, 0.5, 0.2, 0.8, 0.5);
        cairo_pattern_add_color_stop_rgba(neb, 1, 0.1, 0.1, 0.4, 0);
        cairo_set_source(cr, neb);
        cairo_new_path(cr);
        cairo_move_to(cr, -60, 30);
        cairo_curve_to(cr, -20, -10, 20, 50, 60, -20);
        cairo_line_to(cr, 60, 10);
        cairo_curve_to(cr, 20, 70, -30, 20, -60, 50);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(neb);
        for (auto p : {std::array<double, 3>{-36, -30, 1.6}, {22, -40, 1.4}, {40, 4, 1.8}, {-8, 44, 1.4}, {10, -20, 1}, {-40, 8, 1.2}, {30, 34, 1.1}}) {
            Circle(cr, p[0], p[1], p[2]);
            Fill(cr, {1, 1, 1, 1});
        }
    } else if (id == "rainbow") {
        const char* bands[] = {"#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5", "#5E35B1", "#8E24AA"};
        for (int i = 0; i < 7; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, -0.6);
            // Bands start 20 px apart but are 21 high, so each overlaps the last by 1 px and no
            // seam shows between them. Seven of them cover -70 to 71, more than the ball's 54
            // either way.
            cairo_rectangle(cr, -70, -70 + i * 20, 140, 21);
            Fill(cr, Hex(bands[i]));
            cairo_restore(cr);
        }
    } else if (id == "dragon") {
        for (int y = -2; y <= 2; ++y)
            for (int x = -3; x <= 3; ++x) {
                cairo_new_path(cr);
                double cx = x * 16 + (y % 2) * 8, cy = y * 14 - 18;
                // From 0 to half a turn with y pointing down is the lower half of the circle, so
                // each scale is a U.
                cairo_arc(cr, cx, cy, 7, 0, kTau / 2);
                Stroke(cr, base.Lighter(0.3), 2);
            }
        Ellipse(cr, 0, 36, 30, 22);
        Fill(cr, Hex("#C5E1A5"));
        for (int i = 0; i < 3; ++i) {
            cairo_new_path(cr);
            cairo_move_to(cr, -24 + i * 2, 26 + i * 9);
            cairo_line_to(cr, 24 - i * 2, 26 + i * 9);
            Stroke(cr, Hex("#8BC34A"), 2);
        }
    } else if (id == "diamond") {
        const double pts[][2] = {{0, -54}, {38, -38}, {54, 0}, {38, 38}, {0, 54}, {-38, 38}, {-54, 0}, {-38, -38}};
        cairo_new_path(cr);
        for (auto& p : pts) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, p[0], p[1]);
        }
        for (int i = 0; i < 8; ++i) {
            cairo_move_to(cr, pts[i][0] * 0.55, pts[i][1] * 0.55);
            cairo_line_to(cr, pts[(i + 1) % 8][0] * 0.55, pts[(i + 1) % 8][1] * 0.55);
        }
        Stroke(cr, {1, 1, 1, 0.65}, 2);
        // Tints every second facet. i stops at 6, so i + 1 stays within the eight points.
        for (int i = 0; i < 8; i += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, pts[i][0], pts[i][1]);
            cairo_line_to(cr, pts[i + 1][0], pts[i + 1][1]);
            cairo_close_path(cr);
            Fill(cr, {1, 1, 1, 0.15});
        }
    }
}

// Things on top of everything (crowns).
void OnTop(cairo_t* cr, const std::string& id) {
    // Drawn last and outside the clip, so the leaf and the crown can rise above the rim. y = -64
    // is the top edge of the region, which the crown's middle tip already touches; anything higher
    // is cut off.
    if (id == "tangerine") {
        cairo_new_path(cr);
        cairo_move_to(cr, 2, -50);
        cairo_curve_to(cr, 10, -62, 26, -58, 30, -50);
        cairo_curve_to(cr, 20, -44, 8, -44, 2, -50);
        Fill(cr, Hex("#43A047"), true);
        Stroke(cr, Hex("#1B5E20"), 2);
    } else if (id == "king") {
        cairo_new_path(cr);
        cairo_move_to(cr, -26, -38);
        cairo_line_to(cr, -30, -62);
        cairo_line_to(cr, -14, -50);
        cairo_line_to(cr, 0, -64);
        cairo_line_to(cr, 14, -50);
        cairo_line_to(cr, 30, -62);
        cairo_line_to(cr, 26, -38);
        cairo_close_path(cr);
        FillVertical(cr, -64, -38, Hex("#FFE082"), Hex("#FFA000"), true);
        Stroke(cr, Hex("#8D6E00"), 2.5);
        Dots(cr, Hex("#E53935"), {{{-14, -44, 3.5}}, {{0, -45, 4}}, {{14, -44, 3.5}}});
    }
}

// Draws one ball without a face, from back to front: Behind, the disc, the markings, the light,
// the outline, then OnTop. It moves the origin to the middle of the region and leaves it there, so
// a caller that goes on drawing has to save and restore around it, as DrawIconBall does. The clip
// between the outer cairo_save and cairo_restore confines the markings and the light to the disc.
void BallBody(cairo_t* cr, const std::string& id, Rgb base) {
    cairo_translate(cr, kBallPx / 2.0, kBallPx / 2.0);
    Behind(cr, id);
    Circle(cr, 0, 0, kR);
    Fill(cr, base);
    cairo_save(cr);
    Circle(cr, 0, 0, kR);
    cairo_clip(cr);
    Pattern(cr, id, base);
    // One light for every skin: bright top-left, shaded rim, a gloss spot.
    cairo_pattern_t* shade = cairo_pattern_create_radial(-kR * 0.35, -kR * 0.4, kR * 0.1, 0, 0, kR);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(shade, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 0.85, 0, 0, 0, 0.12);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.38);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    double gloss = id == "gold" || id == "diamond" ? 0.85 : 0.6;
    cairo_save(cr);
    cairo_translate(cr, -kR * 0.36, -kR * 0.5);
    cairo_rotate(cr, -0.6);
    // Squashes the round spot into an ellipse with half-axes of about 18 and 10 px; the rotation
    // set just before tilts it.
    cairo_scale(cr, 1.0, 0.55);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, kR * 0.34);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, gloss);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, kR * 0.34, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    cairo_restore(cr);
    // Radius 52.5 with a 3 px line covers 51 to 54, so the outline ends exactly at the body's
    // edge. The clip has been lifted by now and does not thin it.
    Circle(cr, 0, 0, kR - 1.5);
    Stroke(cr, base.Darker(0.55), 3);
    OnTop(cr, id);
}

Rgb Ink(const char* hex) { return Hex(hex); }

const std::vector<SkinLook>& Skins() {
    // Built at the first call and kept for the rest of the program, so the returned reference
    // stays valid. Ids must be unique: they become region names, and Atlas::Write rejects
    // duplicates. Face fields left out at the end of an entry keep their defaults.
    static const std::vector<SkinLook> skins = {
        {"classic", "#E53935", {Eyes::Round, Mouth::Smile}},
        {"lime", "#9CCC65", {Eyes::Round, Mouth::Grin}},
        {"ocean", "#1E88E5", {Eyes::HalfClosed, Mouth::Smile}},
        {"sunny", "#FDD835", {Eyes::Round, Mouth::Wide, true}},
        {"grape", "#8E24AA", {Eyes::Sleepy, Mouth::Tiny}},
        {"tangerine", "#FB8C00", {Eyes::Wink, Mouth::Grin}},
        {"mint", "#80CBC4", {Eyes::Happy, Mouth::Smile}},
        {"cookie", "#D7A86E", {Eyes::Round, Mouth::Smile, false, true}},
        {"bubblegum", "#F48FB1", {Eyes::BigShiny, Mouth::Smile, true}},
        {"lava", "#B71C1C", {Eyes::Angry, Mouth::Teeth}},
        {"frost", "#E1F5FE", {Eyes::Round, Mouth::Wavy}},
        {"panda", "#FAFAFA", {Eyes::Round, Mouth::Smile, false, false, Ink("#ffffff")}},
        {"tiger", "#FF8F00", {Eyes::Angry, Mouth::Fangs}},
        {"soccer", "#FAFAFA", {Eyes::Determined, Mouth::Flat}},
        {"watermelon", "#43A047", {Eyes::Round, Mouth::Seeds}},
        {"ninja", "#212121", {Eyes::Slit, Mouth::None}},
        {"pirate", "#8D6E63", {Eyes::Patch, Mouth::Crooked}},
        {"robot", "#B0BEC5", {Eyes::Led, Mouth::Grille}},
        {"zombie", "#7CB342", {Eyes::Droopy, Mouth::OpenRound}},
        {"astronaut", "#F5F5F5", {Eyes::Happy, Mouth::Smile, false, false, Ink("#ffffff")}},
        {"pumpkin", "#EF6C00", {Eyes::Triangle, Mouth::Jagged}},
        {"gold", "#FFC107", {Eyes::Sunglasses, Mouth::Smirk}},
        {"galaxy", "#1A237E", {Eyes::Star, Mouth::Smile, false, false, Ink("#ffffff")}},
        {"rainbow", "#FFFFFF", {Eyes::Sparkle, Mouth::Huge}},
        {"dragon", "#2E7D32", {Eyes::Reptile, Mouth::Fangs}},
        {"diamond", "#4DD0E1", {Eyes::Sparkle, Mouth::O}},
        {"king", "#6A1B9A", {Eyes::Proud, Mouth::Moustache}},
    };
    return skins;
}

struct Mood {
    const char* name;
    FaceStyle face;
};

// DrawIconBall takes entry 1, the smile, by index, so new moods belong after it. name becomes the
// region name after "face/".
const Mood kMoods[] = {
    {"idle", {Eyes::Round, Mouth::Smile}},
    {"smile", {Eyes::Happy, Mouth::Grin, true}},
    {"hurt", {Eyes::Squeeze, Mouth::Wavy}},
    {"death", {Eyes::Cross, Mouth::OpenRound}},
    {"drowning", {Eyes::Wide, Mouth::O}},
    {"revive", {Eyes::Sparkle, Mouth::Wide, true}},
    {"wink", {Eyes::Wink, Mouth::Tongue}},
    {"surprised", {Eyes::Wide, Mouth::OpenRound}},
    {"laugh", {Eyes::Happy, Mouth::Laugh, true}},
    {"cool", {Eyes::Sunglasses, Mouth::Smirk}},
    {"sad", {Eyes::Sleepy, Mouth::Sad}},
    {"dizzy", {Eyes::Spiral, Mouth::Wavy}},
    {"angry", {Eyes::Angry, Mouth::Teeth}},
};

void Wing(cairo_t* cr, double w, double h, bool left) {
    cairo_translate(cr, left ? w : 0, h * 0.55);
    cairo_scale(cr, left ? -1 : 1, 1);
    // feathers fan out from the root at (0,0)
    const double lens[] = {0.95, 0.85, 0.72, 0.58};
    // Shortest feather first, so the longest, at index 0, ends up on top. Its angle of -0.55
    // points upward, and each further one turns down by 0.32 radians.
    for (int i = 3; i >= 0; --i) {
        double a = -0.55 + i * 0.32;
        cairo_save(cr);
        cairo_rotate(cr, a);
        // Centre and half-length are the same, so the inner end of each ellipse lands on the root:
        // for i = 0 it spans 0 to 114 px.
        Ellipse(cr, w * lens[i] * 0.5, 0, w * lens[i] * 0.5, h * 0.13);
        FillVertical(cr, -h * 0.13, h * 0.13, Hex("#ffffff"), Hex("#cfe3f5"), true);
        Stroke(cr, Hex("#7a93ad"), 2);
        cairo_restore(cr);
    }
    Ellipse(cr, w * 0.18, -h * 0.08, w * 0.2, h * 0.16);
    Fill(cr, Hex("#ffffff"), true);
    Stroke(cr, Hex("#7a93ad"), 2);
}

}  // namespace

// Draws the plain ball with the smile on top, in the 128 x 128 px at the context's origin. The
// origin and the 1.15 scale are still changed on return, so a caller that draws more must save and
// restore around it.
void DrawIconBall(cairo_t* cr) {
    cairo_save(cr);
    BallBody(cr, "plain", Hex("#E53935"));
    // Undoes BallBody's move of the origin; without this the next translate would add to it and
    // centre the face on the bottom-right corner.
    cairo_restore(cr);
    cairo_translate(cr, kBallPx / 2.0, kBallPx / 2.0);
    cairo_scale(cr, 1.15, 1.15);
    DrawFace(cr, kMoods[1].face);
}

// Adds balls as separate layers: bodies without a face, and faces on an empty background. Both are
// 128 px with the same default pivot, so any face laid at a body's position lines up with it.
void BakeBall(Atlas& atlas) {
    atlas.Add("ball/body", kBallPx, kBallPx, [](cairo_t* cr, double, double) { BallBody(cr, "plain", Hex("#E53935")); });
    atlas.Add("ball/shadow", 128, 32, [](cairo_t* cr, double w, double h) { SoftShadow(cr, w / 2, h / 2, w * 0.45, h * 0.4, 0.35); });
    for (const SkinLook& s : Skins()) {
        std::string id = s.id;
        Rgb base = Hex(s.base);
        atlas.Add("ball/skin/" + id, kBallPx, kBallPx, [id, base](cairo_t* cr, double, double) { BallBody(cr, id, base); });
        FaceStyle face = s.face;
        atlas.Add("face/skin/" + id, kBallPx, kBallPx, [face](cairo_t* cr, double w, double h) {
            cairo_translate(cr, w / 2, h / 2);
            cairo_scale(cr, 1.15, 1.15);
            DrawFace(cr, face);
        });
    }
    for (const Mood& m : kMoods) {
        FaceStyle face = m.face;
        atlas.Add(std::string("face/") + m.name, kBallPx, kBallPx, [face](cairo_t* cr, double w, double h) {
            cairo_translate(cr, w / 2, h / 2);
            cairo_scale(cr, 1.15, 1.15);
            DrawFace(cr, face);
        });
    }
    // Wings hang from their root, at the side nearest the ball.
    atlas.Add("wings/left", 120, 96, [](cairo_t* cr, double w, double h) { Wing(cr, w, h, true); }, 1.0, 0.45);
    atlas.Add("wings/right", 120, 96, [](cairo_t* cr, double w, double h) { Wing(cr, w, h, false); }, 0.0, 0.45);
    atlas.Add("wings/pack", 64, 80, [](cairo_t* cr, double w, double h) {
        ShadedBox(cr, 6, 4, w - 12, h - 16, 12, Hex("#78909c"));
        RoundedRect(cr, 14, h - 16, w - 28, 12, 4);
        Fill(cr, Hex("#455a64"));
        Circle(cr, w / 2, 24, 7);
        Fill(cr, Hex("#ffca28"), true);
        Stroke(cr, Hex("#8d6e00"), 2);
    });
    // The pivot passed below, (0.5, 1.0), is the middle of the top edge, so the flame hangs from
    // its anchor and grows downward when its height is scaled.
    atlas.Add("wings/flame", 48, 80, [](cairo_t* cr, double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, w * 0.15, 0);
        cairo_curve_to(cr, w * 0.1, h * 0.4, w * 0.4, h * 0.7, w * 0.5, h);
        cairo_curve_to(cr, w * 0.6, h * 0.7, w * 0.9, h * 0.4, w * 0.85, 0);
        cairo_close_path(cr);
        FillVertical(cr, 0, h, Hex("#fff59d"), Hex("#ff5722").Alpha(0), true);
        // Starts the bright core with an empty path, since the fill above was asked to keep the
        // outline.
        cairo_new_path(cr);
        Ellipse(cr, w / 2, h * 0.2, w * 0.2, h * 0.18);
        Fill(cr, Rgb{1, 1, 1, 0.8});
    }, 0.5, 1.0);
}

}  // namespace art
