#pragma once
// A canvas: a unit of interface drawing and pointer hits with its own sorting. Canvases draw
// by sorting layer, then sorting order, then place in the object tree; pointers go to the top.
// A canvas with no canvas above it is a screen canvas: it covers the 1280x720 reference screen.
// A canvas inside another keeps the outer one's sorting unless overrideSorting is set.
#include <string>

#include "engine/render/ScreenLayer.h"

namespace rb {

class UiSystem;

class Canvas : public ScreenLayer {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;
    // Screen key = layer order x kLayerStride + sorting order. Orders are clamped to stay inside
    // their layer, so a "Notification" canvas (layer order 2000) is always above "Default" ones,
    // and every canvas stays under the screen transitions (30000).
    static constexpr int kLayerStride = 10;
    static constexpr int kMaxOrder = 9999;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    // Setting a canvas' sorting from code means it should count, so these also set overrideSorting.
    void SetSortingOrder(int order) { sortingOrder = order; overrideSorting = true; }
    void SetSortingLayer(std::string name) { sortingLayerName = std::move(name); overrideSorting = true; }

    void Awake() override;

    // The nearest enabled canvas above this one, if any.
    Canvas* ParentCanvas() const;
    bool isScreenCanvas() const { return ParentCanvas() == nullptr; }
    // The layer order and sorting order it draws with (a nested canvas without override takes
    // its parent's).
    int EffectiveLayer() const;
    int EffectiveOrder() const;

    int ScreenSortingOrder() const override;
    void DrawScreen(ScreenDrawList& draw) override;

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;

private:
    // The engine's interface system; it lives in the persistent scene, so it outlives every canvas.
    UiSystem* ui_ = nullptr;
};

}  // namespace rb
