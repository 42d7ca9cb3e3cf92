/*
 * Runs a pick-up from waiting to taken. Start sets the icon bobbing and the hum playing, and
 * Update pauses or resumes the hum as the item leaves or nears the camera's view. A touch leads to
 * Take either at once or through a rewarded video, with _collected and _waitingForAd keeping out
 * repeats. The subclass's Take makes the grant and calls the shared pieces that hide the body,
 * switch off the area and send the icon away.
 */
#include "game/objects/PowerUpItem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"
#include "game/services/AdManager.h"
#include "game/services/Extended.h"
#include "game/services/LogEventManager.h"
#include "game/services/SimpleAudio.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

void PowerUpItem::Awake() {
    if (!collider) collider = GetComponent<Collider2D>();
}

void PowerUpItem::Start() {
    if (!Offered()) {
        gameObject()->SetActive(false);
        return;
    }
    if (GameObject* marker = adsIcon.Get()) marker->SetActive(NeedsAd());
    if (GameObject* floating = icon.Get()) {
        Transform& t = floating->transform();
        Tween bob;
        if (BobsInLocalSpace()) {
            Tweens::Kill(t);
            bob = Tweens::LocalMoveY(t, kBobHeight, kBobSeconds);
        } else {
            bob = Tweens::MoveY(t, kBobHeight, kBobSeconds);
        }
        // Relative, so kBobHeight is added to the icon's starting height instead of being a
        // position to reach.
        bob.SetRelative().SetEase(Ease::InOutSine).SetLoops(kEndlessLoops, LoopType::Yoyo);
    }
    if (SkeletonAnimation* s = skeleton.Get(); s && !idleAnim.empty()) s->SetAnimation(0, idleAnim, true);
    OnWaiting();
    if (SimpleAudio* a = audio.Get(); a && stay) {
        a->Play(stay, true);
        // Set even if the item starts out of range; the first Update that finds a camera then
        // pauses the hum.
        _humming = true;
    }
}

void PowerUpItem::Update() {
    // Once the item is taken the audio is left alone, so the flight's sound is not paused from
    // here.
    if (_collected || !stay) return;
    SimpleAudio* a = audio.Get();
    if (!a) return;
    if (!_view) _view = Camera::Main();
    const Camera* view = _view.Get();
    if (!view) return;
    Rect heard = view->ViewRect();
    // Widens the view on every side: x 0 with width 20 becomes x -2 with width 24, reaching to 22.
    heard = {heard.x - kHearingMargin, heard.y - kHearingMargin, heard.width + 2 * kHearingMargin,
             heard.height + 2 * kHearingMargin};
    const Vector3 at = transform().Position();
    const bool seen = heard.Contains({at.x, at.y});
    // Acts only on a change, so Resume and Pause are not called every frame.
    if (seen == _humming) return;
    _humming = seen;
    if (seen)
        a->Resume();
    else
        a->Pause();
}

void PowerUpItem::Touch(Collider2D* other) {
    if (_collected || _waitingForAd) return;
    // A null collider skips the layer check and counts as a touch.
    if (other && mask != 0 && !Extended::IsInLayerMask(other->gameObject(), mask)) return;
    if (!NeedsAd()) {
        // Set before Take, so a touch raised while it runs cannot grant twice.
        _collected = true;
        Take(false);
        return;
    }
    RequestAd();
}

void PowerUpItem::RequestAd() {
    // The click is logged, and the ball stopped if the item asks for that, even when there turns
    // out to be no ad manager.
    LogAdEvent(kAdClickEvent);
    if (CancelMoveBeforeAd()) CancelBallMove();
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        Log::Warn(std::string("PowerUpItem: no advertisement facade; ") + gameObject()->name + " stays to be taken");
        return;
    }
    // The item stays armed while the video runs, but a second touch neither starts another video
    // nor lines up a second payment; whatever ends the request without a reward re-opens it.
    _waitingForAd = true;
    // The item may be destroyed while the video runs; the weak reference turns a late callback
    // into a no-op.
    WeakRef<PowerUpItem> self(this);
    ads->ShowRewardedAd(
        AdLocation(),
        [self] {
            if (PowerUpItem* item = self.Get()) item->OnReward();
        },
        [self] {
            if (PowerUpItem* item = self.Get()) item->_waitingForAd = false;
        });
}

void PowerUpItem::OnReward() {
    _waitingForAd = false;
    // A repeated reward callback must not pay again.
    if (_collected) return;
    _collected = true;
    LogAdEvent(kAdFinishEvent);
    Take(true);
}

void PowerUpItem::LogAdEvent(const char* name) const {
    const char* type = AdType();
    if (!type) return;
    if (LogEventManager* log = LogEventManager::Instance())
        log->LogEvent(name, {{"level", "lv_" + std::to_string(LevelNumber())}, {"type", type}});
}

int PowerUpItem::LevelNumber() const {
    GamePlayController* level = GamePlayController::Instance();
    // 0 stands for no running level, which the events report as lv_0.
    return level ? level->level : 0;
}

void PowerUpItem::CancelBallMove() {
    if (BallController* ball = BallController::Instance()) ball->CancelAllMove();
}

void PowerUpItem::HideBody() {
    if (GameObject* body = container.Get()) body->SetActive(false);
    if (GameObject* marker = adsIcon.Get()) marker->SetActive(false);  // paid for, or free
}

void PowerUpItem::PlayTriggerAnimation() {
    if (SkeletonAnimation* s = skeleton.Get(); s && !triggerAnim.empty()) s->SetAnimation(0, triggerAnim, true);
}

void PowerUpItem::SwitchOffArea() {
    if (Collider2D* area = collider.Get()) area->SetEnabled(false);
    if (GameObject* fx = effect.Get()) fx->SetActive(true);
}

void PowerUpItem::PickUpSequence() {
    HideBody();
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallCollectHeart();
    PlayTriggerAnimation();
    SwitchOffArea();
    FlyAway();
}

void PowerUpItem::FlyAway() {
    _humming = false;
    GameObject* floating = icon.Get();
    if (!floating) return;
    Transform& t = floating->transform();
    // The endless bob drives the same height and would fight the flight.
    Tweens::Kill(t);
    WeakRef<PowerUpItem> self(this);
    // With SetSpeedBased the second number is a speed, not a duration: 100 units at 5 units/s take
    // 20 s, after the 1 s delay.
    _flight = Tweens::MoveY(t, kFlyHeight, kFlySpeed)
                  .SetRelative()
                  .SetSpeedBased()
                  .SetDelay(kFlyDelaySeconds)
                  .SetEase(Ease::OutSine)
                  .OnStart([self] {
                      PowerUpItem* item = self.Get();
                      if (!item) return;
                      if (SimpleAudio* a = item->audio.Get(); a && item->move) a->Play(item->move, false);
                  });
}

}  // namespace rb::game
