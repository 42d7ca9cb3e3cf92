#pragma once
// A projectile that hurts the ball on contact and disappears on any contact at all.
#include "game/enemies/DamageToBall.h"

namespace rb::game {

class Bullet final : public DamageToBall {
public:
    static constexpr const char* kHitLog = "collide character";

    void TriggerEnter(Collider2D* other) override;
    void OnCollide(const Collision2D& collision) override;

private:
    void Hit(const GameObject* other);
};

}  // namespace rb::game
