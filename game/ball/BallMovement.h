#pragma once
// The ball on foot: drive toward a top speed, a short brake after release, jumps with coyote
// time and a buffered press, a jump cut on early release, heavier falls, wall stops, box
// pushes, the picture's spin while pushing in place, and dust. Runs once per rendered frame.
#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ball/EffectTemplate.h"
#include "game/data/GameEnums.h"

namespace rb {
class Rigidbody2D;
class CircleCollider2D;
}

namespace rb::game {

class BallController;

class BallMovement final : public Component {
public:
    // Tuning; the prefab fills these from content/ball/ball.json.
    float moveSpeed = 7.5f;           // units/s: the drive adds speed below this
    float acceleration = 55.0f;       // units/s²
    float decceleration = 70.0f;      // units/s²: brake after release
    float deccelTime = 0.12f;         // s: brake window
    float jumpForce = 11.0f;          // units/s
    float jumpCutMultiple = 0.5f;     // share of the rise taken away per frame once released
    float gravityScale = 2.6f;
    float fallGravityMultiple = 1.6f;
    uint32_t groundLayer = 0, wallLayer = 0, boxLayer = 0;
    WeakRef<GameObject> groundCheckPoint;  // none: the ball's own position
    float ballRadius = 0.55f;         // units: probe offset from groundCheckPoint
    float JumpCoyoteTime = 0.1f;      // s
    float jumpBufferTime = 0.1f;      // s; must be above 0 for jumps to happen
    float forcePushBox = 3.0f;
    float effectByForceTime = 0.5f;   // s: forced-motion window
    WeakRef<GameObject> icon;         // the ball's picture, spun while pushing in place
    WeakRef<GameObject> totalDisplay; // display root: its x scale sign is the facing
    EffectTemplate landingEffect, moveEffect;
    WeakRef<Rigidbody2D> rigidbody2D;

    // Run-time state.
    MoveDirection moveDirection = MoveDirection::None;
    float lastGroundedTime = 0;       // s: coyote timer
    float lastJumpTime = 0;           // s: jump-buffer timer
    float countDeccelTime = 0;        // s: brake window left
    bool isJumping = false;
    bool isJumpButtonRelease = true;
    bool effectByForce = false;
    float effectByForceCountTime = 0.5f;  // s

    // Seconds between dust puffs while grounded.
    static constexpr float kMoveEffectInterval = 0.2f;
    // A jump does not add to an upward launch faster than this.
    static constexpr float kJumpVelocityCeiling = 4.0f;  // units/s

    void Init(BallController* controller);
    void Update() override;
    void OnDisable() override;

    void TouchMoveLeft(bool release);
    void TouchMoveRight(bool release);
    void TouchJump(bool release);
    void SetForce(Vector2 force, bool special);
    void SetForceInstant(Vector2 force);

    bool CheckIsGrounded() const;
    bool collisionWithWall() const { return _collisionWithWall; }
    MoveDirection roll() const { return _roll; }
    bool moveEffectSpawnRunning() const { return _moveEffectSpawnRunning; }

private:
    void SetFacing(float sign);
    Vector2 ProbeOrigin() const;
    void Roll();
    void StopRoll();
    void StartMoveEffect();
    void StopMoveEffect();
    Routine MoveEffectLoop();

    WeakRef<BallController> _controller;
    MoveDirection _roll = MoveDirection::None;
    bool _moveEffectSpawnRunning = false;
    bool _collisionWithWall = false;
    Tween _spin;
    RoutineHandle _moveEffectRoutine;
};

}  // namespace rb::game
