/*
 * Answers contact with an enemy's collider by setting the ball's velocity and slowing the game
 * briefly. The contact arrives through the name registered in DeclareOperations. The slow-down is
 * a routine that changes the global time scale and must put it back to 1, on its own or through
 * OnDisable.
 */
#include "game/ball/BallAttack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ball/BallController.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

void BallAttack::DeclareOperations(OperationRegistry&) {
    ContactOperations<Collider2D*>::Global().Add<BallAttack>("OnAttackEnemy", &BallAttack::OnAttackEnemy);
}

void BallAttack::Init(BallController* controller) { _controller = controller; }

void BallAttack::OnAttackEnemy(Collider2D* coll) {
    if (!coll || !coll->gameObject()) return;
    if (coll->gameObject()->transform().Position().y > transform().Position().y) return;
    if (auto* body = GetComponent<Rigidbody2D>()) body->SetVelocity(attackForce);
    StopRoutine(_slowDown);
    if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallAttackSound();
    _slowDown = StartRoutine(SlowDown());
}

Routine BallAttack::SlowDown() {
    Time::SetTimeScale(timeScale);
    // Real seconds, because the slow-down stretches game seconds too: 0.1 s of game time at scale
    // 0.2 would last 0.5 s.
    co_await WaitForSecondsRealtime(pauseDuration);
    Time::SetTimeScale(1.0f);
}

void BallAttack::OnDisable() {
    // A slow-down cut short by the ball leaving the scene must not leave the game in slow motion.
    if (_slowDown.IsRunning()) {
        StopRoutine(_slowDown);
        Time::SetTimeScale(1.0f);
    }
}

}  // namespace rb::game
