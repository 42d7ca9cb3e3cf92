#pragma once
// One named region of an atlas picture, with its pivot and its scale to world units.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace rb {

class Texture;

struct Sprite {
    std::string name;                  // "ball/body"
    std::shared_ptr<Texture> texture;
    int x = 0, y = 0, w = 0, h = 0;    // px, from the picture's top-left
    Vector2 pivot{0.5f, 0.5f};         // 0..1 from the region's bottom-left
    float pixelsPerUnit = 100.0f;

    // Size in world units.
    Vector2 WorldSize() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
    // Normalised texture coordinates of the region (u0,v0 top-left, u1,v1 bottom-right).
    Rect UvRect() const;
    // A sprite that covers a whole texture, for pictures made in code.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f,
                                               Vector2 pivot = {0.5f, 0.5f});
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace rb
