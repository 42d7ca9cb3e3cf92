/*
 * Turns stomps into lost hit points and, at zero, into death. Damage filters each contact by life,
 * tag, height and physics step before it shows the hit and takes a point. Die goes through
 * BeginDeath, which lets only the first call pass, then plays the death animation and shows the
 * remains when it ends. Start must run first, since it fills currentHp.
 */
#include "game/enemies/EnemyController.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/enemies/IBoss.h"
#include "game/level/LevelEffects.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {

void EnemyController::DeclareOperations(OperationRegistry& registry) {
    registry.Add<EnemyController>("HideMainContainer", &EnemyController::HideMainContainer);
    registry.Add<EnemyController>("Die", &EnemyController::Die);
    ContactOperations<Collider2D*>::Global().Add<EnemyController>("Damage", &EnemyController::Damage);
}

void EnemyController::Start() { currentHp = maxHp; }

// Mirrors relative to the present scale, so a second call restores the first look.
void EnemyController::FlipAnim() {
    if (SkeletonAnimation* a = anim.Get()) {
        Vector3 s = a->transform().LocalScale();
        s.x = -s.x;
        a->transform().SetLocalScale(s);
    }
}

void EnemyController::Idle() {
    if (SkeletonAnimation* a = anim.Get()) a->SetAnimation(0, idle, true);
}

// _lastStompStep starts at UINT64_MAX, so a stomp in step 0 still counts.
bool EnemyController::FirstStompThisStep() {
    const uint64_t step = Time::fixedStepCount();
    if (step == _lastStompStep) return false;
    _lastStompStep = step;
    return true;
}

void EnemyController::ShowDamageEffect(Collider2D* coll) {
    if (!coll) return;
    const Vector3 body = anim ? anim.Get()->transform().Position() : transform().Position();
    const Vector2 at = coll->ClosestPoint({body.x, body.y});
    // A boss's hit reads bigger than a stomp on a common enemy.
    LevelEffects::Spawn(dynamic_cast<const IBoss*>(this) ? LevelEffect::BossHit : LevelEffect::Stomp, {at.x, at.y, 0});
    GameObject* fx = damageEffect.Get();
    if (!fx) return;
    fx->transform().SetPosition({at.x, at.y, 0});
    fx->SetActive(false);  // shown again from the start
    fx->SetActive(true);
}

// Equal heights count as above, and an enemy without a health object accepts a stomp from any
// height.
bool EnemyController::FromAbove(const Collider2D& coll) const {
    const GameObject* h = health.Get();
    return !h || coll.transform().Position().y >= h->transform().Position().y;
}

void EnemyController::Damage(Collider2D* coll) {
    if (isDie || !coll || !coll->gameObject() || coll->gameObject()->tag != kWeaponTag) return;
    // The stomp area turns with the rolling ball and sweeps past the enemy's top from the side:
    // only a ball coming down from above stomps.
    if (!FromAbove(*coll)) return;
    // Tested last because it uses up the step: a contact refused for its tag or height leaves the
    // step free for a real stomp.
    if (!FirstStompThisStep()) return;
    ShowDamageEffect(coll);
    currentHp -= 1;
    // Points go one at a time, so the count lands exactly on zero: maxHp 3 runs 2, 1, 0, and the
    // third stomp kills.
    if (currentHp == 0) Die();
}

void EnemyController::PlaySound(const AudioClipRef& clip, bool loop) {
    SimpleAudio* sound = audio.Get();
    if (!sound || !clip) return;
    if (!sound->gameObject()->activeSelf()) sound->gameObject()->SetActive(true);
    sound->Play(clip, loop);
}

bool EnemyController::PlayOnce(const std::string& name, std::function<void()> then) {
    SkeletonAnimation* a = anim.Get();
    if (!a || name.empty()) return false;
    auto entry = a->SetAnimation(0, name, false);
    if (!entry || entry->IsEmpty()) return false;
    WeakRef<EnemyController> self(this);
    // The callback may outlive the enemy, and then can hold a bare this, as Die's does; the weak
    // reference keeps it from running once the enemy is gone.
    entry->onComplete.Add([self, then](TrackEntry&) {
        if (self.Get()) then();
    });
    return true;
}

void EnemyController::ShowRemains() {
    if (SkeletonAnimation* a = anim.Get()) a->gameObject()->SetActive(false);
    if (GameObject* fx = dieEffect.Get()) fx->SetActive(true);
}

// Subclasses with a death of their own must stop when this returns false, or the sound and effects
// would run twice.
bool EnemyController::BeginDeath() {
    if (isDie) return false;
    isDie = true;
    if (GameObject* a = attack.Get()) a->SetActive(false);
    if (GameObject* h = health.Get()) h->SetActive(false);
    PlaySound(dieAudio, false);
    StopAllRoutines();
    return true;
}

void EnemyController::Die() {
    if (!BeginDeath()) return;
    // A skeleton without the death animation must not leave the enemy standing for ever.
    if (!PlayOnce(die, [this] { ShowRemains(); })) ShowRemains();
}

void EnemyController::HideMainContainer() {
    if (GameObject* c = container.Get()) c->SetActive(false);
}

}  // namespace rb::game
