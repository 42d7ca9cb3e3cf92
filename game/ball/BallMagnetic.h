#pragma once
// Shows the magnet's attraction area once a magnet is collected, and a glow while attracted
// coins are on their way. Which coins fly, and when, the coins decide.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb::game {

class BallController;

class BallMagnetic final : public Component {
public:
    WeakRef<GameObject> magnetic;       // attraction area; hidden until a magnet is collected
    WeakRef<GameObject> magnetEffect;   // glow while coins fly to the ball

    void Init(BallController* controller);
    void ActiveMagnet(bool active);
    void CollectingCoin();
    void Collected();
    int coinCollectCount() const { return _coinCollectCount; }

private:
    int _coinCollectCount = 0;
    WeakRef<BallController> _controller;
};

}  // namespace rb::game
