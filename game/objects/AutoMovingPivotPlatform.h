#pragma once
// An AutoMoving platform with a gear that turns while it moves (see PivotGear).
#include "game/data/GameEnums.h"
#include "game/objects/AutoMoving.h"

namespace rb::game {

class AutoMovingPivotPlatform final : public AutoMoving {
public:
    WeakRef<GameObject> pivotGear;
    MoveDirection pivotRotateDir = MoveDirection::None;

    void Start() override;
    void OnTweenUpdate(bool onMoveNext) override;
};

}  // namespace rb::game
