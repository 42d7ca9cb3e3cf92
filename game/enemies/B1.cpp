/*
 * Runs a boss fight as a chain of routines, tweens and animation callbacks. BossAppear fades the
 * boss in and starts DecideRoutine, which alternates between a series of leaps along the ground
 * and a series of jumps on the spot that send out the bullets. FixedUpdate and OnLanding follow a
 * jump through the air, and its landing leads to another jump or to a stun, after which the next
 * attack is chosen. Damage interrupts the chain, Die ends it, and RestartFight sets it up afresh
 * after a revive.
 */
#include "game/enemies/B1.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/camera/CameraShake.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"
#include "game/objects/BossCoin.h"
#include "game/services/Extended.h"
#include "game/services/Haptics.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void B1::DeclareOperations(OperationRegistry& registry) {
    // The stomp relay and the rest of the base's operations: a type's own list hides its base's.
    EnemyController::DeclareOperations(registry);
    registry.Add<B1>("BossAppear", &B1::BossAppear);
    registry.Add<B1>("StopShake", &B1::StopShake);
    // Kept in a separate registry because this operation takes the collision as its argument.
    ContactOperations<const Collision2D&>::Global().Add<B1>("OnLanding", &B1::OnLanding);
}

void B1::Start() {
    EnemyController::Start();
    _attackType = B1AttackType::None;
    if (Rigidbody2D* body = rigidBody.Get()) {
        // Noted before anything moves the body, since RestartFight puts the boss back here. The
        // body then stays inactive until BossAppear.
        _startPosition = body->transform().Position();
        body->gameObject()->SetActive(false);
    }
    if (GamePlayController* level = GamePlayController::Instance()) {
        // The callback is held by the level, so it takes a weak reference and does nothing once
        // the boss is gone.
        WeakRef<B1> self(this);
        level->onRevive.Add([self] {
            if (B1* b = self.Get()) b->RestartFight();
        });
    }
}

// With maxHp 4 and currentHp 3 this gives 0.75. A maxHp of 0 gives 0 instead of a division by
// zero.
float B1::HealthFraction() const {
    // A fraction of the whole bar, not a whole-number division that empties it at once.
    return maxHp > 0 ? std::clamp(static_cast<float>(currentHp) / static_cast<float>(maxHp), 0.0f, 1.0f) : 0.0f;
}

void B1::BossAppear() {
    // A boss appears once: _appeared stays set through RestartFight, so a repeated call changes
    // nothing, even after a revive.
    if (_appeared || isDie) return;
    _appeared = true;
    _appearing = true;
    _moveDirection = MoveDirection::Left;
    if (GamePlayController* level = GamePlayController::Instance()) {
        level->SetBossHealth(1);
        if (SkeletonAnimation* a = anim.Get()) level->SetBossSkin(a->sharedData(), a->initialSkinName);
    }
    if (Rigidbody2D* body = rigidBody.Get()) body->gameObject()->SetActive(true);
    if (GameObject* fx = appearEff.Get()) fx->SetActive(true);
    WeakRef<B1> self(this);
    auto setAlpha = [self](float alpha) {
        if (B1* b = self.Get())
            if (Renderer* r = b->renderer.Get()) r->SetColorOverride(Color{1, 1, 1, alpha});
    };
    // Applied at once, so the body activated above doesn't show at full opacity before the tween's
    // first step.
    setAlpha(0);
    _fade = Tweens::Value(0, 1, kAppearSeconds, setAlpha).SetTarget(*this).OnComplete([self] {
        B1* b = self.Get();
        if (!b) return;
        b->_appearing = false;
        // Removes the override instead of leaving it at full white, so the renderer is back to its
        // own colour.
        if (Renderer* r = b->renderer.Get()) r->SetColorOverride(std::nullopt);
        if (GameObject* a = b->attack.Get()) a->SetActive(true);
        b->StartDecide(0);
    });
}

void B1::StartDecide(float delay) { StartRoutine(DecideRoutine(delay)); }

