/*
 * Plays the sound, kills the running tween, then scales the container; without a container the
 * first two steps still happen.
 */
#include "game/level/PopupPanelAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/services/SoundManager.h"

namespace rb::game {

void PopupPanelAnimation::Open(GameObject* container) {
    if (SoundManager* s = SoundManager::Instance()) s->PlayPopupOpenSound();
    _tween.Kill();
    if (!container) return;
    // Reset to zero so each opening zooms from nothing, even one that interrupts a close.
    container->transform().SetLocalScale({0, 0, 0});
    _tween = Tweens::Scale(container->transform(), 1.0f, kSeconds).SetEase(Ease::OutBack).SetUpdate(true);
}

void PopupPanelAnimation::Close(GameObject* container) {
    if (SoundManager* s = SoundManager::Instance()) s->PlayPopupCloseSound();
    _tween.Kill();
    if (!container) return;
    _tween = Tweens::Scale(container->transform(), 0.0f, kSeconds).SetEase(Ease::InBack).SetUpdate(true);
}

}  // namespace rb::game
