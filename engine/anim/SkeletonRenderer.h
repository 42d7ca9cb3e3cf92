#pragma once
// Draws the SkeletonAnimation on the same object: one textured quad per visible slot, in draw
// order, each from its atlas region, placed by the slot's bone and tinted by slot colour, the
// skeleton's tint and this renderer's colour override.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace rb {

class SkeletonAnimation;

// Adds posed pictures to any draw list, in its own units: the world list, or an interface
// canvas (pass Quads() a matrix into canvas units). Each colour is multiplied by tint.
void AppendSkeletonQuads(DrawList& list, const std::vector<SkeletonQuad>& quads,
                         const std::function<SpriteRef(const std::string&)>& lookup, Color tint = Color::white());

class SkeletonRenderer final : public Renderer {
public:
    // Where region names are looked up; the loaded atlases by default.
    using SpriteSource = std::function<SpriteRef(std::string_view)>;
    void SetSpriteSource(SpriteSource source);

    std::optional<Rect> WorldBounds() const override;
    void Draw(DrawList& list) const override;

private:
    SkeletonAnimation* Animation() const;
    SpriteRef Lookup(const std::string& region) const;
    SpriteSource source_;
    mutable std::map<std::string, SpriteRef, std::less<>> cache_;
};

}  // namespace rb
