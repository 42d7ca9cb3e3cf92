// The desktop icon: the smiling ball rolling over a green hill under a day sky, on a rounded
// tile. Drawn at 512 px and scaled, so every size is the same picture.
#include <cairo.h>

#include <cstdio>
#include <filesystem>

#include "Paint.h"
#include "Sheets.h"

namespace art {
namespace {

constexpr double kDesign = 512;

void DrawIcon(cairo_t* cr) {
    const double inset = 24, corner = 96, side = kDesign - 2 * inset;
    SoftShadow(cr, kDesign / 2, kDesign - inset, side * 0.45, 18, 0.3);
    RoundedRect(cr, inset, inset, side, side, corner);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    FillVertical(cr, inset, kDesign - inset, Hex("#4FC3F7"), Hex("#E1F5FE"));
    // The hill the ball rolls on.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 380);
    cairo_curve_to(cr, 150, 320, 330, 330, kDesign, 370);
    cairo_line_to(cr, kDesign, kDesign);
    cairo_line_to(cr, 0, kDesign);
    cairo_close_path(cr);
    FillVertical(cr, 320, kDesign, Hex("#8BC34A"), Hex("#33691E"));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 380);
    cairo_curve_to(cr, 150, 320, 330, 330, kDesign, 370);
    Stroke(cr, Hex("#C5E1A5"), 10);
    // A coin ahead of the ball says what the game is about.
    ShadedCircle(cr, 420, 150, 34, Hex("#FFCA28"));
    StarPath(cr, 420, 150, 18, 8, 5);
    Fill(cr, Hex("#FFF3C4"));
    SoftShadow(cr, 240, 352, 110, 16, 0.35);
    cairo_restore(cr);
    RoundedRect(cr, inset, inset, side, side, corner);
    Stroke(cr, Hex("#01579B"), 10);
    // The ball, 2.4 times its sprite, sitting on the hill.
    cairo_save(cr);
    cairo_translate(cr, 240 - 64 * 2.4, 358 - 118 * 2.4);
    cairo_scale(cr, 2.4, 2.4);
    DrawIconBall(cr);
    cairo_restore(cr);
}

}  // namespace

bool BakeIcons(const std::string& out, const std::string& name) {
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, size / kDesign, size / kDesign);
        DrawIcon(cr);
        cairo_destroy(cr);
        const std::string folder = out + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const std::string file = folder + "/" + name + ".png";
        const bool ok = !ec && cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        if (!ok) {
            std::fprintf(stderr, "artbaker: cannot write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace art
