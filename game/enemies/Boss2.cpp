/*
 * Drives the fight as a chain of coroutines and tween callbacks in which one step starts the next.
 * BossAppear fades the boss in, IdleRoutine pauses and calls Decide, Decide starts an attack, and
 * the attacks lead to StunRoutine, which goes back to idling. Start has to run before BossAppear,
 * as it hides the body and records the position and floor height used later. A stomp, a revive or
 * death breaks the chain by stopping the routines; the last two also clear the arena. Steps that
 * may arrive late test _dead first.
 */
#include "game/enemies/Boss2.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallController.h"
#include "game/enemies/Boss2Pet1.h"
#include "game/enemies/Boss2Weapon.h"
#include "game/level/GamePlayController.h"
#include "game/level/LevelEffects.h"
#include "game/objects/BossCoin.h"
#include "game/services/Haptics.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {
// These travel through JumpRoutine as its kind, so that AfterLanding knows what the landing sets
// off.
constexpr int kJumpForPets = 2;
constexpr int kJumpForSpikes = 3;
}  // namespace

void Boss2::DeclareOperations(OperationRegistry& registry) {
    registry.Add<Boss2>("BossAppear", &Boss2::BossAppear);
    registry.Add<Boss2>("OnPetDie", &Boss2::OnPetDie);
    registry.Add<Boss2>("StopShake", &Boss2::StopShake);
    ContactOperations<Collider2D*>::Global().Add<Boss2>("DamageToBoss", &Boss2::DamageToBoss);
}

// Keeps the body inactive and out of the physics until BossAppear. The floor height is the body's
// centre less its circle's radius: a centre at y 1.5 with radius 0.5 gives a floor at 1. Without a
// circle collider the radius counts as 0.
void Boss2::Start() {
    if (Rigidbody2D* body = rigidBody.Get()) {
        _startPosition = body->transform().Position();
        float radius = 0;
        if (const auto* c = body->GetComponent<CircleCollider2D>()) radius = c->radius();
        _floorY = _startPosition.y - radius;
        body->SetSimulated(false);
        body->gameObject()->SetActive(false);
    }
    for (const auto& w : warningObjs)
        if (GameObject* g = w.Get()) g->SetActive(false);
    for (const auto& w : weapons)
        if (Boss2Weapon* b = w.Get()) b->gameObject()->SetActive(false);
    if (GamePlayController* level = GamePlayController::Instance()) {
        // Held weakly because the level's event may outlive this boss; a revive after that does
        // nothing.
        WeakRef<Boss2> self(this);
        level->onRevive.Add([self] {
            if (Boss2* b = self.Get()) b->RestartFight();
        });
    }
}

float Boss2::BallX() const {
    if (const GamePlayController* level = GamePlayController::Instance())
        if (const BallController* ball = level->ball.Get()) return ball->transform().Position().x;
    return transform().Position().x;
}

float Boss2::BodyX() const {
    const Rigidbody2D* body = rigidBody.Get();
    return body ? body->transform().Position().x : transform().Position().x;
}

// The skeleton's parent takes the rolling rotation while FaceBall mirrors the skeleton itself, so
// neither overwrites the other.
GameObject* Boss2::Spinner() const {
    const SkeletonAnimation* a = bossAnim.Get();
    return a ? a->gameObject()->parent() : nullptr;
}

void Boss2::Play(const std::string& name, bool loop) {
    if (SkeletonAnimation* a = bossAnim.Get()) a->SetAnimation(0, name, loop);
}

// Returns false when no animation could be started, and then the callback will not be called: the
// caller has to go on by itself or the chain stops there. On true, the callback runs at
// completion, provided the boss still exists.
bool Boss2::PlayOnce(const std::string& name, std::function<void()> then) {
    SkeletonAnimation* a = bossAnim.Get();
    if (!a || name.empty()) return false;
    auto entry = a->SetAnimation(0, name, false);
    if (!entry || entry->IsEmpty()) return false;
    WeakRef<Boss2> self(this);
    entry->onComplete.Add([self, then](TrackEntry&) {
        if (self.Get()) then();
    });
    return true;
}

void Boss2::PlaySound(const AudioClipRef& clip) {
    SimpleAudio* sound = audio.Get();
    if (!sound || !clip) return;
    if (!sound->gameObject()->activeSelf()) sound->gameObject()->SetActive(true);
    sound->Play(clip, false);
}

void Boss2::SetAlpha(float alpha) {
    if (Renderer* r = renderer.Get()) r->SetColorOverride(Color{1, 1, 1, alpha});
}

