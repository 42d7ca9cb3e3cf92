#pragma once
// What E1 and E2 share: a body that rolls between two end markers by turning, pausing at each
// end before it rolls back. The picture and the enemy's areas ride on `display`, which follows
// the body without turning with it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "game/data/GameEnums.h"
#include "game/enemies/EnemyController.h"

namespace rb {
class Rigidbody2D;
}

namespace rb::game {

class RollingPatrol : public EnemyController {
public:
    WeakRef<GameObject> left, right;  // end markers; only their x counts
    float idleDuration = 1.0f;        // s of pause at each end
    float rollSpeed = 360.0f;         // degrees/s the body turns
    WeakRef<GameObject> icon;         // the moving body whose x is compared with the markers
    WeakRef<Rigidbody2D> rigidBody;
    WeakRef<GameObject> display;      // follows icon's position, upright
    AudioClipRef moveSound;
    MoveDirection _moveDirection = MoveDirection::None;  // its starting value is the first leg's

    static void DeclareOperations(OperationRegistry& registry);

    // Puts the markers in order (a map may set them after the enemy is made), then the base.
    void Start() override;
    void LateUpdate() override;
    void PlayMoveSound();

protected:
    // One physics step of the patrol: turn toward the marker ahead, or pause at it.
    void Patrol();
    Routine PauseRoutine();
    MoveDirection lastMoveDirection = MoveDirection::None;
    RoutineHandle _pause;
};

}  // namespace rb::game
