/*
 * Paints the pose of the SkeletonAnimation on the same object into a screen draw list, as
 * triangles in canvas space. Paint asks for the quads through a matrix, and Lookup turns their
 * region names into sprites, from the source if one is set, else from the loaded atlases.
 */
#include "engine/anim/SkeletonGraphic.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"

namespace rb {

void SkeletonGraphic::SetSpriteSource(SpriteSource source) {
    source_ = std::move(source);
    cache_.clear();
}

SpriteRef SkeletonGraphic::Lookup(const std::string& region) const {
    if (auto it = cache_.find(region); it != cache_.end()) return it->second;
    SpriteRef s = source_ ? source_(region) : AtlasLibrary::Get().FindSprite(region);
    cache_.emplace(region, s);
    return s;
}

// Its triangles go straight to the list in Paint; nothing goes through the generic items.
void SkeletonGraphic::AppendDraw(std::vector<UiDrawItem>&) const {}

void SkeletonGraphic::Paint(ScreenDrawList& draw, Color finalColor) const {
    auto* anim = gameObject() ? gameObject()->GetComponent<SkeletonAnimation>() : nullptr;
    if (!anim || !anim->skeleton()) return;
    // The scale acts before the widget's matrix: at 100, a point 0.5 skeleton units from the
    // origin becomes 50 units in the widget's space.
    Affine2 toCanvas = transform().WorldMatrix() * Affine2{canvasUnitsPerUnit, 0, 0, canvasUnitsPerUnit, 0, 0};
    AppendSkeletonQuads(draw.list(), anim->skeleton()->Quads(toCanvas),
                        [this](const std::string& region) { return Lookup(region); }, finalColor);
}

}  // namespace rb
