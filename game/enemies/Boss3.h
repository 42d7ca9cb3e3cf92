#pragma once
// The third boss: a hopping creature that jumps toward the ball, then fires three missiles
// straight up out of the screen that come down again on marked spots, and stands stunned after
// each volley; only then can it be stomped. One long routine drives it through EnemyStatement.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ball/EffectTemplate.h"
#include "game/data/GameEnums.h"
#include "game/enemies/BossParts.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyStatement.h"
#include "game/enemies/IBoss.h"

namespace rb {
class Rigidbody2D;
}

namespace rb::game {

class BossCoin;

class Boss3 final : public EnemyController, public IBoss {
public:
    static constexpr const char* kShake = "EarthquakeSoft";
    static constexpr const char* kFireEvent = "attack";
    static constexpr int kVolley = 3;              // missiles between two stuns
    static constexpr float kLandingShakeSeconds = 0.5f;
    static constexpr float kMarkerDelay = 1.0f;    // s after leaving the screen
    static constexpr float kDropDelay = 1.0f;      // s after the marker lights
    static constexpr float kMarkerHold = 1.0f;     // s the markers stay after the drop
    static constexpr float kDropHeight = 10.0f;    // units above the marker
    static constexpr float kCoinLift = 2.0f;       // units above the body
    static constexpr float kOffScreenMargin = 1.0f;  // units beyond the view: the whole missile is out

    WeakRef<GameObject> spawnEff;
    float spawnDuration = 1.5f;  // s
    WeakRef<BossCoin> bossCoin;
    SceneEvent onDefeated;  // once its coins are out: a level opens its way on here
    WeakRef<Rigidbody2D> rigidbody2D;  // with a circle collider
    uint32_t groundLayer = 0;
    float delayJump = 0.4f;       // s
    float idleToJumpTime = 1.0f;  // s
    float jumpForce = 6.0f;       // impulse per unit of mass, across and up
    int maxJumpCount = 2;
    float delayStun = 1.0f;    // s
    float delayAttack = 0.5f;  // s
    float stunTime = 3.0f;     // s
    float fireForce = 25.0f;   // upward impulse of a missile
    // s a missile may take to leave the screen; one that never does (a low ceiling out of
    // sight, a camera that follows it) comes down anyway.
    float missileRiseTimeout = 2.5f;
    WeakRef<GameObject> rocketTransform;        // launch point; missiles are made as its children
    WeakRef<GameObject> rocketFallingPosition;  // child i: where missile i comes down
    EffectTemplate missileTemplate;
    std::string prepareJumpAnim = "prepare_jump", attack1Anim = "attack1", jumpUpAnim = "jump_up",
                jumpDownAnim = "jump_down", groundedAnim = "grounded", stunAnim = "stun", damagedAnim = "damaged",
                die2Anim = "die2";
    MoveDirection targetDir = MoveDirection::Left;
    EnemyStatement state = EnemyStatement::None;
    bool isJumping = false, isAttacking = false;
    WeakRef<GameObject> target;
    int jumpCount = 0;
    int missileCount = 0;
    std::vector<WeakRef<GameObject>> listMissile;
    AudioClipRef gotDamageSound, landingSound, fireSound, stunSound;

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void BossAppear() override;
    void Idle() override;
    void Damage(Collider2D* coll) override;
    void Die() override;
    void Flip();
    bool CheckFlip();
    // The ball revived inside the arena: the fight starts over from a full bar.
    void RestartFight();

    bool fighting() const { return _appeared && !_spawning && state != EnemyStatement::Dead; }
    int missilesFired() const { return _fired; }
    int jumpsMade() const { return _jumps; }
    WeakRef<GameObject> display;  // follows the body, upright; holds the picture and the areas

private:
    Routine MainRoutine();
    Routine FireRoutine(WeakRef<GameObject> missile, int index);
    Routine RestartWhenPlaying();
    void OnSkeletonEvent(const std::string& name);
    void Fire();
    void FacingCheck();
    bool Grounded() const;
    void HideMarkers();
    GameObject* Marker(int index) const;
    void ClearMissiles();

    bool _appeared = false, _spawning = false;
    bool _firedThisAttack = false;
    int _fired = 0, _jumps = 0;
    Vector3 _startPosition;
    Tween _grow;
    BossShake _shake;
};

}  // namespace rb::game
