#pragma once
// Base of everything drawn in the world. A renderer sits on a GameObject, is drawn while it is
// enabled and its object is active, knows whether any camera sees it, and makes its object's
// components hear OnBecameVisible / OnBecameInvisible.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace rb {

class DrawList;
class RenderRegistry;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Seen by at least one enabled camera at the last rendered frame.
    bool isVisible() const { return visible_; }

    // The per-renderer colour and texture offset overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    const MaterialPropertyBlock& GetPropertyBlock() const { return block_; }
    // Shorthand for the "_Color" property.
    void SetColorOverride(std::optional<Color> color) { block_.color = color; }

    // World-space box of what this renderer draws; none when it draws nothing.
    virtual std::optional<Rect> WorldBounds() const = 0;
    // Adds this renderer's triangles to the list (its sort key is already set).
    virtual void Draw(DrawList& list) const = 0;

    // For the render system: records visibility; returns true when it changed.
    bool SetVisible(bool visible);

    void OnDisable() override;

    // The order of sortingLayerName, looked up again only when the name or the layers change.
    int SortingLayerOrder() const;

protected:
    // The renderer's colour with the "_Color" override applied.
    Color Tint(Color own) const;

private:
    // Listed with the frame's renderers while enabled and active.
    void OnEngineEnable() override;
    void OnEngineDisable() override;

    MaterialPropertyBlock block_;
    bool visible_ = false;
    RenderRegistry* registry_ = nullptr;  // the engine's, while listed
    mutable std::string layerNameSeen_;
    mutable int layerOrder_ = 0;
    mutable uint32_t layersVersionSeen_ = 0;  // 0: not looked up yet
};

}  // namespace rb
