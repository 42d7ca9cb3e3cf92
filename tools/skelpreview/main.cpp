// skelpreview <skeleton> <out.png> [skin]: every animation of a skeleton, five poses each across
// its length, one row per animation, drawn from the baked atlases.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonLibrary.h"

namespace {

// A picture's rectangle in the atlas, in pixels, and its pivot as fractions of width and height,
// the vertical one counted from the bottom edge.
struct Region {
    int x, y, w, h;
    double px, py;
};

constexpr int kCell = 220;        // px per pose
constexpr double kPxPerUnit = 60; // preview scale

}  // namespace

// Indexes the atlas regions by name, then poses and draws the skeleton once per cell of the sheet.
// Returns 2 for missing arguments and 1 when the skeleton or the atlas index cannot be read.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: skelpreview <skeleton> <out.png> [skin]\n");
        return 2;
    }
    rb::SkeletonLibrary library(std::string(RB_CONTENT_DIR) + "/skeletons");
    auto data = library.Get(argv[1]);
    if (!data) return 1;
    std::string dir = std::string(RB_BUILD_ASSET_DIR) + "/atlases/";
    std::ifstream in(dir + data->atlas + ".json");
    auto index = nlohmann::json::parse(in, nullptr, false);
    if (index.is_discarded()) return 1;
    std::map<std::string, Region> regions;
    for (const auto& r : index["regions"])
        regions[r["name"]] = {r["x"], r["y"], r["w"], r["h"], r["pivot"][0], r["pivot"][1]};
    cairo_surface_t* sheet = cairo_image_surface_create_from_png((dir + data->atlas + ".png").c_str());
    const int poses = 5;
    const int rows = static_cast<int>(data->animations.size());
    // The extra 160 pixels on the left hold the animation names: 5 poses make 1260 wide, and 3
    // animations make 660 high.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell * poses + 160, kCell * rows);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.86, 0.9, 0.95);
    cairo_paint(cr);
    for (int row = 0; row < rows; ++row) {
        const rb::Animation& a = data->animations[static_cast<size_t>(row)];
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        cairo_move_to(cr, 6, row * kCell + 20);
        cairo_show_text(cr, a.name.c_str());
        for (int p = 0; p < poses; ++p) {
            // A new skeleton and state for each cell, so nothing carries over from the pose
            // before.
            rb::Skeleton skeleton(data);
            if (argc > 3) skeleton.SetSkin(argv[3]);
            rb::AnimationState state(data);
            state.SetAnimation(0, a.name, true);
            // Samples at 0, 1/5, 2/5, 3/5 and 4/5 of the length; the end itself is not drawn.
            state.Update(a.duration * p / poses);
            // The order matters: the animation is applied over the setup pose, and the world
            // transforms that the quads are drawn with are computed from the result.
            skeleton.SetToSetupPose();
            state.Apply(skeleton);
            skeleton.UpdateWorldTransform();
            // The skeleton's origin sits mid-cell and 72% down, at 270, 158.4 for the first pose
            // of the first row. The thin line drawn next marks that height.
            double ox = 160 + p * kCell + kCell / 2.0, oy = row * kCell + kCell * 0.72;
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_rectangle(cr, ox - 80, oy, 160, 1);
            cairo_fill(cr);
            for (const auto& q : skeleton.Quads()) {
                auto it = regions.find(*q.region);
                if (it == regions.end()) continue;
                const Region& r = it->second;
                // A quad without a size of its own takes the region's at 100 pixels per unit: 250
                // pixels become 2.5 units, or 150 on the sheet.
                double w = q.width > 0 ? q.width : r.w / 100.0, h = q.height > 0 ? q.height : r.h / 100.0;
                cairo_save(cr);
                // world (units, y up) -> preview pixels (y down)
                cairo_matrix_t m;
                // Cairo takes the x axis, the y axis and then the offset; negating the vertical
                // part of each turns y up into y down.
                cairo_matrix_init(&m, q.world.a * kPxPerUnit, -q.world.b * kPxPerUnit, q.world.c * kPxPerUnit,
                                  -q.world.d * kPxPerUnit, ox + q.world.tx * kPxPerUnit, oy - q.world.ty * kPxPerUnit);
                cairo_transform(cr, &m);
                // picture space (units, y up, pivot at the origin) -> the region's pixels (y down)
                cairo_translate(cr, -r.px * w, (1 - r.py) * h);
                // The translation has moved the origin to the picture's top left corner; the
                // negative height makes pixel rows run downwards from there.
                cairo_scale(cr, w / r.w, -h / r.h);
                cairo_rectangle(cr, 0, 0, r.w, r.h);
                // The whole atlas is painted below, so without the clip neighbouring regions would
                // show too. The restore lifts it again.
                cairo_clip(cr);
                cairo_set_source_surface(cr, sheet, -r.x, -r.y);
                cairo_paint_with_alpha(cr, q.color.a);
                cairo_restore(cr);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(out, argv[2]);
    cairo_surface_destroy(out);
    cairo_surface_destroy(sheet);
    // Cairo requires its objects to be destroyed before this call, and its cached fonts must go
    // before fontconfig shuts down.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
