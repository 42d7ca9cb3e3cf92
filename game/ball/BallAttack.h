#pragma once
// Makes a stomp feel like a hit: the ball bounces off with a fixed velocity and the whole game
// slows down for a moment. The enemy's loss of health is the enemy's business.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb {
class Collider2D;
class OperationRegistry;
}

namespace rb::game {

class BallController;

class BallAttack final : public Component {
public:
    float pauseDuration = 0.1f;       // s of real time
    float timeScale = 0.2f;           // the game's time scale during the slow-down
    Vector2 attackForce{0.0f, 9.0f};  // units/s: the ball's velocity after a stomp

    static void DeclareOperations(OperationRegistry& registry);

    void Init(BallController* controller);
    // Bound to the enter event of the ball's attack area; coll is the enemy's collider.
    void OnAttackEnemy(Collider2D* coll);
    bool slowingDown() const { return _slowDown.IsRunning(); }
    void OnDisable() override;

private:
    Routine SlowDown();

    WeakRef<BallController> _controller;
    RoutineHandle _slowDown;
};

}  // namespace rb::game
