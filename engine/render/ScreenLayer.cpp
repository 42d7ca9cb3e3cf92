/*
 * Lists a screen layer in the engine's registry on enable and removes it through the pointer kept
 * since then.
 */
#include "engine/render/ScreenLayer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace rb {

void ScreenLayer::OnEngineEnable() {
    registry_ = &RenderRegistry::Get(scene()->engine());
    registry_->screenLayers.Add(this);
}

void ScreenLayer::OnEngineDisable() {
    if (registry_) registry_->screenLayers.Remove(this);
    registry_ = nullptr;
}

}  // namespace rb
