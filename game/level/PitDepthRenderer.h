#pragma once
// The dark behind the terrain that makes a gap read as a drop: one colour from the band's bottom
// up to its solid top, then fading out over `fadeUnits` above that.
#include "engine/render/Renderer.h"

namespace rb::game {

class PitDepthRenderer final : public Renderer {
public:
    Rect band;               // object-local units; its top edge is where the fade ends
    float fadeUnits = 1.0f;  // the top part of the band that fades out
    Color color = Color::FromRGBA8(14, 12, 22);

    std::optional<Rect> WorldBounds() const override;
    void Draw(DrawList& list) const override;
};

}  // namespace rb::game