// Works once: _appeared is never reset, so later calls return at the first line. Until the fade
// completes _appearing keeps fighting() false, which makes stomps and revives count for nothing.
void Boss2::BossAppear() {
    if (_appeared || _dead) return;
    _appeared = true;
    _appearing = true;
    _currentHp = hp;
    // The same run seed and the same fixed step give the same fight, while another step gives
    // another seed. At step 0 the product is 0 and the run seed is used unchanged.
    const uint64_t runSeed = scene() ? scene()->engine().settings().seed : 0;
    _random.Seed(runSeed ^ (Time::fixedStepCount() * 0x9E3779B97F4A7C15ULL));
    if (GamePlayController* level = GamePlayController::Instance()) {
        level->SetBossHealth(1);
        if (SkeletonAnimation* a = bossAnim.Get()) level->SetBossSkin(a->sharedData(), a->initialSkinName);
    }
    if (Rigidbody2D* body = rigidBody.Get()) body->gameObject()->SetActive(true);
    if (GameObject* fx = appearEff.Get()) fx->SetActive(true);
    if (GameObject* h = health.Get()) h->SetActive(false);
    if (GameObject* d = damageToBall.Get()) d->SetActive(false);
    WeakRef<Boss2> self(this);
    SetAlpha(0);
    _fade = Tweens::Value(0, 1, kAppearSeconds, [self](float a) {
                if (Boss2* b = self.Get()) b->SetAlpha(a);
            }).SetTarget(*this).OnComplete([self] {
        Boss2* b = self.Get();
        if (!b) return;
        b->_appearing = false;
        // Drops the override altogether instead of leaving it at full alpha, so the renderer's own
        // colour applies again. Only now does the body join the physics and the first idle begin.
        if (Renderer* r = b->renderer.Get()) r->SetColorOverride(std::nullopt);
        if (Rigidbody2D* body = b->rigidBody.Get()) body->SetSimulated(true);
        b->StartRoutine(b->IdleRoutine(true, -1));
    });
}

// Idles, then decides (thenDecide) or rolls again with rollCountAfter rolls done.
Routine Boss2::IdleRoutine(bool thenDecide, int rollCountAfter) {
    Play(idleAnim, true);
    co_await WaitForSeconds(idleDuration);
    if (thenDecide)
        Decide();
    else
        StartRoll(rollCountAfter);
}

// Makes the boss harmful again and starts the next attack. A forced attack is used up by one
// decision; otherwise a draw of 0 rolls, 1 drops pets and anything else brings the spikes.
void Boss2::Decide() {
    if (_dead) return;
    _stunned = false;
    if (GameObject* d = damageToBall.Get()) d->SetActive(true);
    Boss2Attack next = _forced;
    _forced = Boss2Attack::None;
    if (next == Boss2Attack::None) {
        const int roll = _random.Range(0, 3);
        next = roll == 0 ? Boss2Attack::Roll : roll == 1 ? Boss2Attack::Pets : Boss2Attack::Spikes;
    }
    _attack = next;
    switch (next) {
        case Boss2Attack::Roll: StartRoll(0); break;
        case Boss2Attack::Pets:
            countPet = 0;
            // Clears out whatever routine is still pending, so that the chain of jumps is the only
            // one running.
            StopAllRoutines();
            StartRoutine(Attack2(0));
            break;
        default: Attack3(); break;
    }
}

// Scale 1 is used when the ball is to the boss's left, and -1 when it is to the right or exactly
// level with it.
void Boss2::FaceBall(float bossX) {
    if (SkeletonAnimation* a = bossAnim.Get())
        a->transform().SetLocalScale({bossX > BallX() ? 1.0f : -1.0f, 1, 1});
}

