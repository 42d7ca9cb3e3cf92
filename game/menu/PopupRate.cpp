/*
 * Runs the rating prompt. The first OnEnable hooks the buttons and the open and close actions,
 * which scale the panel with a sound; both buttons end in Close, the rate button after calling
 * RatingHelper.
 */
#include "game/menu/PopupRate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/services/RatingHelper.h"
#include "game/services/SoundManager.h"

namespace rb::game {

void PopupRate::ScaleContainer(float to, bool opening) {
    if (!container) return;
    _containerTween.Kill();
    Transform& t = container->transform();
    // Opening restarts from zero, while closing goes on from the present scale, so a close during
    // the opening does not jump.
    if (opening) t.SetLocalScale(Vector3{0, 0, 0});
    _containerTween = Tweens::Scale(t, to, DURATION).SetEase(opening ? Ease::OutBack : Ease::InBack).SetUpdate(true);
}

void PopupRate::OnEnable() {
    // Listeners add up, so without this guard a second showing would make one tap act twice.
    if (_isInit) return;
    _isInit = true;
    if (rateButton) rateButton->onClick.AddListener([this] { Rate(); });
    if (closeButton)
        closeButton->onClick.AddListener([this] {
            if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
            Close();
        });
    openAction += [this] {
        ScaleContainer(1.0f, true);
        if (SoundManager* s = SoundManager::Instance()) s->PlayPopupOpenSound();
    };
    closeAction += [this] {
        if (SoundManager* s = SoundManager::Instance()) s->PlayPopupCloseSound();
        ScaleContainer(0.0f, false);
    };
}

void PopupRate::Rate() {
    if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
    if (RatingHelper* rating = RatingHelper::Instance()) rating->Rate();
    Close();
}

}  // namespace rb::game
