#include "game/enemies/E4.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "game/objects/AutoMoving.h"

namespace rb::game {

void E4::DeclareOperations(OperationRegistry& registry) {
    EnemyController::DeclareOperations(registry);
    registry.Add<E4>("OnMoveComplete", &E4::OnMoveComplete);
}

bool E4::FaceFirstLeg() {
    if (_faced) return true;
    const AutoMoving* path = moveTemplate.Get();
    if (!path || path->PointList().size() < 2) return false;
    _faced = true;
    // Each leg begins with a flip, so the body starts looking away from its first leg. The
    // skeletons are drawn looking right: a first leg to the right starts mirrored.
    const auto& points = path->PointList();
    if (SkeletonAnimation* a = anim.Get(); a && points[0].x < points[1].x) {
        a->initialFlipX = true;
        a->Rebuild();
        Idle();
    }
    return true;
}

void E4::Start() {
    EnemyController::Start();
    // The template's corners may come after this enemy is made: read them once they exist.
    FaceFirstLeg();
    if (moving) StartRoutine(LegRoutine());
}

Routine E4::LegRoutine() {
    if (!_faced) co_await WaitUntil([this] { return FaceFirstLeg(); });
    co_await WaitForSeconds(delayDuration);
    FlipAnim();
    if (AutoMoving* path = moveTemplate.Get()) path->Active();
}

void E4::OnMoveComplete() {
    if (isDie) return;
    if (AutoMoving* path = moveTemplate.Get()) path->Stop();
    StartRoutine(LegRoutine());
}

void E4::Die() {
    if (AutoMoving* path = moveTemplate.Get()) path->Stop();
    EnemyController::Die();
}

}  // namespace rb::game