// Closes the health object, waits, then opens the attack object and starts the next series. Stun
// and restart leave the attack object off, so the delay after them is time without it.
Routine B1::DecideRoutine(float delay) {
    Idle();
    if (GameObject* h = health.Get()) h->SetActive(false);
    _countAttack = 0;
    if (delay <= 0)
        co_await NextFrame{};
    else
        co_await WaitForSeconds(delay);
    if (GameObject* a = attack.Get()) a->SetActive(true);
    // Only Atk1 leads to the second attack. None, as after appearing or a restart, and Atk2 both
    // lead to the first, so the two alternate starting with Atk1.
    if (_attackType == B1AttackType::Atk1)
        StartRoutine(Attack2Routine());
    else
        StartRoutine(Attack1Routine());
}

// Shared by both attacks. The velocity is applied when the preparing animation ends, so the
// callback checks again that the boss still exists and lives.
void B1::TakeOff(Vector2 velocity) {
    _jumpState = JumpState::Prepare;
    WeakRef<B1> self(this);
    auto leap = [self, velocity] {
        B1* b = self.Get();
        if (!b || b->isDie) return;
        if (Rigidbody2D* body = b->rigidBody.Get()) body->SetVelocity(velocity);
        b->_airborne = true;
        b->_jumpState = JumpState::JumpUp;
        if (SkeletonAnimation* a = b->anim.Get()) a->SetAnimation(0, b->jumpUp, true);
    };
    // When PlayOnce returns false the leap is made directly; otherwise the fight would stop here.
    if (!PlayOnce(prepareToJump, leap)) leap();
}

Routine B1::Attack1Routine() {
    _attackType = B1AttackType::Atk1;
    co_await WaitForSeconds(delayBetweenAtk1);
    // The direction alone decides the sign: a jumpVelocity.x of -4 or 4 gives -4 to the left and 4
    // to the right.
    const float x = _moveDirection == MoveDirection::Left ? -std::abs(jumpVelocity.x) : std::abs(jumpVelocity.x);
    TakeOff({x, jumpVelocity.y});
}

Routine B1::Attack2Routine() {
    _attackType = B1AttackType::Atk2;
    co_await WaitForSeconds(delayBetweenAtk2);
    TakeOff({0, jumpVelocity.y});
}

void B1::FixedUpdate() {
    const Rigidbody2D* body = rigidBody.Get();
    // The top of the jump is the first physics step in which the body no longer rises. The state
    // changes there, so the falling animation is set once and not in each step.
    if (!body || _jumpState != JumpState::JumpUp || body->velocity().y > 0) return;
    _jumpState = JumpState::JumpDown;
    if (SkeletonAnimation* a = anim.Get()) a->SetAnimation(0, jumpDown, true);
}

void B1::OnLanding(const Collision2D& collision) {
    if (!collision.gameObject || !Extended::IsInLayerMask(collision.gameObject, groundLayer)) return;
    // With no attack chosen, as when the boss drops to the ground after appearing or a restart,
    // touching the ground is no landing.
    if (_attackType == B1AttackType::None || isDie) return;
    // One landing per jump: a body that comes down across two ground colliders touches both.
    if (!_airborne) return;
    _airborne = false;
    ++_landings;
    // A heavy landing: the leap's run ends where it comes down instead of sliding on.
    if (Rigidbody2D* body = rigidBody.Get()) body->SetVelocity({0, body->velocity().y});
    WeakRef<B1> self(this);
    if (_attackType == B1AttackType::Atk1) {
        if (!PlayOnce(impactGroundAtk1, [self] {
                if (B1* b = self.Get()) b->Attack1Complete();
            }))
            Attack1Complete();
    } else {
        SkeletonAnimation* a = anim.Get();
        auto entry = a ? a->SetAnimation(0, impactGroundAtk2, false) : nullptr;
        if (entry && !entry->IsEmpty()) {
            // Shared by the event and completion callbacks, which outlive this function, so that
            // one impact sends out one wave whichever of them comes first.
            auto thrown = std::make_shared<bool>(false);
            entry->onEvent.Add([self, thrown](TrackEntry&, const AnimationEvent& e) {
                if (e.Name() != kWaveEvent || *thrown) return;
                *thrown = true;
                if (B1* b = self.Get()) b->Attack2Complete();
            });
            entry->onComplete.Add([self, thrown](TrackEntry&) {
                B1* b = self.Get();
                if (!b) return;
                // An impact without its "attack" key still throws its wave.
                if (!*thrown) {
                    *thrown = true;
                    b->Attack2Complete();
                }
                if (!b->isDie) b->Idle();
            });
        } else {
            Attack2Complete();
        }
    }
    PlaySound(attack1Sound, false);
    StartShake(kLandingShake);
}

