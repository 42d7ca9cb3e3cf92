#pragma once
// A projectile that explodes where it lands: it hurts the ball on contact, hides, shows its
// explosion and removes itself once the explosion has played. Another projectile passing
// through it sets nothing off.
#include "engine/core/Object.h"
#include "game/enemies/DamageToBall.h"

namespace rb {
class CircleCollider2D;
class SpriteRenderer;
}  // namespace rb

namespace rb::game {

class Missle final : public DamageToBall {
public:
    static constexpr const char* kBulletTag = "Bullet";
    static constexpr const char* kHitLog = "collide character";

    WeakRef<GameObject> effect;  // optional explosion, a child shown on impact
    WeakRef<SpriteRenderer> spriteRender;

    void Awake() override;
    void TriggerEnter(Collider2D* other) override;
    void OnCollide(const Collision2D& collision) override;
    bool exploded() const { return _exploded; }

private:
    void Explode();
    Routine RemoveWhenDone();
    void DisableCollider();

    WeakRef<CircleCollider2D> _circleCollider;
    bool _exploded = false;
};

}  // namespace rb::game
