/*
 * Turns a gear while the platform walks, its direction worked out from the way points before the
 * walk starts.
 */
#include "game/objects/AutoMovingPivotPlatform.h"

#include "game/objects/PivotGear.h"

namespace rb::game {

void AutoMovingPivotPlatform::Start() {
    pivotRotateDir = PivotRotateDirection(pointList);
    AutoMoving::Start();
}

void AutoMovingPivotPlatform::OnTweenUpdate(bool onMoveNext) { TurnPivotGear(pivotGear.Get(), pivotRotateDir, onMoveNext); }

}  // namespace rb::game
