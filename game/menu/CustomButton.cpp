/*
 * Runs the event lists from pointer callbacks and tweens targetGraphic; with no target set the
 * events still fire and only the scaling is skipped.
 */
#include "game/menu/CustomButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace rb::game {

void CustomButton::ScaleTo(float scale) {
    if (!targetGraphic) return;
    Transform& t = targetGraphic->transform();
    Tweens::Kill(t);
    Tweens::Scale(t, scale, kDuration).SetEase(Ease::InOutSine).SetUpdate(true);
}

void CustomButton::OnPointerDown(const PointerEventData&) {
    if (!interactive) return;
    ScaleTo(kPressedScale);
    onClick.Invoke();
}

void CustomButton::OnPointerEnter(const PointerEventData&) {
    if (!interactive) return;
    onEnter.Invoke();
    // onEnter has already run by now: repeated enters fire it each time, but the shrink starts
    // only once until an exit.
    if (_isEnter) return;
    _isEnter = true;
    ScaleTo(kPressedScale);
}

void CustomButton::OnPointerExit(const PointerEventData&) {
    if (!interactive) return;
    onExit.Invoke();
    _isEnter = false;
    ScaleTo(1.0f);
}

}  // namespace rb::game
