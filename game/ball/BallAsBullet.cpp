/*
 * Turns the ball into a cannon's projectile and back. SetBallAsBullet(true) freezes physics and
 * protects the ball, SetCannon stores the aim, and Shoot asks the cannon to fire; the cannon's
 * callback, Fired, starts the flight, spin and trail. The flight ends at its range or on contact
 * with a chosen layer, and both lead to SetBallAsBullet(false), which restores the body and
 * forgets the cannon.
 */
#include "game/ball/BallAsBullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"
#include "game/ball/IBallCannon.h"
#include "game/services/Extended.h"

namespace rb::game {

void BallAsBullet::DeclareOperations(OperationRegistry&) {
    ContactOperations<const Collision2D&>::Global().Add<BallAsBullet>("GroundCollision", &BallAsBullet::GroundCollision);
}

void BallAsBullet::Init(BallController* controller) { _controller = controller; }

void BallAsBullet::OnDisable() { StopTrail(); }

void BallAsBullet::SetBallAsBullet(bool active) {
    // Ends both the flight and the endless spin, which run on this transform.
    Tweens::Kill(transform());
    _spin = {};
    _flight = {};
    if (Rigidbody2D* body = rigidBody.Get()) {
        body->SetVelocity({0, 0});
        body->SetKinematic(active);
        // A kinematic body normally gets no contacts with static or other kinematic ones;
        // GroundCollision needs them to end the flight.
        body->SetUseFullKinematicContacts(active);
    }
    BallController* controller = _controller.Get();
    if (controller && controller->health) controller->health->SetInviolable(active);
    bulletActive = active;
    if (!active) {
        // Leaving cannon mode any way (range, contact, revive) ends its trail; a ball that
        // simply fell on from the end of its line would otherwise puff for ever.
        StopTrail();
        _canShoot = false;
        _cannon = nullptr;
    }
}

void BallAsBullet::SetCannon(Component* cannon, Vector2 direction, float range) {
    _cannon = cannon;
    _direction = direction;
    _range = range;
}

void BallAsBullet::Shoot() {
    Component* cannonComponent = _cannon.Get();
    auto* cannon = dynamic_cast<IBallCannon*>(cannonComponent);
    if (!cannon || !_canShoot) return;
    // Cleared before the cannon is asked, so a second call while it prepares to fire does nothing.
    _canShoot = false;
    gameObject()->SetParent(nullptr, true);
    WeakRef<BallAsBullet> self(this);
    cannon->Shoot([self] {
        if (BallAsBullet* b = self.Get()) b->Fired();
    });
}

void BallAsBullet::Fired() {
    _cannon = nullptr;
    // Cannon mode ended (a revive) before the cannon fired: there is nothing to fly.
    if (!bulletActive) return;
    // Turns one way for a shot to the right or straight up or down, the other way for one to the
    // left.
    const float spin = _direction.x >= 0 ? kSpinStepDegrees : -kSpinStepDegrees;
    _spin = Tweens::LocalRotateZ(transform(), spin, kSpinStepSeconds, RotateMode::FullTurn)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetLoops(kEndlessLoops, LoopType::Incremental);
    Vector3 here = transform().Position();
    // From (2, 1) with direction (0, 1) and range 10 the flight ends at (2, 11). A direction
    // longer than 1 stretches the range by its length.
    Vector3 end{here.x + _range * _direction.x, here.y + _range * _direction.y, here.z};
    WeakRef<BallAsBullet> self(this);
    // Speed-based, so speed is distance per second: range 10 at speed 20 takes half a second.
    _flight = Tweens::Move(transform(), end, speed)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear)
                  .OnComplete([self] {
                      if (BallAsBullet* b = self.Get()) b->SetBallAsBullet(false);
                  });
    // Stops a trail still running, so two loops never puff at once.
    StopTrail();
    _trail = StartRoutine(TrailLoop());
}

// Has no end of its own and relies on StopTrail. Puffs are spawned in the scene, not on the ball,
// so they stay behind it.
Routine BallAsBullet::TrailLoop() {
    while (true) {
        Vector3 p = transform().Position();
        trailEff.SpawnWorld(*scene(), {p.x, p.y - kTrailDrop, p.z});
        co_await WaitForSeconds(kTrailInterval);
    }
}

void BallAsBullet::StopTrail() { StopRoutine(_trail); }

// The trail stops on any contact, but cannon mode ends only when the object touched is in
// collisionLayer.
void BallAsBullet::GroundCollision(const Collision2D& contact) {
    StopTrail();
    if (bulletActive && Extended::IsInLayerMask(contact.gameObject, collisionLayer)) SetBallAsBullet(false);
}

}  // namespace rb::game
