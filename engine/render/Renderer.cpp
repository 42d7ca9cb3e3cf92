#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SortingLayers.h"

namespace rb {

bool Renderer::SetVisible(bool visible) {
    if (visible_ == visible) return false;
    visible_ = visible;
    return true;
}

// A renderer that stops drawing is seen by nobody; it becomes visible again from the next frame
// it is drawn in view. The object's components are not told here: the disable may be part of a
// destruction, and waking behaviour then is what the lifecycle forbids.
void Renderer::OnDisable() { visible_ = false; }

void Renderer::OnEngineEnable() {
    registry_ = &RenderRegistry::Get(scene()->engine());
    registry_->renderers.Add(this);
}

void Renderer::OnEngineDisable() {
    // Here too, for renderers whose own OnDisable does not call this class's.
    visible_ = false;
    if (registry_) registry_->renderers.Remove(this);
    registry_ = nullptr;
}

int Renderer::SortingLayerOrder() const {
    if (layersVersionSeen_ != SortingLayers::Version() || layerNameSeen_ != sortingLayerName) {
        layerOrder_ = SortingLayers::Order(sortingLayerName);
        layerNameSeen_ = sortingLayerName;
        layersVersionSeen_ = SortingLayers::Version();
    }
    return layerOrder_;
}

Color Renderer::Tint(Color own) const {
    if (!block_.color) return own;
    const Color& o = *block_.color;
    return {own.r * o.r, own.g * o.g, own.b * o.b, own.a * o.a};
}

}  // namespace rb
