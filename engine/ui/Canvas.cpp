#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UiSystem.h"

namespace rb {

void Canvas::Awake() {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    if (!gameObject()->parent()) {
        // A screen canvas: its rectangle is the reference screen, its pivot the screen's centre.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = {kReferenceWidth, kReferenceHeight};
        transform().SetLocalPosition({kReferenceWidth / 2, kReferenceHeight / 2, 0});
    }
}

void Canvas::OnEnable() { scene()->Service<UiSystem>().Register(this); }

void Canvas::OnDisable() {
    if (auto* ui = scene()->FindService<UiSystem>()) ui->Unregister(this);
}

Canvas* Canvas::ParentCanvas() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        for (Canvas* c : g->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

int Canvas::EffectiveLayer() const {
    Canvas* parent = overrideSorting ? nullptr : ParentCanvas();
    return parent ? parent->EffectiveLayer() : SortingLayers::IndexOf(sortingLayerName);
}

int Canvas::EffectiveOrder() const {
    Canvas* parent = overrideSorting ? nullptr : ParentCanvas();
    return parent ? parent->EffectiveOrder() : sortingOrder;
}

}  // namespace rb