// Rolls towards the ball's side and on to that end of the arena, not just to the ball. The count
// is the number of rolls already done. Without a body or either end there is nowhere to roll, so
// the boss goes straight to its stun and the fight continues.
void Boss2::StartRoll(int count) {
    if (_dead) return;
    Rigidbody2D* body = rigidBody.Get();
    const GameObject* l = left.Get();
    const GameObject* r = right.Get();
    if (!body || !l || !r) {
        StartStun(0);
        return;
    }
    const bool rightOfBall = BodyX() > BallX();
    const float targetX = rightOfBall ? l->transform().Position().x : r->transform().Position().x;
    FaceBall(BodyX());
    // StunRoutine leaves the stomp area open when it ends, and it stays open through the idle that
    // follows; each attack closes it as it starts.
    if (GameObject* h = health.Get()) h->SetActive(false);
    _shake.StartHeld(kSoftShake);
    PlaySound(rollSound);
    WeakRef<Boss2> self(this);
    // Speed based, so the time depends on the distance: 12 units at 6 units/s take 2 s.
    _roll = Tweens::MoveX(body->transform(), targetX, bossMoveSpeed)
                .SetSpeedBased()
                .SetEase(Ease::Linear)
                .OnComplete([self, count] {
                    if (Boss2* b = self.Get()) b->EndRoll(count + 1);
                });
    if (GameObject* spin = Spinner()) {
        _spinBack.Kill();
        // Each loop adds half a turn to the last, which at 540 degrees/s takes a third of a
        // second. It turns anticlockwise when rolling left and clockwise when rolling right, and
        // has no end of its own: EndRoll or ClearArena must kill it.
        _spin = Tweens::LocalRotateZ(spin->transform(), rightOfBall ? kSpinDegrees : -kSpinDegrees, rollSpeed)
                    .SetRelative()
                    .SetSpeedBased()
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental);
    }
}

// Receives the rolls done including this one. With countAttack at 2, the first roll arrives with 1
// and idles before StartRoll(1); the second arrives with 2 and leads to the stun.
void Boss2::EndRoll(int count) {
    if (_dead) return;
    StopAllRoutines();
    _shake.Stop();
    _spin.Kill();
    // The tween moved the body, so any sideways speed picked up on the way is removed; the
    // vertical speed is kept so that a fall is not interrupted.
    if (Rigidbody2D* body = rigidBody.Get()) body->SetVelocity({0, body->velocity().y});
    WeakRef<Boss2> self(this);
    auto next = [self, count] {
        Boss2* b = self.Get();
        if (!b || b->_dead) return;
        if (count >= b->countAttack)
            b->StartStun(0);
        else
            b->StartRoutine(b->IdleRoutine(false, count));
    };
    GameObject* spin = Spinner();
    if (!spin) {
        next();
        return;
    }
    // Back upright the short way, whatever the turns it made.
    float z = std::fmod(spin->transform().LocalEulerAngles().z, 360.0f);
    // The remainder keeps its sign, so both sides need folding: 270 becomes -90 and -270 becomes
    // 90. The angle is written back before the tween so that it turns 90 degrees and not 270.
    if (z > 180) z -= 360;
    if (z < -180) z += 360;
    spin->transform().SetLocalEulerAngles({0, 0, z});
    _spinBack = Tweens::LocalRotateZ(spin->transform(), 0, kSpinBackSeconds).SetEase(Ease::Linear).OnComplete(next);
}

// Plays one whole jump, from crouch to landing, and hands over to AfterLanding. Both waits also
// end if the body disappears, so the routine cannot hang on it.
Routine Boss2::JumpRoutine(int kind, int count) {
    Play(prepareJumpAnim, false);
    co_await WaitForSeconds(kCrouchSeconds);
    Rigidbody2D* body = rigidBody.Get();
    if (!body) co_return;
    // Multiplying by the mass cancels it out: from rest, a jumpForce of 10 gives 10 units/s
    // upwards whatever the body weighs.
    body->AddForce({0, jumpForce * body->mass()}, ForceMode2D::Impulse);
    Play(jumpUpAnim, false);
    // Gives the physics a step to act on the impulse. If the speed still read 0, the next wait
    // would take the jump for already falling.
    co_await NextFixedStep{};
    co_await WaitUntil([this] {
        const Rigidbody2D* b = rigidBody.Get();
        return !b || b->velocity().y <= 0;
    });
    Play(jumpDownAnim, false);
    co_await WaitUntil([this] {
        const Rigidbody2D* b = rigidBody.Get();
        return !b || BodyOnGround(*b, groundLayer);
    });
    Play(landingAnim, false);
    if (Rigidbody2D* b = rigidBody.Get()) b->SetVelocity({0, 0});
    PlaySound(landingSound);
    _shake.StartHeld(kHardShake);
    co_await WaitForSeconds(BossShake::kSeconds);
    _shake.Stop();
    AfterLanding(kind, count);
}

