#pragma once
// Holds its object at a set world rotation whatever its parent does (a lamp on a turning arm).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rb::game {

class FixRotation final : public Component {
public:
    Vector3 fixedLocalEulerAngles;  // degrees, world

    // After the tweens of the frame have turned the parent.
    void LateUpdate() override;
};

}  // namespace rb::game
