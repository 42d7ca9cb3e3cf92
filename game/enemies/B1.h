#pragma once
// The first boss. It alternates two runs of jumps: forward leaps that shake the ground, and
// jumps in place whose landings throw a wave of bullets. After each run it stands stunned, and
// only then can it be stomped; each stomp costs it one hit point and shortens the HUD's bar.
// At zero it plays its two death animations and drops its coins.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "game/data/GameEnums.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/IBoss.h"

namespace rb {
class Renderer;
class Rigidbody2D;
}  // namespace rb

namespace rb::game {

class BossCoin;

enum class JumpState : int32_t { Prepare = 0, JumpUp = 1, JumpDown = 2, Grounded = 3 };
enum class B1AttackType : int32_t { None = 0, Atk1 = 1, Atk2 = 2 };

class B1 final : public EnemyController, public IBoss {
public:
    static constexpr float kAppearSeconds = 1.0f;
    static constexpr float kHurtDecideDelay = 1.0f;   // s of idling after a stomp
    static constexpr float kShakeSeconds = 0.5f;      // scaled, before the constant shake fades
    static constexpr float kShakeFadeSeconds = 0.3f;
    static constexpr const char* kLandingShake = "EarthquakeHard";
    static constexpr const char* kHurtShake = "EarthquakeSoft";
    static constexpr const char* kWaveEvent = "attack";

    std::string die2 = "die2";
    std::string gotDamage = "hurt";
    std::string impactGroundAtk1 = "impact_atk1", impactGroundAtk2 = "impact_atk2";
    std::string jumpDown = "jump_down", jumpUp = "jump_up";
    std::string stun = "stun";
    std::string prepareToJump = "prepare_jump";
    WeakRef<GameObject> appearEff;
    std::vector<WeakRef<GameObject>> bullets;  // each flies along its parent's local x axis
    WeakRef<GameObject> left, right;           // the room's ends, for the map's preview only
    Vector2 jumpVelocity{4.0f, 12.0f};         // units/s: x for the leaps, y for every jump
    WeakRef<Renderer> renderer;                // faded in at the appearance
    float stunDuration = 3.0f;                 // s
    float atk1Count = 3, atk2Count = 2;        // jumps per run
    float delayBetweenAtk1 = 0.3f, delayBetweenAtk2 = 0.5f;  // s before each jump
    float attackRange = 10.0f;                 // local x each bullet flies to
    float bulletSpeed = 6.0f;                  // units/s
    WeakRef<Rigidbody2D> rigidBody;            // the body; hidden until BossAppear
    uint32_t groundLayer = 0;
    WeakRef<BossCoin> coin;
    SceneEvent onDefeated;  // once its coins are out: a level opens its way on here
    AudioClipRef gotDamageSound, attack1Sound, attack2Sound, stunSound;
    MoveDirection _moveDirection = MoveDirection::Left;
    JumpState _jumpState = JumpState::Grounded;
    B1AttackType _attackType = B1AttackType::Atk2;
    int _countAttack = 0;

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void BossAppear() override;
    void Damage(Collider2D* coll) override;
    void Die() override;
    // Wired to the body's contacts: a landing when the other body is ground.
    void OnLanding(const Collision2D& collision);
    void StopShake();
    // The ball revived inside the arena: the fight starts over from a full bar.
    void RestartFight();

    bool appeared() const { return _appeared; }
    bool fighting() const { return _appeared && !_appearing && !isDie; }
    int landings() const { return _landings; }
    bool waveFlying() const { return _wave.IsActive(); }

private:
    Routine DecideRoutine(float delay);
    Routine Attack1Routine();
    Routine Attack2Routine();
    Routine StunRoutine();
    Routine RestartWhenPlaying();
    void StartDecide(float delay);
    void TakeOff(Vector2 velocity);
    void Attack1Complete();
    void Attack2Complete();
    void ResetBullets();
    void StartShake(const char* preset);
    float HealthFraction() const;

    bool _appeared = false;
    bool _appearing = false;
    bool _airborne = false;  // between a take-off and its one landing
    int _landings = 0;
    double _shakeStopAt = -1;  // scaled time; <0: no shake of ours to stop
    Vector3 _startPosition;
    Sequence _wave;
    Tween _fade;
};

}  // namespace rb::game