// Carries out what the jump was for. For pets, count is the drops made before this one: with
// numberPet at 2, the first landing has dropped 1 and jumps again, the second has dropped 2 and
// waits for the pets.
void Boss2::AfterLanding(int kind, int count) {
    if (_dead) return;
    _shake.Start(kHardShake);
    if (kind == kJumpForPets) {
        const int dropped = count + 1;
        // Counted before the spawn, so that DropPet can take it back if the spawned object holds
        // no pet.
        countPet += 1;
        if (!_dropWarnings.empty()) {
            if (GameObject* w = _dropWarnings.back().Get()) {
                DropPet({w->transform().Position().x, _dropY, 0});
                w->SetActive(false);
            } else {
                DropPet({_dropX, _dropY, 0});
            }
            _dropWarnings.pop_back();
        } else {
            DropPet({_dropX, _dropY, 0});
        }
        // While this is set, OnPetDie does not stun the boss. Attack2 sets it again for a further
        // drop, so killing the first pet early does not cut the series short.
        isSummonPet = false;
        if (dropped < numberPet) {
            StartRoutine(Attack2(dropped));
        } else {
            Play(idleAnim, true);
            StartRoutine(WaitForPets());
        }
        return;
    }
    for (const auto& w : weapons)
        if (Boss2Weapon* b = w.Get()) b->Attack(spikeDuration);
    PlaySound(spikeSound);
    Play(idleAnim, true);
    // The stun is put off by the same time the weapons are given, so the boss stays closed to
    // stomps while that time runs.
    StartStun(spikeDuration);
}

// Chooses where the next pet falls, marks the spot, then jumps. The drop height is taken from the
// body before it leaves the ground. The ends may be given in either order, and a missing one is
// replaced by the body's own x.
Routine Boss2::Attack2(int count) {
    isSummonPet = true;
    if (GameObject* h = health.Get()) h->SetActive(false);
    const GameObject* l = left.Get();
    const GameObject* r = right.Get();
    const Rigidbody2D* body = rigidBody.Get();
    const float lx = l ? l->transform().Position().x : BodyX();
    const float rx = r ? r->transform().Position().x : BodyX();
    _dropX = _random.Range(std::min(lx, rx), std::max(lx, rx));
    _dropY = (body ? body->transform().Position().y : transform().Position().y) + kDropHeight;
    // The pool holds a warning per pet; should a map's pool run dry, the drop goes on unmarked.
    for (const auto& w : warningObjs) {
        GameObject* g = w.Get();
        // An active warning already marks another drop, so the first inactive one is taken. Only
        // its x changes; its height stays as placed in the map.
        if (!g || g->activeSelf()) continue;
        Vector3 p = g->transform().Position();
        p.x = _dropX;
        g->transform().SetPosition(p);
        g->SetActive(true);
        _dropWarnings.push_back(w);
        break;
    }
    if (const SkeletonAnimation* a = bossAnim.Get()) FaceBall(a->transform().Position().x);
    co_await JumpRoutine(kJumpForPets, count);
}

void Boss2::DropPet(Vector3 at) {
    Scene* s = scene();
    // With no template the count stays raised and no pet will ever lower it; WaitForPets then ends
    // the attack at its timeout.
    if (!s || !petTemplate) return;
    GameObject* go = petTemplate.SpawnWorld(*s, at);
    Boss2Pet1* pet = go ? go->GetComponent<Boss2Pet1>() : nullptr;
    if (!pet) {
        countPet = std::max(0, countPet - 1);
        return;
    }
    pet->Init(this, at, left, right);
    _pets.emplace_back(pet);
}

// This is the fallback: when the last pet dies in time, OnPetDie stops this routine and starts the
// stun itself. A count still above 0 after the burst belongs to drops that produced no pet, so the
// stun is started here.
Routine Boss2::WaitForPets() {
    co_await WaitForSeconds(petTimeout);
    // Pets left out of reach for this long burst, which ends the wait.
    for (const auto& p : std::vector<WeakRef<Boss2Pet1>>(_pets))
        if (Boss2Pet1* pet = p.Get(); pet && !pet->isDie) pet->Die();
    if (countPet > 0) {
        countPet = 0;
        StartStun(0);
    }
}

// Stuns the boss once the last pet is gone, unless more drops are coming, another attack has begun
// or it is already stunned.
void Boss2::OnPetDie() {
    countPet = std::max(0, countPet - 1);
    if (countPet > 0 || isSummonPet || _dead || _attack != Boss2Attack::Pets || _stunned) return;
    StopAllRoutines();
    StartStun(0);
}

