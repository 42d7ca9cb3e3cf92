#pragma once
// Cannon mode: a cannon catches the ball, which rides it frozen and invulnerable; on the jump
// press the cannon fires it along a straight line at a fixed speed for a fixed range, spinning
// and leaving a trail, until it hits something solid or reaches the end of the line.
#include <cstdint>
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ball/EffectTemplate.h"

namespace rb {
class OperationRegistry;
class Rigidbody2D;
struct Collision2D;
}

namespace rb::game {

class BallController;

class BallAsBullet final : public Component {
public:
    WeakRef<Rigidbody2D> rigidBody;
    uint32_t collisionLayer = 0;  // what ends a flight on contact
    float speed = 18.0f;          // units/s
    EffectTemplate trailEff;
    bool bulletActive = false;

    static constexpr float kSpinStepDegrees = 180.0f;
    static constexpr float kSpinStepSeconds = 0.75f;
    static constexpr float kTrailInterval = 0.1f;  // s
    static constexpr float kTrailDrop = 0.6f;      // units below the ball's centre

    static void DeclareOperations(OperationRegistry& registry);

    void Init(BallController* controller);
    void SetBallAsBullet(bool active);
    // cannon: a component implementing IBallCannon.
    void SetCannon(Component* cannon, Vector2 direction, float range);
    void SetCanShoot() { _canShoot = true; }
    void Shoot();
    // Bound to the ball's collision-enter event.
    void GroundCollision(const Collision2D& contact);
    void OnDisable() override;

    bool canShoot() const { return _canShoot; }
    bool flying() const { return _flight.IsActive(); }
    bool trailRunning() const { return _trail.IsRunning(); }

private:
    void Fired();
    void StopTrail();
    Routine TrailLoop();

    WeakRef<BallController> _controller;
    WeakRef<Component> _cannon;
    Vector2 _direction{1, 0};
    float _range = 0;  // units
    bool _canShoot = false;
    Tween _spin, _flight;
    RoutineHandle _trail;
};

}  // namespace rb::game
