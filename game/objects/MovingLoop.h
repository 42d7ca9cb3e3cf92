#pragma once
// A conveyor: carriers (TargetLoop) run along a path at one speed and, past its last point,
// drop their rider and jump back to its start.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb::game {

class TargetLoop;

class MovingLoop final : public Component {
public:
    static constexpr float kOnSegment = 0.01f;  // units of slack when finding a carrier's segment

    std::vector<WeakRef<TargetLoop>> targets;
    WeakRef<GameObject> targetParent;
    float speed = 1.0f;  // units/s
    int totalTarget = 0;
    std::vector<Vector3> pointList;  // world positions

    void Start() override;

    // Spaces totalTarget carriers evenly along the path from its first point, reusing the
    // children of targetParent and making the rest with `makeCarrier`; other children go off.
    void LayOut(const std::function<GameObject*(GameObject& parent)>& makeCarrier);
    // The point at `distance` along the path; past its end, the origin.
    static Vector3 PointAtDistance(const std::vector<Vector3>& points, float distance);
    static float PathLength(const std::vector<Vector3>& points);

private:
    void MoveTo(TargetLoop& carrier, int index);
};

}  // namespace rb::game
