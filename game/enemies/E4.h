#pragma once
// An enemy carried back and forth along a path by its moving template, pausing and turning
// round at each end.
#include "engine/core/Object.h"
#include "game/enemies/EnemyController.h"

namespace rb::game {

class AutoMoving;

class E4 final : public EnemyController {
public:
    WeakRef<AutoMoving> moveTemplate;  // walks the enemy; needs two points or more
    float delayDuration = 1.0f;        // s of pause before each leg
    bool moving = true;

    static void DeclareOperations(OperationRegistry& registry);

    void Start() override;
    void Die() override;
    // At each end of the path (the template's end-of-leg events): pause, turn, go back.
    void OnMoveComplete();

    bool faced() const { return _faced; }

private:
    Routine LegRoutine();
    // Sets the starting look from the path's first leg; false while the template has no path.
    bool FaceFirstLeg();

    bool _faced = false;
};

}  // namespace rb::game
