/*
 * Passes each contact to the base class first, then switches the bullet off, for triggers and
 * solid collisions alike.
 */
#include "game/enemies/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace rb::game {

void Bullet::TriggerEnter(Collider2D* other) {
    DamageToBall::TriggerEnter(other);
    Hit(other ? other->gameObject() : nullptr);
}

void Bullet::OnCollide(const Collision2D& collision) {
    DamageToBall::OnCollide(collision);
    Hit(collision.gameObject);
}

void Bullet::Hit(const GameObject* other) {
    // Only the log line depends on what was hit.
    if (IsPlayer(other)) Log::Debug(kHitLog);
    gameObject()->SetActive(false);
}

}  // namespace rb::game
