/*
 * Picks a turning direction from a path's first two points and applies one frame of turning to a
 * gear's local z angle.
 */
#include "game/objects/PivotGear.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rb::game {

MoveDirection PivotRotateDirection(const std::vector<Vector3>& points) {
    if (points.size() < 2) return MoveDirection::None;
    const Vector3 a = points[0], b = points[1];
    if (a.x < b.x) return MoveDirection::Left;
    if (a.x > b.x) return MoveDirection::Right;
    // On a vertical path the height decides; two equal points give Right.
    return a.y < b.y ? MoveDirection::Left : MoveDirection::Right;
}

void TurnPivotGear(GameObject* gear, MoveDirection direction, bool forward) {
    if (!gear || direction == MoveDirection::None) return;
    // The enum's numeric value serves as the sign, so renumbering MoveDirection would change how
    // gears turn.
    const float sign = static_cast<float>(static_cast<int>(direction)) * (forward ? 1.0f : -1.0f);
    Vector3 euler = gear->transform().LocalEulerAngles();
    euler.z += sign * kPivotGearDegreesPerSecond * Time::deltaTime();
    gear->transform().SetLocalEulerAngles(euler);
}

}  // namespace rb::game
