#pragma once
// Faces for the ball, drawn on a ball of radius 54 centred at the origin. Features carry a thin
// light rim so that they read on every skin colour.
#include <cairo.h>

#include "Paint.h"

namespace art {

enum class Eyes {
    Round, BigShiny, HalfClosed, Sleepy, Happy, Wink, Angry, Slit, Patch, Led, Droopy, Triangle,
    Sunglasses, Star, Sparkle, Reptile, Determined, Proud, Cross, Squeeze, Wide, Spiral
};
enum class Mouth {
    Smile, Grin, Wide, Tiny, Teeth, Wavy, Flat, Fangs, Seeds, None, Crooked, Grille, OpenRound,
    Jagged, Smirk, O, Moustache, Huge, Tongue, Sad, Laugh
};

struct FaceStyle {
    Eyes eyes = Eyes::Round;
    Mouth mouth = Mouth::Smile;
    bool cheeks = false;
    bool crumbs = false;
    Rgb ink = Hex("#2a1b1f");   // main feature colour
};

void DrawFace(cairo_t* cr, const FaceStyle& face);

}  // namespace art
