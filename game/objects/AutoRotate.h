#pragma once
// Turns its target between set angles for ever: round the list, or back and forth along it
// (openEnded), pausing before each turn for that angle's stayDuration.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rb::game {

struct RotatePoint {
    float degree = 0;        // about z
    float stayDuration = 0;  // s before turning towards this angle
};

class AutoRotate final : public Component {
public:
    WeakRef<GameObject> target;
    float rotateSpeed = 1.0f;  // radians/s
    bool openEnded = true;
    std::vector<RotatePoint> rotatePoints;
    SceneEvent onMoving;
    SceneEvent onStable;

    void Start() override;
    bool increasing() const { return _increase; }

private:
    void RotateTo(int index);

    bool _increase = true;
    Tween _turn;
};

}  // namespace rb::game
