/*
 * Passes contacts to the ball as damage. The registered handlers keep only objects with the player
 * tag and meet in ForceDamageToBall, which finds the current ball and gives it this hazard's type,
 * amount, source object and life rule. Wired events call ForceDamageToBall directly and so skip
 * the tag test.
 */
#include "game/enemies/DamageToBall.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/ball/BallController.h"
#include "game/level/GamePlayController.h"

namespace rb::game {

void DamageToBall::DeclareOperations(OperationRegistry& registry) {
    registry.Add<DamageToBall>("ForceDamageToBall", &DamageToBall::ForceDamageToBall);
    registry.Add<DamageToBall>("SetDamage", &DamageToBall::SetDamage);
    // TriggerEnter and OnCollide are virtual, so a call through these pointers reaches a
    // subclass's override; the two stay handlers forward to the same pair.
    ContactOperations<Collider2D*>::Global().Add<DamageToBall>("TriggerEnter", &DamageToBall::TriggerEnter);
    ContactOperations<Collider2D*>::Global().Add<DamageToBall>("TriggerStay", &DamageToBall::TriggerStay);
    ContactOperations<const Collision2D&>::Global().Add<DamageToBall>("OnCollide", &DamageToBall::OnCollide);
    ContactOperations<const Collision2D&>::Global().Add<DamageToBall>("CollideStay", &DamageToBall::CollideStay);
}

bool DamageToBall::IsPlayer(const GameObject* other) { return other && other->tag == kPlayerTag; }

BallController* DamageToBall::LevelBall() {
    // A scene without a level controller (a preview) still has its ball.
    if (auto* level = GamePlayController::Instance()) return level->ball.Get();
    // Reached only without a level controller: a level whose ball reference is empty yields null,
    // and ForceDamageToBall then does nothing.
    return BallController::Instance();
}

void DamageToBall::TriggerEnter(Collider2D* other) {
    if (other && IsPlayer(other->gameObject())) ForceDamageToBall();
}

void DamageToBall::OnCollide(const Collision2D& collision) {
    if (IsPlayer(collision.gameObject)) ForceDamageToBall();
}

void DamageToBall::ForceDamageToBall() {
    if (BallController* ball = LevelBall()) ball->Damage(damageType, _damage, gameObject(), lostLifeWhenDie);
}

}  // namespace rb::game
