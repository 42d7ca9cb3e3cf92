#pragma once
// Base of the stompable enemies: hit points, one point lost each time the ball's stomp area
// ("BallWeapon") enters the health area, and the death (animation, sound, effect). The attack
// area hurts the ball through the hazard placed on it; a dead enemy has neither area.
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class OperationRegistry;
class SkeletonAnimation;
}  // namespace rb

namespace rb::game {

class SimpleAudio;

class EnemyController : public Component {
public:
    static constexpr const char* kWeaponTag = "BallWeapon";

    WeakRef<GameObject> container;     // the whole enemy; HideMainContainer clears it away
    WeakRef<GameObject> health;        // the area a stomp must reach
    WeakRef<GameObject> attack;        // the area that hurts the ball
    WeakRef<GameObject> dieEffect;     // shown when the death animation ends
    WeakRef<GameObject> damageEffect;  // optional: shown where each stomp lands
    WeakRef<SkeletonAnimation> anim;
    std::string idle = "idle";
    std::string die = "die";  // empty (or missing from the skeleton): the death effect at once
    WeakRef<SimpleAudio> audio;
    AudioClipRef dieAudio;
    int maxHp = 1;  // at least 1; the map loader refuses less
    int currentHp = 0;
    bool isDie = false;

    // A subclass that declares operations of its own calls this first: only the most derived
    // type's list is read, and without "Damage" no stomp reaches the enemy.
    static void DeclareOperations(OperationRegistry& registry);

    // Subclasses extend it and call it first.
    void Start() override;
    virtual void FlipAnim();
    virtual void Idle();
    // From the health area's relay, with the collider that entered it.
    virtual void Damage(Collider2D* coll);
    virtual void Die();
    void HideMainContainer();

protected:
    // One stomp per physics step: a ball whose stomp area enters two parts of the health area
    // at once, or enters, leaves and enters again within the step, takes one hit point.
    bool FirstStompThisStep();
    // The stomp area is level with the health area or above it.
    bool FromAbove(const Collider2D& coll) const;
    // Places the hit effect at the point of coll nearest the body and shows it.
    void ShowDamageEffect(Collider2D* coll);
    // The enemy's sound source, woken first: a stopped source puts its own object to sleep.
    void PlaySound(const AudioClipRef& clip, bool loop);
    // Plays the named animation once on track 0 and runs then when it ends; false (and then
    // not run) when the skeleton lacks it.
    bool PlayOnce(const std::string& name, std::function<void()> then);
    void ShowRemains();
    // The first steps of every death: dead, harmless, untouchable, its sound, its routines
    // stopped; false when it was dead already.
    bool BeginDeath();

private:
    uint64_t _lastStompStep = UINT64_MAX;
};

}  // namespace rb::game
