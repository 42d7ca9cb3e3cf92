/*
 * Tracks whether a pointer is down and inside, and tints the target graphic to match. Pointer
 * events refresh the tint at once; LateUpdate also catches changes to flags or canvas groups that
 * come without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rb {

void Selectable::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && EvaluateGroups(gameObject()).interactable;
}

void Selectable::OnDisable() {
    // Forgets the press, so the widget doesn't look pressed when it is enabled again.
    pointerDown_ = pointerInside_ = false;
    RefreshTint();
}

void Selectable::LateUpdate() { RefreshTint(); }

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition != SelectableTransition::ColorTint) {
        g->tint = Color::white();
        return;
    }
    // Disabled wins over pressed. A held pointer that slides off brings back the normal colour,
    // and sliding back in shows the pressed one again.
    g->tint = !IsInteractable() ? disabledColor : isPressed() ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    RefreshTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    RefreshTint();
}

}  // namespace rb
