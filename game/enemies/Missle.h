#pragma once
// A projectile that explodes where it lands: it hurts the ball on contact, hides, shows its
// explosion and removes itself once the explosion has played. Another projectile passing
// through it sets nothing off. One placed on a map hangs still until it is launched.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/enemies/DamageToBall.h"

namespace rb {
class CircleCollider2D;
class OperationRegistry;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace rb

namespace rb::game {

class Missle final : public DamageToBall {
public:
    static constexpr const char* kBulletTag = "Bullet";
    static constexpr const char* kHitLog = "collide character";

    WeakRef<GameObject> effect;  // optional explosion, a child shown on impact
    WeakRef<SpriteRenderer> spriteRender;
    WeakRef<Rigidbody2D> rigidBody;  // optional: the body Launch sets off
    Vector2 launchVelocity;          // units/s
    float gravityScale = 1.0f;       // once launched

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    // Sets the waiting missile off along launchVelocity, under gravityScale; once only.
    void Launch();
    void TriggerEnter(Collider2D* other) override;
    void OnCollide(const Collision2D& collision) override;
    bool exploded() const { return _exploded; }
    bool launched() const { return _launched; }

private:
    void Explode();
    Routine RemoveWhenDone();
    void DisableCollider();

    WeakRef<CircleCollider2D> _circleCollider;
    bool _exploded = false;
    bool _launched = false;
};

}  // namespace rb::game