// Goes through a copy, so nothing that Lose sets off can disturb the loop. With ends at x -8 and 8
// and a margin of 2, a pet is lost beyond -10 or 10; a missing end leaves its side unchecked.
void Boss2::WatchPets() {
    const GameObject* l = left.Get();
    const GameObject* r = right.Get();
    for (const auto& p : std::vector<WeakRef<Boss2Pet1>>(_pets)) {
        Boss2Pet1* pet = p.Get();
        if (!pet || pet->isDie) continue;
        const GameObject* at = pet->icon.Get();
        if (!at) continue;
        const Vector3 pos = at->transform().Position();
        const bool fell = pos.y < _floorY - kPetLostMargin;
        const bool away = (l && pos.x < l->transform().Position().x - kPetLostMargin) ||
                          (r && pos.x > r->transform().Position().x + kPetLostMargin);
        if (fell || away) pet->Lose();
    }
    std::erase_if(_pets, [](const WeakRef<Boss2Pet1>& p) { return !p.Get() || p.Get()->isDie; });
}

// Places the weapons at random x between the ends, at the body's height before the jump, and only
// then jumps. Each is activated before Prepare is called on it.
void Boss2::Attack3() {
    if (GameObject* h = health.Get()) h->SetActive(false);
    FaceBall(BodyX());
    const GameObject* l = left.Get();
    const GameObject* r = right.Get();
    const Rigidbody2D* body = rigidBody.Get();
    const float lx = l ? l->transform().Position().x : BodyX();
    const float rx = r ? r->transform().Position().x : BodyX();
    const Vector3 at = body ? body->transform().Position() : transform().Position();
    for (const auto& w : weapons) {
        Boss2Weapon* b = w.Get();
        if (!b) continue;
        b->gameObject()->SetActive(true);
        b->Prepare({_random.Range(std::min(lx, rx), std::max(lx, rx)), at.y, at.z});
    }
    StopAllRoutines();
    StartRoutine(JumpRoutine(kJumpForSpikes, 0));
}

void Boss2::StartStun(float delay) { StartRoutine(StunRoutine(delay)); }

// Swaps the two areas: the stomp area opens as the harmful one closes. The delay comes first, so
// _stunned is still false while it runs.
Routine Boss2::StunRoutine(float delay) {
    if (delay > 0) co_await WaitForSeconds(delay);
    _stunned = true;
    if (GameObject* h = health.Get()) h->SetActive(true);
    if (GameObject* d = damageToBall.Get()) d->SetActive(false);
    PlaySound(stunSound);
    Play(stunAnim, true);
    co_await WaitForSeconds(stunDuration);
    _stunned = false;
    StartRoutine(IdleRoutine(true, -1));
}

