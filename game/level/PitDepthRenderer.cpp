/*
 * Draws the band as two stacked quads that share an edge at y1: solid colour below, a fade to
 * transparent above. Both take their extent from WorldBounds, and an empty band yields no bounds
 * and draws nothing.
 */
#include "game/level/PitDepthRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rb::game {

std::optional<Rect> PitDepthRenderer::WorldBounds() const {
    if (band.width <= 0 || band.height <= 0) return std::nullopt;
    const Vector2 origin = transform().Position();
    return Rect{origin.x + band.x, origin.y + band.y, band.width, band.height};
}

void PitDepthRenderer::Draw(DrawList& list) const {
    const auto bounds = WorldBounds();
    if (!bounds) return;
    const Color solid = Tint(color);
    const Color clear = solid.WithAlpha(0);
    const float x0 = bounds->x, x1 = bounds->x + bounds->width;
    const float y0 = bounds->y, y2 = bounds->y + bounds->height;
    // The clamp keeps the fade inside the band: for a height of 3, fadeUnits 1 gives a solid part
    // of 2, while 5 fades the whole height.
    const float y1 = y2 - std::clamp(fadeUnits, 0.0f, bounds->height);
    auto strip = [&](float bottom, float top, Color below, Color above) {
        // Skips a part with no height, as when there is no fade.
        if (top <= bottom) return;
        const Vertex2D v[6] = {{{x0, bottom}, {0, 1}, below}, {{x1, bottom}, {1, 1}, below}, {{x1, top}, {1, 0}, above},
                               {{x0, bottom}, {0, 1}, below}, {{x1, top}, {1, 0}, above},   {{x0, top}, {0, 0}, above}};
        list.AddTriangles(*Texture::White(), v, 6);
    };
    strip(y0, y1, solid, solid);
    strip(y1, y2, solid, clear);
}

}  // namespace rb::game
