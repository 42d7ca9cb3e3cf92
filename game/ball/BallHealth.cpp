/*
 * Keeps the ball's hit points and runs what follows a hit. Damage leads either to the blink, whose
 * end lifts the invulnerability, or to Die, which goes through the death animation and the burst
 * to the level's BallDie. The flags isDie and _inviolable gate new hits, and Revive resets both
 * paths. Callbacks hold weak references because the ball may be gone when they run.
 */
#include "game/ball/BallHealth.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BallController.h"
#include "game/ball/BallMovement.h"
#include "game/ball/IBallLevel.h"
#include "game/level/LevelEffects.h"
#include "game/services/Haptics.h"
#include "game/services/LogEventManager.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

namespace {
void Show(const WeakRef<GameObject>& go, bool visible) {
    if (GameObject* g = go.Get()) g->SetActive(visible);
}
}  // namespace

void BallHealth::Init(BallController* controller) { _controller = controller; }

void BallHealth::Start() { currentHp = maxHp; }

void BallHealth::Heal(int value) {
    if (isDie || value <= 0) return;
    // Capped at maxHp: with 2 of 3 points left, healing 5 gives 3.
    currentHp = std::min(currentHp + value, maxHp);
}

void BallHealth::SetCanDamage(bool value) {
    if (BallController* c = _controller.Get()) c->SetCanDamage(value);
}

void BallHealth::Damage(DamageType damageType, int damage, GameObject* damageObj, bool lostLife) {
    if (isDie || _inviolable) return;
    currentHp -= damage;
    BallController* controller = _controller.Get();
    IBallLevel* level = controller ? controller->Level() : nullptr;
    // The level is told before death is decided, and the value is not cut off at zero: 1 point
    // left and a hit of 3 reports -2.
    if (level) level->BallDamaged(currentHp);
    LevelEffects::Spawn(LevelEffect::Hit, transform().Position());
    // The hit that ends a life is felt harder than one the ball rolls on from.
    if (currentHp <= 0) Haptics::HeavyImpact();
    else Haptics::Vibrate();

    const float ballX = transform().Position().x;
    const bool fromLeft = damageObj && damageObj->transform().Position().x < ballX;
    // Pushes away from the source. With damageForce (5, 7) and the ball at x = 3, a source at x =
    // 2 gives (5, 7); one at x = 4, one at exactly 3 or none at all gives (-5, 7).
    Vector2 knock{fromLeft ? std::fabs(damageForce.x) : -std::fabs(damageForce.x), damageForce.y};
    if (controller && controller->movement) controller->movement->SetForce(knock, true);
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallDamagedSound();

    if (currentHp <= 0) Die(damageType, lostLife);
    else {
        // Set within the same call, so a second contact in this frame is already ignored.
        _inviolable = true;
        if (controller && controller->animation) controller->animation->PlayHurt();
        StartBlink();
    }
}

// Shared by a survived hit and a revive. The caller must set _inviolable first, since the blink
// only clears it at the end. The stomp area is off meanwhile, so the ball cannot hurt enemies
// while it cannot be hurt.
void BallHealth::StartBlink() {
    SetCanDamage(false);
    _blink.Kill();
    Show(damageEffect, false);
    WeakRef<BallHealth> self(this);
    _blink = Tweens::Int(0, kBlinkSteps, kBlinkSeconds,
                         [self, last = -1](int step) mutable {
                             BallHealth* h = self.Get();
                             // Several frames can report the same step, about four at 60 frames
                             // per second with 16 steps in 1 s; only a new step touches the
                             // overlay.
                             if (!h || step == last) return;
                             last = step;
                             Show(h->damageEffect, step % 2 == 1);
                         })
                 .SetEase(Ease::Linear)
                 .SetTarget(*this)
                 .OnComplete([self] {
                     BallHealth* h = self.Get();
                     if (!h) return;
                     Show(h->damageEffect, false);
                     h->_inviolable = false;
                     BallController* c = h->_controller.Get();
                     if (c && c->animation) c->animation->PlayIdle();
                     h->SetCanDamage(true);
                 });
}

void BallHealth::Die(DamageType damageType, bool lostLife) {
    // Set before anything else, so that hits and healing are refused and control is gone while the
    // death animation still plays.
    isDie = true;
    BallController* controller = _controller.Get();
    IBallLevel* level = controller ? controller->Level() : nullptr;
    if (level) level->PauseWhenBallDie();
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallDieSound();

    WeakRef<BallHealth> self(this);
    auto done = [self, lostLife] {
        if (BallHealth* h = self.Get()) h->OnDeathAnimationDone(lostLife);
    };
    // Without an animation part the death goes on at once, so the burst and the report to the
    // level still happen.
    if (controller && controller->animation) controller->animation->PlayDie(damageType, done);
    else done();

    if (auto* log = LogEventManager::Instance()) {
        std::string levelName = "lv_" + std::to_string(level ? level->LevelNumber() : 0);
        log->LogEvent("die", {{"level", levelName}, {"cause", std::string(ToString(damageType))}});
    }
}

void BallHealth::OnDeathAnimationDone(bool lostLife) {
    // A revive that came first wins: the burst of a death already undone must not play.
    if (!isDie) return;
    if (GameObject* picture = icon.Get()) LevelEffects::Spawn(LevelEffect::Death, picture->transform().Position());
    Show(icon, false);
    Show(dieEffect, true);
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallExplode();
    StopRoutine(_deathWait);
    _deathWait = StartRoutine(DeathWait(lostLife));
}

// Polls until the burst has switched itself off, then reports the death. With no burst object the
// report comes without a wait.
Routine BallHealth::DeathWait(bool lostLife) {
    while (true) {
        GameObject* burst = dieEffect.Get();
        if (!burst || !burst->activeSelf()) break;
        co_await NextFrame{};
    }
    BallController* controller = _controller.Get();
    if (IBallLevel* level = controller ? controller->Level() : nullptr) level->BallDie(lostLife);
}

void BallHealth::Revive() {
    // The death wait of the life just ended must not report a death after the revive.
    StopRoutine(_deathWait);
    isDie = false;
    currentHp = maxHp;
    Show(icon, true);
    Show(dieEffect, false);
    BallController* controller = _controller.Get();
    if (controller && controller->animation) controller->animation->PlayRevive();
    // The new life starts invulnerable; the end of the blink lifts this and turns the stomp area
    // back on.
    _inviolable = true;
    StartBlink();
}

}  // namespace rb::game
