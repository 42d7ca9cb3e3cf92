#pragma once
// Placed on anything that hurts the ball (an enemy's attack area, a bullet, harmful terrain):
// hands its damage type, amount and life rule to the level's ball when the player touches it.
#include "engine/core/Component.h"
#include "game/data/GameEnums.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class BallController;

class DamageToBall : public Component {
public:
    static constexpr const char* kPlayerTag = "Player";

    DamageType damageType = DamageType::Object;
    bool lostLifeWhenDie = true;  // whether a death from this hazard costs a life

    static void DeclareOperations(OperationRegistry& registry);

    // Only the player's ball counts; anything else is ignored.
    virtual void TriggerEnter(Collider2D* other);
    virtual void OnCollide(const Collision2D& collision);
    // The ball staying on the hazard is hurt again each time its invulnerability runs out, so
    // resting on spikes is never safe.
    void TriggerStay(Collider2D* other) { TriggerEnter(other); }
    void CollideStay(const Collision2D& collision) { OnCollide(collision); }
    // Hurts the ball wherever it is; for events wired in level data.
    void ForceDamageToBall();

    int Damage() const { return _damage; }
    void SetDamage(int value) { _damage = value; }

protected:
    static bool IsPlayer(const GameObject* other);
    static BallController* LevelBall();

private:
    int _damage = 1;
};

}  // namespace rb::game
