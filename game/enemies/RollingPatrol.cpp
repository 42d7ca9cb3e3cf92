#include "game/enemies/RollingPatrol.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

namespace rb::game {

void RollingPatrol::DeclareOperations(OperationRegistry& registry) {
    EnemyController::DeclareOperations(registry);
    registry.Add<RollingPatrol>("PlayMoveSound", &RollingPatrol::PlayMoveSound);
}

void RollingPatrol::Start() {
    EnemyController::Start();
    // Markers placed the wrong way round would send the patrol off for good: left is the one
    // further left, whatever the map called them.
    GameObject* l = left.Get();
    GameObject* r = right.Get();
    if (l && r && l->transform().Position().x > r->transform().Position().x) std::swap(left, right);
}

void RollingPatrol::LateUpdate() {
    GameObject* d = display.Get();
    GameObject* body = icon.Get();
    if (d && body) d->transform().SetPosition(body->transform().Position());
    // The picture looks the way it rolls (the skeletons are drawn looking right); a pause keeps
    // the last look.
    SkeletonAnimation* a = anim.Get();
    if (!a || _moveDirection == MoveDirection::None || isDie) return;
    Vector3 s = a->transform().LocalScale();
    const float x = std::abs(s.x);
    s.x = _moveDirection == MoveDirection::Right ? x : -x;
    a->transform().SetLocalScale(s);
}

void RollingPatrol::Patrol() {
    Rigidbody2D* body = rigidBody.Get();
    GameObject* at = icon.Get();
    if (!body || !at) return;
    const float x = at->transform().Position().x;
    const float turn = rollSpeed * Time::fixedDeltaTime();
    if (_moveDirection == MoveDirection::Left) {
        GameObject* end = left.Get();
        if (end && x > end->transform().Position().x)
            body->MoveRotation(body->rotation() + turn);
        else
            _pause = StartRoutine(PauseRoutine());
    } else if (_moveDirection == MoveDirection::Right) {
        GameObject* end = right.Get();
        if (end && x < end->transform().Position().x)
            body->MoveRotation(body->rotation() - turn);
        else
            _pause = StartRoutine(PauseRoutine());
    } else {
        // Pausing, the body holds still instead of coasting on past its marker.
        body->MoveRotation(body->rotation());
    }
}

Routine RollingPatrol::PauseRoutine() {
    lastMoveDirection = _moveDirection;
    _moveDirection = MoveDirection::None;
    co_await WaitForSeconds(idleDuration);
    if (lastMoveDirection == MoveDirection::Left) _moveDirection = MoveDirection::Right;
    else if (lastMoveDirection == MoveDirection::Right) _moveDirection = MoveDirection::Left;
}

void RollingPatrol::PlayMoveSound() { PlaySound(moveSound, false); }

}  // namespace rb::game
