#pragma once
// Per-renderer overrides of what the material would draw: the colour property "_Color" and the
// main texture's scale and offset. Renderers without a block draw their own values.
#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace rb {

class MaterialPropertyBlock {
public:
    // Only "_Color" is known; other names are ignored (returns false).
    bool SetColor(std::string_view property, Color value);
    std::optional<Color> GetColor(std::string_view property) const;
    void SetMainTextureScaleOffset(Vector2 scale, Vector2 offset) { mainTexScale = scale; mainTexOffset = offset; }
    void Clear() { *this = {}; }
    bool Empty() const { return !color && mainTexScale == Vector2::one() && mainTexOffset == Vector2::zero(); }

    std::optional<Color> color;          // "_Color": multiplies the renderer's own colour
    Vector2 mainTexScale = Vector2::one();
    Vector2 mainTexOffset = Vector2::zero();  // in texture repeats; tiled draws scroll by it
};

}  // namespace rb
