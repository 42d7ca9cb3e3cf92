/*
 * Gives a canvas its place in the screen's drawing order and paints its graphics. Enabling
 * registers it with the interface system and disabling takes it off. Sorting values are looked up
 * through the enabled canvases above at each call, so nothing is cached when an object moves in
 * the tree.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace rb {

void Canvas::Awake() {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    // Tests for a parent object, not a parent canvas: a canvas under any object keeps its own
    // rectangle. At the root, the centre pivot placed at (640, 360) makes the rectangle span
    // 0..1280 by 0..720.
    if (!gameObject()->parent()) {
        // A screen canvas: its rectangle is the reference screen, its pivot the screen's centre.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {kReferenceWidth, kReferenceHeight};
        transform().SetLocalPosition({kReferenceWidth / 2, kReferenceHeight / 2, 0});
    }
}

// Listed with the interface's canvases exactly while its callbacks can run, so neither pointers
// nor the frame reach a disabled or destroyed canvas.
void Canvas::OnEngineEnable() {
    ScreenLayer::OnEngineEnable();
    ui_ = &UiSystem::Get(scene()->engine());
    ui_->Register(this);
}

void Canvas::OnEngineDisable() {
    ScreenLayer::OnEngineDisable();
    if (ui_) ui_->Unregister(this);
}

// Starts at the parent object, so a canvas never finds itself. Disabled canvases are stepped over,
// and the search goes on above them.
Canvas* Canvas::ParentCanvas() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        for (const auto& c : g->components())
            if (auto* canvas = detail::CastComponent<Canvas>(c.get()); canvas && canvas->isActiveAndEnabled())
                return canvas;
    return nullptr;
}

int Canvas::EffectiveLayer() const {
    Canvas* parent = overrideSorting ? nullptr : ParentCanvas();
    return parent ? parent->EffectiveLayer() : SortingLayers::Order(sortingLayerName);
}

int Canvas::EffectiveOrder() const {
    Canvas* parent = overrideSorting ? nullptr : ParentCanvas();
    return parent ? parent->EffectiveOrder() : sortingOrder;
}

int Canvas::ScreenSortingOrder() const {
    int order = EffectiveOrder();
    // Clamped before the layer is added: layer order 2000 with order 15000 gives 20000 + 9999 =
    // 29999, still below 30000.
    order = order < -kMaxOrder ? -kMaxOrder : (order > kMaxOrder ? kMaxOrder : order);
    return EffectiveLayer() * kLayerStride + order;
}

void Canvas::DrawScreen(ScreenDrawList& draw) {
    draw.BeginCanvas(ScreenSortingOrder());
    for (const auto& e : UiSystem::GraphicsOf(this)) {
        Color color = e.graphic->EffectiveColor();
        // The group alpha arrives already folded with each graphic, so it is multiplied in just
        // once here.
        color.a *= e.groups.alpha;
        if (color.a > 0.0f) e.graphic->Paint(draw, color);
    }
}

}  // namespace rb
