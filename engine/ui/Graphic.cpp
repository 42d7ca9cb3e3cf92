/*
 * Supplies what drawable widgets share: a rectangle, a combined colour, a hit test and default
 * painting through AppendDraw.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace rb {

void Graphic::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Color Graphic::EffectiveColor() const {
    // Each alpha is clamped by itself, so an overshooting tween can't make up for a fade in
    // another factor.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            Mathf::Clamp01(color.a) * Mathf::Clamp01(tint.a) * Mathf::Clamp01(crossFadeAlpha)};
}

bool Graphic::HitTest(Vector2 canvasPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsCanvasPoint(canvasPoint);
}

void Graphic::Paint(ScreenDrawList& draw, Color finalColor) const {
    std::vector<UiDrawItem> items;
    AppendDraw(items);
    for (auto& item : items) {
        item.color = finalColor;
        // The outline keeps its own colour; its alpha 0.8 under a final alpha of 0.5 becomes 0.4.
        if (item.outline) item.outline->a *= finalColor.a;  // an outline fades with its text
    }
    UiPainter::Paint(items, draw);
}

}  // namespace rb
