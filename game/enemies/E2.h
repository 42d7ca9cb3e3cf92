#pragma once
// A rolling enemy like E1 that also jumps over what stands in its way, and explodes when the
// ball comes close at its own height or below (a ball above it is about to stomp it).
#include <cstdint>

#include "engine/core/Object.h"
#include "game/enemies/RollingPatrol.h"

namespace rb {
class CircleCollider2D;
}

namespace rb::game {

class E2 final : public RollingPatrol {
public:
    static constexpr const char* kClass = "E2";
    static constexpr float kObstacleReach = 0.1f;     // units beyond the body's radius
    static constexpr float kFuseSeconds = 2.0f;      // from the reach to the blast
    static constexpr float kPushBodyMassFactor = 2.0f;
    static constexpr float kPushForceDivisor = 10.0f;
    static constexpr float kBlastSeconds = 0.3f;     // the least time the blast area stays on

    float force = 12.0f;              // upward jump impulse; also scales the push over an obstacle
    float distanceExploding = 2.0f;   // units: the ball this near sets off the explosion
    WeakRef<GameObject> explodeEffect;
    WeakRef<GameObject> damageExplode;  // the blast's harmful area; active only during the blast
    WeakRef<CircleCollider2D> _circleCollider2D;
    AudioClipRef jumpSound, collideGroundSound;
    uint32_t groundLayerMask = 0;
    uint32_t ballLayerMask = 0;  // where the reach test looks for the ball; 0: the "Ball" layer
    bool _isJumping = false;

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    // Debugging hook: jump now.
    void Test();
    bool CheckPlayerReach() const;
    bool CheckGround() const;
    bool exploding() const { return _exploding; }

private:
    Routine JumpRoutine();
    Routine ExplodeRoutine();
    bool _exploding = false;
};

}  // namespace rb::game
