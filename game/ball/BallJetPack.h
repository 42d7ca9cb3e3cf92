#pragma once
// Jetpack flight for the levels flown from start to end: the ball rises while thrust is held,
// sinks slowly when it is released, and tilts into its sideways drive. Runs every physics step.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/GameEnums.h"

namespace rb {
class ParticleSystem;
class Rigidbody2D;
class SkeletonAnimation;
}

namespace rb::game {

class BallController;

class BallJetPack final : public Component {
public:
    float maxSpeed = 4.5f;              // units/s: upward speed below which thrust is applied
    float jetpackForce = 50.0f;         // thrust force
    float moveSpeed = 5.0f;             // units/s: sideways speed below which the drive adds speed
    float rotationSpeed = 5.0f;         // 1/s: rate of the tilt toward the drive direction
    float normalizeRotationSpeed = 3.0f;// 1/s: rate of the return to upright
    float acceleration = 30.0f;         // units/s²
    float fallGravityScale = 2.0f;
    WeakRef<GameObject> icon;           // the ball's picture, tilted
    WeakRef<ParticleSystem> jetpackFx;  // exhaust; emits while thrusting
    WeakRef<SkeletonAnimation> wings;   // plays "fly" or "idle"
    WeakRef<Rigidbody2D> _rigidbody2D;

    MoveDirection moveDirection = MoveDirection::None;
    bool isFlying = false;
    bool isIdle = false;
    bool holdJump = false;

    static constexpr float kTiltDegrees = -25.0f;  // times the drive direction
    static constexpr float kSinkForceShare = 0.5f; // of jetpackForce while thrust is released

    void Init(BallController* controller);
    void FixedUpdate() override;

private:
    void TurnIcon(float targetDegrees, float rate);

    WeakRef<BallController> _controller;
};

}  // namespace rb::game
