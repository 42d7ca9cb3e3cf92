#pragma once
// Puts a movable object (a box, a platform) back where it started whenever the ball revives.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace rb::game {

class GamePlayController;

class ResetOnBallRevive final : public Component {
public:
    Vector3 backUpPos;  // world position when the object was made

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ResetPosition();

private:
    void Subscribe();

    WeakRef<GamePlayController> _level;
    uint32_t _listener = 0;
};

}  // namespace rb::game
