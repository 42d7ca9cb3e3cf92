#pragma once
// Text placed in the world (floating labels), drawn at the object's transform.
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace rb {

class TextMesh final : public Renderer {
public:
    std::string text;
    TextStyle style;
    float pixelsPerUnit = 100.0f;   // font px per world unit

    std::optional<Rect> WorldBounds() const override;
    void Draw(DrawList& list) const override;
};

}  // namespace rb
