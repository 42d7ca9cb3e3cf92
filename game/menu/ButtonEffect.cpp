/*
 * Turns pointer callbacks into scale tweens on this object, with the press and hover effects held
 * back while the button is missing or not interactable.
 */
#include "game/menu/ButtonEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/services/Haptics.h"

namespace rb::game {

void ButtonEffect::Awake() {
    _button = gameObject()->GetComponent<Button>();
    if (_button) _button->transition = SelectableTransition::None;
}

bool ButtonEffect::Interactable() const { return _button && _button->IsInteractable(); }

void ButtonEffect::ScaleTo(float scale) {
    // A press straight after a hover would otherwise leave two tweens pulling on the same scale.
    Tweens::Kill(transform());
    Tweens::Scale(transform(), scale, kDuration).SetEase(Ease::InQuad).SetUpdate(true);
}

void ButtonEffect::OnPointerDown(const PointerEventData&) {
    if (!Interactable()) return;
    Haptics::Selection();
    ScaleTo(kPressedScale);
}

void ButtonEffect::OnPointerEnter(const PointerEventData&) {
    if (!Interactable() || _isEnter) return;
    _isEnter = true;
    ScaleTo(kPressedScale);
}

// No Interactable check here, so a button disabled while shrunk still grows back.
void ButtonEffect::OnPointerExit(const PointerEventData&) {
    _isEnter = false;
    ScaleTo(1.0f);
}

void ButtonEffect::OnPointerUp(const PointerEventData&) { ScaleTo(1.0f); }

}  // namespace rb::game