void B1::Attack1Complete() {
    if (isDie) return;
    _countAttack += 1;
    // The count is raised before the test, so atk1Count 3 gives three leaps: 3 > 1 and 3 > 2
    // repeat, 3 > 3 ends. There is at least one leap, even with 0.
    if (atk1Count > static_cast<float>(_countAttack)) {
        StartRoutine(Attack1Routine());
        return;
    }
    const BallController* ball = nullptr;
    if (GamePlayController* level = GamePlayController::Instance()) ball = level->ball.Get();
    const Rigidbody2D* body = rigidBody.Get();
    // Turns toward the ball only after the last leap, so a whole series keeps one direction and
    // the next one uses the new one.
    if (ball && body)
        _moveDirection = body->position().x >= ball->transform().Position().x ? MoveDirection::Left : MoveDirection::Right;
    StartRoutine(StunRoutine());
}

// Sends the bullets out together from their local origin and goes on when they have arrived. The
// count works as in Attack1Complete.
void B1::Attack2Complete() {
    if (isDie) return;
    _countAttack += 1;
    WeakRef<B1> self(this);
    auto done = [self] {
        B1* b = self.Get();
        if (!b || b->isDie) return;
        b->ResetBullets();
        b->PlaySound(b->attack2Sound, false);
        if (b->atk2Count > static_cast<float>(b->_countAttack))
            b->StartRoutine(b->Attack2Routine());
        else
            b->StartRoutine(b->StunRoutine());
    };
    _wave = Tweens::NewSequence();
    bool any = false;
    for (const auto& ref : bullets) {
        GameObject* bullet = ref.Get();
        if (!bullet) continue;
        bullet->transform().SetLocalPosition({0, 0, 0});
        bullet->SetActive(true);
        // Speed-based, so bulletSpeed is units per second and not a duration: a range of 12 at
        // speed 6 takes 2 seconds.
        _wave.Join(Tweens::LocalMoveX(bullet->transform(), attackRange, bulletSpeed).SetSpeedBased().SetEase(Ease::Linear));
        any = true;
    }
    // With no bullet left there is nothing to wait for, so the empty sequence is dropped and the
    // next step runs directly.
    if (!any) {
        _wave.Kill();
        done();
        return;
    }
    _wave.SetTarget(*this).OnComplete(done);
}

void B1::ResetBullets() {
    for (const auto& ref : bullets) {
        if (GameObject* bullet = ref.Get()) {
            // The tween is ended before the position is reset, or it would go on moving the bullet
            // away from its origin.
            Tweens::Kill(bullet->transform());
            bullet->transform().SetLocalPosition({0, 0, 0});
            bullet->SetActive(false);
        }
    }
}

// The opening for the player: the attack object is off and the health object on until
// DecideRoutine swaps them back.
Routine B1::StunRoutine() {
    PlaySound(stunSound, false);
    if (SkeletonAnimation* a = anim.Get()) a->SetAnimation(0, stun, true);
    if (GameObject* a = attack.Get()) a->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(true);
    co_await WaitForSeconds(stunDuration);
    StartDecide(0);
}

