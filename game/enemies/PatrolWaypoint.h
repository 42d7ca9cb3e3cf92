#pragma once
// A patrol marker carrying stop hints for walkers that pause at way points. Nothing in the game
// reads the hints yet; the marker's position is what the patrols use.
#include "engine/core/Component.h"

namespace rb::game {

class PatrolWaypoint final : public Component {
public:
    float StopProbability = 0.5f;       // 0..1
    float StopDuration = 3.0f;          // s
    float StopDurationVariation = 2.0f; // s either way
};

}  // namespace rb::game
