#pragma once
// Draws one atlas region at its object's transform: colour and alpha, flips, pivot, and either
// the sprite's own size or a drawn size, stretched or tiled (the tiled fill scrolls with the
// main texture offset).
#include <optional>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace rb {

// Simple: the sprite at its own size (times the transform). Stretched: the region stretched over
// `size`. Tiled: the region repeated over `size`, scrolled by the main texture offset.
enum class SpriteDrawMode { Simple, Stretched, Tiled };

class SpriteRenderer final : public Renderer {
public:
    SpriteRef sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    std::optional<Vector2> pivot;          // 0..1; none: the sprite's own pivot
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};                    // world units, drawn size when drawMode is not Simple

    // Size in world units before the transform's scale.
    Vector2 DrawnSize() const;
    std::optional<Rect> WorldBounds() const override;
    void Draw(DrawList& list) const override;
};

}  // namespace rb
