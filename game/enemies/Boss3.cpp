/*
 * Runs the fight as one coroutine, MainRoutine, started when the grow-in tween of BossAppear ends:
 * hops, a volley, a stun, and round again. The shared state field ties the rest to it: Update sets
 * the attack and health areas by it, Damage turns it to Damaged, which ends the stun early, and
 * Dead ends the fight. Each missile flies in a FireRoutine of its own, so the boss need not wait
 * for it. Die and RestartFight stop the routines before they clear missiles and markers, or a
 * running one could light a marker again.
 */
#include "game/enemies/Boss3.h"

#include <algorithm>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallController.h"
#include "game/enemies/Missle.h"
#include "game/level/GamePlayController.h"
#include "game/objects/BossCoin.h"
#include "game/services/Haptics.h"

namespace rb::game {

void Boss3::DeclareOperations(OperationRegistry& registry) {
    EnemyController::DeclareOperations(registry);
    registry.Add<Boss3>("BossAppear", &Boss3::BossAppear);
}

void Boss3::Start() {
    // Replaces the base start step: the hit points are set at the appearance.
    if (SkeletonAnimation* a = anim.Get()) {
        // Flat in x and y until BossAppear's tween grows it to full size.
        a->transform().SetLocalScale({0, 0, 1});
        WeakRef<Boss3> self(this);
        if (AnimationState* s = a->state())
            s->onEvent.Add([self](TrackEntry&, const AnimationEvent& e) {
                if (Boss3* b = self.Get()) b->OnSkeletonEvent(std::string(e.Name()));
            });
    }
    if (Rigidbody2D* body = rigidbody2D.Get()) {
        body->SetKinematic(true);
        _startPosition = body->transform().Position();
    }
    HideMarkers();
    gameObject()->SetActive(false);
    if (GamePlayController* level = GamePlayController::Instance()) {
        WeakRef<Boss3> self(this);
        // The listener stays for the boss's whole life; RestartFight itself ignores a revive
        // before the fight has begun or after the death.
        level->onRevive.Add([self] {
            if (Boss3* b = self.Get()) b->RestartFight();
        });
    }
}

void Boss3::BossAppear() {
    // The boss appears once: a repeated trigger would refill its hit points and start a second
    // main routine.
    if (_appeared || isDie) return;
    _appeared = true;
    _spawning = true;
    GamePlayController* level = GamePlayController::Instance();
    if (level)
        if (BallController* ball = level->ball.Get()) target = ball->gameObject();
    currentHp = maxHp;
    if (level) {
        if (SkeletonAnimation* a = anim.Get()) level->SetBossSkin(a->sharedData(), a->initialSkinName);
        level->SetBossHealth(1);
    }
    gameObject()->SetActive(true);
    // Harmless and closed while it grows in.
    if (GameObject* a = attack.Get()) a->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(false);
    if (GameObject* fx = spawnEff.Get()) {
        fx->SetActive(false);
        fx->SetActive(true);
    }
    SkeletonAnimation* a = anim.Get();
    if (!a) return;
    WeakRef<Boss3> self(this);
    // Until this tween completes, fighting() is false, so stomps and revives do nothing, and the
    // body stays kinematic, so it does not fall while growing.
    _grow = Tweens::Scale(a->transform(), 1.0f, spawnDuration).SetEase(Ease::Linear).OnComplete([self] {
        Boss3* b = self.Get();
        if (!b) return;
        b->_spawning = false;
        if (GameObject* fx = b->spawnEff.Get()) fx->SetActive(false);
        if (Rigidbody2D* body = b->rigidbody2D.Get()) body->SetKinematic(false);
        b->Idle();
        b->StartRoutine(b->MainRoutine());
    });
}

void Boss3::Idle() {
    state = EnemyStatement::Idle;
    EnemyController::Idle();
}

void Boss3::Flip() {
    SkeletonAnimation* a = anim.Get();
    if (!a || !a->gameObject()->parent()) return;
    Transform& p = a->gameObject()->parent()->transform();
    Vector3 s = p.LocalScale();
    s.x = -s.x;
    p.SetLocalScale(s);
}

// Besides answering, it points targetDir at the ball, which steers the hops. The picture faces
// left at a positive x scale, so a ball on the left with scale -1, or on the right with scale 1,
// gives true. An equal x counts as right. With a part missing, targetDir keeps its old value.
bool Boss3::CheckFlip() {
    const GameObject* t = target.Get();
    const Rigidbody2D* body = rigidbody2D.Get();
    const SkeletonAnimation* a = anim.Get();
    if (!t || !body || !a || !a->gameObject()->parent()) return false;
    const float scaleX = a->gameObject()->parent()->transform().LocalScale().x;
    if (t->transform().Position().x < body->transform().Position().x) {
        targetDir = MoveDirection::Left;
        return scaleX < 0;
    }
    targetDir = MoveDirection::Right;
    return scaleX >= 0;
}

void Boss3::FacingCheck() {
    if (CheckFlip()) Flip();
}

bool Boss3::Grounded() const {
    const Rigidbody2D* b = rigidbody2D.Get();
    // No body counts as landed, so the wait for the landing cannot hang.
    return !b || BodyOnGround(*b, groundLayer);
}

Routine Boss3::MainRoutine() {
    FacingCheck();
    if (state == EnemyStatement::Dead) co_return;
    co_await WaitForSeconds(idleToJumpTime);
    while (state != EnemyStatement::Dead) {
        // The hops toward the ball.
        while (jumpCount < maxJumpCount && !isJumping) {
            jumpCount += 1;
            ++_jumps;
            isJumping = true;
            if (SkeletonAnimation* a = anim.Get()) a->SetAnimation(0, prepareJumpAnim, false);
            co_await WaitForSeconds(delayJump);
            if (Rigidbody2D* body = rigidbody2D.Get()) {
                // The enum's own number is the sideways factor of the push.
                const float dir = static_cast<float>(static_cast<int>(targetDir));
                // Multiplying by the mass makes the hop independent of it: at force 6 and mass 2
                // the impulse is 12, again a speed change of 6.
                body->AddForce({jumpForce * body->mass() * dir, jumpForce * body->mass()}, ForceMode2D::Impulse);
            }
            state = EnemyStatement::JumpingUp;
            if (SkeletonAnimation* a = anim.Get()) a->SetAnimation(0, jumpUpAnim, false);
            // A physics step passes before the speed is tested, since a reading of 0 or less
            // counts as the top of the hop.
            co_await NextFixedStep{};
            co_await WaitUntil([this] {
                const Rigidbody2D* b = rigidbody2D.Get();
                return !b || b->velocity().y <= 0;
            });
            state = EnemyStatement::JumpingDown;
            if (SkeletonAnimation* a = anim.Get()) a->SetAnimation(0, jumpDownAnim, false);
            co_await WaitUntil([this] { return Grounded(); });
            state = EnemyStatement::Grounded;
            // The callback clears isJumping when the landing animation is over. If PlayOnce
            // returns false it is cleared here, or the wait at the end of the hop would never
            // finish.
            if (!PlayOnce(groundedAnim, [this] { isJumping = false; })) isJumping = false;
            // Takes away the sideways speed, so the boss does not slide on after landing.
            if (Rigidbody2D* body = rigidbody2D.Get()) body->SetVelocity({0, 0});
            PlaySound(landingSound, false);
            // A held shake has no time limit of its own. If the routine is stopped during the wait
            // below, Die, RestartFight or OnDisable has to end it.
            _shake.StartHeld(kShake);
            co_await WaitForSeconds(kLandingShakeSeconds);
            _shake.Stop();
            co_await WaitUntil([this] { return !isJumping; });
        }
        jumpCount = 0;
        FacingCheck();
        co_await WaitForSeconds(delayAttack);
        // The ball may have changed sides during the delay. The direction found here also serves
        // the next round: it is not looked up again between the hops.
        FacingCheck();
        // The volley: the count is taken when each missile is fired, so no fourth attack starts.
        while (missileCount < kVolley) {
            Log::Debug("attack count " + std::to_string(missileCount));
            state = EnemyStatement::Attacking;
            isAttacking = true;
            _firedThisAttack = false;
            SkeletonAnimation* a = anim.Get();
            if (a) a->ClearTrack(0);
            auto entry = a ? a->SetAnimation(0, attack1Anim, false) : nullptr;
            if (entry && !entry->IsEmpty()) {
                WeakRef<Boss3> self(this);
                entry->onComplete.Add([self](TrackEntry&) {
                    Boss3* b = self.Get();
                    if (!b) return;
                    // An attack without its key still fires its missile.
                    if (!b->_firedThisAttack) b->Fire();
                    b->isAttacking = false;
                });
            } else {
                Fire();
                isAttacking = false;
            }
            co_await WaitUntil([this] { return !isAttacking; });
        }
        missileCount = 0;
        Idle();
        co_await WaitForSeconds(delayStun);
        // The stun.
        state = EnemyStatement::Stunning;
        PlaySound(stunSound, false);
        float stunned = 0;
        // Ends after stunTime seconds, or sooner when Damage's callback sets the state to Damaged.
        while (stunned < stunTime && state == EnemyStatement::Stunning) {
            SkeletonAnimation* a = anim.Get();
            // The areas are swapped only as the stun animation is put on, not each frame: the
            // attack area closes and the health area opens, which lets a stomp count.
            if (a && a->CurrentAnimationName(0) != stunAnim) {
                if (GameObject* at = attack.Get()) at->SetActive(false);
                if (GameObject* h = health.Get()) h->SetActive(true);
                a->SetAnimation(0, stunAnim, true);
            }
            co_await NextFrame{};
            stunned += Time::deltaTime();
        }
        // Empties only the list. Missiles still in flight remain children of the launcher, where
        // ClearMissiles finds them.
        listMissile.clear();
        Idle();
        co_await WaitUntil([this] { return state == EnemyStatement::Idle || state == EnemyStatement::Damaged; });
        if (state == EnemyStatement::Dead) co_return;
        co_await WaitForSeconds(idleToJumpTime);
    }
}

void Boss3::OnSkeletonEvent(const std::string& name) {
    // The flag holds an attack to one missile, even if its animation carries the key twice.
    if (name != kFireEvent || state != EnemyStatement::Attacking || _firedThisAttack) return;
    Fire();
}

void Boss3::Fire() {
    if (state == EnemyStatement::Dead || missileCount >= kVolley) return;
    GameObject* launcher = rocketTransform.Get();
    Scene* s = scene();
    if (!launcher || !s || !missileTemplate) {
        missileCount += 1;
        _firedThisAttack = true;
        return;
    }
    _firedThisAttack = true;
    // The launcher stays put while the boss hops on: the missile must not ride along.
    if (const GameObject* d = display.Get()) {
        const Vector3 muzzle = d->transform().Position();
        launcher->transform().SetPosition({muzzle.x, muzzle.y + 1.0f, 0});
    }
    GameObject* missile = missileTemplate.SpawnLocal(*s, launcher, {0, 0, 0});
    // Taken before the count goes up, so the three missiles get indices 0, 1 and 2 and with them
    // their markers.
    const int index = missileCount;
    missileCount += 1;
    ++_fired;
    PlaySound(fireSound, false);
    if (missile) StartRoutine(FireRoutine(WeakRef<GameObject>(missile), index));
}

GameObject* Boss3::Marker(int index) const {
    const GameObject* holder = rocketFallingPosition.Get();
    if (!holder || holder->children().empty()) return nullptr;
    const auto& kids = holder->children();
    // Wraps round when there are fewer markers than missiles: with two markers, index 2 lands on
    // marker 0.
    return kids[static_cast<size_t>(index) % kids.size()].get();
}

// Takes one missile up, out of view and down on its marker. The weak reference is a copy kept by
// the coroutine and is asked again after each wait, because the missile can be destroyed in
// between.
Routine Boss3::FireRoutine(WeakRef<GameObject> missile, int index) {
    co_await NextFrame{};
    GameObject* m = missile.Get();
    if (!m) co_return;
    listMissile.push_back(missile);
    m->transform().SetLocalPosition({0, 0, 0});
    if (Rigidbody2D* body = m->GetComponent<Rigidbody2D>()) body->AddForce({0, fireForce}, ForceMode2D::Impulse);
    // Off the screen once it is clear of the main camera's view: read from the camera rather
    // than from what was drawn, so a run without a window plays the same.
    float rising = 0;
    co_await WaitUntil([&] {
        GameObject* g = missile.Get();
        if (!g || !g->activeInHierarchy()) return true;
        rising += Time::deltaTime();
        bool away = false;
        if (const Camera* cam = Camera::Main()) {
            const Rect view = cam->ViewRect();
            const Vector3 at = g->transform().Position();
            // The view grown by the margin on all four sides: x from 0 to 20 becomes -1 to 21,
            // hence twice the margin in the width.
            const Rect grown{view.x - kOffScreenMargin, view.y - kOffScreenMargin, view.width + 2 * kOffScreenMargin,
                             view.height + 2 * kOffScreenMargin};
            away = !grown.Contains({at.x, at.y});
        }
        return away || rising >= missileRiseTimeout;
    });
    // One that hit something on its way up has burst: it lights no marker.
    auto gone = [&missile] {
        const GameObject* g = missile.Get();
        const Missle* mis = g ? g->GetComponent<Missle>() : nullptr;
        return !g || !g->activeInHierarchy() || (mis && mis->exploded());
    };
    if (gone()) co_return;
    // After the missile leaves the view, the marker lights at 1 s, the missile is put 10 units
    // above it at 2 s, and the markers go out at 3 s.
    co_await WaitForSeconds(kMarkerDelay);
    if (gone()) co_return;
    GameObject* marker = Marker(index);
    if (marker) marker->SetActive(true);
    co_await WaitForSeconds(kDropDelay);
    if (gone()) co_return;
    if (GameObject* g = missile.Get()) {
        // Speed left over from the rise would otherwise carry into the drop.
        if (Rigidbody2D* body = g->GetComponent<Rigidbody2D>()) body->SetVelocity({0, 0});
        if (marker) {
            const Vector3 at = marker->transform().Position();
            g->transform().SetPosition({at.x, at.y + kDropHeight, at.z});
        }
        g->transform().SetLocalEulerAngles({0, 0, 180});  // nose down
    }
    co_await WaitForSeconds(kMarkerHold);
    HideMarkers();
}

void Boss3::HideMarkers() {
    if (const GameObject* holder = rocketFallingPosition.Get())
        for (const auto& c : holder->children()) c->SetActive(false);
}

void Boss3::ClearMissiles() {
    for (const auto& m : listMissile)
        if (GameObject* g = m.Get()) Destroy(g);
    listMissile.clear();
    // Catches what the list lacks: missiles from before the last stun, and one just spawned, which
    // FireRoutine lists a frame later.
    if (GameObject* launcher = rocketTransform.Get())
        for (const auto& c : launcher->children()) Destroy(c.get());
    HideMarkers();
}

void Boss3::LateUpdate() {
    GameObject* d = display.Get();
    const Rigidbody2D* body = rigidbody2D.Get();
    // Copies the position but not the rotation, so the picture stays upright while the body rolls.
    // After death it stays where the boss fell.
    if (d && body && state != EnemyStatement::Dead) d->transform().SetPosition(body->transform().Position());
}

void Boss3::Update() {
    _shake.Update();
    if (!_appeared || _spawning) return;
    // In these states the areas stay as MainRoutine, Die or RestartFight set them. In the others
    // the attack area is kept on and the health area off.
    if (state == EnemyStatement::Dead || state == EnemyStatement::Stunning || state == EnemyStatement::Damaged) return;
    if (GameObject* a = attack.Get(); a && !a->activeSelf()) a->SetActive(true);
    if (GameObject* h = health.Get(); h && h->activeSelf()) h->SetActive(false);
}

void Boss3::Damage(Collider2D* coll) {
    if (!coll || !coll->gameObject() || coll->gameObject()->tag != kWeaponTag) return;
    Log::Debug("damaged boss");
    if (state == EnemyStatement::Dead || !fighting()) return;
    // The open health area is the real test of whether the boss can be hurt; the state alone does
    // not decide it.
    if (const GameObject* h = health.Get(); !h || !h->activeInHierarchy()) return;
    if (!FromAbove(*coll)) return;
    if (!FirstStompThisStep()) return;
    ShowDamageEffect(coll);
    PlaySound(gotDamageSound, false);
    currentHp -= 1;
    Haptics::HeavyImpact();
    if (GamePlayController* level = GamePlayController::Instance())
        level->SetBossHealth(BossHealthFraction(currentHp, maxHp));
    _shake.StartHeld(kShake);
    if (currentHp <= 0) {
        Die();
        return;
    }
    SkeletonAnimation* a = anim.Get();
    // Plays on track 1, over the stun loop on track 0. The stun lasts until this animation
    // completes, or ends at once if there is none.
    auto entry = a ? a->SetAnimation(1, damagedAnim, false) : nullptr;
    WeakRef<Boss3> self(this);
    auto done = [self] {
        Boss3* b = self.Get();
        if (!b || b->state == EnemyStatement::Dead) return;
        if (SkeletonAnimation* an = b->anim.Get()) an->ClearTrack(1);
        b->state = EnemyStatement::Damaged;
        b->_shake.Stop();
    };
    if (entry && !entry->IsEmpty())
        entry->onComplete.Add([done](TrackEntry&) { done(); });
    else
        done();
}

void Boss3::Die() {
    if (state == EnemyStatement::Dead) return;
    isDie = true;
    StopAllRoutines();
    ClearMissiles();
    if (GameObject* h = health.Get()) h->SetActive(false);
    if (Rigidbody2D* body = rigidbody2D.Get()) body->gameObject()->SetActive(false);
    if (GameObject* a = attack.Get()) a->SetActive(false);
    if (GamePlayController* level = GamePlayController::Instance()) level->SetBossHealth(0);
    state = EnemyStatement::Dead;
    PlaySound(dieAudio, false);
    if (SkeletonAnimation* a = anim.Get()) a->ClearTrack(1);
    WeakRef<Boss3> self(this);
    auto coinOut = [self] {
        Boss3* b = self.Get();
        if (!b) return;
        Vector3 at = b->_startPosition;
        // The body was switched off above but still gives the place of death; the start position
        // stands in if it is gone.
        if (const Rigidbody2D* body = b->rigidbody2D.Get()) at = body->transform().Position();
        if (BossCoin* c = b->bossCoin.Get()) {
            c->transform().SetPosition({at.x, at.y + kCoinLift, 0});
            // Shown first: a burst from a hidden holder would never reach the player.
            c->gameObject()->SetActive(true);
            c->Active();
        }
        if (SkeletonAnimation* a = b->anim.Get()) a->gameObject()->SetActive(false);
        b->onDefeated.Invoke();
    };
    auto second = [self, coinOut] {
        Boss3* b = self.Get();
        if (!b) return;
        b->_shake.Stop();
        if (GameObject* fx = b->dieEffect.Get()) fx->SetActive(true);
        if (!b->PlayOnce(b->die, coinOut)) coinOut();
    };
    // The death is a chain: die2, then the effect and the second animation, then the coins and
    // onDefeated. Where PlayOnce returns false the next link is called directly, so a missing
    // animation does not hold back the victory.
    if (!PlayOnce(die2Anim, second)) second();
}

void Boss3::RestartFight() {
    if (!fighting()) return;
    StopAllRoutines();
    ClearMissiles();
    _shake.Stop();
    currentHp = maxHp;
    jumpCount = 0;
    missileCount = 0;
    isJumping = isAttacking = false;
    if (GamePlayController* level = GamePlayController::Instance()) level->SetBossHealth(1);
    if (Rigidbody2D* body = rigidbody2D.Get()) {
        body->SetVelocity({0, 0});
        body->transform().SetPosition(_startPosition);
    }
    // Drops a damage animation still playing from before the revive.
    if (SkeletonAnimation* a = anim.Get()) a->ClearTrack(1);
    Idle();
    // Harmless and closed until the ball is back in play.
    state = EnemyStatement::Stunning;  // the areas keep what is set here
    if (GameObject* a = attack.Get()) a->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(false);
    StartRoutine(RestartWhenPlaying());
}

Routine Boss3::RestartWhenPlaying() {
    co_await WaitUntil([] {
        const GamePlayController* level = GamePlayController::Instance();
        // Without a level controller there is nothing to wait for, and the fight resumes at once.
        return !level || level->gameState == GameState::Playing;
    });
    // Leaves the Stunning state set by RestartFight, so Update opens the attack area again.
    Idle();
    StartRoutine(MainRoutine());
}

// A disabled boss may not reach the code that ends a held shake. With none running, Stop does
// nothing.
void Boss3::OnDisable() { _shake.Stop(); }

}  // namespace rb::game
