#pragma once
// One carrier of a conveyor (MovingLoop): the platform it carries and a gear that spins, once
// started, at the rate of a wheel of radius 0.5 rolling at the conveyor's speed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb::game {

class Platform;

class TargetLoop final : public Component {
public:
    static constexpr float kWheelRadius = 0.5f;  // units

    WeakRef<Platform> platform;
    WeakRef<GameObject> gear;

    void Update() override;
    // Spins the gear clockwise for ever; a spin already running is left as it is.
    void StartRotate(float speed);
    // Drops the ball riding the platform.
    void OnMoveEnd();
    bool spinning() const { return _spinDegreesPerSecond != 0; }

private:
    float _spinDegreesPerSecond = 0;
};

}  // namespace rb::game
