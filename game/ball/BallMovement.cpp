/*
 * Drives the ball on foot: ground check, jump, sideways drive, braking, box pushing and the
 * picture's spin. BallController sets moveDirection and calls TouchJump each frame, and Update
 * applies the rest to the body. The timers lastGroundedTime and effectByForceCountTime link the
 * two: the first allows a jump, the second holds back drive and jump cut after a knock. The steps
 * in Update depend on their order, since later ones use the ground, wall and velocity results of
 * earlier ones.
 */
#include "game/ball/BallMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallController.h"
#include "game/ball/IPushable.h"
#include "game/services/SoundInGameManager.h"

namespace rb::game {

namespace {
constexpr float kGroundCastDistance = 0.1f;   // units below the collider
constexpr float kGroundCastNarrowing = 0.1f;  // units off the cast box's width, so walls do not count
constexpr float kLandingEffectDrop = 0.67f;   // units below the ball's centre
constexpr float kMoveEffectDrop = 0.6f;       // units below the ball's centre
constexpr float kSpinStepDegrees = -180.0f;
constexpr float kSpinStepSeconds = 0.75f;
constexpr float kSpinSpeedThreshold = 1.0f;   // units/s: slower than this the picture spins on its own

// Relies on the enum values being -1 for Left, 0 for None and 1 for Right.
float Sign(MoveDirection d) { return static_cast<float>(static_cast<int>(d)); }
}  // namespace

void BallMovement::Init(BallController* controller) { _controller = controller; }

void BallMovement::OnDisable() {
    // Also clears the running flag, so the next ground contact after the ball is enabled again can
    // start the effect afresh.
    StopMoveEffect();
    StopRoll();
}

void BallMovement::SetFacing(float sign) {
    GameObject* display = totalDisplay.Get();
    if (!display) return;
    Vector3 own = transform().LocalScale();
    // Built from the ball's own scale and not the display's current one, so repeated calls for the
    // same side do not flip it back.
    display->transform().SetLocalScale({std::fabs(own.x) * sign, own.y, own.z});
}

void BallMovement::TouchMoveLeft(bool release) {
    if (release) {
        moveDirection = MoveDirection::None;
        return;
    }
    moveDirection = MoveDirection::Left;
    // Only a press turns the display; on release the ball keeps facing the way it last went.
    SetFacing(-1.0f);
}

void BallMovement::TouchMoveRight(bool release) {
    if (release) {
        moveDirection = MoveDirection::None;
        return;
    }
    moveDirection = MoveDirection::Right;
    SetFacing(1.0f);
}

void BallMovement::TouchJump(bool release) {
    if (release) {
        isJumpButtonRelease = true;
        return;
    }
    isJumpButtonRelease = false;
    lastJumpTime = jumpBufferTime;
    Rigidbody2D* body = rigidbody2D.Get();
    if (!body) return;
    Vector2 v = body->velocity();
    // Any positive lastGroundedTime will do, so the ball can still jump shortly after rolling off
    // a ledge: with a JumpCoyoteTime of 0.1 s, for about 0.1 s. isJumping bars a second jump while
    // the ground check still reports the ground just left.
    if (lastJumpTime > 0 && lastGroundedTime > 0 && !isJumping && v.y < kJumpVelocityCeiling) {
        body->SetVelocity({v.x, jumpForce});
        // Using up the grace time here keeps it from granting another jump in the air.
        lastGroundedTime = 0;
        lastJumpTime = 0;
        isJumping = true;
        if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallJumpSound();
    }
}

// A special force also opens a window of effectByForceTime in which Update leaves the sideways
// speed alone; otherwise the player's drive or the brake would eat up a knock at once.
void BallMovement::SetForce(Vector2 force, bool special) {
    if (Rigidbody2D* body = rigidbody2D.Get()) body->SetVelocity(force);
    if (special) {
        effectByForce = true;
        effectByForceCountTime = effectByForceTime;
    }
}

void BallMovement::SetForceInstant(Vector2 force) {
    if (Rigidbody2D* body = rigidbody2D.Get()) body->SetVelocity(force);
}

Vector2 BallMovement::ProbeOrigin() const {
    const GameObject* point = groundCheckPoint.Get();
    Vector3 p = point ? point->transform().Position() : transform().Position();
    return {p.x, p.y};
}

bool BallMovement::CheckIsGrounded() const {
    const auto* circle = GetComponent<CircleCollider2D>();
    if (!circle) return false;
    Rect box = circle->bounds();
    // A collider 1.0 wide casts a box 0.9 wide, 0.05 clear on each side. A very small collider
    // could leave no width at all, hence the test below.
    Vector2 size{box.width - kGroundCastNarrowing, box.height};
    if (size.x <= 0 || size.y <= 0) return false;
    Vector2 centre{box.x + box.width * 0.5f, box.y + box.height * 0.5f};
    // Trigger areas on a ground layer (a checkpoint flag) must not hide the ground beneath them.
    auto hit = Physics2D::BoxCast(centre, size, {0, -1}, kGroundCastDistance, groundLayer, QueryTriggers::Ignore);
    if (!hit || !hit->collider || hit->collider->isTrigger()) return false;
    // Only a contact below the ball's position counts as ground, so touching something at the side
    // or above allows no jump.
    return hit->point.y < transform().Position().y;
}

void BallMovement::Update() {
    // On jetpack levels BallJetPack steers the same body, and the gravity set here would override
    // the one it chose.
    if (const BallController* c = _controller.Get(); c && c->jetpackMode) return;
    Rigidbody2D* body = rigidbody2D.Get();
    if (!body) return;
    const float dt = Time::deltaTime();

    // 1. Ground and coyote time.
    if (CheckIsGrounded()) {
        // Below zero only once the ball has been off the ground for longer than the grace time, so
        // small bumps make no landing puff or sound.
        if (lastGroundedTime < 0) {
            Vector3 local = transform().LocalPosition();
            landingEffect.SpawnLocal(*scene(), gameObject()->parent(), {local.x, local.y - kLandingEffectDrop, local.z});
            if (auto* sound = SoundInGameManager::Instance()) sound->PlayBallLandingSound();
        }
        lastGroundedTime = JumpCoyoteTime;
        if (!_moveEffectSpawnRunning) StartMoveEffect();
        body->SetGravityScale(gravityScale);
    } else {
        StopMoveEffect();
        lastGroundedTime -= dt;
    }

    // 2. Wall probe ahead.
    Vector2 probe = ProbeOrigin() + Vector2{ballRadius * Sign(moveDirection), 0};
    _collisionWithWall = Physics2D::OverlapPoint(probe, wallLayer) != nullptr;

    // 3. Heavier falls.
    Vector2 v = body->velocity();
    body->SetGravityScale(v.y < 0 ? gravityScale * fallGravityMultiple : gravityScale);

    // 4. Jump buffer.
    if (isJumpButtonRelease) lastJumpTime -= dt;
    else lastJumpTime = jumpBufferTime;

    // 5. Forced motion keeps the player's hands off for a moment.
    bool forced = effectByForce;
    if (effectByForce) {
        effectByForceCountTime -= dt;
        if (effectByForceCountTime <= 0) effectByForce = false;
    }

    if (!forced) {
        // 6. Jump cut.
        if (v.y > 0 && isJumping && isJumpButtonRelease) {
            // Repeated each frame while the ball rises with the button up. The pull is in
            // proportion to v.y, so it weakens as the rise slows: at v.y = 8 and a multiple of 0.1
            // the impulse is -0.8.
            body->AddForce({0, -v.y * jumpCutMultiple}, ForceMode2D::Impulse);
            lastJumpTime = 0;
        } else if (v.y < 0 && isJumping) {
            // Falling ends the jump; TouchJump refuses a new one until this has happened.
            isJumping = false;
        }

        // 7. Horizontal drive and brake.
        if (!_collisionWithWall) {
            // Read again because the jump cut may have changed it, and the calls below write y
            // back along with x.
            v = body->velocity();
            if (moveDirection != MoveDirection::None) {
                const float d = Sign(moveDirection);
                // Refilled during the drive, so the brake acts only for deccelTime after the last
                // input and then leaves the ball to the physics.
                countDeccelTime = deccelTime;
                // The limit applies only to the drive: a ball thrown faster than moveSpeed gains
                // nothing more but is not slowed either.
                if (v.x * d < moveSpeed) body->SetVelocity({v.x + acceleration * d * Time::fixedDeltaTime(), v.y});
            } else {
                countDeccelTime -= dt;
                if (countDeccelTime > 0) {
                    const float step = decceleration * dt;
                    // Stops at zero instead of reversing: with a step of 0.5, a speed of 0.3
                    // becomes 0 and a speed of -3 becomes -2.5.
                    float vx = std::fabs(v.x) <= step ? 0.0f : v.x - std::copysign(step, v.x);
                    body->SetVelocity({vx, v.y});
                    // The spin slows with the body: a ball still spinning at full speed would have
                    // the ground's friction turn the spin back into speed and roll on for metres.
                    if (v.x != 0) body->SetAngularVelocity(body->angularVelocity() * (vx / v.x));
                }
            }
        }
    }

    // 8. Box push.
    if (Physics2D::OverlapPoint(probe, groundLayer)) {
        if (Collider2D* under = Physics2D::OverlapPoint(ProbeOrigin() - Vector2{0, ballRadius}, boxLayer)) {
            // The push goes to the first live component that implements IPushable, and to that one
            // alone, so a box is pushed once per frame.
            for (const auto& c : under->gameObject()->components()) {
                if (c->IsDestroyed()) continue;
                if (auto* pushable = dynamic_cast<IPushable*>(c.get())) {
                    pushable->PushBox(moveDirection, forcePushBox);
                    break;
                }
            }
        }
    }

    // 9. Spin the picture while pushing in place; the body rolls it otherwise.
    if (std::fabs(body->velocity().x) < kSpinSpeedThreshold) Roll();
    else StopRoll();
}

void BallMovement::Roll() {
    if (moveDirection == MoveDirection::None) {
        StopRoll();
        return;
    }
    // Called every frame while the ball is slow; without this test the tween would start over each
    // time. A change of direction does restart it.
    if (_roll == moveDirection) return;
    _roll = moveDirection;
    _spin.Kill();
    GameObject* picture = icon.Get();
    if (!picture) return;
    // Each loop adds another -180 degrees to where the last one ended, so the picture turns on
    // without a jump, one full turn in 1.5 s.
    _spin = Tweens::LocalRotateZ(picture->transform(), kSpinStepDegrees, kSpinStepSeconds, RotateMode::FullTurn)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetLoops(kEndlessLoops, LoopType::Incremental);
}

void BallMovement::StopRoll() {
    _roll = MoveDirection::None;
    _spin.Kill();
}

void BallMovement::StartMoveEffect() {
    _moveEffectSpawnRunning = true;
    _moveEffectRoutine = StartRoutine(MoveEffectLoop());
}

void BallMovement::StopMoveEffect() {
    if (!_moveEffectSpawnRunning) return;
    _moveEffectSpawnRunning = false;
    StopRoutine(_moveEffectRoutine);
}

// Runs for as long as the ball is grounded and has no end of its own; StopMoveEffect ends it.
// Testing the direction on each pass lets the puffs pause and resume without a restart.
Routine BallMovement::MoveEffectLoop() {
    while (true) {
        if (moveDirection != MoveDirection::None) {
            Vector3 p = transform().Position();
            moveEffect.SpawnWorld(*scene(), {p.x, p.y - kMoveEffectDrop, p.z});
        }
        co_await WaitForSeconds(kMoveEffectInterval);
    }
}

}  // namespace rb::game
