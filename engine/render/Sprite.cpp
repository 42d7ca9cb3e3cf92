/*
 * Turns a sprite's pixel region into texture coordinates, and builds sprites that cover a whole
 * texture.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace rb {

Rect Sprite::UvRect() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // In a 256 px wide texture, x = 64 and w = 32 give 0.25 and 0.125.
    return {x / tw, y / th, w / tw, h / th};
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = texture ? texture->name() : std::string();
    s->w = texture ? texture->width() : 0;
    s->h = texture ? texture->height() : 0;
    // Moved last, because the name and size above are read from it.
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->pivot = pivot;
    return s;
}

}  // namespace rb
