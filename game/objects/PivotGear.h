#pragma once
// The gear a moving platform turns as it goes: 180 degrees a second on the game's clock (so it
// stands still while the game does), clockwise while a platform whose path starts towards the
// right moves forward.
#include <vector>

#include "engine/core/Math.h"
#include "game/data/GameEnums.h"

namespace rb {
class GameObject;
}

namespace rb::game {

inline constexpr float kPivotGearDegreesPerSecond = 180.0f;

// From the first two way points: Left when the path starts rightwards (or straight up), else
// Right. None with fewer than two points.
MoveDirection PivotRotateDirection(const std::vector<Vector3>& points);
// One frame of a step; forward steps turn one way, backward steps the other.
void TurnPivotGear(GameObject* gear, MoveDirection direction, bool forward);

}  // namespace rb::game