void B1::Damage(Collider2D* coll) {
    if (isDie || !coll || !coll->gameObject()) return;
    // Not in the fight yet: a ball landing on the boss while it fades in would start a second
    // cycle beside the one the fade's end starts.
    if (!fighting()) return;
    if (!FromAbove(*coll)) return;
    if (coll->gameObject()->tag != kWeaponTag) return;
    if (!FirstStompThisStep()) return;
    PlaySound(gotDamageSound, false);
    // Also cancels a waiting StunRoutine, which would otherwise start its own DecideRoutine beside
    // the one started below.
    StopAllRoutines();
    ShowDamageEffect(coll);
    currentHp -= 1;
    Haptics::HeavyImpact();
    if (GamePlayController* level = GamePlayController::Instance()) level->SetBossHealth(HealthFraction());
    StartShake(kHurtShake);
    if (currentHp <= 0) {
        Die();
        return;
    }
    WeakRef<B1> self(this);
    auto next = [self] {
        if (B1* b = self.Get(); b && !b->isDie) b->StartDecide(kHurtDecideDelay);
    };
    if (!PlayOnce(gotDamage, next)) next();
}

// Plays die, then die2, then finish. A PlayOnce that returns false passes straight on, so the coin
// and onDefeated don't depend on the animations.
void B1::Die() {
    if (!BeginDeath()) return;
    _attackType = B1AttackType::None;
    _wave.Kill();
    ResetBullets();
    WeakRef<B1> self(this);
    auto finish = [self] {
        B1* b = self.Get();
        if (!b) return;
        Vector3 at = b->transform().Position();
        if (SkeletonAnimation* a = b->anim.Get()) {
            // Taken from the skeleton's object, so the coin appears where the boss is drawn and
            // not at this component's own position.
            at = a->transform().Position();
            a->gameObject()->SetActive(false);
        }
        if (GameObject* fx = b->dieEffect.Get()) fx->SetActive(true);
        if (BossCoin* c = b->coin.Get()) {
            c->transform().SetPosition(at);
            c->gameObject()->SetActive(true);
            c->Active();
        }
        b->onDefeated.Invoke();
    };
    auto second = [self, finish] {
        B1* b = self.Get();
        if (b && !b->PlayOnce(b->die2, finish)) finish();
    };
    if (!PlayOnce(die, second)) second();
}

void B1::RestartFight() {
    if (!fighting()) return;
    // Has to come before RestartWhenPlaying is started below, as it would stop that routine too.
    StopAllRoutines();
    _wave.Kill();
    ResetBullets();
    currentHp = maxHp;
    if (GamePlayController* level = GamePlayController::Instance()) level->SetBossHealth(1);
    if (Rigidbody2D* body = rigidBody.Get()) {
        body->SetVelocity({0, 0});
        body->transform().SetPosition(_startPosition);
    }
    _attackType = B1AttackType::None;
    _jumpState = JumpState::Grounded;
    _airborne = false;
    _moveDirection = MoveDirection::Left;
    Idle();
    // Harmless and closed until the ball is back in play.
    if (GameObject* a = attack.Get()) a->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(false);
    StartRoutine(RestartWhenPlaying());
}

Routine B1::RestartWhenPlaying() {
    // Without a level controller the condition holds at once, so the fight doesn't wait for a
    // state nobody sets.
    co_await WaitUntil([] {
        const GamePlayController* level = GamePlayController::Instance();
        return !level || level->gameState == GameState::Playing;
    });
    StartDecide(kHurtDecideDelay);
}

void B1::StartShake(const char* preset) {
    if (CameraShake* shake = CameraShake::Main()) shake->ConstantShake(preset);
    // Kept apart from the boss's routines: a stomp or the death stops those, and the shake
    // must still end.
    _shakeStopAt = Time::time() + kShakeSeconds;
}

void B1::Update() {
    // A negative time means that no shake is running. A new shake overwrites the time, so a hit
    // during a landing shake moves the end back.
    if (_shakeStopAt >= 0 && Time::time() >= _shakeStopAt) StopShake();
}

void B1::StopShake() {
    _shakeStopAt = -1;
    if (CameraShake* shake = CameraShake::Main()) shake->StopConstantShake(kShakeFadeSeconds);
}

void B1::OnDisable() {
    // Update no longer runs while disabled, so a running shake has to be ended here or it would go
    // on.
    if (_shakeStopAt >= 0) StopShake();
}

}  // namespace rb::game
