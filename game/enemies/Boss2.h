#pragma once
// The second boss: a spiked ball with its own hit points. After each idle pause it picks one of
// three attacks at random: rolling charges across the arena, jumps that each drop a rolling pet,
// or a jump that bursts spikes out of the floor at blinking warnings. After each attack (after
// the drops: once its pets are gone) it stands stunned, and only then can it be stomped.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/ball/EffectTemplate.h"
#include "game/enemies/BossParts.h"
#include "game/enemies/IBoss.h"

namespace rb {
class Collider2D;
class OperationRegistry;
class Renderer;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace rb

namespace rb::game {

class BossCoin;
class Boss2Pet1;
class Boss2Weapon;
class SimpleAudio;

enum class Boss2Attack { None, Roll, Pets, Spikes };

class Boss2 final : public Component, public IBoss {
public:
    static constexpr const char* kWeaponTag = "BallWeapon";
    static constexpr const char* kSoftShake = "EarthquakeSoft";
    static constexpr const char* kHardShake = "EarthquakeHard";
    static constexpr float kAppearSeconds = 1.0f;
    static constexpr float kFadeOutSeconds = 1.0f;
    static constexpr float kCrouchSeconds = 0.5f;
    static constexpr float kSpinBackSeconds = 0.2f;
    static constexpr float kDropHeight = 3.0f;   // units above the body a pet is dropped from
    static constexpr float kSpinDegrees = 180.0f;
    // A pet this far below the arena floor, or beyond its ends, has left the fight.
    static constexpr float kPetLostMargin = 2.0f;  // units

    int hp = 3;  // at least 1; the map loader refuses less
    int _currentHp = 0;
    WeakRef<SkeletonAnimation> bossAnim;  // its parent is spun while rolling
    std::string idleAnim = "idle", stunAnim = "stun", hurtAnim = "hurt", die1Anim = "die1", die2Anim = "die2",
                prepareJumpAnim = "prepare_jump", jumpUpAnim = "jump_up", jumpDownAnim = "jump_down",
                landingAnim = "landing";
    WeakRef<GameObject> damageToBall;  // harmful while it attacks
    WeakRef<GameObject> health;        // the stomp area, open while it is stunned
    WeakRef<GameObject> appearEff;
    WeakRef<GameObject> damageEff;     // optional
    WeakRef<GameObject> left, right;   // the arena's ends (x only)
    std::vector<WeakRef<Boss2Weapon>> weapons;
    WeakRef<Rigidbody2D> rigidBody;    // not simulated until it has faded in
    WeakRef<Renderer> renderer;
    EffectTemplate petTemplate;        // makes an object with a Boss2Pet1
    std::vector<WeakRef<GameObject>> warningObjs;  // one per pending pet drop
    WeakRef<BossCoin> coin;
    SceneEvent onDefeated;  // once its coins are out: a level opens its way on here
    int numberPet = 2;
    int countAttack = 2;
    int countPet = 0;                  // pets alive
    float bossMoveSpeed = 6.0f;        // units/s
    float rollSpeed = 540.0f;          // degrees/s
    float jumpForce = 10.0f;           // impulse per unit of mass
    float stunDuration = 2.0f;         // s
    float idleDuration = 1.0f;         // s
    float spikeDuration = 2.0f;        // s
    // s the boss waits for its pets after the last drop before it is stunned anyway: a pet
    // stuck where the ball cannot reach must not hold the fight for ever.
    float petTimeout = 20.0f;
    uint32_t groundLayer = 0;
    bool isSummonPet = false;
    WeakRef<SimpleAudio> audio;
    AudioClipRef gotDamageSound, landingSound, rollSound, stunSound, spikeSound, dieSound;

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void BossAppear() override;
    void DamageToBoss(Collider2D* coll);
    void OnPetDie();
    void StopShake();
    // The ball revived inside the arena: the fight starts over from a full bar.
    void RestartFight();

    bool appeared() const { return _appeared; }
    bool fighting() const { return _appeared && !_appearing && !_dead; }
    bool isDie() const { return _dead; }
    bool stunned() const { return _stunned; }
    Boss2Attack attackKind() const { return _attack; }
    const std::vector<WeakRef<Boss2Pet1>>& pets() const { return _pets; }
    // Forces the next decision (tests).
    void ForceNextAttack(Boss2Attack kind) { _forced = kind; }

private:
    Routine IdleRoutine(bool thenDecide, int rollCountAfter);
    void Decide();
    void FaceBall(float bossX);
    void StartRoll(int count);
    void EndRoll(int count);
    Routine JumpRoutine(int kind, int count);
    void AfterLanding(int kind, int count);
    Routine Attack2(int count);
    void Attack3();
    Routine StunRoutine(float delay);
    Routine WaitForPets();
    Routine RestartWhenPlaying();
    void StartStun(float delay);
    void Die();
    void FadeOutThenCoin();
    void DropPet(Vector3 at);
    void WatchPets();
    void ClearArena();
    void SetAlpha(float alpha);
    float BallX() const;
    float BodyX() const;
    void Play(const std::string& name, bool loop);
    bool PlayOnce(const std::string& name, std::function<void()> then);
    void PlaySound(const AudioClipRef& clip);
    GameObject* Spinner() const;

    bool _appeared = false, _appearing = false, _dead = false, _stunned = false;
    Boss2Attack _attack = Boss2Attack::None;
    Boss2Attack _forced = Boss2Attack::None;
    std::vector<WeakRef<Boss2Pet1>> _pets;
    std::vector<WeakRef<GameObject>> _dropWarnings;  // the warning of each drop under way
    Vector3 _startPosition;
    float _floorY = 0;
    float _dropX = 0, _dropY = 0;  // the drop under way
    Tween _fade, _roll, _spin, _spinBack;
    BossShake _shake;
    // The boss's own draws, seeded when it appears: what other systems draw from the shared
    // stream (a notification's wording, a sound's pick) cannot change the fight a replay meets.
    RandomGenerator _random;
    uint64_t _lastStompStep = UINT64_MAX;
};

}  // namespace rb::game