void Boss2::DamageToBoss(Collider2D* coll) {
    if (!coll || !coll->gameObject() || coll->gameObject()->tag != kWeaponTag) return;
    // The ball's centre must not be below the stomp area's position, so touching it from
    // underneath does no harm to the boss.
    if (const GameObject* h = health.Get(); h && coll->transform().Position().y < h->transform().Position().y) return;
    // Not in the fight (fading in, dead) or not open to stomps: a ball landing on it then
    // changes nothing.
    if (!fighting()) return;
    if (const GameObject* h = health.Get(); !h || !h->activeInHierarchy()) return;
    // Several contacts in one physics step count as a single stomp. The stored step starts at the
    // largest value, so a stomp at step 0 is not mistaken for a repeat.
    const uint64_t step = Time::fixedStepCount();
    if (step == _lastStompStep) return;
    _lastStompStep = step;
    _currentHp -= 1;
    Haptics::HeavyImpact();
    if (GamePlayController* level = GamePlayController::Instance())
        level->SetBossHealth(BossHealthFraction(_currentHp, hp));
    _shake.Start(kSoftShake);
    if (GameObject* fx = damageEff.Get()) {
        // Switching it off first restarts the effect if it is still on from the last hit.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    const Vector3 body = bossAnim ? bossAnim.Get()->transform().Position() : transform().Position();
    const Vector2 at = coll->ClosestPoint({body.x, body.y});
    LevelEffects::Spawn(LevelEffect::BossHit, {at.x, at.y, 0});
    PlaySound(gotDamageSound);
    if (_currentHp <= 0) {
        Die();
        return;
    }
    // A stomp cuts the stun short. StunRoutine then never reaches its own reset of _stunned, which
    // is why it is cleared here.
    StopAllRoutines();
    _stunned = false;
    WeakRef<Boss2> self(this);
    auto next = [self] {
        Boss2* b = self.Get();
        if (!b || b->_dead) return;
        if (GameObject* fx = b->damageEff.Get()) fx->SetActive(false);
        b->StartRoutine(b->IdleRoutine(true, -1));
    };
    if (!PlayOnce(hurtAnim, next)) next();
}

// Sets _dead before anything else, since the late steps of the chain check it. Then die1, die2 and
// the fade follow one another; an animation that cannot be played is skipped, so the coin still
// comes.
void Boss2::Die() {
    if (_dead) return;
    _dead = true;
    _stunned = false;
    StopAllRoutines();
    ClearArena();
    if (GameObject* d = damageToBall.Get()) d->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(false);
    PlaySound(dieSound);
    WeakRef<Boss2> self(this);
    auto fade = [self] {
        if (Boss2* b = self.Get()) b->FadeOutThenCoin();
    };
    auto second = [self, fade] {
        Boss2* b = self.Get();
        if (b && !b->PlayOnce(b->die2Anim, fade)) fade();
    };
    if (!PlayOnce(die1Anim, second)) second();
}

void Boss2::FadeOutThenCoin() {
    WeakRef<Boss2> self(this);
    _fade = Tweens::Value(1, 0, kFadeOutSeconds, [self](float a) {
                if (Boss2* b = self.Get()) b->SetAlpha(a);
            }).SetTarget(*this).OnComplete([self] {
        Boss2* b = self.Get();
        if (!b) return;
        Vector3 at = b->transform().Position();
        if (SkeletonAnimation* a = b->bossAnim.Get()) {
            // Read before the skeleton is hidden, so the coin appears where the boss was last seen
            // and not at this object's own position.
            at = a->transform().Position();
            a->gameObject()->SetActive(false);
        }
        if (BossCoin* c = b->coin.Get()) {
            c->transform().SetPosition(at);
            c->gameObject()->SetActive(true);
            c->Active();
        }
        b->onDefeated.Invoke();
    });
}

// Shared by death and revive. Killing the roll matters most, as its completion would otherwise
// call EndRoll and start the old attack going again.
void Boss2::ClearArena() {
    _roll.Kill();
    _spin.Kill();
    _spinBack.Kill();
    _shake.Stop();
    for (const auto& w : weapons)
        if (Boss2Weapon* b = w.Get(); b && b->gameObject()->activeSelf()) b->Stow();
    for (const auto& w : warningObjs)
        if (GameObject* g = w.Get()) g->SetActive(false);
    _dropWarnings.clear();
    for (const auto& p : _pets)
        if (Boss2Pet1* pet = p.Get(); pet && !pet->isDie) {
            // Cut off from the boss first, so that Lose does not report back. During a revive the
            // attack is still Pets here, and the last report would start a stun.
            pet->parent = {};
            pet->Lose();
        }
    _pets.clear();
    countPet = 0;
    isSummonPet = false;
}

// Applies only while the fight is on: a revive before the boss has appeared, during its fade-in or
// after its death changes nothing.
void Boss2::RestartFight() {
    if (!fighting()) return;
    StopAllRoutines();
    ClearArena();
    _currentHp = hp;
    _stunned = false;
    _attack = Boss2Attack::None;
    if (GamePlayController* level = GamePlayController::Instance()) level->SetBossHealth(1);
    if (Rigidbody2D* body = rigidBody.Get()) {
        body->SetVelocity({0, 0});
        body->transform().SetPosition(_startPosition);
    }
    if (GameObject* spin = Spinner()) spin->transform().SetLocalEulerAngles({0, 0, 0});
    // Harmless and closed until the ball is back in play.
    if (GameObject* d = damageToBall.Get()) d->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(false);
    Play(idleAnim, true);
    StartRoutine(RestartWhenPlaying());
}

// Waits until the level is playing again, or goes on at once if there is no level. The boss stays
// harmless through the idle that follows, until Decide opens its harmful area.
Routine Boss2::RestartWhenPlaying() {
    co_await WaitUntil([] {
        const GamePlayController* level = GamePlayController::Instance();
        return !level || level->gameState == GameState::Playing;
    });
    StartRoutine(IdleRoutine(true, -1));
}

void Boss2::Update() {
    _shake.Update();
    if (!_pets.empty()) WatchPets();
}

void Boss2::StopShake() { _shake.Stop(); }

// Switching the boss off halfway through a roll or landing would otherwise leave the held shake
// on.
void Boss2::OnDisable() { _shake.Stop(); }

}  // namespace rb::game
